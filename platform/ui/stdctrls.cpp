// The standard controls.
#include "platform/ui/stdctrls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/os/clipbrd.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

namespace {

// Implements labels, edits, memos, buttons, check and radio buttons, group boxes, list boxes and
// combo boxes on window messages, with DefaultHandler doing the work of the native control. A user
// action first changes the control's state, then sends a WM_COMMAND notice to the parent, or
// CN_COMMAND to itself when it has no window or parent; CNCommand turns the notice into events.
// Edits and combo boxes hold their text in both FText and FBuf, so an edit of FBuf must be copied
// to FText before anyone is notified. Item lists report changes through OnItemsChanged, which
// keeps the selection indexes in step.
bool IsLead(char c) { return IsDBCSLeadByte(static_cast<Byte>(c)); }

// Draws two one-pixel frames, one inside the other, and fills what is left. It relies on Frame3D
// moving r inward by the frame width; r is a copy, so the caller's rectangle keeps its size and
// can be used again for the text.
void SunkenBox(TCanvas* c, TRect r, TColor fill) {
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(fill);
  c->FillRect(r);
}

// The item-list messages a list box and a combo box answer alike (LB_* and CB_* share
// their meaning): add, insert, delete, reset, count, current item, item texts, searches.
struct TItemListMsgs {
  // The two tables below fill these fields by position, so a new message must be inserted at the
  // same place in both of them.
  UINT Add, Insert, Delete, Reset, Count, SetCur, GetCur, TextLen, Text, Find, Select, FindExact;
  LRESULT Err;
};
constexpr TItemListMsgs kListBoxMsgs{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                     LB_SETCURSEL, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_FINDSTRING,
                                     LB_SELECTSTRING, LB_FINDSTRINGEXACT, LB_ERR};
constexpr TItemListMsgs kComboBoxMsgs{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                      CB_SETCURSEL, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_FINDSTRING,
                                      CB_SELECTSTRING, CB_FINDSTRINGEXACT, CB_ERR};

// Answers the messages named in ids and returns true, or returns false so that the caller can go
// on with its own. The selection is changed through setIndex, because the list box and the combo
// box keep different state beside the index. Both count and current hold the values from before
// the message.
template <class SetIndex>
bool HandleItemListMessage(TMessage& m, const TItemListMsgs& ids, TStrings& items, Integer current,
                           SetIndex setIndex) {
  const auto str = [&m]() { return m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString(); };
  const int count = items.Count();
  const UINT msg = m.Msg;
  if (msg == ids.Add) {
    m.Result = items.Add(str());
  } else if (msg == ids.Insert) {
    // The cast through a signed type keeps -1 negative. An index out of range appends: with 3
    // items, -1 and 7 both become 3.
    int at = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    if (at < 0 || at > count) at = count;
    items.Insert(at, str());
    m.Result = at;
  } else if (msg == ids.Delete) {
    int at = static_cast<int>(m.WParam);
    if (at < 0 || at >= count) {
      m.Result = ids.Err;
    } else {
      items.Delete(at);
      // Counted again, since count still holds the number from before the deletion: deleting one
      // of 3 items answers 2.
      m.Result = items.Count();
    }
  } else if (msg == ids.Reset) {
    items.Clear();
  } else if (msg == ids.Count) {
    m.Result = count;
  } else if (msg == ids.SetCur) {
    int at = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    // Called even for an index out of range, which clears the selection. A request to clear with
    // -1 therefore also answers Err.
    setIndex(at);
    m.Result = (at < 0 || at >= count) ? ids.Err : at;
  } else if (msg == ids.GetCur) {
    m.Result = current;
  } else if (msg == ids.TextLen) {
    int at = static_cast<int>(m.WParam);
    // The length is in bytes and leaves out the terminating zero.
    m.Result = (at < 0 || at >= count) ? ids.Err : static_cast<LRESULT>(items.Get(at).size());
  } else if (msg == ids.Text) {
    int at = static_cast<int>(m.WParam);
    if (at < 0 || at >= count || !m.LParam) {
      m.Result = ids.Err;
    } else {
      AnsiString s = items.Get(at);
      // Copies the terminating zero as well, so the caller's buffer must hold the TextLen answer
      // plus one byte.
      std::memcpy(reinterpret_cast<char*>(m.LParam), s.c_str(), s.size() + 1);
      m.Result = static_cast<LRESULT>(s.size());
    }
  } else if (msg == ids.Find || msg == ids.Select || msg == ids.FindExact) {
    // From the item after WParam (-1: from the start), wrapping; a prefix or the whole
    // text, ignoring case.
    const AnsiString s = str();
    int start = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    m.Result = ids.Err;
    for (int i = 1; i <= count; ++i) {
      // With 3 items and a start of 1 the order is 2, 0, 1, so the start item itself comes last; a
      // start of -1 gives 0, 1, 2. An empty list never enters the loop, which keeps the remainder
      // from dividing by zero.
      int idx = ((start < -1 ? -1 : start) + i) % count;
      const AnsiString item = items.Get(idx);
      bool hit = msg == ids.FindExact ? AnsiUpperCase(item) == AnsiUpperCase(s) : AnsiStartsText(s, item);
      if (hit) {
        m.Result = idx;
        // Select differs from Find just in this step: it also makes the item found the current
        // one.
        if (msg == ids.Select) setIndex(idx);
        break;
      }
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TEditBuffer

void TEditBuffer::SetSel(Integer start, Integer end) {
  // Positions are byte offsets. Anchor is the fixed end of the selection and Caret the moving one;
  // equal values mean that nothing is selected.
  const Integer n = static_cast<Integer>(Text.size());
  if (start < 0) {
    // -1: no selection, caret where it is.
    Anchor = Caret;
    return;
  }
  // A negative end means the end of the text: (0, -1) on 5 bytes selects 0 to 5.
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  Anchor = start;
  // An end before the start gives an empty selection at the start: (4, 2) puts both Anchor and
  // Caret at 4.
  Caret = std::max(start, end);
}

AnsiString TEditBuffer::Cased(const AnsiString& s) const {
  switch (CharCase) {
    case ecUpperCase: return AnsiUpperCase(s);
    case ecLowerCase: return AnsiLowerCase(s);
    default: return s;
  }
}

// Insertions and deletions pass through here, a deletion being a replacement by empty text. The
// steps are casing, cutting at a line break, fitting to MaxLength, then replacing. False means
// that nothing changed, and callers use it to skip the change notice or to beep. Typing and
// pasting ask for the length check, text set by code does not.
bool TEditBuffer::Replace(const AnsiString& s, bool checkLimit) {
  AnsiString ins = Cased(s);
  if (!MultiLine) {
    // A single-line edit keeps what comes before the first break: "ab", CR, LF, "cd" inserts "ab".
    auto nl = ins.find_first_of("\r\n");
    if (nl != AnsiString::npos) ins.resize(nl);
  }
  const Integer start = SelStart(), len = SelLength();
  if (checkLimit && MaxLength > 0) {
    // The selected text is about to go, so its bytes count as free: with a MaxLength of 10, 9
    // bytes of text and 3 selected, room is 10 - (9 - 3) = 4.
    Integer room = MaxLength - (static_cast<Integer>(Text.size()) - len);
    if (room < static_cast<Integer>(ins.size())) {
      // Room can be negative, as text set by code may be longer than MaxLength.
      if (room <= 0) return false;
      // Keep whole characters only.
      Integer keep = 0;
      while (keep < room) {
        // With a room of 3 and two double-byte characters to insert, keep reaches 2; the next step
        // would give 4, so one whole character goes in.
        Integer step = IsLead(ins[static_cast<std::size_t>(keep)]) ? 2 : 1;
        if (keep + step > room) break;
        keep += step;
      }
      if (keep == 0) return false;
      ins.resize(static_cast<std::size_t>(keep));
    }
  }
  if (len == 0 && ins.empty()) return false;
  Text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), ins);
  // The caret lands behind the inserted text with nothing selected, so typing goes on from there.
  Anchor = Caret = start + static_cast<Integer>(ins.size());
  return true;
}

// Gives the start of the character before pos. Going back one byte is not enough, since a trail
// byte can have the same value as a lead byte or a plain character; the scan from offset 0 settles
// it, at a cost that grows with pos.
Integer TEditBuffer::PrevChar(Integer pos) const {
  if (pos <= 0) return 0;
  // Walk from the line start so a trail byte is never taken for a character start.
  Integer i = 0, last = 0;
  while (i < pos) {
    last = i;
    // CR LF counts as one character: in "ab", CR, LF, the step back from 4 gives 2.
    if (Text[static_cast<std::size_t>(i)] == '\r' && i + 1 < pos && Text[static_cast<std::size_t>(i) + 1] == '\n') i += 2;
    else i += (IsLead(Text[static_cast<std::size_t>(i)]) && i + 1 < static_cast<Integer>(Text.size())) ? 2 : 1;
  }
  return last;
}

// Looks at the byte at pos without scanning, so pos must already be the start of a character. A
// lead byte at the very end of the text counts as a single byte.
Integer TEditBuffer::NextChar(Integer pos) const {
  const Integer n = static_cast<Integer>(Text.size());
  if (pos >= n) return n;
  if (Text[static_cast<std::size_t>(pos)] == '\r' && pos + 1 < n && Text[static_cast<std::size_t>(pos) + 1] == '\n') return pos + 2;
  return std::min(n, pos + ((IsLead(Text[static_cast<std::size_t>(pos)]) && pos + 1 < n) ? 2 : 1));
}

bool TEditBuffer::DeleteBack() {
  if (SelLength() > 0) return Replace("", false);
  if (Caret == 0) return false;
  // With nothing selected, the character before the caret is selected first and then replaced by
  // nothing. A CR LF pair thus goes in one keystroke.
  Anchor = PrevChar(Caret);
  return Replace("", false);
}

bool TEditBuffer::DeleteForward() {
  if (SelLength() > 0) return Replace("", false);
  if (Caret >= static_cast<Integer>(Text.size())) return false;
  Anchor = Caret;
  // The mirror of DeleteBack: Anchor stays at the caret while Caret steps over the next character,
  // and Replace removes what lies between.
  Caret = NextChar(Caret);
  return Replace("", false);
}

void TEditBuffer::MoveLeft(bool extend) {
  // A plain arrow key with a selection drops the selection and goes to its left edge without
  // moving a character further.
  if (!extend && SelLength() > 0) {
    Anchor = Caret = SelStart();
    return;
  }
  Caret = PrevChar(Caret);
  if (!extend) Anchor = Caret;
}

void TEditBuffer::MoveRight(bool extend) {
  // Likewise at the right edge: a selection from 2 to 5 ends with the caret at 5, whichever end it
  // was on.
  if (!extend && SelLength() > 0) {
    Anchor = Caret = SelStart() + SelLength();
    return;
  }
  Caret = NextChar(Caret);
  if (!extend) Anchor = Caret;
}

Integer TEditBuffer::LineStart(Integer pos) const {
  if (!MultiLine) return 0;
  // The search begins at pos - 1, so a break just before pos counts: in "ab", CR, LF, "cd",
  // position 4 finds the LF at 3 and gives 4.
  auto p = Text.rfind('\n', pos > 0 ? static_cast<std::size_t>(pos - 1) : 0);
  // Position 0 is tested apart, because the search from 0 could match a line feed at that very
  // place.
  if (pos == 0 || p == AnsiString::npos) return 0;
  return static_cast<Integer>(p) + 1;
}

Integer TEditBuffer::LineEnd(Integer pos) const {
  const Integer n = static_cast<Integer>(Text.size());
  if (!MultiLine) return n;
  // Gives the offset of the CR, so End stops before the break. The line methods step over a break
  // as two bytes, so multi-line text is expected to use CR LF.
  auto p = Text.find("\r\n", static_cast<std::size_t>(pos));
  return p == AnsiString::npos ? n : static_cast<Integer>(p);
}

void TEditBuffer::MoveHome(bool extend) {
  Caret = LineStart(Caret);
  if (!extend) Anchor = Caret;
}

void TEditBuffer::MoveEnd(bool extend) {
  Caret = LineEnd(Caret);
  if (!extend) Anchor = Caret;
}

// Keeps the column, counted in bytes from the line start, when going to the line above. In a
// single-line buffer the Up key acts as Left. On the first line nothing happens.
void TEditBuffer::MoveUp(bool extend) {
  if (!MultiLine) return MoveLeft(extend);
  Integer ls = LineStart(Caret);
  if (ls == 0) return;
  Integer col = Caret - ls;
  Integer prevStart = LineStart(ls - 2 >= 0 ? ls - 2 : 0);
  // ls - 2 is the CR that ends the line above, so a shorter line stops the caret at its end. In
  // "a", CR, LF, "bcd" with the caret at 6: ls is 3, col is 3, and min(0 + 3, 1) gives 1.
  Caret = std::min(prevStart + col, ls - 2);
  if (!extend) Anchor = Caret;
}

void TEditBuffer::MoveDown(bool extend) {
  if (!MultiLine) return MoveRight(extend);
  Integer ls = LineStart(Caret), le = LineEnd(Caret);
  if (le >= static_cast<Integer>(Text.size())) return;
  Integer col = Caret - ls;
  // Skips the CR LF pair at le. In "abcd", CR, LF, "e" with the caret at 3, the next line starts
  // at 6 and ends at 7, so min(6 + 3, 7) puts the caret at 7.
  Integer nextStart = le + 2;
  Caret = std::min(nextStart + col, LineEnd(nextStart));
  if (!extend) Anchor = Caret;
}

// ---------------------------------------------------------------------------------------
// TCustomLabel

KV_IMPLEMENT_CLASS(TCustomLabel) {}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 65, 17);
}

TCustomLabel::~TCustomLabel() = default;

void TCustomLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  // Switching it off leaves the current size as it is, since AdjustBounds then returns at once.
  AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* v) {
  FFocusControl = v;
  // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
  // Notification compares with the current control, which makes a late notice from an earlier one
  // harmless.
  if (v) v->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
  if (FShowAccelChar == v) return;
  FShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while the label is loading, so the size is worked out here, after
  // the base call has ended that state.
  AdjustBounds();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// Used for both measuring and painting, so that the text is drawn under the same wrapping and
// prefix rules as it was measured.
unsigned TCustomLabel::TextFlags() const {
  unsigned flags = FWordWrap ? DT_WORDBREAK : 0;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == taCenter) flags |= DT_CENTER;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  AnsiString text = Caption();
  // A space stands in for a caption with nothing visible, so the label keeps the height of one
  // line.
  if (text.empty() || (FShowAccelChar && text == "&")) text += ' ';
  TCanvas measure;
  measure.SetRecording(false);
  measure.Font()->Assign(Font());
  // Without word wrap the width is practically unlimited and the text sets it; with word wrap the
  // present width is kept and the height alone follows the text.
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0x7FFF, 0);
  measure.DrawText(text, r, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  Integer w = FWordWrap ? Width() : r.Width();
  Integer h = r.Height();
  Integer x = Left();
  // A right-aligned label keeps its right edge.
  if (FAlignment == taRightJustify && !FWordWrap) x = Left() + Width() - w;
  // For a right-aligned label at left 10 and width 65 whose text needs 40, x is 10 + 65 - 40 = 35,
  // and the right edge stays at 75.
  SetBounds(x, Top(), w, h);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  if (!FTransparent) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
  }
  c->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  unsigned flags = TextFlags();
  if (FLayout != tlTop) {
    TRect calc = r;
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    // The free height under the text: 40 pixels of label with 16 of text leave 24, so tlCenter
    // moves the text down by 12 and the remaining layout by the full 24.
    Integer offset = r.Height() - calc.Height();
    if (FLayout == tlCenter) offset /= 2;
    r.Top += offset;
  }
  // Set on the canvas font, which is assigned afresh at each paint, so the label's own Font keeps
  // its colour.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->DrawText(Caption(), r, flags);
}

void TCustomLabel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The base class goes first, so that AdjustBounds measures after the change has been taken
      // in.
      TGraphicControl::Dispatch(m);
      AdjustBounds();
      return;
    case CM_DIALOGCHAR:
      // A label cannot take the focus, so its access key passes it to FFocusControl. The key
      // counts as handled even when that control cannot be focused at the moment.
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<Word>(m.WParam), Caption())) {
        if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
        m.Result = 1;
        return;
      }
      TGraphicControl::Dispatch(m);
      return;
    default: TGraphicControl::Dispatch(m); return;
  }
}

// The custom class registers an empty property list; its published descendant names each property
// here with its getter, setter and default. The other controls of the file follow the same split.
KV_IMPLEMENT_CLASS(TLabel) {
  PublishStd(r, KvStd::Align);
  r.Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  PublishStd(r, KvStd::BiDiMode, KvStd::Caption, KvStd::Color, KvStd::Constraints, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  PublishStd(r, KvStd::Font, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  PublishStd(r, KvStd::ShowHint);
  r.Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  r.Prop("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  PublishStd(r, KvStd::Visible);
  r.Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TLabel::~TLabel() = default;

// ---------------------------------------------------------------------------------------
// TCustomEdit

KV_IMPLEMENT_CLASS(TCustomEdit) {}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

// Turns the present fields into window styles, which are read when the window is created. A later
// change needs a message, as in SetReadOnly, or a new window, as in SetBorderStyle.
void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
  params.Style |= ES_AUTOHSCROLL;
  if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
  if (FReadOnly) params.Style |= ES_READONLY;
  if (FPasswordChar) params.Style |= ES_PASSWORD;
  if (FBuf.CharCase == ecUpperCase) params.Style |= ES_UPPERCASE;
  if (FBuf.CharCase == ecLowerCase) params.Style |= ES_LOWERCASE;
  if (FBuf.MultiLine) params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // The setters adjust the height just when a window exists, so changes made before that are
  // caught up here.
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  if (!FAutoSize || FBuf.MultiLine || ComponentState().Contains(csLoading)) return;
  // Room for the border and margins: a font 16 pixels high gives 24 with a border and 18 without.
  Integer h = Font()->PixelHeight() + (FBorderStyle == bsSingle ? 8 : 2);
  if (h != Height()) SetHeight(h);
}

void TCustomEdit::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  if (v && HandleAllocated()) AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border is a creation style, so the window has to be made again to take it on.
  RecreateWnd();
  if (HandleAllocated()) AdjustHeight();
}

// A negative limit becomes 0, which means no limit. Text already longer than the limit is not cut.
void TCustomEdit::SetMaxLength(Integer v) { FBuf.MaxLength = std::max(0, v); }

void TCustomEdit::SetReadOnly(bool v) {
  FReadOnly = v;
  // DefaultHandler answers this message by setting the same field, so the result agrees with or
  // without a window.
  if (HandleAllocated()) Perform(EM_SETREADONLY, v ? 1 : 0, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (FBuf.CharCase == v) return;
  FBuf.CharCase = v;
  AnsiString cased = FBuf.Cased(FText);
  // Skipped when the case already fits, so no change event is raised for text that stays the same.
  if (cased != FText) SetText(cased);
}

void TCustomEdit::SetPasswordChar(char v) {
  FPasswordChar = v;
  Invalidate();
}

// Gives what is painted: the text itself, or one password character for each character of it.
AnsiString TCustomEdit::DisplayText() const {
  if (!FPasswordChar) return FText;
  std::size_t chars = 0;
  // A double-byte character advances i twice but chars once: one such character and three plain
  // ones are 5 bytes and show as 4 password characters.
  for (std::size_t i = 0; i < FText.size(); ++i, ++chars)
    if (IsLead(FText[i]) && i + 1 < FText.size()) ++i;
  return AnsiString(chars, FPasswordChar);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Called after user edits and SetSelText, once FText has been brought up to date. A single-line
// edit with a window and a parent reports through the parent, and Change runs when the notice
// returns as CN_COMMAND. The early return keeps the two ways apart, as OnChange would otherwise be
// raised twice.
void TCustomEdit::NotifyChange() {
  Invalidate();
  if (!HandleAllocated() || FBuf.MultiLine || !Parent()) {
    // Without a window (or for a multi-line edit) the class library raises the change itself.
    Change();
    return;
  }
  Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(Handle()));
}

// Ignores MaxLength and does not test FReadOnly, so it also works for code on a read-only edit;
// CutToClipboard makes that test before it calls.
void TCustomEdit::SetSelText(const AnsiString& v) {
  if (FBuf.Replace(v, false)) {
    // Copied before the notice, because a change handler reads the text from FText.
    FText = FBuf.Text;
    FModified = true;
    NotifyChange();
  }
}

void TCustomEdit::CopyToClipboard() {
  // Text behind a password character is not put on the clipboard.
  if (FBuf.SelLength() > 0 && !FPasswordChar) Clipboard().SetAsText(FBuf.SelText());
}

void TCustomEdit::CutToClipboard() {
  if (FReadOnly || FBuf.SelLength() == 0) return;
  CopyToClipboard();
  SetSelText("");
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  AnsiString s = Clipboard().AsText();
  // Pasted text is cut to the room left under MaxLength. When none of it fits, the edit is
  // unchanged and the user hears a beep.
  if (FBuf.Replace(s, true)) {
    FText = FBuf.Text;
    FModified = true;
    NotifyChange();
  } else if (!s.empty()) {
    MessageBeep(0);
  }
}

void TCustomEdit::DoEnter() {
  // Focus by keyboard selects the whole text, while focus by a click does not, so that the click
  // can place the caret; Dispatch sets csLButtonDown around the mouse message for this. Selecting
  // before the base call lets an OnEnter handler choose another selection.
  if (FAutoSelect && !ControlState().Contains(csLButtonDown) && !FBuf.MultiLine) FBuf.SelectAll();
  TWinControl::DoEnter();
}

// Tells the dialog keyboard handling which keys the edit wants for itself: arrows and characters,
// and in a multi-line edit also keys such as Enter.
LRESULT TCustomEdit::NativeDlgCode() const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (FBuf.MultiLine) code |= DLGC_WANTALLKEYS;
  return code;
}

// Returns true for a key the edit has dealt with, even if nothing changed, such as Delete in a
// read-only edit. Shift extends the selection for the movement keys, but for Delete and Insert it
// means cut and paste.
bool TCustomEdit::NativeKeyDown(Word key, TShiftState shift) {
  const bool ext = shift.Contains(ssShift);
  switch (key) {
    case VK_LEFT: FBuf.MoveLeft(ext); return true;
    case VK_RIGHT: FBuf.MoveRight(ext); return true;
    case VK_HOME: FBuf.MoveHome(ext); return true;
    case VK_END: FBuf.MoveEnd(ext); return true;
    case VK_UP: FBuf.MoveUp(ext); return true;
    case VK_DOWN: FBuf.MoveDown(ext); return true;
    case VK_DELETE:
      if (shift.Contains(ssShift)) {
        CutToClipboard();
        return true;
      }
      if (FReadOnly) return true;
      if (FBuf.DeleteForward()) {
        FText = FBuf.Text;
        FModified = true;
        NotifyChange();
      }
      return true;
    case VK_INSERT:
      if (shift.Contains(ssShift)) PasteFromClipboard();
      else if (shift.Contains(ssCtrl)) CopyToClipboard();
      return true;
    default: return false;
  }
}

// Takes one byte at a time. The clipboard keys come before the read-only test because copying is
// allowed in a read-only edit; paste and cut test FReadOnly themselves.
void TCustomEdit::NativeChar(char key) {
  const unsigned char uk = static_cast<unsigned char>(key);
  // Ctrl+C, Ctrl+V, Ctrl+X.
  if (uk == 3) return CopyToClipboard();
  if (uk == 22) return PasteFromClipboard();
  if (uk == 24) return CutToClipboard();
  if (FReadOnly) return;
  if (uk == 8) {
    if (FBuf.DeleteBack()) {
      FText = FBuf.Text;
      FModified = true;
      NotifyChange();
    }
    return;
  }
  AnsiString ins;
  if (FPendingLead) {
    // The lead byte was held back until now, so both halves enter the buffer in one Replace and
    // never stand there alone. This test precedes IsLead because a trail byte may itself lie in
    // the lead-byte range.
    ins = AnsiString{FPendingLead, key};
    FPendingLead = 0;
  } else if (IsLead(key)) {
    FPendingLead = key;
    return;
  } else if (uk == 13) {
    // Enter and Tab are dropped without a beep in a single-line edit, which has no use for them as
    // text.
    if (!FBuf.MultiLine) return;
    ins = "\r\n";
  } else if (uk == 9) {
    if (!FBuf.MultiLine) return;
    ins = "\t";
  } else if (uk < 32) {
    return;
  } else {
    ins = AnsiString(1, key);
  }
  // For a double-byte character this tests the lead byte, and for Enter the CR.
  if (!AcceptChar(ins[0])) {
    MessageBeep(0);
    return;
  }
  // False here means that MaxLength leaves no room for the character.
  if (FBuf.Replace(ins, true)) {
    FText = FBuf.Text;
    FModified = true;
    NotifyChange();
  } else {
    MessageBeep(0);
  }
}

void TCustomEdit::CNCommand(TMessage& m) {
  // Notices that arrive while the window is being created come from its initial text, not from a
  // change, and raise no event.
  if (HIWORD(m.WParam) == EN_CHANGE && !ControlState().Contains(csCreating)) Change();
}

// The condition below is the exact opposite of the one under WM_SETTEXT in DefaultHandler, so text
// set by code raises the change by one way or the other. Change both together, or the event comes
// twice or not at all.
void TCustomEdit::CMTextChangedEdit(TMessage& m) {
  TWinControl::Dispatch(m);
  // Text set by code raises the change too (through the window's notification when there is
  // a window, here when there is none).
  if (!HandleAllocated() || FBuf.MultiLine || !Parent()) Change();
}

void TCustomEdit::CMFontChangedEdit(TMessage& m) {
  TWinControl::Dispatch(m);
  if (HandleAllocated()) AdjustHeight();
}

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CM_TEXTCHANGED: CMTextChangedEdit(m); return;
    case CM_FONTCHANGED: CMFontChangedEdit(m); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR: ClearSelection(); return;
    case WM_LBUTTONDOWN:
      // The flag covers the base call, during which the edit may receive the focus, and tells
      // DoEnter that the focus came from a click.
      SetControlState(ControlState() + TControlState{csLButtonDown});
      TWinControl::Dispatch(m);
      SetControlState(ControlState() - TControlState{csLButtonDown});
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

void TCustomEdit::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_SETTEXT: {
      AnsiString s = m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString();
      // Replaces the whole text: cased, but not held to MaxLength. The caret returns to 0 and the
      // modified mark is cleared, as this is not a user edit.
      FBuf.Text = FBuf.Cased(s);
      FText = FBuf.Text;
      FBuf.Anchor = FBuf.Caret = 0;
      FModified = false;
      m.Result = 1;
      // The native single-line edit reports the new text to its parent.
      if (HandleAllocated() && !FBuf.MultiLine && Parent())
        Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(HandleOrZero()));
      return;
    }
    case EM_GETSEL: {
      Integer s = FBuf.SelStart(), e = s + FBuf.SelLength();
      // Either pointer may be null. The packed result keeps 16 bits for each position, so
      // positions above 65535 are exact just through the pointers.
      if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(s);
      if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(e);
      m.Result = MAKELRESULT(s, e);
      return;
    }
    case EM_SETSEL:
      // The signed casts let -1 through: 0 and -1 select everything, and a start of -1 drops the
      // selection.
      FBuf.SetSel(static_cast<Integer>(static_cast<std::intptr_t>(m.WParam)), static_cast<Integer>(m.LParam));
      return;
    case EM_REPLACESEL:
      SetSelText(m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString());
      return;
    case EM_LIMITTEXT: SetMaxLength(static_cast<Integer>(m.WParam)); return;
    // No limit is kept as 0 inside but reported as the largest value.
    case EM_GETLIMITTEXT: m.Result = FBuf.MaxLength > 0 ? FBuf.MaxLength : 0x7FFFFFFE; return;
    case EM_SETREADONLY: FReadOnly = m.WParam != 0; m.Result = 1; return;
    case EM_GETMODIFY: m.Result = FModified ? 1 : 0; return;
    case EM_SETMODIFY: FModified = m.WParam != 0; return;
    case EM_SETPASSWORDCHAR: FPasswordChar = static_cast<char>(m.WParam); return;
    case EM_SCROLLCARET: return;
    case EM_LINEFROMCHAR: {
      // A negative position asks for the line in which the selection starts.
      Integer pos = static_cast<std::intptr_t>(m.WParam) < 0 ? FBuf.SelStart() : static_cast<Integer>(m.WParam);
      pos = std::min<Integer>(pos, static_cast<Integer>(FBuf.Text.size()));
      Integer line = 0;
      for (Integer i = 0; i + 1 < pos + 1 && i < static_cast<Integer>(FBuf.Text.size()); ++i)
        if (FBuf.Text[static_cast<std::size_t>(i)] == '\n' && i < pos) ++line;
      m.Result = FBuf.MultiLine ? line : 0;
      return;
    }
    case EM_LINEINDEX: {
      Integer want = static_cast<std::intptr_t>(m.WParam) < 0 ? -1 : static_cast<Integer>(m.WParam);
      if (want < 0) {
        m.Result = FBuf.LineStart(FBuf.Caret);
        return;
      }
      Integer line = 0, i = 0, n = static_cast<Integer>(FBuf.Text.size());
      while (line < want && i < n) {
        if (FBuf.Text[static_cast<std::size_t>(i)] == '\n') ++line;
        ++i;
      }
      m.Result = line == want ? i : -1;
      return;
    }
    case EM_GETLINECOUNT: {
      // Empty text is one line, and a break at the end opens another: "a", CR, LF counts 2 here,
      // while TMemoStrings sees 1 line.
      LRESULT lines = 1;
      if (FBuf.MultiLine)
        for (char ch : FBuf.Text)
          if (ch == '\n') ++lines;
      m.Result = lines;
      return;
    }
    default: TWinControl::DefaultHandler(m); return;
  }
}

void TCustomEdit::PaintOn(TCanvas* c) {
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) SunkenBox(c, r, Color());
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  // The margins keep the text clear of the frame that SunkenBox has drawn.
  TRect tr = Rect(r.Left + 3, r.Top + 2, r.Right - 3, r.Bottom - 2);
  unsigned flags = DT_NOPREFIX | (FBuf.MultiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  c->DrawText(DisplayText(), tr, flags);
}

KV_IMPLEMENT_CLASS(TEdit) {
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
  r.Prop("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize).Default(true);
  PublishStd(r, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
  r.Prop("Color", &TEdit::Color, &TEdit::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true);
  PublishStd(r, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
  r.Prop("OEMConvert", &TEdit::OEMConvert, &TEdit::SetOEMConvert).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TEdit::ParentColor, &TEdit::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint);
  r.Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(0);
  PublishStd(r, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("Text", &TEdit::Text, &TEdit::SetTextProp).TypeName("TCaption");
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TEdit::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove,
                 KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TEdit::~TEdit() = default;

// ---------------------------------------------------------------------------------------
// TMemoStrings, TCustomMemo

KV_IMPLEMENT_CLASS_UNREGISTERED(TMemoStrings) {}
TMemoStrings::~TMemoStrings() = default;

// The memo's text is the one place where the lines live; they are cut out of it anew for each
// call. Get and GetCount split the whole text every time, so a loop over the lines of a long memo
// repeats that work.
std::vector<AnsiString> TMemoStrings::Split() const {
  std::vector<AnsiString> lines;
  const AnsiString& t = FMemo->Text();
  if (t.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    auto p = t.find("\r\n", start);
    if (p == AnsiString::npos) {
      lines.push_back(t.substr(start));
      break;
    }
    lines.push_back(t.substr(start, p - start));
    start = p + 2;
    // A break at the very end closes the last line and opens no new one: "a", CR, LF gives one
    // line, while "a", CR, LF, CR, LF gives "a" and an empty line.
    if (start == t.size()) break;
  }
  return lines;
}

// Writes the lines back with breaks between them and none after the last. Put, Insert, Delete and
// SetText end here, so each of them replaces the whole memo text once.
void TMemoStrings::Join(const std::vector<AnsiString>& lines) {
  AnsiString t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) t += "\r\n";
    t += lines[i];
  }
  FMemo->SetText(t);
}

AnsiString TMemoStrings::Get(int index) const {
  auto lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return lines[static_cast<std::size_t>(index)];
}

int TMemoStrings::GetCount() const { return static_cast<int>(Split().size()); }

void TMemoStrings::Put(int index, const AnsiString& s) {
  auto lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  lines[static_cast<std::size_t>(index)] = s;
  Join(lines);
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
  auto lines = Split();
  // An index equal to the number of lines is allowed and appends; Get, Put and Delete refuse it
  // with the same exception.
  if (index < 0 || index > static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  lines.insert(lines.begin() + index, s);
  Join(lines);
}

void TMemoStrings::Delete(int index) {
  auto lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  lines.erase(lines.begin() + index);
  Join(lines);
}

void TMemoStrings::Clear() { FMemo->SetText(""); }

AnsiString TMemoStrings::Text() const {
  AnsiString t;
  // Here the last line gets a break too: "a" and "b" give "a", CR, LF, "b", CR, LF.
  for (const auto& l : Split()) t += l + "\r\n";
  return t;
}

void TMemoStrings::SetText(std::string_view text) {
  // The string list takes the text apart into lines, so Join can put it back with CR LF
  // throughout.
  TStringList tmp;
  tmp.SetText(text);
  std::vector<AnsiString> lines;
  for (int i = 0; i < tmp.Count(); ++i) lines.push_back(tmp.Get(i));
  Join(lines);
}

KV_IMPLEMENT_CLASS(TCustomMemo) {}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  // This flag turns the shared edit code to many lines: Enter and Tab become text, Up and Down
  // change lines, and the height no longer follows the font.
  FBuf.MultiLine = true;
  SetBounds(0, 0, 185, 89);
  SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* v) {
  // Assign copies the lines, so v stays with the caller; null leaves the memo as it is.
  if (v) FLines->Assign(v);
}

TPoint TCustomMemo::CaretPos() const {
  Integer ls = FBuf.LineStart(FBuf.Caret);
  Integer line = 0;
  for (Integer i = 0; i < ls; ++i)
    if (FBuf.Text[static_cast<std::size_t>(i)] == '\n') ++line;
  return {FBuf.Caret - ls, line};
}

LRESULT TCustomMemo::NativeDlgCode() const {
  LRESULT code = TCustomEdit::NativeDlgCode();
  if (FWantTabs) code |= DLGC_WANTTAB;
  else code &= ~DLGC_WANTTAB;
  // Without DLGC_WANTALLKEYS, Enter is left to the form, where it can press the default button.
  if (!FWantReturns) code &= ~DLGC_WANTALLKEYS;
  return code;
}

void TCustomMemo::KeyPress(char& key) {
  // The base call comes first, so a key handler still sees Enter or Tab before it is dropped here.
  TCustomEdit::KeyPress(key);
  if (key == '\r' && !FWantReturns) key = 0;
  if (key == '\t' && !FWantTabs) key = 0;
}

void TCustomMemo::DefaultHandler(TMessage& m) { TCustomEdit::DefaultHandler(m); }

KV_IMPLEMENT_CLASS(TMemo) {
  PublishStd(r, KvStd::Align);
  r.Prop("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("Color", &TMemo::Color, &TMemo::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true);
  PublishStd(r, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("Lines", &TMemo::Lines, &TMemo::SetLines);
  r.Prop("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
  r.Prop("OEMConvert", &TMemo::OEMConvert, &TMemo::SetOEMConvert).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TMemo::ParentColor, &TMemo::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
  r.Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
  r.Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
  r.Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
  r.Prop("OnChange", &TMemo::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove,
                 KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TMemo::~TMemo() = default;

// ---------------------------------------------------------------------------------------
// TButtonControl

KV_IMPLEMENT_CLASS(TButtonControl) {}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csSetCaption, csDoubleClicks});
}

TButtonControl::~TButtonControl() = default;

// Reports a button notice. By way of the parent or straight to itself, it is meant to arrive in
// CNCommand, so a button without a window acts on a click in the same way.
void TButtonControl::Notify(int code) {
  if (HandleAllocated() && Parent())
    Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(HandleOrZero()));
  else
    Perform(CN_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(HandleOrZero()));
}

void TButtonControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CM_DIALOGCHAR: TWinControl::Dispatch(m); return;
    default: TWinControl::Dispatch(m); return;
  }
}

void TButtonControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The native button takes the focus with clicks held back (a radio button would
      // otherwise report a click as it gets the focus), then shows itself pressed.
      FClicksDisabled = true;
      TWinControl::DefaultHandler(m);
      FClicksDisabled = false;
      FPressed = true;
      // With the capture, the release of the mouse button arrives here even if the pointer has
      // left the control.
      SetCapture(Handle());
      Invalidate();
      if (m.Msg == WM_LBUTTONDBLCLK && IsRadio()) Notify(BN_DOUBLECLICKED);
      return;
    case WM_LBUTTONUP:
      if (FPressed) {
        // The pressed state and the capture are given up before Notify, since a click handler may
        // run for long or show another window.
        FPressed = false;
        if (GetCapture() == HandleOrZero()) ReleaseCapture();
        Invalidate();
        TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        // Letting go outside the button cancels the click.
        if (ClientRect().Contains(p)) Notify(BN_CLICKED);
      }
      return;
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      // Losing the focus or a cancel message lifts the button without a click.
      if (FPressed) {
        FPressed = false;
        if (GetCapture() == HandleOrZero()) ReleaseCapture();
        Invalidate();
      }
      return;
    // GetKeyState is negative while the mouse button is down, so focus gained by a mouse press is
    // not taken for a keyboard move. A radio button that is already checked reports nothing.
    case WM_SETFOCUS:
      // A radio button that gets the focus from the keyboard reports a click.
      if (IsRadio() && !FClicksDisabled && !GetChecked() && GetKeyState(VK_LBUTTON) >= 0) Notify(BN_CLICKED);
      return;
    case WM_KEYDOWN:
      // Holding the key down repeats WM_KEYDOWN; the FPressed test lets the first one through. The
      // click follows when the key is released.
      if (m.WParam == VK_SPACE && !FPressed) {
        FPressed = true;
        Invalidate();
      }
      return;
    case WM_KEYUP:
      if (m.WParam == VK_SPACE && FPressed) {
        FPressed = false;
        Invalidate();
        Notify(BN_CLICKED);
      }
      return;
    case BM_CLICK:
      Notify(BN_CLICKED);
      return;
    case BM_GETCHECK:
      m.Result = GetChecked() ? BST_CHECKED : BST_UNCHECKED;
      return;
    case BM_SETCHECK:
      // Only repaints: the check box and the radio button keep the state themselves and have
      // already set it when they send this message.
      Invalidate();
      return;
    default: TWinControl::DefaultHandler(m); return;
  }
}

// Paints both the check box and the radio button. With taLeftJustify the text stands on the left
// and the box at the right edge, otherwise the other way round.
void TButtonControl::PaintCheckLike(TCanvas* c, bool radio, TCheckBoxState state, TAlignment alignment) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const Integer size = 13;
  // Centres the 13-pixel box: a height of 17 gives a top of 2.
  Integer top = (Height() - size) / 2;
  Integer boxLeft = alignment == taLeftJustify ? Width() - size : 0;
  TRect box = Rect(boxLeft, top, boxLeft + size, top + size);
  // The grayed state shows its mark on the button colour instead of the window colour, which tells
  // it from the checked state.
  SunkenBox(c, box, Enabled() && state != cbGrayed ? clWindow : clBtnFace);
  c->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
  c->Brush()->SetColor(Enabled() ? clWindowText : clGrayText);
  if (state != cbUnchecked) {
    if (radio) {
      // A square of 5 pixels with 4 free on each side, since 4 + 5 + 4 = 13.
      c->FillRect(Rect(box.Left + 4, box.Top + 4, box.Left + 9, box.Top + 9));
    } else {
      // A check mark of three strokes.
      for (int d = 0; d < 3; ++d) {
        c->MoveTo(box.Left + 3, box.Top + 5 + d);
        c->LineTo(box.Left + 5, box.Top + 7 + d);
        c->LineTo(box.Left + 10, box.Top + 2 + d);
      }
    }
  }
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  TRect tr = alignment == taLeftJustify ? Rect(0, 0, boxLeft - 4, Height()) : Rect(size + 4, 0, Width(), Height());
  c->DrawText(Caption(), tr, DT_SINGLELINE | DT_VCENTER | (alignment == taLeftJustify ? DT_RIGHT : 0));
  if (Focused()) {
    TRect fr = tr;
    // Measures the caption so that the focus frame fits the text and not the whole control.
    c->DrawText(Caption(), fr, DT_SINGLELINE | DT_CALCRECT);
    fr.Top = (Height() - fr.Height()) / 2 - 1;
    fr.Bottom = fr.Top + c->TextHeight("W") + 2;
    fr.Left -= 1;
    fr.Right += 1;
    c->DrawFocusRect(fr);
  }
}

// ---------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

TButton::~TButton() = default;

void TButton::SetDefault(bool v) {
  if (FDefault == v) return;
  FDefault = v;
  // A new default button counts as active at first. The form's focus message below then lets the
  // buttons work it out again, because a focused button takes that role from the default one.
  FActive = v;
  if (TCustomForm* form = GetParentForm(this))
    if (form->ActiveControl()) form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
  Invalidate();
}

void TButton::Click() {
  // The result is set before the click event, so a handler can still change it, for instance to
  // keep a modal form open.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::CNCommand(TMessage& m) {
  if (HIWORD(m.WParam) == BN_CLICKED) Click();
}

LRESULT TButton::NativeDlgCode() const { return DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); }

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGKEY: {
      const Word key = static_cast<Word>(m.WParam);
      // Enter goes to the active button and Esc to the cancel button, both just without Shift,
      // Ctrl or Alt. A result of 1 marks the key as used.
      if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
          ShiftKeys(KeyDataToShiftState(m.LParam)).Empty() && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      TButtonControl::Dispatch(m);
      return;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      TButtonControl::Dispatch(m);
      return;
    case CM_FOCUSCHANGED: {
      auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
      // When a button has the focus, it alone is active; when another kind of control has it, the
      // default button is. A null sender fails the cast and counts as the second case.
      bool active = dynamic_cast<TButton*>(sender) ? sender == this : FDefault;
      if (active != FActive) {
        FActive = active;
        Invalidate();
      }
      TButtonControl::Dispatch(m);
      return;
    }
    default: TButtonControl::Dispatch(m); return;
  }
}

// Leaves in r the area inside the frames, for the caller to draw on. A button of 75 by 25 that is
// active and not pressed loses 3 pixels on each side, which leaves 69 by 19.
void TButton::PaintFace(TCanvas* c, TRect& r) {
  r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  if (FActive) {
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
    // FrameRect does not change r, so it is moved inward by hand, whereas Frame3D does this
    // itself.
    InflateRect(r, -1, -1);
  }
  if (Pressed()) {
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  } else {
    Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, r, cl3DLight, clBtnShadow, 1);
  }
  c->Font()->Assign(Font());
}

void TButton::PaintOn(TCanvas* c) {
  TRect r;
  PaintFace(c, r);
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  TRect tr = r;
  // Moving the text by one pixel makes the button look pushed in.
  if (Pressed()) OffsetRect(tr, 1, 1);
  c->DrawText(Caption(), tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) {
    TRect fr = r;
    InflateRect(fr, -3, -3);
    c->DrawFocusRect(fr);
  }
}

KV_IMPLEMENT_CLASS(TButton) {
  PublishStd(r, KvStd::Action, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  PublishStd(r, KvStd::Caption, KvStd::Constraints);
  r.Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false);
  PublishStd(r, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).TypeName("TModalResult").Default(0);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop,
                 KvStd::Visible);
  r.Prop("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter,
                 KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp,
                 KvStd::OnStartDock, KvStd::OnStartDrag);
}

// ---------------------------------------------------------------------------------------
// TCustomCheckBox

KV_IMPLEMENT_CLASS(TCustomCheckBox) {}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

TCustomCheckBox::~TCustomCheckBox() = default;

// A real change of state raises the click event, also when code makes it, unless clicks are
// disabled. Setting the state it already has does nothing.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (FState == v) return;
  FState = v;
  if (HandleAllocated()) Perform(BM_SETCHECK, static_cast<WPARAM>(v), 0);
  Invalidate();
  if (!ClicksDisabled()) Click();
}

// With FAllowGrayed the round is unchecked, grayed, checked, unchecked; without it unchecked and
// checked alternate. A grayed box set by code still leaves that state for checked.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::CNCommand(TMessage& m) {
  if (HIWORD(m.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // The focus may have been refused or moved on by a handler; in that case the box stays as it
    // is.
    if (Focused()) Toggle();
    m.Result = 1;
    return;
  }
  TButtonControl::Dispatch(m);
}

void TCustomCheckBox::PaintOn(TCanvas* c) { PaintCheckLike(c, false, FState, FAlignment); }

KV_IMPLEMENT_CLASS(TCheckBox) {
  PublishStd(r, KvStd::Action);
  r.Prop("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  r.Prop("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption);
  // Checked is marked as not stored, since State is published too and can also express grayed.
  r.Prop("Checked", &TCheckBox::Checked, &TCheckBox::SetCheckedProp).Default(false).Stored(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font,
                 KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu,
                 KvStd::ShowHint);
  r.Prop("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible);
  r.Prop("WordWrap", &TCheckBox::WordWrap, &TCheckBox::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter,
                 KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp,
                 KvStd::OnStartDock, KvStd::OnStartDrag);
}
TCheckBox::~TCheckBox() = default;

// ---------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }
TRadioButton::~TRadioButton() = default;

// Checks or unchecks the button and keeps at most one button checked among those with the same
// parent. Two independent groups on a form therefore need separate parents, such as two group
// boxes.
void TRadioButton::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  // The Tab key then stops at the checked button of a group and passes over the others.
  SetTabStop(v);
  if (HandleAllocated()) Perform(BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  Invalidate();
  if (v) {
    // The other radio buttons of the same parent are unchecked.
    if (Parent()) {
      for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        // The calls with false end before this block, so they neither go on to further siblings
        // nor raise a click.
        if (sibling && sibling != this) sibling->SetChecked(false);
      }
    }
    Changed();
    if (!ClicksDisabled()) Click();
  }
}

void TRadioButton::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
    default: break;
  }
}

void TRadioButton::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // Receiving the focus may already have checked the button; SetChecked then returns at once and
    // the click is not raised again.
    if (Focused()) SetChecked(true);
    m.Result = 1;
    return;
  }
  TButtonControl::Dispatch(m);
}

void TRadioButton::PaintOn(TCanvas* c) { PaintCheckLike(c, true, FChecked ? cbChecked : cbUnchecked, FAlignment); }

KV_IMPLEMENT_CLASS(TRadioButton) {
  PublishStd(r, KvStd::Action);
  r.Prop("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).TypeName("TLeftRight").Default(taRightJustify);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption);
  r.Prop("Checked", &TRadioButton::Checked, &TRadioButton::SetCheckedProp).Default(false);
  PublishStd(r, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font,
                 KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu,
                 KvStd::ShowHint, KvStd::TabOrder);
  r.Prop("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible);
  r.Prop("WordWrap", &TRadioButton::WordWrap, &TRadioButton::SetWordWrap).Default(false);
  PublishStd(r, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag,
                 KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove,
                 KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}

// ---------------------------------------------------------------------------------------
// TCustomGroupBox

KV_IMPLEMENT_CLASS(TCustomGroupBox) {}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 185, 105);
}

TCustomGroupBox::~TCustomGroupBox() = default;

// Keeps child controls clear of the caption and the frame. With a font 16 pixels high and Ctl3D
// on, the top moves by 16 + 1 + 1 = 18 and the other sides by 2.
void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TWinControl::AdjustClientRect(rect);
  Integer h = Font()->PixelHeight();
  rect.Top += h;
  InflateRect(rect, -1, -1);
  if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        // The group box passes its access key on to a control inside it. The focus is set just in
        // an active form, so a form in the background does not take it.
        SelectFirst();
        if (TCustomForm* f = GetParentForm(this))
          if (f->ActiveControl() && f->Active()) f->ActiveControl()->SetFocus();
        m.Result = 1;
        return;
      }
      TCustomControl::Dispatch(m);
      return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TCustomControl::Dispatch(m);
      // The font decides how much room AdjustClientRect leaves at the top, so aligned children
      // must be placed again.
      Realign();
      return;
    default: TCustomControl::Dispatch(m); return;
  }
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  Integer h = c->TextHeight("0");
  // The frame starts at the middle of the caption: with a text height of 16 its top is at 7.
  TRect r = Rect(0, h / 2 - 1, Width(), Height());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  c->Pen()->SetColor(clBtnHighlight);
  // The second rectangle is one pixel further right and down, in the light colour, which makes the
  // line look engraved.
  c->Rectangle(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
  if (!Caption().empty()) {
    TRect tr = Rect(8, 0, 0, h);
    c->DrawText(Caption(), tr, DT_SINGLELINE | DT_CALCRECT);
    // A solid brush covers the frame line behind the caption; with a clear one the line would run
    // through the text.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), tr, DT_SINGLELINE);
  }
}

KV_IMPLEMENT_CLASS(TGroupBox) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode, KvStd::Caption, KvStd::Color, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor,
                 KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font, KvStd::ParentBiDiMode, KvStd::ParentColor, KvStd::ParentCtl3D,
                 KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint, KvStd::TabOrder);
  r.Prop("TabStop", &TGroupBox::TabStop, &TGroupBox::SetTabStop).Default(false);
  PublishStd(r, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDockDrop, KvStd::OnDockOver, KvStd::OnDragDrop,
                 KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnGetSiteInfo, KvStd::OnMouseDown,
                 KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag, KvStd::OnUnDock);
}
TGroupBox::~TGroupBox() = default;

// ---------------------------------------------------------------------------------------
// TControlItems

KV_IMPLEMENT_CLASS_UNREGISTERED(TControlItems) {}
TControlItems::~TControlItems() = default;

namespace {
// Above zero while Add runs on this thread. It silences the notice of Insert, which the base Add
// may call, so one added item is reported once; a second report would shift the selection twice.
thread_local int gItemsAdding = 0;
}

void TControlItems::Insert(int index, const AnsiString& s) {
  TStringList::Insert(index, s);
  if (!gItemsAdding && OnItemsChanged) OnItemsChanged(index, 1);
}

int TControlItems::Add(const AnsiString& s) {
  ++gItemsAdding;
  int index;
  try {
    index = TStringList::Add(s);
  } catch (...) {
    // The counter is lowered on failure too; otherwise inserts on this thread would stay silent
    // from then on.
    --gItemsAdding;
    throw;
  }
  --gItemsAdding;
  // Sent after the item is in, with the index the base class gave it, so the receiver sees the new
  // Count.
  if (OnItemsChanged && index >= 0) OnItemsChanged(index, 1);
  return index;
}

void TControlItems::Delete(int index) {
  TStringList::Delete(index);
  if (OnItemsChanged) OnItemsChanged(index, -1);
}

void TControlItems::Clear() {
  TStringList::Clear();
  // A delta of 0 stands for a full reset, as opposed to 1 for an insertion and -1 for a deletion.
  if (OnItemsChanged) OnItemsChanged(0, 0);
}

// ---------------------------------------------------------------------------------------
// TCustomListBox

KV_IMPLEMENT_CLASS(TCustomListBox) {}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TControlItems>()) {
  // Clicks come from the native list's selection notice, not from the mouse release.
  SetControlStyle({csSetCaption, csDoubleClicks});
  // The items call back into the control at each change. The destructor takes the callback away
  // first, so that nothing reaches a control that is being torn down.
  FItems->OnItemsChanged = [this](int index, int delta) { ItemsChanged(index, delta); };
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() { FItems->OnItemsChanged = nullptr; }

// Keeps FSelected, one flag for each item, and FItemIndex attached to the same items after a
// change. With item 2 current, an insertion at 0 makes it 3, and a deletion at 0 makes it 1.
void TCustomListBox::ItemsChanged(int index, int delta) {
  const int count = FItems->Count();
  if (delta == 0) {
    FItemIndex = -1;
    FSelected.assign(static_cast<std::size_t>(count), false);
  } else if (delta > 0) {
    if (index <= static_cast<int>(FSelected.size())) FSelected.insert(FSelected.begin() + index, false);
    if (FItemIndex >= index) ++FItemIndex;
  } else {
    if (index < static_cast<int>(FSelected.size())) FSelected.erase(FSelected.begin() + index);
    // When the current item itself is deleted there is no current item; no neighbour takes its
    // place.
    if (FItemIndex == index) FItemIndex = -1;
    else if (FItemIndex > index) --FItemIndex;
  }
  // Code elsewhere indexes FSelected by item number, so its length must equal Count whatever has
  // happened before.
  FSelected.resize(static_cast<std::size_t>(count), false);
  Invalidate();
}

void TCustomListBox::SetItems(TStrings* v) {
  if (v) FItems->Assign(v);
}

// The way for code: it sends no notice, so no click event follows. An index out of range means no
// selection. In a multi-select list the flags of the other items stay set.
void TCustomListBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= FItems->Count()) v = -1;
  FItemIndex = v;
  if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
  if (v >= 0) FSelected[static_cast<std::size_t>(v)] = true;
  Invalidate();
}

bool TCustomListBox::Selected(Integer index) const {
  if (index < 0 || index >= FItems->Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // In a single-select list FItemIndex decides and the flags are not asked.
  if (!FMultiSelect) return index == FItemIndex;
  return FSelected[static_cast<std::size_t>(index)];
}

void TCustomListBox::SetSelected(Integer index, bool v) {
  if (index < 0 || index >= FItems->Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (!FMultiSelect) {
    if (v) SetItemIndex(index);
    else if (FItemIndex == index) SetItemIndex(-1);
    return;
  }
  FSelected[static_cast<std::size_t>(index)] = v;
  Invalidate();
}

Integer TCustomListBox::SelCount() const {
  // A count makes sense just for multi-select; -1 tells the caller that it does not apply.
  if (!FMultiSelect) return -1;
  return static_cast<Integer>(std::count(FSelected.begin(), FSelected.end(), true));
}

Integer TCustomListBox::ItemHeight() const {
  // A height set by the user counts for the other styles alone; the standard style follows the
  // font.
  if (FItemHeight > 0 && FStyle != lbStandard) return FItemHeight;
  return Font()->PixelHeight() + 3;
}

TRect TCustomListBox::ItemRect(Integer index) const {
  Integer h = ItemHeight();
  // The 2 is the width of the frame. With an item height of 16 and FTopIndex 3, item 5 lies from
  // (5 - 3) * 16 + 2 = 34 to 50.
  Integer top = (index - FTopIndex) * h + 2;
  return Rect(2, top, Width() - 2, top + h);
}

// The reverse of ItemRect: with the same numbers, y 34 gives 3 + 32 / 16 = 5. Outside the items
// the answer is -1 if existing is true; otherwise it is the top index above them and Count below
// them.
Integer TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  Integer h = ItemHeight();
  if (pos.Y < 2 || h <= 0) return existing ? -1 : FTopIndex;
  Integer index = FTopIndex + (pos.Y - 2) / h;
  if (index >= FItems->Count()) return existing ? -1 : FItems->Count();
  return index;
}

TCanvas* TCustomListBox::Canvas() { return FCanvas.Get(this); }

// The way for mouse and keys: unlike SetItemIndex it sends a selection notice, from which
// CNCommand raises the click. In a single-select list choosing the current item again does
// nothing; in a multi-select list it flips that item's flag.
void TCustomListBox::UserSelect(Integer index, bool notify) {
  if (index < 0 || index >= FItems->Count()) return;
  if (index == FItemIndex && !FMultiSelect) return;
  if (FMultiSelect) FSelected[static_cast<std::size_t>(index)] = !FSelected[static_cast<std::size_t>(index)];
  FItemIndex = index;
  if (!FMultiSelect) {
    std::fill(FSelected.begin(), FSelected.end(), false);
    FSelected[static_cast<std::size_t>(index)] = true;
  }
  Invalidate();
  if (!notify) return;
  if (HandleAllocated() && Parent())
    Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), static_cast<LPARAM>(HandleOrZero()));
  else
    Perform(CN_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), 0);
}

void TCustomListBox::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case LBN_SELCHANGE:
      Changed();
      Click();
      break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
  }
}

bool TCustomListBox::NativeKeyDown(Word key, TShiftState) {
  const Integer count = FItems->Count();
  if (count == 0) return false;
  // A page is one item less than fits, so one stays in view: 97 pixels at 16 each give 6 - 1 = 5.
  // The inner max avoids a division by zero, and the outer one makes a page at least one item.
  Integer page = std::max(1, ClientHeight() / std::max(1, ItemHeight()) - 1);
  Integer cur = FItemIndex;
  Integer next = cur;
  switch (key) {
    case VK_UP:
    // With no current item, cur is -1, and Up as well as Down go to item 0.
    case VK_LEFT: next = cur <= 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: next = cur < 0 ? 0 : std::min(count - 1, cur + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = std::max(0, cur - page); break;
    case VK_NEXT: next = std::min(count - 1, std::max(0, cur) + page); break;
    default: return false;
  }
  UserSelect(next);
  return true;
}

void TCustomListBox::NativeChar(char key) {
  // A printable character selects the next item that starts with it.
  if (static_cast<unsigned char>(key) < 32) return;
  const Integer count = FItems->Count();
  for (Integer i = 1; i <= count; ++i) {
    // The search starts behind the current item and wraps: with 4 items and item 2 current it
    // tries 3, 0, 1, 2. Typing the same letter again thus moves through the matching items.
    Integer idx = (std::max<Integer>(FItemIndex, -1) + i) % count;
    if (AnsiStartsText(AnsiString(1, key), FItems->Get(idx))) {
      UserSelect(idx);
      return;
    }
  }
}

void TCustomListBox::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND) return CNCommand(m);
  TWinControl::Dispatch(m);
}

void TCustomListBox::DefaultHandler(TMessage& m) {
  // The messages shared with the combo box are tried first; what remains below belongs to the list
  // box alone.
  if (HandleItemListMessage(m, kListBoxMsgs, *FItems, FItemIndex, [this](int i) { SetItemIndex(i); })) return;
  const int count = FItems->Count();
  switch (m.Msg) {
    case WM_LBUTTONDOWN: {
      TWinControl::DefaultHandler(m);
      Integer idx = ItemAtPos({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, true);
      if (idx >= 0) UserSelect(idx);
      return;
    }
    case WM_LBUTTONDBLCLK: {
      TWinControl::DefaultHandler(m);
      Integer idx = ItemAtPos({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, true);
      if (idx >= 0) {
        // The item is selected before the double-click notice, so a handler finds it as the
        // current one.
        UserSelect(idx);
        if (HandleAllocated() && Parent())
          Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), static_cast<LPARAM>(HandleOrZero()));
        else
          Perform(CN_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), 0);
      }
      return;
    }
    case LB_SETSEL: {
      // This message has the index in LParam and the flag in WParam; an index of -1 addresses all
      // items.
      int at = static_cast<int>(static_cast<std::intptr_t>(m.LParam));
      if (at == -1) {
        std::fill(FSelected.begin(), FSelected.end(), m.WParam != 0);
      } else if (at >= 0 && at < count) {
        SetSelected(at, m.WParam != 0);
      } else {
        m.Result = LB_ERR;
      }
      return;
    }
    case LB_GETSEL: {
      int at = static_cast<int>(m.WParam);
      m.Result = (at < 0 || at >= count) ? LB_ERR : (Selected(at) ? 1 : 0);
      return;
    }
    case LB_GETSELCOUNT: m.Result = FMultiSelect ? SelCount() : LB_ERR; return;
    case LB_GETTOPINDEX: m.Result = FTopIndex; return;
    // The upper bound is held at 0 for an empty list, since clamp needs a bound not below the
    // lower one.
    case LB_SETTOPINDEX: FTopIndex = std::clamp<int>(static_cast<int>(m.WParam), 0, std::max(0, count - 1)); return;
    case LB_GETITEMHEIGHT: m.Result = ItemHeight(); return;
    default: TWinControl::DefaultHandler(m); return;
  }
}

void TCustomListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  // A handler draws the items just when the style is not the standard one, and then it has to draw
  // the background as well.
  if (OnDrawItem && FStyle != lbStandard) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
  c->FillRect(rect);
  c->Font()->SetColor(state.Contains(odSelected) ? clHighlightText : Font()->Color());
  c->Brush()->SetStyle(bsClear);
  TRect tr = Rect(rect.Left + 2, rect.Top, rect.Right, rect.Bottom);
  c->DrawText(FItems->Get(index), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::PaintOn(TCanvas* canvas) {
  FCanvas.PaintOn(canvas, [this, canvas] {
    SunkenBox(canvas, ClientRect(), Color());
    canvas->Font()->Assign(Font());
    for (Integer i = FTopIndex; i < FItems->Count(); ++i) {
      TRect r = ItemRect(i);
      // Items are drawn from FTopIndex down to the first one that starts below the frame, so the
      // cost depends on the visible items. The line after cuts the last one off at the frame.
      if (r.Top >= Height() - 2) break;
      r.Bottom = std::min(r.Bottom, Height() - 2);
      TOwnerDrawState st;
      if (Selected(i)) st.Include(odSelected);
      if (i == FItemIndex && Focused()) st.Include(odFocused);
      if (!Enabled()) st.Include(odDisabled);
      DrawItem(i, r, st);
    }
  });
}

KV_IMPLEMENT_CLASS(TListBox) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("Color", &TListBox::Color, &TListBox::SetColor).TypeName("TColor").Default(clWindow);
  r.Prop("Columns", &TListBox::Columns, &TListBox::SetColumns).Default(0);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect).Default(true);
  PublishStd(r, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight).Default(false);
  r.Prop("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
  r.Prop("Items", &TListBox::Items, &TListBox::SetItems);
  r.Prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TListBox::ParentColor, &TListBox::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false);
  r.Prop("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop,
                 KvStd::OnDragOver);
  r.Prop("OnDrawItem", &TListBox::OnDrawItem);
  PublishStd(r, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp);
  r.Prop("OnMeasureItem", &TListBox::OnMeasureItem);
  PublishStd(r, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TListBox::~TListBox() = default;

// ---------------------------------------------------------------------------------------
// TCustomComboBox

KV_IMPLEMENT_CLASS(TCustomComboBox) {}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TControlItems>()) {
  SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight});
  FItems->OnItemsChanged = [this](int index, int delta) { ItemsChanged(index, delta); };
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() { FItems->OnItemsChanged = nullptr; }

// The combo box keeps no flags for its items, so the index is all that has to follow a change. The
// text is left alone, even when its item is deleted.
void TCustomComboBox::ItemsChanged(int index, int delta) {
  if (delta == 0) FItemIndex = -1;
  else if (delta > 0 && FItemIndex >= index) ++FItemIndex;
  else if (delta < 0) {
    if (FItemIndex == index) FItemIndex = -1;
    else if (FItemIndex > index) --FItemIndex;
  }
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  // A list-only combo box shows one of its items or nothing, so free text goes when the style
  // changes to it.
  if (!HasEdit() && FItemIndex < 0) {
    FText.clear();
    FBuf.Text.clear();
  }
  RecreateWnd();
}

void TCustomComboBox::SetItems(TStrings* v) {
  if (v) FItems->Assign(v);
}

// The way for code: it sets index and text together and sends no notice. -1 or an index out of
// range empties the text.
void TCustomComboBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= FItems->Count()) v = -1;
  FItemIndex = v;
  AnsiString t = v >= 0 ? FItems->Get(v) : AnsiString();
  FText = FBuf.Text = t;
  FBuf.SelectAll();
  Invalidate();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  // OnChange stands in when no OnSelect handler is set, so one of the two is raised for a
  // selection, not both.
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Notify(int code) {
  if (HandleAllocated() && Parent())
    Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(HandleOrZero()));
  else
    Perform(CN_COMMAND, MAKEWPARAM(0, code), 0);
}

void TCustomComboBox::SetDroppedDown(bool v) {
  if (FDroppedDown == v) return;
  if (v) {
    // Remembered so that Esc can go back to it.
    FIndexBeforeDrop = FItemIndex;
    // The notice goes out before the list counts as open, which lets an OnDropDown handler fill
    // the items first. On closing, the flag is cleared first, so a handler that closes the list
    // again returns at once.
    Notify(CBN_DROPDOWN);
    FDroppedDown = true;
  } else {
    FDroppedDown = false;
    Notify(CBN_CLOSEUP);
  }
  Invalidate();
}

// The way for mouse and keys: the same change as in SetItemIndex, followed by a notice. Choosing
// the current item again is silent.
void TCustomComboBox::UserSelect(Integer index) {
  if (index < 0 || index >= FItems->Count() || index == FItemIndex) return;
  FItemIndex = index;
  FText = FBuf.Text = FItems->Get(index);
  FBuf.SelectAll();
  Invalidate();
  Notify(CBN_SELCHANGE);
}

void TCustomComboBox::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case CBN_SELCHANGE:
      if (FItemIndex >= 0) {
        // Set once more before the events, so handlers read a text that agrees with the index.
        FText = FBuf.Text = FItems->Get(FItemIndex);
      }
      Click();
      Select();
      break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    default: break;
  }
}

// Tried in order: the keys that open or close the list, the keys that step through the items, and
// then the keys whose meaning depends on whether there is an edit.
bool TCustomComboBox::NativeKeyDown(Word key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    SetDroppedDown(!FDroppedDown);
    return true;
  }
  if (FDroppedDown && (key == VK_RETURN || key == VK_ESCAPE)) {
    // Esc gives up the steps made since the list was opened, whereas Enter keeps them; both then
    // close the list.
    if (key == VK_ESCAPE && FIndexBeforeDrop != FItemIndex) {
      FItemIndex = FIndexBeforeDrop;
      FText = FBuf.Text = FItemIndex >= 0 ? FItems->Get(FItemIndex) : FBuf.Text;
    }
    SetDroppedDown(false);
    return true;
  }
  const Integer count = FItems->Count();
  switch (key) {
    case VK_UP:
      if (count) UserSelect(FItemIndex <= 0 ? 0 : FItemIndex - 1);
      return true;
    case VK_DOWN:
      if (count) UserSelect(FItemIndex < 0 ? 0 : std::min(count - 1, FItemIndex + 1));
      return true;
    case VK_PRIOR:
      // A page is the number of rows of the open list: with FDropDownCount 8, item 10 goes to 2,
      // and an item before 8 goes to 0.
      if (count) UserSelect(std::max(0, FItemIndex - FDropDownCount));
      return true;
    case VK_NEXT:
      if (count) UserSelect(std::min(count - 1, std::max(0, FItemIndex) + FDropDownCount));
      return true;
    default: break;
  }
  // With an edit, Left, Right, Home and End move the caret; without one, they move through the
  // items further down.
  if (HasEdit()) {
    const bool ext = shift.Contains(ssShift);
    switch (key) {
      case VK_LEFT: FBuf.MoveLeft(ext); return true;
      case VK_RIGHT: FBuf.MoveRight(ext); return true;
      case VK_HOME: FBuf.MoveHome(ext); return true;
      case VK_END: FBuf.MoveEnd(ext); return true;
      case VK_DELETE:
        if (FBuf.DeleteForward()) {
          FText = FBuf.Text;
          Notify(CBN_EDITCHANGE);
        }
        return true;
      default: return false;
    }
  }
  switch (key) {
    case VK_LEFT:
      if (count) UserSelect(FItemIndex <= 0 ? 0 : FItemIndex - 1);
      return true;
    case VK_RIGHT:
      if (count) UserSelect(FItemIndex < 0 ? 0 : std::min(count - 1, FItemIndex + 1));
      return true;
    case VK_HOME:
      if (count) UserSelect(0);
      return true;
    case VK_END:
      if (count) UserSelect(count - 1);
      return true;
    default: return false;
  }
}

void TCustomComboBox::NativeChar(char key) {
  const unsigned char uk = static_cast<unsigned char>(key);
  // Without an edit the typed character is a search and not text; it goes round the list from the
  // item after the current one.
  if (!HasEdit()) {
    // A list-only combo box selects the next item starting with the character.
    if (uk < 32) return;
    const Integer count = FItems->Count();
    for (Integer i = 1; i <= count; ++i) {
      Integer idx = (std::max<Integer>(FItemIndex, -1) + i) % count;
      if (AnsiStartsText(AnsiString(1, key), FItems->Get(idx))) {
        UserSelect(idx);
        return;
      }
    }
    return;
  }
  bool changed = false;
  if (uk == 8) changed = FBuf.DeleteBack();
  else if (uk >= 32 || IsLead(key)) changed = FBuf.Replace(AnsiString(1, key), true);
  else if (uk == 22) changed = FBuf.Replace(Clipboard().AsText(), true);
  else if (uk == 3 && FBuf.SelLength() > 0) Clipboard().SetAsText(FBuf.SelText());
  // FText follows the buffer before the notice, because OnChange handlers read it. Copying alters
  // nothing and so sends no notice.
  if (changed) {
    FText = FBuf.Text;
    Invalidate();
    Notify(CBN_EDITCHANGE);
  }
}

void TCustomComboBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CM_WANTSPECIALKEY:
      // Enter and Esc close a dropped-down list instead of reaching the form's buttons.
      if (FDroppedDown && (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE)) {
        m.Result = 1;
        return;
      }
      TWinControl::Dispatch(m);
      return;
    case WM_KILLFOCUS:
      // The list is closed before the base class handles the loss of focus, so OnCloseUp comes
      // ahead of what follows from it.
      if (FDroppedDown) SetDroppedDown(false);
      TWinControl::Dispatch(m);
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

void TCustomComboBox::DefaultHandler(TMessage& m) {
  if (HandleItemListMessage(m, kComboBoxMsgs, *FItems, FItemIndex, [this](int i) { SetItemIndex(i); })) return;
  const auto str = [&m]() { return m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString(); };
  switch (m.Msg) {
    case WM_SETTEXT:
      FBuf.Text = FBuf.Cased(str());
      FText = FBuf.Text;
      FBuf.Anchor = FBuf.Caret = 0;
      // With an edit, the text is free and FItemIndex is not touched here.
      if (!HasEdit()) {
        // A list-only combo box shows an item: the text selects it when it is one.
        FItemIndex = FItems->IndexOf(FText);
        if (FItemIndex < 0) FText = FBuf.Text = "";
      }
      m.Result = 1;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      TWinControl::DefaultHandler(m);
      // The 18 pixels at the right are the arrow button that PaintOn draws: at a width of 145 it
      // begins at x 127. Without an edit a click anywhere opens or closes the list.
      if (!HasEdit() || GET_X_LPARAM(m.LParam) >= Width() - 18) SetDroppedDown(!FDroppedDown);
      return;
    case CB_SHOWDROPDOWN: SetDroppedDown(m.WParam != 0); return;
    case CB_GETDROPPEDSTATE: m.Result = FDroppedDown ? 1 : 0; return;
    case CB_LIMITTEXT: SetMaxLength(static_cast<Integer>(m.WParam)); return;
    default: TWinControl::DefaultHandler(m); return;
  }
}

void TCustomComboBox::PaintOn(TCanvas* c) {
  TRect r = ClientRect();
  SunkenBox(c, r, Color());
  TRect btn = Rect(r.Right - 18, r.Top + 2, r.Right - 2, r.Bottom - 2);
  if (FStyle != csSimple) {
    TRect b = btn;
    c->DrawFrameControl(b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (Enabled() ? 0u : DFCS_INACTIVE));
  }
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  // Without an edit there is no caret to show the focus, so the whole text field is highlighted.
  bool selected = Focused() && !HasEdit();
  TRect tr = Rect(r.Left + 3, r.Top + 3, btn.Left - 1, r.Bottom - 3);
  if (selected) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->FillRect(tr);
    c->Font()->SetColor(clHighlightText);
  }
  c->Brush()->SetStyle(bsClear);
  c->DrawText(FText, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

KV_IMPLEMENT_CLASS(TComboBox) {
  r.Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("CharCase", &TComboBox::CharCase, &TComboBox::SetCharCase).Default(ecNormal);
  r.Prop("Color", &TComboBox::Color, &TComboBox::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode);
  r.Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
  PublishStd(r, KvStd::Enabled, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16);
  r.Prop("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TComboBox::ParentColor, &TComboBox::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("Text", &TComboBox::Text, &TComboBox::SetTextProp).TypeName("TCaption");
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TComboBox::OnChange);
  PublishStd(r, KvStd::OnClick);
  r.Prop("OnCloseUp", &TComboBox::OnCloseUp);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnDrawItem", &TComboBox::OnDrawItem);
  r.Prop("OnDropDown", &TComboBox::OnDropDown);
  PublishStd(r, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp);
  r.Prop("OnMeasureItem", &TComboBox::OnMeasureItem);
  r.Prop("OnSelect", &TComboBox::OnSelect);
  PublishStd(r, KvStd::OnStartDock, KvStd::OnStartDrag);
  r.Prop("Items", &TComboBox::Items, &TComboBox::SetItems);
  // Listed after Items, since SetItemIndex turns an index beyond the present items into -1; a
  // reader that sets properties in this order has the items in place by then.
  r.Prop("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
}
TComboBox::~TComboBox() = default;
