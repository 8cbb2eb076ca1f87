// The class library's text, number and Format routines.
//
// Texts are byte strings; positions are 1-based and counts are bytes, as in the class
// library. Routines whose names start with "Ansi" are multi-byte aware: they follow the
// system ANSI code page (codepage.h), keep double-byte characters whole and never let a
// match start on a trail byte (in GBK and BIG5 a trail byte can be "\" 0x5C or "_" 0x5F).
// The plain routines (Pos, UpperCase, CompareText ...) work byte by byte on ASCII.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/types.h"

// ---------------------------------------------------------------------------------------
// Texts

// Byte position of the first occurrence of Sub in S, 0 when none (or when Sub is empty).
KV_API int Pos(std::string_view sub, std::string_view s);
// The same from byte position Offset on (1-based); 0 when Offset is out of range.
KV_API int PosEx(std::string_view sub, std::string_view s, int offset = 1);
// Multi-byte aware Pos: the first occurrence that starts on a character boundary.
KV_API int AnsiPos(std::string_view sub, std::string_view s);
// Multi-byte aware search from byte position Offset on; a match must start on a character
// boundary of S (character boundaries are counted from the start of S, not from Offset).
KV_API int AnsiPosEx(std::string_view sub, std::string_view s, int offset = 1);

// Count bytes from position Index (1-based); an Index below 1 counts from 1, a range beyond
// the end is cut; never fails.
KV_API AnsiString Copy(std::string_view s, int index, int count);
// Removes Count bytes from position Index; nothing when Index is outside 1..Length(S).
KV_API void Delete(AnsiString& s, int index, int count);
// Inserts Sub before position Index; below 1 at the start, beyond the end at the end.
KV_API void Insert(std::string_view sub, AnsiString& s, int index);
KV_API AnsiString StringOfChar(char c, int count);

// Remove leading and/or trailing characters <= #32 (blanks and control characters).
KV_API AnsiString Trim(std::string_view s);
KV_API AnsiString TrimLeft(std::string_view s);
KV_API AnsiString TrimRight(std::string_view s);

// ASCII letters only, byte by byte.
KV_API AnsiString UpperCase(std::string_view s);
KV_API AnsiString LowerCase(std::string_view s);
// Code-page aware: single-byte ASCII letters change, double-byte characters are kept whole.
KV_API AnsiString AnsiUpperCase(std::string_view s);
KV_API AnsiString AnsiLowerCase(std::string_view s);
// True when text begins with subText, letters compared ignoring case and double-byte
// characters compared whole (StrUtils' AnsiStartsText).
KV_API bool AnsiStartsText(std::string_view subText, std::string_view text);

// <0, 0, >0 as S1 is less than, equal to or greater than S2.
// CompareStr: by bytes. CompareText: by bytes with ASCII letters compared as upper case.
KV_API int CompareStr(std::string_view s1, std::string_view s2);
KV_API int CompareText(std::string_view s1, std::string_view s2);
// Ansi forms: as above, but a double-byte character is compared whole (never case-folded).
KV_API int AnsiCompareStr(std::string_view s1, std::string_view s2);
KV_API int AnsiCompareText(std::string_view s1, std::string_view s2);
KV_API bool SameText(std::string_view s1, std::string_view s2);
KV_API bool AnsiSameText(std::string_view s1, std::string_view s2);
KV_API bool AnsiSameStr(std::string_view s1, std::string_view s2);

// 'text' with every ' doubled.
KV_API AnsiString QuotedStr(std::string_view s);
// Quote + text + Quote with every Quote doubled (multi-byte aware).
KV_API AnsiString AnsiQuotedStr(std::string_view s, char quote);
// The reverse of AnsiQuotedStr: the text between the first Quote and the next single one,
// doubled quotes read as one; a missing closing quote takes the rest of the text. When that
// gives an empty text (S does not start with Quote, or S is "''"), S is returned unchanged.
KV_API AnsiString AnsiDequotedStr(std::string_view s, char quote);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
// A set of TReplaceFlag: {rfReplaceAll, rfIgnoreCase}, rfReplaceAll | rfIgnoreCase, or {}.
class TReplaceFlags {
 public:
  constexpr TReplaceFlags() = default;
  constexpr TReplaceFlags(TReplaceFlag flag) : bits_(1u << flag) {}
  constexpr TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
    for (TReplaceFlag f : flags) bits_ |= 1u << f;
  }
  constexpr bool Contains(TReplaceFlag flag) const { return (bits_ >> flag) & 1u; }
  constexpr TReplaceFlags operator|(TReplaceFlags other) const {
    TReplaceFlags r;
    r.bits_ = bits_ | other.bits_;
    return r;
  }

 private:
  unsigned bits_ = 0;
};
constexpr TReplaceFlags operator|(TReplaceFlag a, TReplaceFlag b) {
  return TReplaceFlags(a) | TReplaceFlags(b);
}
// Replaces the first (rfReplaceAll: every) occurrence of OldPattern, searching left to right
// in the original text, so replaced text is never searched again. rfIgnoreCase compares
// ASCII letters without case. Multi-byte aware. An empty OldPattern changes nothing.
KV_API AnsiString StringReplace(std::string_view s, std::string_view oldPattern,
                                std::string_view newPattern, TReplaceFlags flags);

enum TMbcsByteType { mbSingleByte, mbLeadByte, mbTrailByte };
// Kind of the byte at position Index (1-based) of S in the system ANSI code page;
// mbSingleByte when Index is out of range.
KV_API TMbcsByteType ByteType(std::string_view s, int index);
// The last character of S (one or two bytes), empty for an empty text.
KV_API AnsiString AnsiLastChar(std::string_view s);
// Byte position of the last byte of S that is one of Delimiters and not the trail byte of a
// double-byte character, 0 when none.
KV_API int LastDelimiter(std::string_view delimiters, std::string_view s);
// True when the byte at Index is a single-byte character found in Delimiters.
KV_API bool IsDelimiter(std::string_view delimiters, std::string_view s, int index);
// Every line break as CR LF: CR LF stays, a lone CR or LF becomes CR LF.
KV_API AnsiString AdjustLineBreaks(std::string_view s);

// ---------------------------------------------------------------------------------------
// Numbers

KV_API AnsiString IntToStr(Int64 value);
// Upper-case hex digits, at least Digits of them (zero-padded). Negative values show their
// 64-bit two's complement.
KV_API AnsiString IntToHex(Int64 value, int digits);

// Integer reading. Leading blanks and tabs are skipped; then an optional sign "+" or "-";
// then decimal digits, or hex digits after "$", "0x", "0X", "x" or "X". Nothing may follow
// (trailing blanks are an error), the text must hold at least one digit, and the value must
// fit the type. StrToInt and StrToInt64 raise EConvertError
// "'<text>' is not a valid integer value" otherwise.
KV_API Integer StrToInt(std::string_view s);
KV_API Int64 StrToInt64(std::string_view s);
KV_API Integer StrToIntDef(std::string_view s, Integer defaultValue);
KV_API Int64 StrToInt64Def(std::string_view s, Int64 defaultValue);
KV_API bool TryStrToInt(std::string_view s, Integer& value);
KV_API bool TryStrToInt64(std::string_view s, Int64& value);

// Float reading by the format settings: blanks around the number are ignored; an optional
// sign, digits with at most one DecimalSeparator, an optional exponent (E or e, an optional
// sign, digits). No thousand separators. StrToFloat raises EConvertError
// "'<text>' is not a valid floating point value".
KV_API Extended StrToFloat(std::string_view s);
KV_API Extended StrToFloatDef(std::string_view s, Extended defaultValue);
KV_API bool TryStrToFloat(std::string_view s, Extended& value);
KV_API bool TryStrToFloat(std::string_view s, double& value);

// The locale-independent number reader (the run-time's Val): leading blanks are skipped, then
// an optional sign, digits with an optional "." point, an optional exponent (E or e, an
// optional sign, digits); the whole text must be consumed. Code is 0 on success, otherwise
// the 1-based position of the first byte that could not be read (Length + 1 when the text
// ends too early, 1 for an empty text); Value is 0 on failure.
KV_API void Val(std::string_view s, Extended& value, int& code);
// The same for integers (decimal, or hex after "$" / "0x"), with the position on failure.
KV_API void Val(std::string_view s, Int64& value, int& code);

// Two characters read as one hex number, either letter case: "7f" -> 127. Raises
// EConvertError "'<text>' is not a valid integer value" for anything but two hex digits.
KV_API Byte HexPairToByte(std::string_view pair);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// The class library's general format with 15 significant digits: fixed notation when the
// value has at most 15 digits before the point and is at least 0.0001 in magnitude, else
// scientific ("1.5E20", "1E-5"); trailing zeros removed; DecimalSeparator as the point;
// "NAN", "INF", "-INF".
KV_API AnsiString FloatToStr(Extended value);
// Precision significant digits (at most 18); Digits: minimum exponent digits (ffGeneral,
// ffExponent) or digits after the point (ffFixed, ffNumber, ffCurrency). ffNumber adds
// ThousandSeparator; ffCurrency puts CurrencyString in front ("-" before it when negative).
KV_API AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
// Format texts of "0", "#", ".", ",", "E+" "E-" "e+" "e-", quoted literals, and up to
// three sections separated by ";" (positive; negative; zero).
KV_API AnsiString FormatFloat(std::string_view format, Extended value);

// ---------------------------------------------------------------------------------------
// Format

// One argument of Format (the class library's TVarRec): an integer, a 64-bit integer, a
// floating-point number, a character, a text (narrow, wide or a C string), a pointer or a
// Boolean. Texts are referred to, not copied: a TVarRec lives for one call.
class KV_API TVarRec {
 public:
  enum Kind { vtInteger, vtInt64, vtExtended, vtChar, vtString, vtWideString, vtPointer, vtBoolean };

  TVarRec(int v) : kind_(vtInteger), int_(v) {}
  TVarRec(unsigned v) : kind_(vtInt64), int_(v) {}
  TVarRec(long v) : kind_(vtInt64), int_(v) {}
  TVarRec(unsigned long v) : kind_(vtInt64), int_(static_cast<Int64>(v)) {}
  TVarRec(long long v) : kind_(vtInt64), int_(v) {}
  TVarRec(unsigned long long v) : kind_(vtInt64), int_(static_cast<Int64>(v)) {}
  TVarRec(double v) : kind_(vtExtended), float_(v) {}
  TVarRec(long double v) : kind_(vtExtended), float_(v) {}
  TVarRec(char v) : kind_(vtChar), char_(v) {}
  TVarRec(bool v) : kind_(vtBoolean), int_(v ? 1 : 0) {}
  TVarRec(const char* v) : kind_(vtString), str_(v ? std::string_view(v) : std::string_view()) {}
  TVarRec(std::string_view v) : kind_(vtString), str_(v) {}
  TVarRec(const AnsiString& v) : kind_(vtString), str_(v) {}
  TVarRec(const char16_t* v)
      : kind_(vtWideString), wstr_(v ? std::u16string_view(v) : std::u16string_view()) {}
  TVarRec(std::u16string_view v) : kind_(vtWideString), wstr_(v) {}
  TVarRec(const WideString& v) : kind_(vtWideString), wstr_(v) {}
  TVarRec(const void* v) : kind_(vtPointer), ptr_(v) {}
  TVarRec(std::nullptr_t) : kind_(vtPointer), ptr_(nullptr) {}

  Kind VType() const { return kind_; }
  Int64 AsInt64() const { return int_; }
  Extended AsExtended() const { return float_; }
  char AsChar() const { return char_; }
  std::string_view AsString() const { return str_; }
  std::u16string_view AsWideString() const { return wstr_; }
  const void* AsPointer() const { return ptr_; }

 private:
  Kind kind_;
  Int64 int_ = 0;
  Extended float_ = 0;
  char char_ = 0;
  std::string_view str_;
  std::u16string_view wstr_;
  const void* ptr_ = nullptr;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." precision] type, where
// index, width and precision may be "*" (taken from the next integer argument) and "%%" is a
// percent sign. Types:
//   d  decimal; the precision is the minimum number of digits, zero-padded after the sign
//      ("%.2d" of -5 is "-05")
//   u  decimal of the value as unsigned (32-bit for an integer argument)
//   x  hex digits in lower case, X in upper case; the precision as for d
//   e f g n m  floating point: scientific, fixed, general, fixed with thousand separators,
//      money (CurrencyString); default precision 15 for e and g, 2 for f n m
//   s  a text (narrow, wide through the system code page, a character); the precision cuts
//      it to that many bytes
//   p  a pointer as 16 upper-case hex digits
// Type letters ignore case except for x/X. The width pads with blanks on the left ("-": on
// the right). An argument index sets the position of the next argument read. A missing
// argument, a wrong kind of argument for the type, or a malformed specifier raises
// EConvertError "Format '<format>' invalid or incompatible with argument"; extra arguments
// are ignored.
KV_API AnsiString Format(std::string_view format, std::span<const TVarRec> args);
KV_API AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args);
