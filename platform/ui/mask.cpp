// The masked edit.
#include "platform/ui/mask.h"

#include <cctype>

#include "platform/ui/forms.h"
#include "platform/ui/publish.h"

// Turns an edit mask into a list of positions and keeps an edit's text in step with it.
// KvParsedMask does the text work without a control, and TCustomMaskEdit applies its parsed mask
// to the edit buffer for code-set text, keystrokes and the check on exit. The display text is
// meant to hold one character per mask position, so index i addresses both. For that reason
// deletions write the blank character instead of shortening the text. Text set by code goes
// through SetEditText, while accepted keystrokes end in Store.
KV_DEFINE_EXCEPTION(EDBEditError)

namespace {
bool IsEditChar(char c) {
  switch (c) {
    case 'L': case 'l': case 'A': case 'a': case 'C': case 'c': case '0': case '9': case '#': return true;
    default: return false;
  }
}
}  // namespace

// Literals accept nothing, so input never lands on them. The unsigned copy matters because the
// ctype functions are undefined for negative char values.
bool KvMaskPosition::Accepts(char c) const {
  if (Literal) return false;
  const unsigned char u = static_cast<unsigned char>(c);
  const bool optional = !Required();
  // A space stands for "left empty": optional positions take it, while of the required ones only
  // 'C' does.
  if (c == ' ') return optional || Char == 'C';
  switch (Char) {
    case 'L': case 'l': return std::isalpha(u) != 0;
    case 'A': case 'a': return std::isalnum(u) != 0;
    case 'C': case 'c': return u >= 32;
    case '0': case '9': return std::isdigit(u) != 0;
    case '#': return std::isdigit(u) != 0 || c == '+' || c == '-';
    default: return false;
  }
}

// Works in two passes: the first splits the fields, the second turns the mask field into
// positions. A mask that yields no position, such as "" or "!", leaves the edit unmasked.
KvParsedMask KvParsedMask::Parse(const AnsiString& editMask) {
  KvParsedMask m;
  // The fields are separated by ";" (an escaped "\;" belongs to the mask).
  std::vector<AnsiString> fields(1);
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    char c = editMask[i];
    // The backslash is kept with its character because the second pass needs it. "00\;00;0" splits
    // into "00\;00" and "0", and the escaped semicolon later becomes a literal.
    if (c == '\\' && i + 1 < editMask.size() && fields.size() == 1) {
      fields.back() += c;
      fields.back() += editMask[++i];
      continue;
    }
    // After two separators the rest belongs to the third field, so "00;1;;" makes the semicolon
    // itself the blank.
    if (c == ';' && fields.size() < 3) {
      fields.emplace_back();
      continue;
    }
    fields.back() += c;
  }
  // Only an exact "0" turns saving off; an empty second field leaves it on.
  if (fields.size() > 1) m.SaveLiterals = fields[1] != "0";
  if (fields.size() > 2 && !fields[2].empty()) m.Blank = fields[2][0];
  const AnsiString& mask = fields[0];
  char caseMode = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == '!') {
      m.LeadingBlanks = true;
      continue;
    }
    if (c == '>') {
      // Looks one character ahead, since a '<' read on its own would switch to lower case.
      if (i + 1 < mask.size() && mask[i + 1] == '<') {
        caseMode = 0;
        ++i;
      } else {
        caseMode = '>';
      }
      continue;
    }
    if (c == '<') {
      caseMode = '<';
      continue;
    }
    KvMaskPosition p;
    p.CaseMode = caseMode;
    // Tested before IsEditChar so that "\0" becomes a literal zero and not a digit position. A
    // backslash at the very end has nothing to escape and becomes a literal itself.
    if (c == '\\' && i + 1 < mask.size()) {
      p.Literal = true;
      p.Char = mask[++i];
    } else if (IsEditChar(c)) {
      p.Char = c;
    } else {
      p.Literal = true;
      p.Char = c == '_' ? ' ' : c;
    }
    m.Positions.push_back(p);
  }
  return m;
}

// With valueHasLiterals each literal skips one character of value, whichever it is. For "00/00"
// both "12/34" with literals and "1234" without give "12/34". A value that runs out leaves blanks,
// and surplus characters are dropped.
AnsiString KvParsedMask::Format(const AnsiString& value, bool valueHasLiterals) const {
  AnsiString out;
  std::size_t vi = 0;
  for (const KvMaskPosition& p : Positions) {
    if (p.Literal) {
      out += p.Char;
      if (valueHasLiterals && vi < value.size()) ++vi;
      continue;
    }
    out += vi < value.size() ? Shown(p, value[vi++]) : Blank;
  }
  return out;
}

// Unlike Format, a literal consumes a character only when it matches. Under "00/00" both "1234"
// and "12/34" therefore give "12/34".
AnsiString KvParsedMask::Fit(const AnsiString& text) const {
  AnsiString out;
  std::size_t ti = 0;
  for (const KvMaskPosition& p : Positions) {
    if (p.Literal) {
      out += p.Char;
      if (ti < text.size() && text[ti] == p.Char) ++ti;
      continue;
    }
    out += ti < text.size() ? Shown(p, text[ti++]) : Blank;
  }
  return out;
}

// A refused character becomes a blank instead of being skipped, so the characters after it keep
// their positions.
char KvParsedMask::Shown(const KvMaskPosition& p, char v) const {
  if (v == ' ' || v == Blank || !p.Accepts(v)) return Blank;
  if (p.CaseMode == '>') return static_cast<char>(std::toupper(static_cast<unsigned char>(v)));
  if (p.CaseMode == '<') return static_cast<char>(std::tolower(static_cast<unsigned char>(v)));
  return v;
}

// Writes a space for each empty input position, so the result can be split by position again:
// "1_/34" gives "1 /34", or "1 34" without literals. A wholly empty edit thus yields spaces, not
// an empty string. Missing trailing characters are filled in from the mask.
AnsiString KvParsedMask::Strip(const AnsiString& editText) const {
  AnsiString out;
  for (std::size_t i = 0; i < Positions.size(); ++i) {
    const KvMaskPosition& p = Positions[i];
    char c = i < editText.size() ? editText[i] : (p.Literal ? p.Char : Blank);
    if (p.Literal) {
      if (SaveLiterals) out += c;
      continue;
    }
    out += (c == Blank) ? ' ' : c;
  }
  return out;
}

AnsiString FormatMaskText(const AnsiString& editMask, const AnsiString& value) {
  KvParsedMask m = KvParsedMask::Parse(editMask);
  return m.Format(value, m.SaveLiterals);
}

KV_IMPLEMENT_CLASS(TCustomMaskEdit) {}

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
TCustomMaskEdit::~TCustomMaskEdit() = default;

AnsiString TCustomMaskEdit::GetText() const {
  if (!IsMasked()) return TCustomEdit::GetText();
  return FMask.Strip(WindowText());
}

// Reads value by the same SaveLiterals rule that GetText writes by, so the result of GetText can
// be set back.
void TCustomMaskEdit::SetText(const AnsiString& value) {
  if (!IsMasked()) {
    TCustomEdit::SetText(value);
    return;
  }
  SetEditText(FMask.Format(value, FMask.SaveLiterals));
}

// Expects a finished display text, since v is not run through the mask here. An equal text returns
// early and sends no messages.
void TCustomMaskEdit::SetEditText(const AnsiString& v) {
  if (v == WindowText()) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomMaskEdit::SetEditMask(const TEditMask& v) {
  if (v == FEditMask) return;
  // The characters typed so far (without the old mask's literals) go into the new mask; an
  // edit without a mask keeps a text that fits the new one (Fit).
  AnsiString chars;
  const bool wasMasked = IsMasked();
  // Must run before FMask is replaced, as the old positions and blank decide what was typed.
  // Blanks are carried as spaces to hold their place: "1_/34" becomes "1 34", which "00-00" shows
  // as "1_-34".
  if (wasMasked) {
    for (std::size_t i = 0; i < FMask.Positions.size(); ++i) {
      if (FMask.Positions[i].Literal) continue;
      char c = i < WindowText().size() ? WindowText()[i] : FMask.Blank;
      chars += c == FMask.Blank ? ' ' : c;
    }
  } else {
    chars = WindowText();
  }
  FEditMask = v;
  FMask = KvParsedMask::Parse(v);
  EditBuffer().MaxLength = IsMasked() ? static_cast<Integer>(FMask.Positions.size()) : 0;
  // A change when the shown text differs.
  if (IsMasked()) SetEditText(wasMasked ? FMask.Format(chars, false) : FMask.Fit(chars));
  else TCustomEdit::SetText(chars);
}

// Stops at the first required position that is empty, counting a missing character as empty. With
// "00/00" and "12/3_" the caret goes to 4 before the exception is raised.
void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  for (std::size_t i = 0; i < FMask.Positions.size(); ++i) {
    if (!FMask.Positions[i].Required()) continue;
    char c = i < WindowText().size() ? WindowText()[i] : FMask.Blank;
    if (c == FMask.Blank || c == ' ') {
      EditBuffer().SetSel(static_cast<Integer>(i), static_cast<Integer>(i));
      throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
    }
  }
}

void TCustomMaskEdit::Dispatch(TMessage& m) {
  if (m.Msg == CM_EXIT && IsMasked()) {
    // Validation precedes the inherited handling, so a failure keeps that from running. Focus is
    // taken back first, then the same exception continues to the caller.
    try {
      ValidateEdit();
    } catch (...) {
      if (CanFocus()) SetFocus();
      throw;
    }
  }
  TCustomEdit::Dispatch(m);
}

void TCustomMaskEdit::DoEnter() { TCustomEdit::DoEnter(); }

// Returns the position count when only literals remain, so callers must test the result before
// indexing.
Integer TCustomMaskEdit::NextEditable(Integer pos) const {
  const Integer n = static_cast<Integer>(FMask.Positions.size());
  while (pos < n && FMask.Positions[static_cast<std::size_t>(pos)].Literal) ++pos;
  return pos;
}

// Returns -1 when no input position lies at or before pos. It accepts -1, but pos must be below
// the position count.
Integer TCustomMaskEdit::PrevEditable(Integer pos) const {
  while (pos >= 0 && FMask.Positions[static_cast<std::size_t>(pos)].Literal) --pos;
  return pos;
}

// Path for user edits: it marks the edit modified and notifies, which is why callers first check
// that the text differs.
void TCustomMaskEdit::Store(const AnsiString& editText) {
  EditBuffer().Text = editText;
  SetModified(true);
  NotifyChange();
}

bool TCustomMaskEdit::NativeKeyDown(Word key, TShiftState shift) {
  if (!IsMasked()) return TCustomEdit::NativeKeyDown(key, shift);
  if (key == VK_DELETE) {
    if (ReadOnly()) return true;
    AnsiString t = WindowText();
    // Without a selection the length becomes 1, so the character at the caret is blanked.
    // Selecting three characters from 1 in "12/34" gives "1_/_4", the literal staying in place.
    Integer s = EditBuffer().SelStart(), len = std::max<Integer>(1, EditBuffer().SelLength());
    for (Integer i = s; i < s + len && i < static_cast<Integer>(t.size()); ++i)
      if (!FMask.Positions[static_cast<std::size_t>(i)].Literal) t[static_cast<std::size_t>(i)] = FMask.Blank;
    EditBuffer().SetSel(s, s);
    if (t != WindowText()) Store(t);
    return true;
  }
  return TCustomEdit::NativeKeyDown(key, shift);
}

void TCustomMaskEdit::NativeChar(char key) {
  if (!IsMasked()) return TCustomEdit::NativeChar(key);
  const unsigned char u = static_cast<unsigned char>(key);
  // Character 3 is Ctrl+C; it is handled before the read-only test so that copying still works
  // there.
  if (u == 3) return CopyToClipboard();
  if (ReadOnly()) return;
  AnsiString t = WindowText();
  const Integer n = static_cast<Integer>(FMask.Positions.size());
  // Brings the text to one character per position, so the indexing below stays in range.
  t.resize(static_cast<std::size_t>(n), FMask.Blank);
  Integer s = EditBuffer().SelStart(), len = EditBuffer().SelLength();
  if (u == 8) {
    if (len > 0) {
      for (Integer i = s; i < s + len && i < n; ++i)
        if (!FMask.Positions[static_cast<std::size_t>(i)].Literal) t[static_cast<std::size_t>(i)] = FMask.Blank;
      EditBuffer().SetSel(s, s);
    } else {
      // Backspace steps over literals: with the caret at 3 in "12/34" it clears index 1, giving
      // "1_/34" with the caret at 1.
      Integer p = PrevEditable(s - 1);
      if (p < 0) return;
      t[static_cast<std::size_t>(p)] = FMask.Blank;
      EditBuffer().SetSel(p, p);
    }
    if (t != WindowText()) Store(t);
    return;
  }
  if (u < 32) return;
  Integer pos = NextEditable(s);
  // Tested before the selection is cleared, so a refused character leaves the text and selection
  // as they were.
  if (pos >= n || !FMask.Positions[static_cast<std::size_t>(pos)].Accepts(key)) {
    MessageBeep(0);
    return;
  }
  for (Integer i = s; i < s + len && i < n; ++i)
    if (!FMask.Positions[static_cast<std::size_t>(i)].Literal) t[static_cast<std::size_t>(i)] = FMask.Blank;
  char c = key == ' ' ? FMask.Blank : key;
  const KvMaskPosition& p = FMask.Positions[static_cast<std::size_t>(pos)];
  if (p.CaseMode == '>') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (p.CaseMode == '<') c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  t[static_cast<std::size_t>(pos)] = c;
  Integer next = NextEditable(pos + 1);
  // Compared before the buffer is overwritten, since afterwards the two would be equal. Retyping
  // the same character moves the caret but raises no change.
  const bool changed = t != WindowText();
  EditBuffer().Text = t;
  // The caret moves past literals to the next input position before Store notifies: typing 3 at 2
  // in "__/__" gives "__/3_" and caret 4.
  EditBuffer().SetSel(std::min(next, n), std::min(next, n));
  if (changed) Store(t);
}

KV_IMPLEMENT_CLASS(TMaskEdit) {
  PublishStd(r, KvStd::Anchors);
  r.Prop("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect).Default(true);
  r.Prop("AutoSize", &TMaskEdit::AutoSize, &TMaskEdit::SetAutoSize).Default(true);
  PublishStd(r, KvStd::BiDiMode);
  r.Prop("BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle).TypeName("TBorderStyle").Default(bsSingle);
  r.Prop("CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase).Default(ecNormal);
  r.Prop("Color", &TMaskEdit::Color, &TMaskEdit::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode);
  // Registered ahead of Text. The order of setting matters: SetText after the mask formats by it,
  // whereas a mask set later fits the text already there.
  r.Prop("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask).TypeName("TEditMask");
  PublishStd(r, KvStd::Enabled, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength).Default(0);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TMaskEdit::ParentColor, &TMaskEdit::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint);
  r.Prop("PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar).Default(0);
  PublishStd(r, KvStd::PopupMenu);
  r.Prop("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly).Default(false);
  PublishStd(r, KvStd::ShowHint, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("Text", &TMaskEdit::Text, &TMaskEdit::SetTextProp).TypeName("TCaption");
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TMaskEdit::OnChange);
  PublishStd(r, KvStd::OnClick, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit,
                 KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock,
                 KvStd::OnStartDrag);
}
TMaskEdit::~TMaskEdit() = default;
