// Aligrid: the edit life cycle. When an edit of a cell starts (OnBeforeEdit), ends
// (OnValidateEdit, then OnAfterEdit) or is cancelled (OnCancelEdit), through the grid's own
// messages that carry the cell concerned; leaving and entering the grid.
#include "controls/Aligrid.h"

// ---- the edit life cycle ---------------------------------------------------------------------------------
TInplaceEdit* TStringAlignGrid::CreateEditor() {
  auto* editor = new TNewInplaceEdit(this);
  editor->EditCol = editor->EditRow = -1;
  return editor;
}

bool TStringAlignGrid::CanEditShow() {
  if (Options().Contains(goAlwaysShowEditor) && !EditorMode()) SetEditorModeFlag(true);
  bool result = TStringGrid::CanEditShow();
  TNewInplaceEdit* e = Editor();
  // The edit of the cell left ends once: the editor forgets that cell as the end is posted,
  // so the platform's second question while it places the editor finds nothing left to end.
  if (e && e->EditCol >= 0 && e->EditRow >= 0 && (e->EditCol != Col() || e->EditRow != Row())) {
    PostMessage(Handle(), WM_GRIDENDEDITONMOVE, static_cast<WPARAM>(e->EditCol), e->EditRow);
    e->EditCol = e->EditRow = -1;
    e->Started = false;
  }
  if (!ComponentState().Contains(csDesigning)) result = result && IsCellEditable(Col(), Row());
  if (result) {
    if (e && !e->Started) {
      e->Started = true;
      SendMessage(Handle(), WM_GRIDBEFOREEDIT, static_cast<WPARAM>(Col()), Row());
      e->SavedText = GetCellDisplayText(Col(), Row());
    }
    if (e && !FSelectEditText) e->Deselect();
    PostMessage(Handle(), WM_GRIDFLUSH, static_cast<WPARAM>(Col()), Row());
  } else {
    if (e) e->EditCol = e->EditRow = -1;
    SetEditorModeFlag(false);
    if (InplaceEditor() && InplaceEditor()->Visible()) HideEditor();
  }
  return result;
}

void TStringAlignGrid::WMGridBeforeEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  if (c >= 0 && r >= 0 && OnBeforeEdit) OnBeforeEdit(this, c, r);
  FInEdit = true;
}

void TStringAlignGrid::ShowEditorEditing() {
  ShowEditor();
  FInEdit = true;
}

// The edit of the refused cell goes on: no new OnBeforeEdit for it, and the cell the editor
// had reached meanwhile, never edited, is left without an end of its own.
void TStringAlignGrid::ReturnToCell(Integer ACol, Integer ARow) {
  TNewInplaceEdit* e = Editor();
  if (ACol != Col() || ARow != Row()) {
    if (e) e->EditCol = e->EditRow = -1;
    MoveColRow(ACol, ARow, true, true);
  }
  if (e) e->Started = true;
  ShowEditorEditing();
}

void TStringAlignGrid::WMGridEndEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  FInEdit = false;
  if (TNewInplaceEdit* e = Editor()) e->Started = false;
  const bool valid = c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
  if (valid) {
    if (TNewInplaceEdit* e = Editor(); e && e->Text() != GetCellDisplayText(c, r)) SetEditText(c, r, e->Text());
    bool ok = true;
    if (OnValidateEdit) OnValidateEdit(this, c, r, ok);
    if (!ok) {
      ReturnToCell(c, r);
    } else if (OnAfterEdit) {
      OnAfterEdit(this, c, r);
    }
  }
  if (FAutoEditNextCell && !FInEdit && valid) {
    Integer nc = Col(), nr = Row();
    if (FindNextEditableCell(nc, nr)) {
      if (TNewInplaceEdit* e = Editor()) e->EditCol = e->EditRow = -1;
      MoveColRow(nc, nr, true, true);
      if (TNewInplaceEdit* e = Editor()) e->EditCol = e->EditRow = -1;
      ShowEditorEditing();
    }
  }
}

void TStringAlignGrid::WMGridEndEditOnMove(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  // The edit the editor began on the cell it moved to runs on: its flags are its own.
  TNewInplaceEdit* e = Editor();
  const bool movedOn = e && e->Started && e->EditCol >= 0 && (e->EditCol != c || e->EditRow != r);
  if (!movedOn) {
    FInEdit = false;
    if (e) e->Started = false;
  }
  if (c < 0 || r < 0) return;
  bool ok = true;
  if (OnValidateEdit) OnValidateEdit(this, c, r, ok);
  if (!ok) {
    ReturnToCell(c, r);
    return;
  }
  if (OnAfterEdit) OnAfterEdit(this, c, r);
  // The edit goes on only where the editor still is: an edit begun on another cell
  // meanwhile keeps its own start (its OnBeforeEdit and the text Esc restores).
  if (TNewInplaceEdit* e = Editor(); e && e->EditCol == c && e->EditRow == r) e->Started = true;
}

void TStringAlignGrid::WMGridCancelEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  FInEdit = false;
  if (TNewInplaceEdit* e = Editor()) e->Started = false;
  if (c >= 0 && r >= 0 && OnCancelEdit) OnCancelEdit(this, c, r);
}

void TStringAlignGrid::WMGridReopenEditor(TMessage&) {
  ShowEditor();
  if (TNewInplaceEdit* e = Editor()) {
    if (FSavedSelLength < 0) e->SelectAll();
    else {
      e->SetSelStart(FSavedSelStart);
      e->SetSelLength(FSavedSelLength);
    }
  }
}

void TStringAlignGrid::EndEditOnLeave() {
  FInEdit = false;
  if (InplaceEditor() && InplaceEditor()->Visible()) {
    HideEditor();
    TMessage m{WM_GRIDENDEDITONMOVE, static_cast<WPARAM>(Col()), Row(), 0};
    WMGridEndEditOnMove(m);
  }
}

void TStringAlignGrid::DoExit() {
  bool refused = false;
  if (InplaceEditor() && EditorMode()) {
    FReopen = true;
    FSavedSelStart = InplaceEditor()->SelStart();
    FSavedSelLength = InplaceEditor()->SelLength();
    EndEditOnLeave();
    refused = FInEdit;
  }
  if (refused) {
    // The value was refused: the grid keeps the focus and the editor stays open.
    if (CanFocus()) SetFocus();
    if (!InplaceEditor() || !InplaceEditor()->Visible()) ShowEditorEditing();
    return;
  }
  TStringGrid::DoExit();
  SetEditorModeFlag(false);
}

void TStringAlignGrid::DoEnter() {
  TStringGrid::DoEnter();
  if (FReopen && Options().Contains(goAlwaysShowEditor)) PostMessage(Handle(), WM_GRIDREOPENEDITOR, 0, 0);
}

void TStringAlignGrid::TopLeftChanged() {
  TStringGrid::TopLeftChanged();
  if (EditorMode()) PostMessage(Handle(), WM_GRIDFLUSH, static_cast<WPARAM>(Col()), Row());
}

void TStringAlignGrid::RefreshEditorSavedText() {
  if (TNewInplaceEdit* e = Editor()) e->SavedText = GetCellDisplayText(e->EditCol, e->EditRow);
}

void TStringAlignGrid::ColWidthsChanged() {
  TStringGrid::ColWidthsChanged();
  if (OnColWidthsChanged) OnColWidthsChanged(this);
}

void TStringAlignGrid::RowHeightsChanged() {
  TStringGrid::RowHeightsChanged();
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}
