// Aligrid: the in-place editor and the drop-down list of a pick-list cell.
#include "controls/Aligrid.h"

#include <algorithm>

#include "platform/os/environment.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"

// ---- the drop-down list ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TPopupListbox) {}

namespace {
constexpr DWORD kSearchExpiry = 2000;
constexpr std::size_t kSearchMax = 32;
constexpr DWORD WS_EX_PALETTEWINDOW_SMALLCAPTION = 128;

// The first item that begins with text, ignoring case (-1 when none).
Integer FindPrefix(TStrings* items, const AnsiString& text) {
  for (Integer i = 0; i < items->Count(); ++i) {
    const AnsiString item = items->Get(i);
    // The length test comes first so that an item shorter than the text cannot match. With the
    // items Alpha and Beta, the text "be" gives 1.
    if (item.size() >= text.size() && AnsiCompareText(item.substr(0, text.size()), text) == 0) return i;
  }
  return -1;
}

// The incremental search of one typed character over a list: the buffer expires after two
// seconds and holds at most 32 characters; what matches nothing is tried alone.
Integer SearchStep(TStrings* items, AnsiString& buffer, DWORD& last, char key) {
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the tick counter wraps round to zero. The time is
  // measured from the previous key, not from the first one of the word.
  if (now - last > kSearchExpiry) buffer.clear();
  last = now;
  // A full buffer drops the new key and searches again for the same text.
  if (buffer.size() < kSearchMax) buffer += key;
  Integer hit = FindPrefix(items, buffer);
  // With the items Apple and Banana, typing "a" finds Apple; a "b" soon after makes "ab", which
  // matches nothing, so the buffer restarts as "b" and finds Banana. If the single character fails
  // too, it stays in the buffer and the result is -1.
  if (hit < 0) {
    buffer = AnsiString(1, key);
    hit = FindPrefix(items, buffer);
  }
  return hit;
}
}  // namespace

TPopupListbox::TPopupListbox(TComponent* AOwner)
    : TCustomListBox(AOwner), FValues(std::make_unique<TGridStrings>()) {
  // The owner-drawn style is what makes the list call DrawItem. It starts hidden and is shown by
  // the editor's DropDown.
  SetStyle(lbOwnerDrawFixed);
  SetVisible(false);
  SetTabStop(false);
}

TPopupListbox::~TPopupListbox() = default;

void TPopupListbox::CreateParams(TCreateParams& params) {
  TCustomListBox::CreateParams(params);
  params.Style |= WS_BORDER;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_PALETTEWINDOW_SMALLCAPTION;
  // CS_SAVEBITS lets the system keep the pixels under the list and put them back when it closes.
  params.WindowClassStyle = CS_SAVEBITS;
}

// A top-level window of its own: the editor keeps the focus while the list is down, and the
// list draws its selection as the focused one (DrawItem).
void TPopupListbox::CreateWnd() {
  TCustomListBox::CreateWnd();
  SetParentWindow(0);
}

void TPopupListbox::SetItems(TStrings* AItems) {
  // Both lists are emptied and refilled together, so an index means the same line in each. Items
  // gets the first field for display, FValues the rest after the separator, or the whole line when
  // there is none. A null AItems leaves both empty.
  Items()->Clear();
  FValues->Clear();
  if (!AItems) return;
  for (Integer i = 0; i < AItems->Count(); ++i) {
    const AnsiString line = AItems->Get(i);
    Items()->Add(ExtractListField(line, FSeparator, 1));
    const std::size_t tab = line.find(FSeparator);
    FValues->Add(tab == AnsiString::npos ? line : line.substr(tab + FSeparator.size()));
  }
}

bool TPopupListbox::SearchChar(char Key) {
  const Integer hit = SearchStep(Items(), FSearchText, FSearchTime, Key);
  // Without a match the present selection stays.
  if (hit >= 0) SetItemIndex(hit);
  return hit >= 0;
}

void TPopupListbox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  if (state.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  c->FillRect(rect);
  TRect r = rect;
  r.Left += 2;
  c->DrawText(Items()->Get(index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TPopupListbox::KeyPress(char& key) {
  switch (key) {
    case 8:
    case 27: FSearchText.clear(); break;
    default:
      // A key that found an item is consumed here, so that the list box's own search does not move
      // the selection again. The cast keeps characters above 127 from counting as negative.
      if (static_cast<unsigned char>(key) >= 32 && SearchChar(key)) key = 0;
      break;
  }
  TCustomListBox::KeyPress(key);
}

void TPopupListbox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomListBox::MouseUp(button, shift, x, y);
  // The inherited handling comes first. The editor's ListMouseUp is attached here and closes the
  // list.
  if (OnListMouseUp) OnListMouseUp(this, button, shift, x, y);
}

// ---- the in-place editor --------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TNewInplaceEdit) {}

TNewInplaceEdit::TNewInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}

TNewInplaceEdit::~TNewInplaceEdit() = default;

// Gives null when the grid is of another class, which is why the callers test the result before
// using it.
TStringAlignGrid* TNewInplaceEdit::AlignGrid() const { return dynamic_cast<TStringAlignGrid*>(Grid()); }

void TNewInplaceEdit::CreateParams(TCreateParams& params) {
  TInplaceEdit::CreateParams(params);
  params.Style |= ES_LEFT;
}

void TNewInplaceEdit::UpdateContents() {
  TStringAlignGrid* g = AlignGrid();
  if (!g) return;
  const Integer c = g->Col(), r = g->Row();
  const TControlInfo* info = g->GetEffectiveControl(c, r);
  // Style 0 is plain text, 1 has the ellipsis button and 2 the drop-down list. A pick-list cell
  // without items, or one that cannot be edited, falls back to plain text.
  Integer style = 0;
  if (info->Kind() == ckEditButton) style = 1;
  else if (info->Kind() == ckPickList && info->Items() && g->IsCellEditable(c, r)) style = 2;
  SetEditStyle(style);
  SetContents([&] {
    TInplaceEdit::UpdateContents();
    // From here on the editor belongs to this cell. CanEditShow compares these two with the grid's
    // current cell to notice that an edited cell was left, so they must not change before the
    // contents are taken over.
    EditCol = c;
    EditRow = r;
  });
  Font()->Assign(g->GetEffectiveFont(c, r));
  SetColor(g->GetEffectiveColor(c, r));
  FMultiLine = g->EditMultiline();
  SetImeMode(g->ImeMode());
  SetImeName(g->ImeName());
}

void TNewInplaceEdit::SetEditStyle(Integer Style) {
  FEditStyle = Style;
  if (Style == 2) {
    if (!FPickList) {
      // The list is made at the first cell that needs it and kept for later ones. The editor is
      // its owner and frees it, so the destructor has nothing to do.
      FPickList = new TPopupListbox(this);
      FPickList->SetVisible(false);
      FPickList->SetParent(this);
      FPickList->SetIntegralHeight(true);
      FPickList->SetItemHeight(14);
      FPickList->OnListMouseUp = TMouseEvent(this, &TNewInplaceEdit::ListMouseUp);
    } else if (TStringAlignGrid* g = AlignGrid()) {
      FPickList->Canvas()->Brush()->Assign(g->GetEffectiveBrush(g->Col(), g->Row()));
      FPickList->Canvas()->Font()->Assign(g->GetEffectiveFont(g->Col(), g->Row()));
      FPickList->SetItemHeight(FPickList->Canvas()->TextHeight("w"));
    }
  }
  // FPickList survives a change to another style, while FActiveList tells whether the present cell
  // uses it.
  FActiveList = Style == 2 ? FPickList : nullptr;
  Invalidate();
}

void TNewInplaceEdit::BoundsChanged() {
  // Keeps the text clear of the button. With a width of 100 and a button of 17, the text ends at
  // 98 - 17 = 81.
  TRect r = Rect(2, 2, Width() - 2, Height());
  if (FEditStyle != 0) r.Right -= FButtonWidth;
  Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

bool TNewInplaceEdit::IsListOnlyCell() const {
  TStringAlignGrid* g = AlignGrid();
  // Coordinates of -1 mean that the editor holds no cell.
  if (!g || EditCol < 0 || EditRow < 0) return false;
  const TGridStrings* items = g->GetEffectivePickList(EditCol, EditRow);
  return items && items->ListOnly;
}

bool TNewInplaceEdit::EditCanModify() {
  if (!TInplaceEdit::EditCanModify()) return false;
  // Text of a list-only cell cannot be typed; KeyPress and CloseUp set it from the list instead.
  return !(EditCol >= 0 && EditRow >= 0 && IsListOnlyCell());
}

TRect TNewInplaceEdit::ButtonRect() const { return Rect(Width() - FButtonWidth, 0, Width(), Height()); }

bool TNewInplaceEdit::OverButton(TPoint P) const { return FEditStyle != 0 && PtInRect(ButtonRect(), P); }

void TNewInplaceEdit::ToggleCheck() {
  TStringAlignGrid* g = AlignGrid();
  if (!g) return;
  const TControlInfo* info = g->GetEffectiveControl(EditCol, EditRow);
  const AnsiString now = g->GetCellDisplayText(EditCol, EditRow);
  // A text that is neither of the two values, such as an empty one, becomes CheckedValue.
  g->SetCellText(EditCol, EditRow, now == info->CheckedValue() ? info->UncheckedValue() : info->CheckedValue());
}

void TNewInplaceEdit::KeyPress(char& key) {
  TStringAlignGrid* g = AlignGrid();
  // Setting key to 0 swallows it. The filters below run in sequence, and later ones see what
  // earlier ones left.
  if (EditCol == -1 || EditRow == -1) key = 0;
  if (ReadOnly()) {
    TInplaceEdit::KeyPress(key);
    return;
  }
  const auto u = static_cast<unsigned char>(key);
  if (key == '\r' && FMultiLine && g && !g->CanEditModify()) key = 0;
  // Esc puts back the text saved when the edit began. The cancel message is posted, so
  // OnCancelEdit runs after this key has been dealt with. The key goes on as Enter, though the
  // check cell and list-only branches below still swallow it.
  if (key == 27 && !FMultiLine && g) {
    SetText(SavedText);
    PostMessage(g->Handle(), WM_GRIDCANCELEDIT, static_cast<WPARAM>(EditCol), EditRow);
    key = '\r';
  }
  if (key == '\t') key = 0;
  else if (u >= 32 && g && !g->CanEditAcceptKey(key)) {
    key = 0;
    // A character the cell does not accept gives a beep. One that is acceptable but arrives while
    // the grid cannot be modified is dropped silently by the next branch, as are Backspace, Ctrl+V
    // and Ctrl+X.
    MessageBeep(0);
  } else if ((key == 8 || key == 22 || key == 24 || u >= 32) && g && !g->CanEditModify()) {
    key = 0;
  }
  if (key != 0 && g && g->IsCheckCell(EditCol, EditRow)) {
    if (key == ' ') ToggleCheck();
    // Space toggles the box; no key gets through to the edit text of a check cell.
    key = 0;
  }
  if (key != 0 && FEditStyle == 2 && g && IsListOnlyCell()) {
    TGridStrings* items = g->GetEffectivePickList(EditCol, EditRow);
    // With the list closed its items may belong to an earlier cell, so they are loaded afresh. An
    // open list was filled by DropDown, and reloading would lose its selection.
    if (!FListVisible) FPickList->SetItems(items);
    bool hit = false;
    if (key == 8) {
      // Backspace shortens the search text but leaves the chosen item alone.
      if (!FSearchText.empty()) FSearchText.pop_back();
    } else if (static_cast<unsigned char>(key) >= 32) {
      const Integer index = SearchStep(FPickList->Items(), FSearchText, FSearchTime, key);
      if (index >= 0) {
        hit = true;
        FPickList->SetItemIndex(index);
        const AnsiString item = FPickList->Items()->Get(index);
        // The editor and the grid both hold the new item before DoComboBoxClick runs, so a handler
        // finds them in agreement.
        SetText(item);
        g->SetEditText(g->Col(), g->Row(), item);
        g->DoComboBoxClick();
        SelectAll();
      }
    }
    (void)hit;
    key = 0;
  }
  TInplaceEdit::KeyPress(key);
}

void TNewInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  TStringAlignGrid* g = AlignGrid();
  const TShiftState keys = ShiftKeys(shift);
  if (key == VK_RETURN && keys == TShiftState{ssAlt} && !FMultiLine && g &&
      g->GetEffectiveControl(EditCol, EditRow)->Kind() == ckEditButton) {
    g->DoEditButtonClick();
    // Removes the character message that this key press has already queued; otherwise KeyPress
    // would still receive the Enter.
    KillMessage(HandleOrZero(), WM_CHAR);
    KillMessage(HandleOrZero(), WM_SYSCHAR);
    key = 0;
    return;
  }
  if (key == VK_RETURN && !FMultiLine && !keys.Contains(ssAlt) && !keys.Contains(ssCtrl) && g) {
    // Plain Enter is the grid's business in a single-line editor. Clearing the key afterwards
    // keeps it from being handled twice.
    g->KeyDown(key, shift);
    key = 0;
    return;
  }
  // Delete would change text that may come from the list or the check box alone. Ctrl+Delete is
  // let through.
  if (key == VK_DELETE && keys != TShiftState{ssCtrl} && g && (IsListOnlyCell() || g->IsCheckCell(EditCol, EditRow))) {
    key = 0;
    return;
  }
  // Codes 33 to 40 are Page Up to the Down arrow. Returning with the key intact leaves them to the
  // multi-line text, so the caret moves and not the grid's cell.
  if (FMultiLine && key >= 33 && key <= 40) return;
  TInplaceEdit::KeyDown(key, shift);
}

bool TNewInplaceEdit::ListKeyDown(Word& key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  if ((key == VK_RETURN || key == VK_ESCAPE) && FListVisible && !alt) {
    // Enter takes the selected item and Esc does not. As the message ends here, Esc closes the
    // list without cancelling the edit.
    CloseUp(key == VK_RETURN);
    return true;
  }
  if ((key == VK_UP || key == VK_DOWN) && alt) {
    // Alt with an arrow opens the list, or closes it and takes the item.
    if (FListVisible) CloseUp(true);
    else DropDown();
    return true;
  }
  return false;
}

void TNewInplaceEdit::WndProc(TMessage& m) {
  TStringAlignGrid* g = AlignGrid();
  // Without the inherited focus handling a check cell gets no text caret.
  if (m.Msg == WM_SETFOCUS && g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) return;
  if (FEditStyle == 2 && (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_CHAR)) {
    Word key = static_cast<Word>(m.WParam);
    TShiftState shift = KeyDataToShiftState(m.LParam);
    if (m.Msg == WM_SYSKEYDOWN) shift.Include(ssAlt);
    // WM_CHAR carries a character, not a key code, and must not be tested as one: "&" is 38, the
    // same number as VK_UP.
    if (m.Msg != WM_CHAR && ListKeyDown(key, shift)) return;
    if (FListVisible && FPickList) {
      // The dropped list takes the key.
      m.Result = SendMessage(FPickList->Handle(), m.Msg, m.WParam, m.LParam);
      return;
    }
  }
  TInplaceEdit::WndProc(m);
}

void TNewInplaceEdit::DropDown() {
  TStringAlignGrid* g = AlignGrid();
  // ListMouseUp, the keys and the mouse all rely on FListVisible, so a list already down is not
  // filled again.
  if (FListVisible || FEditStyle != 2 || !g || !FPickList) return;
  FPickList->SetWidth(Width());
  TGridStrings* items = g->GetEffectivePickList(g->Col(), g->Row());
  FPickList->SetItems(items);
  FPickList->SetColor(Color());
  FPickList->Font()->Assign(Font());
  // At least one row, and 8 when there is no list to ask. With 20 items, 8 rows and an item height
  // of 14, the height is 8 * 14 + 4 = 116.
  const Integer rows = std::max<Integer>(1, items ? items->DropDownRows : 8);
  const Integer count = FPickList->Items()->Count();
  const Integer shown = count >= rows ? rows : count;
  const Integer height = shown * FPickList->ItemHeight() + 4;
  const Integer index = FPickList->Items()->IndexOf(Text());
  // Starts on the item equal to the editor's text, else on the first one, and on none when the
  // list is empty.
  FPickList->SetItemIndex(index >= 0 ? index : (count > 0 ? 0 : -1));
  Integer width = FPickList->Width();
  for (Integer i = 0; i < count; ++i)
    width = std::max(width, TextWidthOf(*FPickList->Font(), FPickList->Items()->Get(i)) + 4);
  // Below the editor, or above it when it would pass the bottom of the screen.
  const TPoint origin = ClientToScreen({0, 0});
  Integer y = origin.Y + Height();
  if (Screen && y + height > Screen->Height()) y = origin.Y - height;
  // The list is a top-level window, so its position is given in screen coordinates.
  FPickList->SetBounds(origin.X, y, width, height);
  FPickList->SetVisible(true);
  FListVisible = true;
  Invalidate();
}

void TNewInplaceEdit::CloseUp(bool Accept) {
  // Losing the focus, a cancel message and a mouse click can each ask for closing; when the list
  // is already up, nothing happens.
  if (!FListVisible || !FPickList) return;
  // Ends a button drag that still holds the mouse. If the editor has the capture, its
  // WM_CANCELMODE case stops the tracking.
  if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
  // The value is read before hiding. With nothing selected it is empty, and accepting then empties
  // the cell.
  const Integer index = FPickList->ItemIndex();
  const AnsiString value = index >= 0 ? FPickList->Items()->Get(index) : AnsiString();
  FPickList->SetVisible(false);
  FListVisible = false;
  Invalidate();
  TStringAlignGrid* g = AlignGrid();
  // EditCanModify refuses a list-only cell, whose value must still be settable from here, hence
  // the second condition.
  if (Accept && g && (EditCanModify() || !ReadOnly())) {
    g->SetCells(g->Col(), g->Row(), value);
    SetText(value);
    g->DoComboBoxClick();
    SetModified(true);
  }
}

void TNewInplaceEdit::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || !FPickList) return;
  // Releasing the button outside the list closes it and leaves the cell unchanged.
  CloseUp(PtInRect(FPickList->ClientRect(), {X, Y}));
}

void TNewInplaceEdit::TrackButton(Integer X, Integer Y) {
  const bool pressed = PtInRect(ButtonRect(), {X, Y});
  // Repaints just when the pointer crosses the button's edge, not at each mouse move.
  if (pressed != FPressed) {
    FPressed = pressed;
    Invalidate();
  }
}

void TNewInplaceEdit::StopTracking() {
  if (!FTracking) return;
  // The point (-1,-1) lies outside the button, so this releases it and repaints.
  TrackButton(-1, -1);
  FTracking = false;
  SetMouseCapture(false);
}

void TNewInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TStringAlignGrid* g = AlignGrid();
  if (g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) {
    ToggleCheck();
    TInplaceEdit::MouseDown(button, shift, x, y);
    return;
  }
  const bool onButton = button == mbLeft && OverButton({x, y});
  // A list-only cell opens its list from a click anywhere in it, as there is no text to place a
  // caret in. A double click does the same in a read-only editor.
  const bool listOnly = button == mbLeft && FEditStyle == 2 && IsListOnlyCell();
  const bool dbl = button == mbLeft && shift.Contains(ssDouble) && ReadOnly() && FEditStyle != 0;
  if (onButton || listOnly || dbl) {
    if (FEditStyle == 2) {
      if (FListVisible) CloseUp(false);
      else {
        // Capture and tracking begin before the list drops, so the user can hold the button and
        // drag straight into the list.
        SetMouseCapture(true);
        FTracking = true;
        TrackButton(x, y);
        DropDown();
      }
    } else if (FEditStyle == 1 && !FPressed) {
      // Pressing the ellipsis button only starts tracking; the click is raised in MouseUp.
      SetMouseCapture(true);
      FTracking = true;
      TrackButton(x, y);
    }
  }
  TInplaceEdit::MouseDown(button, shift, x, y);
}

void TNewInplaceEdit::MouseMove(TShiftState shift, Integer x, Integer y) {
  if (FTracking) {
    TrackButton(x, y);
    if (FListVisible && FPickList) {
      const TPoint screen = ClientToScreen({x, y});
      const TPoint inList = FPickList->ScreenToClient(screen);
      if (PtInRect(FPickList->ClientRect(), inList)) {
        // The drag has reached the list. The editor must let go of the capture first; the button
        // press sent next lets the list carry on the selection under the same held button.
        StopTracking();
        SendMessage(FPickList->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(inList.X, inList.Y));
        return;
      }
    }
  }
  TInplaceEdit::MouseMove(shift, x, y);
  // The grid expects its own coordinates. With the editor at (100,40), the point (5,6) becomes
  // (105,46).
  if (TStringAlignGrid* g = AlignGrid()) g->MouseMove(shift, x + Left(), y + Top());
}

void TNewInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // StopTracking clears FPressed, so it is read beforehand. Dragging off the button before
  // releasing therefore raises no click.
  const bool wasPressed = FPressed;
  StopTracking();
  if (button == mbLeft && FEditStyle == 1 && wasPressed)
    if (TStringAlignGrid* g = AlignGrid()) g->DoEditButtonClick();
  TInplaceEdit::MouseUp(button, shift, x, y);
}

void TNewInplaceEdit::PaintWindow(TCanvas* canvas) {
  TStringAlignGrid* g = AlignGrid();
  // The cell remembered may be gone after columns or rows were removed, so it is checked against
  // the present counts.
  if (g && EditCol >= 0 && EditRow >= 0 && EditCol < g->ColCount() && EditRow < g->RowCount()) {
    if (g->IsCheckCell(EditCol, EditRow)) {
      TRect r = g->CellRect(EditCol, EditRow);
      // The box is drawn on the grid's canvas, where CellRect's coordinates apply, and the text is
      // not painted at all.
      g->DrawCheckCell(EditCol, EditRow, r);
      g->Canvas()->DrawFocusRect(g->CellRect(EditCol, EditRow));
      return;
    }
    if (FEditStyle != 0) {
      TRect b = ButtonRect();
      if (FEditStyle == 2) {
        unsigned state = DFCS_SCROLLCOMBOBOX;
        if (!FActiveList) state |= DFCS_INACTIVE;
        if (FPressed) state |= DFCS_FLAT | DFCS_PUSHED;
        canvas->DrawFrameControl(b, DFC_SCROLL, state);
      } else {
        canvas->DrawFrameControl(b, DFC_BUTTON, DFCS_BUTTONPUSH | (FPressed ? DFCS_FLAT : 0));
        // With a height of 20 and a button of 17, side is 17 / 8 = 2 and total 3 * 2 + 4 = 10, so
        // the dots start 3 pixels in, and 4 while pressed.
        const Integer side = std::max<Integer>(2, std::min(Height(), FButtonWidth) / 8);
        const Integer shift = FPressed ? 1 : 0;
        const Integer total = 3 * side + 4;
        Integer x = b.Left + (b.Width() - total) / 2 + shift;
        const Integer y = b.Top + (b.Height() - side) / 2;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBlack);
        for (int i = 0; i < 3; ++i, x += side + 2) canvas->FillRect(Rect(x, y, x + side, y + side));
      }
      // Keeps the inherited painting off the button just drawn. The clip is reset after it, or
      // later drawing on this canvas would stay cut.
      canvas->ExcludeClipRect(ButtonRect());
    }
  }
  TInplaceEdit::PaintWindow(canvas);
  canvas->ResetClip();
}

void TNewInplaceEdit::Dispatch(TMessage& m) {
  TStringAlignGrid* g = AlignGrid();
  switch (m.Msg) {
    case EM_SETSEL: DefaultHandler(m); return;
    case CM_CANCELMODE: {
      auto* sender = reinterpret_cast<TControl*>(m.LParam);
      // Clicks on the editor or its list leave the list open; another control closes it without
      // taking the item. The search text is dropped in either case.
      if (sender != this && sender != FPickList) CloseUp(false);
      FSearchText.clear();
      return;
    }
    case WM_CANCELMODE:
      StopTracking();
      TInplaceEdit::Dispatch(m);
      return;
    case WM_KILLFOCUS:
      // The inherited handling goes first, then the list closes without changing the cell.
      TInplaceEdit::Dispatch(m);
      CloseUp(false);
      return;
    case WM_SETCURSOR: {
      const bool arrow = (g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) || IsListOnlyCell();
      if (arrow || FEditStyle != 0) {
        SetCursor(crArrow);
        // A result of 1 tells the system that the cursor is set, so it does not replace the arrow.
        m.Result = 1;
        return;
      }
      TInplaceEdit::Dispatch(m);
      return;
    }
    case CM_HINTSHOW: {
      auto* info = reinterpret_cast<THintInfo*>(m.LParam);
      if (g && info && g->ShowCellHints()) {
        AnsiString text = g->GetHintCell(g->Col(), g->Row());
        bool canShow = true;
        if (g->OnShowHintCell) g->OnShowHintCell(g, g->Col(), g->Row(), text, canShow, *info);
        info->HintStr = text;
        // The handler may change the text or clear canShow; a result other than 0 suppresses the
        // hint.
        m.Result = canShow ? 0 : 1;
        return;
      }
      TInplaceEdit::Dispatch(m);
      return;
    }
    default: TInplaceEdit::Dispatch(m); return;
  }
}
