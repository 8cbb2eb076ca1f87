// Edits and memos: the class library's TCustomEdit and TCustomMemo, and the native EDIT
// window class behind them (the text buffer, the editing keys, the EM_ messages, the look).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/os/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/ui/nativewnd.h"
#include "platform/ui/publish.h"
#include "platform/ui/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/stdctrls_native.h"

using namespace kv_stdctrls;

// ---------------------------------------------------------------------------------------
// Case rules and the sunken box (shared by the families)

namespace kv_stdctrls {

// The rectangle is passed by value, so the caller's stays whole while the two frames narrow this
// one. A 13 x 13 box keeps 9 x 9 for the fill.
void SunkenBox(TCanvas* c, TRect r, TColor fill) {
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(fill);
  c->FillRect(r);
}

}  // namespace kv_stdctrls

// ---------------------------------------------------------------------------------------
// KvEditBuffer

void KvEditBuffer::SetSel(Integer start, Integer end) {
  const Integer n = static_cast<Integer>(Text.size());
  if (start < 0) {
    // -1: no selection, caret where it is.
    Anchor = Caret;
    return;
  }
  // A negative end means the end of the text, so 0, -1 selects everything. In a text of 10 bytes
  // 3, 99 becomes 3 to 10, and an end before the start, as in 5, 2, leaves an empty selection at
  // 5.
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  Anchor = start;
  Caret = std::max(start, end);
}

AnsiString KvEditBuffer::Cased(const AnsiString& s) const {
  switch (CharCase) {
    case ecUpperCase: return AnsiUpperCase(s);
    case ecLowerCase: return AnsiLowerCase(s);
    default: return s;
  }
}

// Typing, pasting and deleting all come through here: the selection is replaced by s, and the
// caret ends after the inserted text. The case rule is applied first; a single-line text then
// keeps only what precedes the first line break. False means that the text was left alone.
// Deletions pass checkLimit as false, so they work even when the text is over its limit.
bool KvEditBuffer::Replace(const AnsiString& s, bool checkLimit) {
  AnsiString ins = Cased(s);
  if (!MultiLine) {
    auto nl = ins.find_first_of("\r\n");
    if (nl != AnsiString::npos) ins.resize(nl);
  }
  const Integer start = SelStart(), len = SelLength();
  if (checkLimit && MaxLength > 0) {
    // The selected bytes are about to go, so they count as room: with a limit of 10, a text of 8
    // and 3 selected, 10 - (8 - 3) = 5 bytes fit. A MaxLength of 0 means no limit.
    Integer room = MaxLength - (static_cast<Integer>(Text.size()) - len);
    if (room < static_cast<Integer>(ins.size())) {
      if (room <= 0) return false;
      // Keep whole characters only.
      Integer keep = 0;
      // A lead byte and its trail byte are kept or dropped together. With room for 3 bytes and two
      // double-byte characters to insert, keep stops at 2. The index stays in range because room
      // is less than the size of ins here.
      while (keep < room) {
        Integer step = IsLead(ins[static_cast<std::size_t>(keep)]) ? 2 : 1;
        if (keep + step > room) break;
        keep += step;
      }
      // A double-byte character with room for one byte: the edit is refused and the selection
      // stays.
      if (keep == 0) return false;
      ins.resize(static_cast<std::size_t>(keep));
    }
  }
  if (len == 0 && ins.empty()) return false;
  Text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), ins);
  Anchor = Caret = start + static_cast<Integer>(ins.size());
  return true;
}

// Steps over whole characters from the first byte of the text up to pos and returns where the last
// step began, so its cost grows with pos. CR LF counts as one character: in "ab", CR LF, "c",
// position 4 gives 2, the end of the first line.
Integer KvEditBuffer::PrevChar(Integer pos) const {
  if (pos <= 0) return 0;
  // Walk from the line start so a trail byte is never taken for a character start.
  Integer i = 0, last = 0;
  while (i < pos) {
    last = i;
    if (Text[static_cast<std::size_t>(i)] == '\r' && i + 1 < pos && Text[static_cast<std::size_t>(i) + 1] == '\n') i += 2;
    else i += (IsLead(Text[static_cast<std::size_t>(i)]) && i + 1 < static_cast<Integer>(Text.size())) ? 2 : 1;
  }
  return last;
}

// The counterpart of PrevChar, but it needs no walk, since pos has to be the start of a character
// already. A lead byte at the very end of the text counts as one byte.
Integer KvEditBuffer::NextChar(Integer pos) const {
  const Integer n = static_cast<Integer>(Text.size());
  if (pos >= n) return n;
  if (Text[static_cast<std::size_t>(pos)] == '\r' && pos + 1 < n && Text[static_cast<std::size_t>(pos) + 1] == '\n') return pos + 2;
  return std::min(n, pos + ((IsLead(Text[static_cast<std::size_t>(pos)]) && pos + 1 < n) ? 2 : 1));
}

// Without a selection, the character before the caret is selected by moving Anchor, and Replace
// then removes it. At the start of a line that character is CR LF, so the two lines join.
bool KvEditBuffer::DeleteBack() {
  if (SelLength() > 0) return Replace("", false);
  if (Caret == 0) return false;
  Anchor = PrevChar(Caret);
  return Replace("", false);
}

bool KvEditBuffer::DeleteForward() {
  if (SelLength() > 0) return Replace("", false);
  if (Caret >= static_cast<Integer>(Text.size())) return false;
  // Here Caret moves over the next character and Anchor stays, which again makes a selection for
  // Replace to remove.
  Anchor = Caret;
  Caret = NextChar(Caret);
  return Replace("", false);
}

// Caret is the end that moves and Anchor the one that stays. Without extend an existing selection
// just collapses to its left edge, and the caret goes no further.
void KvEditBuffer::MoveLeft(bool extend) {
  if (!extend && SelLength() > 0) {
    Anchor = Caret = SelStart();
    return;
  }
  Caret = PrevChar(Caret);
  if (!extend) Anchor = Caret;
}

// As MoveLeft, but a selection collapses to its right edge.
void KvEditBuffer::MoveRight(bool extend) {
  if (!extend && SelLength() > 0) {
    Anchor = Caret = SelStart() + SelLength();
    return;
  }
  Caret = NextChar(Caret);
  if (!extend) Anchor = Caret;
}

Integer KvEditBuffer::LineStart(Integer pos) const {
  if (!MultiLine) return 0;
  // The search starts before pos, so a line feed at pos itself is not taken. In "ab", CR LF, "cd",
  // position 5 finds the line feed at 3 and gives 4. Position 0 has nothing before it and is
  // answered separately below.
  auto p = Text.rfind('\n', pos > 0 ? static_cast<std::size_t>(pos - 1) : 0);
  if (pos == 0 || p == AnsiString::npos) return 0;
  return static_cast<Integer>(p) + 1;
}

Integer KvEditBuffer::LineEnd(Integer pos) const {
  const Integer n = static_cast<Integer>(Text.size());
  if (!MultiLine) return n;
  // The result is the position of the CR, so the caret stops in front of the line break.
  auto p = Text.find("\r\n", static_cast<std::size_t>(pos));
  return p == AnsiString::npos ? n : static_cast<Integer>(p);
}

void KvEditBuffer::MoveHome(bool extend) {
  Caret = LineStart(Caret);
  if (!extend) Anchor = Caret;
}

void KvEditBuffer::MoveEnd(bool extend) {
  Caret = LineEnd(Caret);
  if (!extend) Anchor = Caret;
}

// Keeps the column, counted in bytes, as far as the previous line is long. In "abcd", CR LF, "xyz"
// with the caret at 9, the line starts at 6 and the column is 3, which gives 3. In a single-line
// edit the key moves left instead, and on the first line nothing happens.
void KvEditBuffer::MoveUp(bool extend) {
  if (!MultiLine) return MoveLeft(extend);
  Integer ls = LineStart(Caret);
  if (ls == 0) return;
  Integer col = Caret - ls;
  // ls - 2 is the CR that ends the previous line: a position on that line, and the furthest the
  // caret may go there.
  Integer prevStart = LineStart(ls - 2 >= 0 ? ls - 2 : 0);
  Caret = std::min(prevStart + col, ls - 2);
  if (!extend) Anchor = Caret;
}

// Mirrors MoveUp. In "abcd", CR LF, "xy" with the caret at 4, the next line starts at 6 and ends
// at 8, so column 4 is cut to position 8. On the last line the caret stays.
void KvEditBuffer::MoveDown(bool extend) {
  if (!MultiLine) return MoveRight(extend);
  Integer ls = LineStart(Caret), le = LineEnd(Caret);
  if (le >= static_cast<Integer>(Text.size())) return;
  Integer col = Caret - ls;
  Integer nextStart = le + 2;
  Caret = std::min(nextStart + col, LineEnd(nextStart));
  if (!extend) Anchor = Caret;
}

// ---------------------------------------------------------------------------------------
// KvNativeEdit: the native EDIT window

class KvNativeEdit : public KvNativeWindow {
 public:
  explicit KvNativeEdit(TWinControl& control) : KvNativeWindow(control) {}

  // The one store of the text, selection, limit and case rule. TCustomEdit and TCustomMemo work on
  // it directly through EditBuffer.
  KvEditBuffer Buf;
  // Set by a change through Changed or by EM_SETMODIFY, and cleared again when the whole text is
  // set.
  bool Modified = false;
  // Holds back typing, deleting by key, cutting and pasting. EM_REPLACESEL does not ask for it, so
  // code can still change the text.
  bool ReadOnly = false;
  // 0 shows the text as it is. Any other value masks it on the screen and also keeps it from being
  // copied to the clipboard.
  char PasswordChar = 0;

  bool WndProc(TMessage& m) override;
  bool KeyDown(Word key, TShiftState shift);
  void Char(char key);

 private:
  TCustomEdit& Edit() const { return static_cast<TCustomEdit&>(Control()); }
  // A change made by the user: the text is modified and the change is reported.
  void Changed() {
    // Set before the report, so a handler of the change already sees the edit as modified.
    Modified = true;
    Edit().NotifyChange();
  }
  void Copy() {
    if (Buf.SelLength() > 0 && !PasswordChar) Clipboard().SetAsText(Buf.SelText());
  }
  void Cut() {
    if (ReadOnly || Buf.SelLength() == 0) return;
    // The copy comes first, because Replace removes the selection that it reads.
    Copy();
    if (Buf.Replace("", false)) Changed();
  }
  void Paste() {
    if (ReadOnly) return;
    AnsiString s = Clipboard().AsText();
    // Replace shortens the pasted text to one line or to the limit if it must, and that still
    // counts as a change. The beep is for text of which nothing could be inserted; an empty
    // clipboard stays silent.
    if (Buf.Replace(s, true)) Changed();
    else if (!s.empty()) MessageBeep(0);
  }
  // Characters arrive one byte at a time, so the lead byte of a double-byte character waits here
  // for its trail byte.
  char FPendingLead = 0;
};

// The result says whether the key is an editing key, not whether it changed something: Delete at
// the end of the text still returns true. Shift extends the selection with the movement keys.
bool KvNativeEdit::KeyDown(Word key, TShiftState shift) {
  const bool ext = shift.Contains(ssShift);
  switch (key) {
    case VK_LEFT: Buf.MoveLeft(ext); return true;
    case VK_RIGHT: Buf.MoveRight(ext); return true;
    case VK_HOME: Buf.MoveHome(ext); return true;
    case VK_END: Buf.MoveEnd(ext); return true;
    case VK_UP: Buf.MoveUp(ext); return true;
    case VK_DOWN: Buf.MoveDown(ext); return true;
    case VK_DELETE:
      // Shift+Delete cuts, and below Shift+Insert pastes and Ctrl+Insert copies. Insert alone is
      // taken and does nothing.
      if (shift.Contains(ssShift)) {
        Cut();
        return true;
      }
      if (!ReadOnly && Buf.DeleteForward()) Changed();
      return true;
    case VK_INSERT:
      if (shift.Contains(ssShift)) Paste();
      else if (shift.Contains(ssCtrl)) Copy();
      return true;
    default: return false;
  }
}

void KvNativeEdit::Char(char key) {
  const unsigned char uk = static_cast<unsigned char>(key);
  // Ctrl+C, Ctrl+V, Ctrl+X.
  if (uk == 3) return Copy();
  if (uk == 22) return Paste();
  if (uk == 24) return Cut();
  // Tested after the clipboard keys so that a read-only text can still be copied; Cut and Paste
  // make this test themselves.
  if (ReadOnly) return;
  if (uk == 8) {
    if (Buf.DeleteBack()) Changed();
    return;
  }
  AnsiString ins;
  // Tested before anything else about the byte, since a trail byte can have the value of a letter
  // or of another lead byte.
  if (FPendingLead) {
    ins = AnsiString{FPendingLead, key};
    FPendingLead = 0;
  } else if (IsLead(key)) {
    FPendingLead = key;
    return;
  } else if (uk == 13) {
    // In a single-line edit Enter, like Tab below, is dropped without a beep.
    if (!Buf.MultiLine) return;
    // The line functions look for this pair, so a line break typed by the user must be stored as
    // both characters.
    ins = "\r\n";
  } else if (uk == 9) {
    if (!Buf.MultiLine) return;
    ins = "\t";
  } else if (uk < 32) {
    return;
  } else {
    ins = AnsiString(1, key);
  }
  // The control is asked about the first byte: the lead byte of a double-byte character, or CR for
  // Enter.
  if (!Edit().AcceptChar(ins[0])) {
    MessageBeep(0);
    return;
  }
  if (Buf.Replace(ins, true)) Changed();
  else MessageBeep(0);
}

// Answers the messages that the class library and other code send to an edit. Messages about the
// text itself are offered to KvAnswerTextMessage first. False is returned for those left over.
bool KvNativeEdit::WndProc(TMessage& m) {
  if (KvAnswerTextMessage(m, Buf.Text)) return true;
  // Reads the text argument, up to its terminating zero; a null pointer counts as an empty text.
  const auto str = [&m]() { return m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString(); };
  switch (m.Msg) {
    case WM_SETTEXT: {
      // The case rule applies to text set as a whole, but the length limit does not. The caret
      // goes back to 0, as its old position may lie beyond the end of the new text.
      Buf.Text = Buf.Cased(str());
      Buf.Anchor = Buf.Caret = 0;
      Modified = false;
      m.Result = 1;
      // The single-line edit reports the new text to its parent.
      TWinControl& c = Control();
      // TCustomEdit::CMTextChangedEdit raises the change itself in exactly the cases this test
      // leaves out: no window, several lines or no parent. Change both together, or a change is
      // reported twice or not at all.
      if (c.HandleAllocated() && !Buf.MultiLine && c.Parent())
        c.Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(c.HandleOrZero()));
      return true;
    }
    case WM_CUT: Cut(); return true;
    case WM_COPY: Copy(); return true;
    case WM_PASTE: Paste(); return true;
    case WM_CLEAR:
    case EM_REPLACESEL:
      // Clearing is a replacement by nothing. The length limit is not applied, but the change
      // counts as one made by the user and sets Modified.
      if (Buf.Replace(m.Msg == WM_CLEAR ? AnsiString() : str(), false)) Changed();
      return true;
    case EM_GETSEL: {
      Integer s = Buf.SelStart(), e = s + Buf.SelLength();
      // Either pointer may be null. The result has 16 bits for each position, so in a longer text
      // only the pointers give the full values.
      if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(s);
      if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(e);
      m.Result = MAKELRESULT(s, e);
      return true;
    }
    case EM_SETSEL:
      Buf.SetSel(static_cast<Integer>(static_cast<std::intptr_t>(m.WParam)), static_cast<Integer>(m.LParam));
      return true;
    // A negative limit becomes 0, which stands for no limit. Text that is already longer is not
    // cut.
    case EM_LIMITTEXT: Buf.MaxLength = std::max(0, static_cast<Integer>(m.WParam)); return true;
    case EM_GETLIMITTEXT: m.Result = Buf.MaxLength > 0 ? Buf.MaxLength : 0x7FFFFFFE; return true;
    case EM_SETREADONLY: ReadOnly = m.WParam != 0; m.Result = 1; return true;
    case EM_GETMODIFY: m.Result = Modified ? 1 : 0; return true;
    case EM_SETMODIFY: Modified = m.WParam != 0; return true;
    // Only stores the character; TCustomEdit::SetPasswordChar asks for the repaint.
    case EM_SETPASSWORDCHAR: PasswordChar = static_cast<char>(m.WParam); return true;
    // Nothing to do: PaintEdit draws the text from its beginning and keeps no scroll position.
    case EM_SCROLLCARET: return true;
    case EM_LINEFROMCHAR: {
      Integer pos = static_cast<std::intptr_t>(m.WParam) < 0 ? Buf.SelStart() : static_cast<Integer>(m.WParam);
      pos = std::min<Integer>(pos, static_cast<Integer>(Buf.Text.size()));
      Integer line = 0;
      for (Integer i = 0; i < pos; ++i)
        if (Buf.Text[static_cast<std::size_t>(i)] == '\n') ++line;
      m.Result = Buf.MultiLine ? line : 0;
      return true;
    }
    case EM_LINEINDEX: {
      Integer want = static_cast<std::intptr_t>(m.WParam) < 0 ? -1 : static_cast<Integer>(m.WParam);
      // A negative line number asks for the start of the line with the caret.
      if (want < 0) {
        m.Result = Buf.LineStart(Buf.Caret);
        return true;
      }
      Integer line = 0, i = 0, n = static_cast<Integer>(Buf.Text.size());
      while (line < want && i < n) {
        if (Buf.Text[static_cast<std::size_t>(i)] == '\n') ++line;
        ++i;
      }
      m.Result = line == want ? i : -1;
      return true;
    }
    case EM_GETLINECOUNT: {
      // An empty text has one line, and a final line break starts another. TMemoStrings counts
      // differently: "a", CR LF is two lines here and one there.
      LRESULT lines = 1;
      if (Buf.MultiLine)
        for (char ch : Buf.Text)
          if (ch == '\n') ++lines;
      m.Result = lines;
      return true;
    }
    default: return false;
  }
}

namespace {

// Runs for each control of the EDIT class; one that is no TCustomEdit, or has no KvNativeEdit, is
// left unpainted.
void PaintEdit(TWinControl& control, TCanvas* c) {
  auto* edit = dynamic_cast<TCustomEdit*>(&control);
  auto* native = dynamic_cast<KvNativeEdit*>(control.NativeWindow());
  if (!edit || !native) return;
  TRect r = edit->ClientRect();
  if (edit->BorderStyle() == bsSingle) SunkenBox(c, r, edit->Color());
  c->Font()->Assign(edit->Font());
  if (!edit->Enabled()) c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  // Measured from the outer edge, as SunkenBox works on its own copy of r: two pixels for the
  // frame, and one more at the left and right.
  TRect tr = Rect(r.Left + 3, r.Top + 2, r.Right - 3, r.Bottom - 2);
  // DT_NOPREFIX makes an ampersand appear as typed and not as an underline of the next letter.
  unsigned flags = DT_NOPREFIX | (native->Buf.MultiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  c->DrawText(edit->DisplayText(), tr, flags);
}

// Registers the class at program start, under the name that TCustomEdit::CreateParams uses.
const bool gEditClass = KvRegisterNativeClassOf<KvNativeEdit>("EDIT", PaintEdit);

}  // namespace

// ---------------------------------------------------------------------------------------
// TCustomEdit

KV_IMPLEMENT_CLASS(TCustomEdit) {}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  NativeStateFromStart();
  SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  // An edit keeps the window colour and does not follow its parent. TEdit and TMemo publish these
  // same values as their defaults.
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

KvNativeEdit& TCustomEdit::Edit() { return NativeWindowOf<KvNativeEdit>(); }

// A reference to the live text: a change made through it is neither painted nor reported.
KvEditBuffer& TCustomEdit::EditBuffer() { return Edit().Buf; }

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
  params.Style |= ES_AUTOHSCROLL;
  if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
  // The window's own state, once it has one (the class is looked up by these params).
  if (const auto* edit = dynamic_cast<const KvNativeEdit*>(ExistingNativeWindow())) {
    if (edit->ReadOnly) params.Style |= ES_READONLY;
    if (edit->PasswordChar) params.Style |= ES_PASSWORD;
    if (edit->Buf.CharCase == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (edit->Buf.CharCase == ecLowerCase) params.Style |= ES_LOWERCASE;
    if (edit->Buf.MultiLine) params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  }
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // The other callers adjust the height only once there is a window, so changes made before that
  // take effect here.
  AdjustHeight();
}

// Fits the height to one line of text. An edit with several lines keeps the height it is given,
// and while a form is loading the height is left alone.
void TCustomEdit::AdjustHeight() {
  if (!FAutoSize || IsMultiLine() || ComponentState().Contains(csLoading)) return;
  // A font 13 pixels high gives 21 with a border and 15 without.
  Integer h = Font()->PixelHeight() + (FBorderStyle == bsSingle ? 8 : 2);
  if (h != Height()) SetHeight(h);
}

void TCustomEdit::SetAutoSize(bool v) {
  if (!KvChange(FAutoSize, v)) return;
  if (v && HandleAllocated()) AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (!KvChange(FBorderStyle, v)) return;
  // The border is a window style, set in CreateParams, so the window must be made again. The
  // height follows, since the border changes the room around the text.
  RecreateWnd();
  if (HandleAllocated()) AdjustHeight();
}

void TCustomEdit::SetMaxLength(Integer v) { Perform(EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, v)), 0); }

// ReadOnly, PasswordChar and Modified have no copy in the control; they are read from the native
// window. The cast is needed because the way to that window is not const.
bool TCustomEdit::ReadOnly() const { return const_cast<TCustomEdit*>(this)->Edit().ReadOnly; }

void TCustomEdit::SetReadOnly(bool v) { Perform(EM_SETREADONLY, v ? 1 : 0, 0); }

// Text already there is converted too, while later input is converted by the buffer. SetText is
// called only if the conversion changes something, because it moves the caret to the start and
// reports a change. Going back to ecNormal leaves the text as it is.
void TCustomEdit::SetCharCase(TEditCharCase v) {
  KvEditBuffer& b = EditBuffer();
  if (!KvChange(b.CharCase, v)) return;
  AnsiString cased = b.Cased(b.Text);
  if (cased != b.Text) SetText(cased);
}

char TCustomEdit::PasswordChar() const { return const_cast<TCustomEdit*>(this)->Edit().PasswordChar; }

void TCustomEdit::SetPasswordChar(char v) {
  // Going through Byte keeps a character above 127 from being widened to a negative number.
  Perform(EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<Byte>(v)), 0);
  Invalidate();
}

bool TCustomEdit::Modified() const { return const_cast<TCustomEdit*>(this)->Perform(EM_GETMODIFY, 0, 0) != 0; }

void TCustomEdit::SetModified(bool v) { Perform(EM_SETMODIFY, v ? 1 : 0, 0); }

// Gives one mask character for each character, not for each byte: a double-byte character followed
// by "ab" is 4 bytes and shows 3.
AnsiString TCustomEdit::DisplayText() const {
  const AnsiString& text = WindowText();
  const char password = PasswordChar();
  if (!password) return text;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++chars)
    if (IsLead(text[i]) && i + 1 < text.size()) ++i;
  return AnsiString(chars, password);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Reports a change made in the window. A single-line edit with a window and a parent sends
// EN_CHANGE to the parent, and the change comes back as CN_COMMAND to CNCommand, which calls
// Change.
void TCustomEdit::NotifyChange() {
  Invalidate();
  if (!HandleAllocated() || IsMultiLine() || !Parent()) {
    // Without a window (or for a multi-line edit) the class library raises the change itself.
    Change();
    return;
  }
  Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(Handle()));
}

// The text is passed as a C string, so it ends at its first zero character.
void TCustomEdit::SetSelText(const AnsiString& v) { Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(v.c_str())); }

void TCustomEdit::DoEnter() {
  // Selects the text when the focus comes by key or by code. On a mouse click the selection is
  // left alone, so the click can place the caret. It is done before DoEnter of the base class, so
  // a handler run there can choose another selection.
  if (FAutoSelect && !ControlState().Contains(csLButtonDown) && !IsMultiLine()) SelectAll();
  TWinControl::DoEnter();
}

// Tells the form which keys the edit wants for itself. With several lines it asks for all of them,
// so Enter starts a new line and does not press the default button.
LRESULT TCustomEdit::NativeDlgCode() const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (IsMultiLine()) code |= DLGC_WANTALLKEYS;
  return code;
}

bool TCustomEdit::NativeKeyDown(Word key, TShiftState shift) { return Edit().KeyDown(key, shift); }

void TCustomEdit::NativeChar(char key) { Edit().Char(key); }

void TCustomEdit::CNCommand(TMessage& m) {
  // A change reported while the window is being created only restores the text, so no event is
  // raised.
  if (HIWORD(m.WParam) == EN_CHANGE && !ControlState().Contains(csCreating)) Change();
}

void TCustomEdit::CMTextChangedEdit(TMessage& m) {
  TWinControl::Dispatch(m);
  // Text set by code raises the change too (through the window's notification when there is
  // a window, here when there is none).
  if (!HandleAllocated() || IsMultiLine() || !Parent()) Change();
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
    case WM_LBUTTONDOWN:
      // The flag is up while the press is handled, because that is when the control takes the
      // focus and DoEnter looks at it.
      SetControlState(ControlState() + TControlState{csLButtonDown});
      TWinControl::Dispatch(m);
      SetControlState(ControlState() - TControlState{csLButtonDown});
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

// The defaults repeat the state of a new edit. Color and ParentColor are published one by one
// because an edit's defaults for them are its own.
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

// The lines are not kept anywhere: each access cuts the memo's text anew. An empty text has no
// lines, and a final CR LF ends the last line without starting another, so "a", CR LF gives one
// line and CR LF alone gives one empty line.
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
    // The text ended with this line break, so no empty line is added after it.
    if (start == t.size()) break;
  }
  return lines;
}

// The lines are separated by CR LF; a last line that is empty is ended by one more, since a
// text's final CR LF ends its last line (Split): so an empty line added is a line, as in a
// string list.
void TMemoStrings::Join(const std::vector<AnsiString>& lines) {
  AnsiString t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) t += "\r\n";
    t += lines[i];
  }
  // For "a" and an empty line the loop makes "a", CR LF, which Split would read as one line; the
  // second CR LF keeps both.
  if (!lines.empty() && lines.back().empty()) t += "\r\n";
  FMemo->SetText(t);
}

// Splits the whole text for a single line, so a loop over all lines does the work once per line.
// An index outside the list throws.
AnsiString TMemoStrings::Get(int index) const {
  auto lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return lines[static_cast<std::size_t>(index)];
}

int TMemoStrings::GetCount() const { return static_cast<int>(Split().size()); }

// The whole text is built and set again for one line. A string that contains CR LF is read back as
// several lines.
void TMemoStrings::Put(int index, const AnsiString& s) {
  auto lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  lines[static_cast<std::size_t>(index)] = s;
  Join(lines);
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
  auto lines = Split();
  // An index equal to the count is allowed and appends.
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

// Ends each line with CR LF, the last one too, as a string list does. The memo's own text can lack
// that final pair.
AnsiString TMemoStrings::Text() const {
  AnsiString t;
  for (const auto& l : Split()) t += l + "\r\n";
  return t;
}

void TMemoStrings::SetText(std::string_view text) {
  // A string list does the cutting, so its rules for line breaks apply, and Join then writes each
  // break as CR LF.
  TStringList tmp;
  tmp.SetText(text);
  std::vector<AnsiString> lines;
  for (int i = 0; i < tmp.Count(); ++i) lines.push_back(tmp.Get(i));
  Join(lines);
}

KV_IMPLEMENT_CLASS(TCustomMemo) {}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  // Set on the buffer, where inserting, moving by line, painting and the window styles read it.
  EditBuffer().MultiLine = true;
  SetBounds(0, 0, 185, 89);
  SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* v) {
  // The lines are copied and the memo keeps its own list object, so the caller still owns v. Null
  // is ignored.
  if (v) FLines->Assign(v);
}

TPoint TCustomMemo::CaretPos() const {
  const KvEditBuffer& b = Buffer();
  Integer ls = b.LineStart(b.Caret);
  Integer line = 0;
  for (Integer i = 0; i < ls; ++i)
    if (b.Text[static_cast<std::size_t>(i)] == '\n') ++line;
  return {b.Caret - ls, line};
}

LRESULT TCustomMemo::NativeDlgCode() const {
  LRESULT code = TCustomEdit::NativeDlgCode();
  if (FWantTabs) code |= DLGC_WANTTAB;
  else code &= ~DLGC_WANTTAB;
  // The base class asks for all keys when there are several lines. Without WantReturns that is
  // taken back, so Enter can reach the form's default button.
  if (!FWantReturns) code &= ~DLGC_WANTALLKEYS;
  return code;
}

void TCustomMemo::KeyPress(char& key) {
  // The base class comes first, so a key handler still sees Enter and Tab; setting the key to 0
  // afterwards keeps them out of the text.
  TCustomEdit::KeyPress(key);
  if (key == '\r' && !FWantReturns) key = 0;
  if (key == '\t' && !FWantTabs) key = 0;
}

KV_IMPLEMENT_CLASS(TMemo) {
  PublishStd(r, KvStd::Align);
  r.Prop("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("Color", &TMemo::Color, &TMemo::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::Font);
  r.Prop("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true);
  PublishStd(r, KvStd::ImeMode, KvStd::ImeName);
  // The text is published as Lines; unlike TEdit, the memo publishes no Text property.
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

