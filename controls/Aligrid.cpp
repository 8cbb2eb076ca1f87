// Aligrid: the grid's creation, grid-wide settings and messages, the cell hints, the support
// routines of the unit and the code converter's rule. The other parts are AligridRecords
// (the property records and their stream), AligridStore (the stores and the effective
// values), AligridRows (rows and columns, sorting), AligridFiler (the form-file
// properties), AligridEditing (the edit life cycle), AligridEditor (the in-place editor and
// its drop-down list), AligridDrawing and AligridNavigation (keys, mouse, clipboard).
#include "controls/Aligrid.h"

#include "platform/classes/resources.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"
#include "support/CodeConverter.h"

// ---- support routines ----------------------------------------------------------------------------
AnsiString ExtractListField(const AnsiString& Text, const AnsiString& Separator, Integer Index) {
  // Fields count from 1, so 0 and negative indexes give an empty string instead of the first
  // field.
  if (Index < 1) return AnsiString();
  std::size_t start = 0;
  // Each pass steps over one field, so start ends up on the first character of the wanted one.
  // With "a;b;c", separator ";" and Index 2, one pass finds the separator at 1 and sets start to
  // 2. The search below then finds 3, and "b" is returned. Index 4 runs out of separators on the
  // third pass and gives an empty string.
  for (Integer i = 1; i < Index; ++i) {
    // An empty separator would match at every position without moving on, so it counts as not
    // found: field 1 is then the whole text and every higher field is empty.
    const std::size_t at = Separator.empty() ? AnsiString::npos : Text.find(Separator, start);
    if (at == AnsiString::npos) return AnsiString();
    start = at + Separator.size();
  }
  // Every field but the last ends at the next separator; the last runs to the end.
  const std::size_t end = Separator.empty() ? AnsiString::npos : Text.find(Separator, start);
  // When the text ends in a separator, start equals the text's length, which substr accepts, and
  // the last field is empty.
  return end == AnsiString::npos ? Text.substr(start) : Text.substr(start, end - start);
}

void KillMessage(HWND Wnd, UINT Msg) {
  TMsg m;
  // PeekMessage can hand over WM_QUIT whatever the message filter says. Since PM_REMOVE takes it
  // off the queue, it is posted again with its exit code, or the message loop would never see the
  // request to end.
  if (PeekMessage(m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
}

// ---- TStringAlignGrid: creation -------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TStringAlignGrid) {
  r.Prop("EditMask", &TStringAlignGrid::EditMask, &TStringAlignGrid::SetEditMask);
  // The defaults named in this table equal the values that the constructor, Initialize and the
  // field initialisers give a new grid. Change a default in both places together.
  r.Prop("Alignment", &TStringAlignGrid::Alignment, &TStringAlignGrid::SetAlignment).Default(TMyAlign::alLeft);
  r.Prop("Wordwrap", &TStringAlignGrid::Wordwrap, &TStringAlignGrid::SetWordwrap).Default(ww_none);
  r.Prop("Editable", &TStringAlignGrid::Editable, &TStringAlignGrid::SetEditable).Default(true);
  r.Prop("SelectedCellColor", &TStringAlignGrid::SelectedCellColor, &TStringAlignGrid::SetSelectedCellColor)
      .TypeName("TColor")
      .Default(clActiveCaption);
  r.Prop("SelectedFontColor", &TStringAlignGrid::SelectedFontColor, &TStringAlignGrid::SetSelectedFontColor)
      .TypeName("TColor")
      .Default(clWhite);
  r.Prop("ShowCellHints", &TStringAlignGrid::ShowCellHints, &TStringAlignGrid::SetShowCellHints).Default(true);
  r.Prop("OnShowHintCell", &TStringAlignGrid::OnShowHintCell);
  r.Prop("OnAfterEdit", &TStringAlignGrid::OnAfterEdit);
  r.Prop("OnCancelEdit", &TStringAlignGrid::OnCancelEdit);
  r.Prop("OnBeforeEdit", &TStringAlignGrid::OnBeforeEdit);
  r.Prop("OnValidateEdit", &TStringAlignGrid::OnValidateEdit);
  r.Prop("SelectEditText", &TStringAlignGrid::SelectEditText, &TStringAlignGrid::SetSelectEditText).Default(true);
  r.Prop("EditMultiline", &TStringAlignGrid::EditMultiline, &TStringAlignGrid::SetEditMultiline).Default(false);
  PublishStd(r, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("AutoEditNextCell", &TStringAlignGrid::AutoEditNextCell, &TStringAlignGrid::SetAutoEditNextCell).Default(false);
  r.Prop("NextCellEdit", &TStringAlignGrid::NextCellEdit, &TStringAlignGrid::SetNextCellEdit).Default(nc_rightdown);
  r.Prop("NextCellTab", &TStringAlignGrid::NextCellTab, &TStringAlignGrid::SetNextCellTab).Default(nc_rightdown);
  r.Prop("AfterLastCellEdit", &TStringAlignGrid::AfterLastCellEdit, &TStringAlignGrid::SetAfterLastCellEdit)
      .Default(lc_newcolrow);
  r.Prop("AfterLastCellTab", &TStringAlignGrid::AfterLastCellTab, &TStringAlignGrid::SetAfterLastCellTab)
      .Default(lc_first);
  r.Prop("DrawSelection", &TStringAlignGrid::DrawSelection, &TStringAlignGrid::SetDrawSelection).Default(true);
  r.Prop("OnCompareRow", &TStringAlignGrid::OnCompareRow);
  r.Prop("OnCompareCol", &TStringAlignGrid::OnCompareCol);
  r.Prop("OnColWidthsChanged", &TStringAlignGrid::OnColWidthsChanged);
  r.Prop("OnRowHeightsChanged", &TStringAlignGrid::OnRowHeightsChanged);
  r.Prop("AutoAdjustLastCol", &TStringAlignGrid::AutoAdjustLastCol, &TStringAlignGrid::SetAutoAdjustLastCol)
      .Default(false);
  r.Prop("OnFixedColClick", &TStringAlignGrid::OnFixedColClick);
  r.Prop("OnFixedRowClick", &TStringAlignGrid::OnFixedRowClick);
  r.Prop("RedrawWhileScroll", &TStringAlignGrid::RedrawWhileScroll, &TStringAlignGrid::SetRedrawWhileScroll)
      .Default(false);
  r.Prop("GridLineColor", &TStringAlignGrid::GridLineColor, &TStringAlignGrid::SetGridLineColor)
      .TypeName("TColor")
      .Default(clSilver);
  r.Prop("OnEditButtonClick", &TStringAlignGrid::OnEditButtonClick);
  r.Prop("OnComboBoxClick", &TStringAlignGrid::OnComboBoxClick);
  r.Prop("OnCalcCellColors", &TStringAlignGrid::OnCalcCellColors);
}

TStringAlignGrid::TStringAlignGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  // csOpaque declares that the grid fills its whole client area, so nothing behind it has to show
  // through.
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  FGridLineColor = clSilver;
  FEditable = true;
  // Initialize is virtual, but during construction the call reaches this class's version, not an
  // override in a descendant.
  Initialize();
}

void TStringAlignGrid::Initialize() {
  // The factory returns a new record that its caller owns. A descendant that wants its own record
  // class assigns another factory after this constructor has run.
  CellPropertiesClass = [](TStringAlignGrid* grid) { return new TCellProperties(grid); };
  FAlignment = TMyAlign::alLeft;
  FWordwrap = ww_none;
  FShowCellHints = true;
  // (-1, -1) stands for no cell hint on show; MouseMove tests for it before it looks up a cell.
  FHintCell = {-1, -1};
  FSelectedCellColor = clActiveCaption;
  FSelectedFontColor = clWhite;
  FAutoEditNextCell = false;
  FNextCellEdit = FNextCellTab = nc_rightdown;
  FDrawSelection = true;
  FAfterLastCellEdit = lc_newcolrow;
  FAfterLastCellTab = lc_first;
  FFixedBrush = std::make_unique<TMyBrush>();
  // Colour and font are set before Bind, while the objects have no OnChange yet, so setting them
  // up asks for no repaint.
  FFixedBrush->SetColor(FixedColor());
  Bind(FFixedBrush.get());
  // The grid's own comparisons are the starting handlers of the two published events, so sorting
  // has a comparison even when the form assigns none.
  OnCompareCol = TCompareFunction(this, &TStringAlignGrid::CompareColCells);
  OnCompareRow = TCompareFunction(this, &TStringAlignGrid::CompareRowCells);
  FSelectEditText = true;
  FFixedFont = std::make_unique<TMyFont>();
  FFixedFont->Assign(Font());
  Bind(FFixedFont.get());
  // Sorting goes through a replaceable function; this default forwards to SortColRow. The lambda
  // holds the grid's own pointer, so it must not be kept beyond the grid's life.
  SortEntry = [this](Integer colRow, Integer from, Integer to, bool rows, bool ascending) {
    SortColRow(colRow, from, to, rows, ascending);
  };
  FDefaultControl = std::make_unique<TControlInfo>();
  FBackground = std::make_unique<TBitmap>();
  FCheckBitmap = std::make_unique<TBitmap>();
  FUncheckBitmap = std::make_unique<TBitmap>();
  // The two check images come from the module that holds this class, which may be a library and
  // not the running program.
  HINSTANCE module = FindClassHInstance(TStringAlignGrid::StaticClass());
  FCheckBitmap->LoadFromResourceName(module, "CHECK");
  FUncheckBitmap->LoadFromResourceName(module, "UNCHECK");
}

// The editor and its list go first, while the grid they call is still whole.
TStringAlignGrid::~TStringAlignGrid() {
  // The members of this class are destroyed after this body but before the base destructor runs.
  // Leaving the owned components to the base would let them call into a grid whose fonts, records
  // and stores are already gone.
  Destroying();
  DestroyComponents();
}

void TStringAlignGrid::Bind(TGraphicsObject* o) {
  // Binding replaces any earlier OnChange handler. The handler refers to this grid, so a bound
  // object must not report changes after the grid is gone.
  if (o) o->OnChange = TNotifyEvent(this, &TStringAlignGrid::InvalidateNotify);
}

void TStringAlignGrid::Bind(TControlInfo* o) {
  if (o) o->OnChange = TNotifyEvent(this, &TStringAlignGrid::InvalidateNotify);
}

// ---- grid-wide settings -----------------------------------------------------------------------------
void TStringAlignGrid::SetEditMask(const AnsiString& value) {
  if (value != FEditMask) RepaintWith(FEditMask, value);
}

void TStringAlignGrid::SetAlignment(TMyAlign value) {
  if (value != FAlignment) RepaintWith(FAlignment, value);
}

void TStringAlignGrid::SetWordwrap(T_Wordwrap value) {
  if (value != FWordwrap) RepaintWith(FWordwrap, value);
}

void TStringAlignGrid::SetFixedColor(TColor value) {
  TStringGrid::SetFixedColor(value);
  // The brush exists only once Initialize has made it, hence the test. It keeps its own copy of
  // the colour, which has to follow the inherited property.
  if (FFixedBrush) FFixedBrush->SetColor(value);
  Invalidate();
}

void TStringAlignGrid::SetSelectedCellColor(TColor value) { RepaintWith(FSelectedCellColor, value); }

void TStringAlignGrid::SetSelectedFontColor(TColor value) { RepaintWith(FSelectedFontColor, value); }

void TStringAlignGrid::SetDrawSelection(bool value) { RepaintWith(FDrawSelection, value); }

void TStringAlignGrid::SetGridLineColor(TColor value) { RepaintWith(FGridLineColor, value); }

void TStringAlignGrid::SetAutoAdjustLastCol(bool value) {
  FAutoAdjustLastCol = value;
  // Switching the setting off leaves the column widths as they are; only switching it on adjusts
  // at once.
  if (value) AdjustLastCol();
}

void TStringAlignGrid::SetGridLineWidth(Integer value) {
  if (value == GridLineWidth()) return;
  // The inherited setter goes first, so that the adjustment of the last column works with the new
  // line width.
  TStringGrid::SetGridLineWidth(value);
  if (FAutoAdjustLastCol) AdjustLastCol();
}

// ---- hints --------------------------------------------------------------------------------------------
bool TStringAlignGrid::HasCellHint(Integer ACol, Integer ARow) const {
  // The table is indexed by column, then row, and grows only as hints are set, so its size says
  // nothing about the grid's. Columns differ in length, and a null entry means that the cell has
  // no hint.
  if (ACol < 0 || ARow < 0 || ACol >= static_cast<Integer>(FHints.size())) return false;
  const auto& col = FHints[static_cast<std::size_t>(ACol)];
  return ARow < static_cast<Integer>(col.size()) && col[static_cast<std::size_t>(ARow)];
}

AnsiString TStringAlignGrid::GetHintCell(Integer ACol, Integer ARow) const {
  // A cell without a hint of its own shows the grid's Hint. A stored empty text counts as a hint
  // and does not fall back.
  if (!HasCellHint(ACol, ARow)) return Hint();
  return *FHints[static_cast<std::size_t>(ACol)][static_cast<std::size_t>(ARow)];
}

void TStringAlignGrid::SetHintCell(Integer ACol, Integer ARow, const AnsiString& Text) {
  // Only negative indexes are refused; a cell beyond the current column or row count may get its
  // hint in advance.
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation("Grid index out of range");
  // For cell (2, 3) in an empty table this makes three columns, and the next resize gives column 2
  // four entries. Only the last of them is filled; the others stay null.
  if (ACol >= static_cast<Integer>(FHints.size())) FHints.resize(static_cast<std::size_t>(ACol) + 1);
  auto& col = FHints[static_cast<std::size_t>(ACol)];
  if (ARow >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(ARow) + 1);
  col[static_cast<std::size_t>(ARow)] = std::make_unique<AnsiString>(Text);
  FHintsPresent = true;
}

// ---- hints ------------------------------------------------------------------------------------------------
void TStringAlignGrid::CMHintShow(TMessage& m) {
  auto* info = reinterpret_cast<THintInfo*>(m.LParam);
  // Hints for another control, or with cell hints switched off, take the inherited path and leave
  // FHintCell alone.
  if (!info || info->HintControl != this || !FShowCellHints) {
    TStringGrid::Dispatch(m);
    return;
  }
  Integer c, r;
  MouseToCell(info->CursorPos.X, info->CursorPos.Y, c, r);
  // The cell is remembered so that MouseMove can tell when the pointer has left it.
  FHintCell = {c, r};
  const TRect rect = CellRect(c, r);
  info->HintPos = ClientToScreen({rect.Left, rect.Top});
  AnsiString text = GetHintCell(c, r);
  bool canShow = true;
  // The handler may change the text, veto the hint, or adjust the remaining fields of info, such
  // as the position set above. It must change the text through its own parameter, because HintStr
  // is overwritten right after the call.
  if (OnShowHintCell) OnShowHintCell(this, c, r, text, canShow, *info);
  info->HintStr = text;
  // For this message a result of 0 lets the hint appear and any other value suppresses it.
  m.Result = canShow ? 0 : 1;
}

void TStringAlignGrid::MouseMove(TShiftState shift, Integer x, Integer y) {
  if (FHintCell.X != -1 || FHintCell.Y != -1) {
    Integer c, r;
    MouseToCell(x, y, c, r);
    // Moving within the same cell keeps the hint. On leaving it the hint is cancelled and the mark
    // reset, so later moves skip the lookup until the next hint is shown.
    if (c != FHintCell.X || r != FHintCell.Y) {
      Application->CancelHint();
      FHintCell = {-1, -1};
    }
  }
  TStringGrid::MouseMove(shift, x, y);
}

// ---- messages ---------------------------------------------------------------------------------------------------
void TStringAlignGrid::WndProc(TMessage& m) { TStringGrid::WndProc(m); }

void TStringAlignGrid::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GRIDCANCELEDIT: WMGridCancelEdit(m); return;
    case WM_GRIDENDEDIT: WMGridEndEdit(m); return;
    case WM_GRIDENDEDITONMOVE: WMGridEndEditOnMove(m); return;
    case WM_GRIDBEFOREEDIT: WMGridBeforeEdit(m); return;
    case WM_GRIDREOPENEDITOR: WMGridReopenEditor(m); return;
    // This message is consumed without any action and does not reach the inherited Dispatch.
    case WM_GRIDFLUSH: return;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: WMClipboard(m); return;
    case CM_HINTSHOW: CMHintShow(m); return;
    case WM_COMMAND:
      // The handle is checked for existence before it is compared with the sender. Every
      // notification from the editor ends here; those of other controls go to the inherited code.
      if (InplaceEditor() && InplaceEditor()->HandleAllocated() &&
          static_cast<HWND>(m.LParam) == InplaceEditor()->HandleOrZero()) {
        // EN_CHANGE also arrives when the grid itself fills the editor; SettingContents filters
        // that out, so only other changes refresh the saved text.
        if (HIWORD(m.WParam) == EN_CHANGE && !InplaceEditor()->SettingContents()) RefreshEditorSavedText();
        return;
      }
      TStringGrid::Dispatch(m);
      return;
    case WM_CHAR: {
      // The unsigned type keeps characters above 127 positive, so they pass the test for 32 and
      // higher.
      const auto ch = static_cast<unsigned char>(m.WParam);
      // Backspace (8) and printable characters start editing. Control characters such as Tab (9),
      // Enter (13) and Esc (27) go on to the inherited handling.
      if (Options().Contains(goEditing) && (ch == 8 || ch >= 32)) {
        ShowEditorChar(static_cast<char>(ch));
        // If no editor came up, the character is still offered to the ordinary key press handling
        // instead of being lost.
        if (!InplaceEditor() || !InplaceEditor()->Visible()) DoKeyPress(m);
        return;
      }
      TStringGrid::Dispatch(m);
      return;
    }
    case CM_FONTCHANGED:
      TStringGrid::Dispatch(m);
      if (TNewInplaceEdit* e = Editor()) {
        // The editor takes the effective font of the current cell, which may differ from the
        // grid's, and then recomputes its layout for it.
        e->Font()->Assign(GetEffectiveFont(Col(), Row()));
        e->BoundsChanged();
      }
      return;
    case WM_SIZE:
      // The inherited code handles the new size first; the last column is adjusted afterwards.
      TStringGrid::Dispatch(m);
      if (FAutoAdjustLastCol) AdjustLastCol();
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      TStringGrid::Dispatch(m);
      // While the thumb is dragged, the same position is sent again as a finished move, so the
      // cells follow the thumb. The repeated message carries SB_THUMBPOSITION, fails this test and
      // so does not repeat itself again.
      if (FRedrawWhileScroll && LOWORD(m.WParam) == SB_THUMBTRACK)
        SendMessage(Handle(), m.Msg, MAKEWPARAM(SB_THUMBPOSITION, HIWORD(m.WParam)), m.LParam);
      return;
    default: TStringGrid::Dispatch(m); return;
  }
}

// ---- the code converter's rule ------------------------------------------------------------------------------
namespace {

void ConvertAlignGrid(const TCodeConverter& c, TComponent* comp, Byte K) {
  // The cast is unchecked: the rule must only be registered for TStringAlignGrid and its
  // descendants.
  auto* grid = static_cast<TStringAlignGrid*>(comp);
  const auto convertItems = [&](TControlInfo* info) {
    // Items exists only for pick lists, so other kinds of control and a missing control are passed
    // over. The list is converted as one text and split into lines again.
    if (info && info->Items()) info->Items()->SetText(c.ConvertText(K, info->Items()->Text()));
  };
  for (Integer col = 0; col < grid->ColCount(); ++col) {
    for (Integer row = 0; row < grid->RowCount(); ++row) {
      grid->SetCellText(col, row, c.ConvertText(K, grid->GetCellDisplayText(col, row)));
      grid->SetHintCell(col, row, c.ConvertText(K, grid->GetHintCell(col, row)));
      TCodeConverter::ApplyFontCharset(K, grid->CellFont(col, row));
      convertItems(grid->CellControl(col, row));
    }
    // Column records are handled once per column, outside the row loop. In a grid of 3 columns and
    // 2 rows the cell steps run 6 times, these 3 times and the row steps below 2 times. Inside the
    // inner loop a list would be converted repeatedly.
    TCodeConverter::ApplyFontCharset(K, grid->ColFont(col));
    TCodeConverter::ApplyFontCharset(K, grid->FixedColFont(col));
    convertItems(grid->ColControl(col));
  }
  for (Integer row = 0; row < grid->RowCount(); ++row) {
    TCodeConverter::ApplyFontCharset(K, grid->RowFont(row));
    TCodeConverter::ApplyFontCharset(K, grid->FixedRowFont(row));
    convertItems(grid->RowControl(row));
  }
}

// The grid's rule lives as long as the unit, ahead of the plain string grid's.
struct KvAlignGridRules {
  KvAlignGridRules() {
    // The second argument names the class whose rule this one must precede: an align grid is also
    // a TStringGrid, so the more general rule would match it too.
    RegisterCodeConverterRule({TStringAlignGrid::StaticClass(), true, ConvertAlignGrid}, TStringGrid::StaticClass());
  }
  ~KvAlignGridRules() { UnregisterCodeConverterRule(TStringAlignGrid::StaticClass()); }
};
// This object's constructor registers the rule during static initialisation and its destructor
// removes it at the end, so no other code has to call either.
const KvAlignGridRules kvAlignGridRules;

}  // namespace
