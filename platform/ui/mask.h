// The masked edit.
//
// An edit mask is "mask;save-literals;blank". Mask characters: L letter (required),
// l letter, A letter or digit (required), a letter or digit, C any character (required),
// c any character, 0 digit (required), 9 digit, # digit or sign, > upper case from here,
// < lower case from here, <> no case change, \ the next character is a literal, : and / the
// time and date separators, _ a blank literal; any other character is a literal. A leading
// ! is kept as a flag (optional characters may be left blank). The second field ("1", the
// default, or "0") tells whether Text keeps the literals; the third is the blank character
// shown in empty positions ("_" by default).
//
// EditText is what the edit shows: the literals with the typed characters and blanks.
// Text is EditText with blanks shown as spaces, without the literals when they are not
// saved. Typing overwrites the position at the caret when the mask accepts the character
// there (else a beep); literal positions are stepped over. Setting Text by code formats it
// through the mask and raises OnChange; changing the mask keeps the text (the characters
// typed under the old mask, or the whole text of an edit that had none, see Fit).
#pragma once

#include <vector>

#include "platform/ui/stdctrls.h"

using TEditMask = AnsiString;

KV_DECLARE_EXCEPTION(EDBEditError, Exception);

// One position of a parsed mask.
struct KV_API KvMaskPosition {
  bool Literal = false;
  char Char = 0;      // the literal, or the mask character
  char CaseMode = 0;  // '>' upper, '<' lower, 0 none
  bool Required() const { return !Literal && (Char == 'L' || Char == 'A' || Char == 'C' || Char == '0'); }
  bool Accepts(char c) const;
};

struct KV_API KvParsedMask {
  std::vector<KvMaskPosition> Positions;
  bool SaveLiterals = true;
  char Blank = '_';
  bool LeadingBlanks = false;
  static KvParsedMask Parse(const AnsiString& editMask);
  // The display text of value: a text with literals (saved) or the characters only.
  AnsiString Format(const AnsiString& value, bool valueHasLiterals) const;
  // The stored text of a display text.
  AnsiString Strip(const AnsiString& editText) const;
  // The display text of a text the edit held without this mask: its characters fill the
  // input positions in order, and a character equal to the literal at its place is that
  // literal, so that a text that already fits the mask is kept as it is.
  AnsiString Fit(const AnsiString& text) const;

 private:
  // What an input position shows for a character: the character in the position's case, or
  // the blank when the position does not accept it.
  char Shown(const KvMaskPosition& p, char v) const;
};

// Formats text with a mask as the edit shows it (blank positions as blanks).
KV_API AnsiString FormatMaskText(const AnsiString& editMask, const AnsiString& value);

class KV_API TCustomMaskEdit : public TCustomEdit {
  KV_CLASS(TCustomMaskEdit, TCustomEdit)

 public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  ~TCustomMaskEdit() override;
  const TEditMask& EditMask() const { return FEditMask; }
  void SetEditMask(const TEditMask& v);
  bool IsMasked() const { return !FMask.Positions.empty(); }
  AnsiString EditText() const { return WindowText(); }
  void SetEditText(const AnsiString& v);
  AnsiString GetText() const override;
  void SetText(const AnsiString& value) override;
  // Raises EDBEditError when a required position is blank.
  virtual void ValidateEdit();
  const KvParsedMask& Mask() const { return FMask; }
  void Dispatch(TMessage& m) override;

 protected:
  bool NativeKeyDown(Word key, TShiftState shift) override;
  void NativeChar(char key) override;
  void DoEnter() override;

 private:
  void Store(const AnsiString& editText);
  Integer NextEditable(Integer pos) const;
  Integer PrevEditable(Integer pos) const;
  TEditMask FEditMask;
  KvParsedMask FMask;
};

class KV_API TMaskEdit : public TCustomMaskEdit {
  KV_CLASS(TMaskEdit, TCustomMaskEdit)

 public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
  ~TMaskEdit() override;
};
