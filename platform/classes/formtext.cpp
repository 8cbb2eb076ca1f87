// Text form descriptions to and from the binary value stream.
#include "platform/classes/formtext.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/rtl/codepage.h"

namespace {

// Objects and values share one depth count in each direction. The 200th nested object is still
// accepted, but a property value inside it would be level 201 and raises an error. The limit
// bounds the recursion of ConvertObject and ConvertValue.
constexpr int kMaxDepth = 200;

// ---------------------------------------------------------------------------------------
// Text to binary.

enum class Tok { Eof, Symbol, String, Integer, Float, Char };

// One part of a string constant: quoted text or a # code. The two stay apart until the whole
// constant is known, because a code means a raw byte in a narrow string and a UTF-16 unit or code
// point in a wide one.
struct StringPiece {
  bool IsCode;
  std::string Literal;  // UTF-8
  std::uint32_t Code;
};

// Recursive-descent parser that hands binary values to W while it reads, so everything before a
// syntax error has already been written. One token is current at a time and FPos stands just
// behind it. Each Convert method starts on the first token of its construct and leaves the token
// after it current.
class TextParser {
 public:
  TextParser(std::string_view text, TWriter& writer) : FText(text), W(writer) {
    // A UTF-8 byte order mark would otherwise become a Char token and fail as "'object' expected".
    if (FText.size() >= 3 && std::memcmp(FText.data(), "\xEF\xBB\xBF", 3) == 0)
      FText.remove_prefix(3);
    Next();
  }

  // Converts one object and, by recursion, its children. The text gives name, class and position
  // in another order than the stream, so the header is parsed completely before anything is
  // written: "object B1: TButton [3]" becomes prefix 0xF2, the value 3, "TButton", "B1".
  void ConvertObject() {
    if (++FDepth > kMaxDepth) Error("Nesting too deep");
    if (FTok != Tok::Symbol) Error("'object' expected");
    TFilerFlags flags = 0;
    if (KvSameIdent(FToken, "inherited")) flags |= ffInherited;
    else if (KvSameIdent(FToken, "inline")) flags |= ffInline;
    else if (!KvSameIdent(FToken, "object")) Error("'object' expected");
    Next();
    AnsiString first = Ident();
    AnsiString name, className;
    if (IsChar(':')) {
      Next();
      name = first;
      className = Ident();
    } else {
      // A lone identifier is the class; the component then gets an empty name, which TextWriter
      // prints in the same short form.
      className = first;
    }
    Integer childPos = 0;
    if (IsChar('[')) {
      Next();
      childPos = static_cast<Integer>(IntegerValue());
      flags |= ffChildPos;
      Expect(']');
    }
    W.WritePrefix(flags, childPos);
    W.WriteStr(className);
    W.WriteStr(name);
    // Properties must come before children, as the first object keyword ends the property list. At
    // the end of the text Ident raises the error, so the loop cannot run on.
    while (!IsKeyword("end") && !IsKeyword("object") && !IsKeyword("inherited") &&
           !IsKeyword("inline"))
      ConvertProperty();
    // The first list end closes the properties and the second, below, closes the children. Both
    // are written even when the lists are empty.
    W.WriteListEnd();
    while (!IsKeyword("end")) ConvertObject();
    W.WriteListEnd();
    Next();
    --FDepth;
  }

  void CheckEnd() {
    if (FTok != Tok::Eof) Error("End of file expected");
  }

 private:
  // Reports the line where the current token starts, so an error inside a long binary block names
  // the line of its "{".
  [[noreturn]] void Error(const AnsiString& message) {
    throw EParserError(message + " on line " + std::to_string(FTokenLine));
  }

  bool IsChar(char c) const { return FTok == Tok::Char && FToken.size() == 1 && FToken[0] == c; }
  bool IsKeyword(const char* k) const { return FTok == Tok::Symbol && KvSameIdent(FToken, k); }

  void Expect(char c) {
    if (!IsChar(c)) Error(AnsiString("'") + c + "' expected");
    Next();
  }

  // The text is copied before Next, which clears FToken.
  AnsiString Ident() {
    if (FTok != Tok::Symbol) Error("Identifier expected");
    AnsiString s = FToken;
    Next();
    return s;
  }

  // A dotted name: Font.Name, Form2.Edit1.
  AnsiString DottedIdent() {
    AnsiString s = Ident();
    while (IsChar('.')) {
      Next();
      s += "." + Ident();
    }
    return s;
  }

  // The minus sign is a token of its own, so it is handled here and not in ReadNumber.
  Int64 IntegerValue() {
    bool negative = false;
    if (IsChar('-')) {
      negative = true;
      Next();
    }
    if (FTok != Tok::Integer) Error("Number expected");
    Int64 v = FInt;
    Next();
    return negative ? -v : v;
  }

  void ConvertProperty() {
    AnsiString name = DottedIdent();
    // Short strings have one length byte and WriteStr cuts longer text, so a long name is refused
    // instead of being changed silently.
    if (name.size() > 255) Error("Property name too long");
    W.WriteStr(name);
    Expect('=');
    ConvertValue();
  }

  // Picks the value kind from the current token alone. Lists call back into this method and
  // collection items into ConvertProperty, which is why the depth is counted here too.
  void ConvertValue() {
    if (++FDepth > kMaxDepth) Error("Nesting too deep");
    if (IsChar('-') || FTok == Tok::Integer || FTok == Tok::Float) {
      bool negative = false;
      if (IsChar('-')) {
        negative = true;
        Next();
      }
      if (FTok == Tok::Integer) {
        // WriteInteger picks the storage size from the value, so 5 takes one data byte, while
        // $FFFFFFFF is 4294967295 and needs vaInt64.
        Int64 v = negative ? -FInt : FInt;
        W.WriteInteger(v);
      } else if (FTok == Tok::Float) {
        long double v = negative ? -FFloat : FFloat;
        // The suffix letter keeps the stored kind: 1.5s is a single, 1.5d a date, and 1.5 without
        // a suffix an extended.
        switch (FFloatType) {
          case 's':
            W.WriteSingle(static_cast<float>(v));
            break;
          case 'c':
            // Currency is stored as the amount times 10000, so 1.25c becomes 12500. Rounding, not
            // truncation, absorbs a product that falls just below the whole number.
            W.WriteCurrency(Currency{static_cast<Int64>(std::llround(v * 10000))});
            break;
          case 'd':
            W.WriteDate(static_cast<TDateTime>(v));
            break;
          default:
            W.WriteFloat(v);
        }
      } else {
        Error("Number expected");
      }
      Next();
    } else if (FTok == Tok::String) {
      ConvertString();
    } else if (FTok == Tok::Symbol) {
      AnsiString ident = DottedIdent();
      if (ident.size() > 255) Error("Identifier too long");
      // True, False, nil and Null also arrive here as symbols; WriteIdent turns them into their
      // own value kinds.
      W.WriteIdent(ident);
    } else if (IsChar('[')) {
      Next();
      W.WriteValue(vaSet);
      if (!IsChar(']')) {
        for (;;) {
          AnsiString e = Ident();
          if (e.size() > 255) Error("Identifier too long");
          W.WriteStr(e);
          if (IsChar(']')) break;
          Expect(',');
        }
      }
      Next();
      // The empty short string ends the set. It cannot be mistaken for an element, since Ident
      // returns at least one character.
      W.WriteStr(AnsiString());
    } else if (IsChar('(')) {
      Next();
      W.WriteListBegin();
      while (!IsChar(')')) {
        if (FTok == Tok::Eof) Error("')' expected");
        ConvertValue();
      }
      Next();
      W.WriteListEnd();
    } else if (IsChar('{')) {
      ConvertBinary();
    } else if (IsChar('<')) {
      Next();
      W.WriteValue(vaCollection);
      while (!IsChar('>')) {
        if (!IsKeyword("item")) Error("'item' expected");
        Next();
        // The item's order number is optional and is written before the item's list, where
        // TextWriter looks for it.
        if (IsChar('[')) {
          Next();
          W.WriteInteger(IntegerValue());
          Expect(']');
        }
        // Each item's properties are enclosed in vaList and vaNull; a further vaNull after the
        // last item closes the collection.
        W.WriteListBegin();
        while (!IsKeyword("end")) {
          if (FTok == Tok::Eof) Error("'end' expected");
          ConvertProperty();
        }
        Next();
        W.WriteListEnd();
      }
      Next();
      W.WriteListEnd();
    } else {
      Error("Invalid property value");
    }
    --FDepth;
  }

  // Joins constants linked by "+" and stores them as one value. The pieces are copied before Next,
  // because the following string token overwrites FPieces.
  void ConvertString() {
    std::vector<StringPiece> pieces;
    for (;;) {
      pieces.insert(pieces.end(), FPieces.begin(), FPieces.end());
      Next();
      if (!IsChar('+')) break;
      Next();
      if (FTok != Tok::String) Error("String expected");
    }
    // One piece that does not fit makes the entire string wide: 'a'#8364 is stored as the units
    // 0x0061 and 0x20AC. If everything fits, the string stays narrow and a code such as #233 is
    // the single byte 0xE9.
    bool wide = false;
    for (const auto& p : pieces) {
      if (p.IsCode) {
        if (p.Code > 255) wide = true;
      } else if (!Representable(p.Literal)) {
        wide = true;
      }
    }
    if (wide) {
      WideString w;
      for (const auto& p : pieces) {
        if (!p.IsCode) {
          w += Utf8ToUtf16(p.Literal);
        } else if (p.Code > 0xFFFF) {
          // Code points above 0xFFFF need a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, which
          // gives 0xD83D and 0xDE00.
          std::uint32_t c = p.Code - 0x10000;
          w += static_cast<char16_t>(0xD800 + (c >> 10));
          w += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
          w += static_cast<char16_t>(p.Code);
        }
      }
      W.WriteWideString(w);
    } else {
      AnsiString s;
      for (const auto& p : pieces) {
        if (p.IsCode) s += static_cast<char>(p.Code);
        else if (IsAscii(p.Literal)) s += p.Literal;
        else s += Utf8ToCodePage(p.Literal, DesignCodePage);
      }
      W.WriteString(s);
    }
  }

  static bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
      if (c >= 0x80) return false;
    return true;
  }

  // A character missing from the design code page cannot survive the trip there and back, so
  // comparing with the original text finds it.
  static bool Representable(const std::string& utf8) {
    if (IsAscii(utf8)) return true;
    return CodePageToUtf8(Utf8ToCodePage(utf8, DesignCodePage), DesignCodePage) == utf8;
  }

  // Reads raw characters instead of tokens, which works because FPos is just behind the "{" when
  // this is called. Digits pair up across blanks and line breaks, so "0A 1f" gives the bytes 0x0A
  // and 0x1F.
  void ConvertBinary() {
    // The hex digits up to "}", blanks and line breaks ignored.
    std::vector<Byte> bytes;
    int nibble = -1;
    for (;;) {
      if (FPos >= FText.size()) Error("Invalid binary value");
      char c = FText[FPos++];
      if (c == '}') break;
      if (c == '\n') {
        // SkipBlanks is bypassed here, so lines must be counted to keep later error messages
        // right.
        ++FLine;
        continue;
      }
      if (static_cast<unsigned char>(c) <= ' ') continue;
      int v;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else Error("Invalid binary value");
      if (nibble < 0) {
        nibble = v;
      } else {
        bytes.push_back(static_cast<Byte>(nibble * 16 + v));
        nibble = -1;
      }
    }
    // A half byte left over means an odd number of digits, which is an error.
    if (nibble >= 0) Error("Invalid binary value");
    // The bytes are collected first because their count precedes them in the stream.
    W.WriteValue(vaBinary);
    std::uint32_t len = static_cast<std::uint32_t>(bytes.size());
    W.Write(&len, 4);
    W.Write(bytes.data(), static_cast<Longint>(bytes.size()));
    Next();
  }

  void SkipBlanks() {
    while (FPos < FText.size()) {
      char c = FText[FPos];
      // Lines are counted by the line feed alone, so a CR LF pair counts once.
      if (c == '\n') {
        ++FLine;
        ++FPos;
      } else if (static_cast<unsigned char>(c) <= ' ') {
        ++FPos;
      } else {
        break;
      }
    }
  }

  static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Scans the next token and sets FTok with the fields that belong to its kind. FToken holds text
  // for Symbol and Char; it stays empty for numbers and strings, so IsChar and IsKeyword cannot
  // match those.
  void Next() {
    SkipBlanks();
    FTokenLine = FLine;
    FToken.clear();
    if (FPos >= FText.size()) {
      FTok = Tok::Eof;
      FTokenLine = FLastLine;  // report the end of the text on its last line
      return;
    }
    FLastLine = FLine;
    char c = FText[FPos];
    if (IsAlpha(c)) {
      std::size_t start = FPos;
      while (FPos < FText.size() && (IsAlpha(FText[FPos]) || IsDigit(FText[FPos]))) ++FPos;
      FToken.assign(FText.substr(start, FPos - start));
      FTok = Tok::Symbol;
    } else if (c == '\'' || c == '#') {
      ReadStringToken();
    } else if (c == '$') {
      ++FPos;
      std::size_t start = FPos;
      std::uint64_t v = 0;
      while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
        char h = FText[FPos++];
        // Setting bit 0x20 turns a capital letter into a small one: 'F' becomes 'f', and 'f' - 'a'
        // + 10 is 15.
        int d = IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10;
        // Checked before the shift, so 16 significant digits fit and a 17th fails. The full 64-bit
        // pattern is allowed: $FFFFFFFFFFFFFFFF is stored as -1.
        if (v > (UINT64_MAX >> 4)) Error("Number too large");
        v = v * 16 + static_cast<std::uint64_t>(d);
      }
      if (FPos == start) Error("Number expected");
      FInt = static_cast<Int64>(v);
      FTok = Tok::Integer;
    } else if (IsDigit(c)) {
      ReadNumber();
    } else {
      // Any other character becomes a one-character token; whether it is valid is decided by the
      // method that meets it.
      FToken.assign(1, c);
      ++FPos;
      FTok = Tok::Char;
    }
  }

  // Scans an unsigned decimal number and decides between Integer and Float. A fraction, an
  // exponent or a type suffix makes it a Float, so 5 is an integer and 5s a float.
  void ReadNumber() {
    std::size_t start = FPos;
    while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    bool isFloat = false;
    // The point belongs to the number only when a digit follows; otherwise it is left as a
    // separate token.
    if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDigit(FText[FPos + 1])) {
      isFloat = true;
      ++FPos;
      while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      std::size_t save = FPos;
      ++FPos;
      if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
      if (FPos < FText.size() && IsDigit(FText[FPos])) {
        isFloat = true;
        while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
      } else {
        // An "e" without digits after it is no exponent, so the position goes back and the letter
        // starts the next token.
        FPos = save;
      }
    }
    std::string digits(FText.substr(start, FPos - start));
    FFloatType = 0;
    if (FPos < FText.size()) {
      char s = static_cast<char>(FText[FPos] | 0x20);
      // The suffix counts only when no letter, digit or underscore follows: "5d" is a date, while
      // "5days" is the integer 5 and then a symbol.
      if ((s == 's' || s == 'c' || s == 'd') &&
          (FPos + 1 >= FText.size() || !(IsAlpha(FText[FPos + 1]) || IsDigit(FText[FPos + 1])))) {
        FFloatType = s;
        isFloat = true;
        ++FPos;
      }
    }
    if (isFloat) {
      FFloat = std::strtold(digits.c_str(), nullptr);
      FTok = Tok::Float;
    } else {
      // strtoull sets errno on overflow but does not clear it on success, so an old value must be
      // removed first.
      errno = 0;
      unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
      // Keeping the value within INT64_MAX lets the callers negate a decimal number without
      // overflow.
      if (errno == ERANGE || v > static_cast<unsigned long long>(INT64_MAX))
        Error("Number too large");
      FInt = static_cast<Int64>(v);
      FTok = Tok::Integer;
    }
  }

  // Collects directly adjacent quoted runs and # codes into one token: 'It''s'#13#10 gives the
  // text "It's" and the codes 13 and 10. A blank ends the token; after it the constant goes on
  // only through "+".
  void ReadStringToken() {
    FPieces.clear();
    for (;;) {
      if (FPos >= FText.size()) break;
      char c = FText[FPos];
      if (c == '\'') {
        ++FPos;
        std::string lit;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
            Error("Unterminated string");
          char d = FText[FPos++];
          if (d == '\'') {
            // Two quotes inside a run stand for one quote character; a single one closes the run.
            if (FPos < FText.size() && FText[FPos] == '\'') {
              lit += '\'';
              ++FPos;
            } else {
              break;
            }
          } else {
            lit += d;
          }
        }
        FPieces.push_back({false, std::move(lit), 0});
      } else if (c == '#') {
        ++FPos;
        std::uint32_t code = 0;
        std::size_t start = FPos;
        if (FPos < FText.size() && FText[FPos] == '$') {
          ++FPos;
          start = FPos;
          while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
            char h = FText[FPos++];
            code = code * 16 + static_cast<std::uint32_t>(IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
            // Checking after each digit keeps the code within Unicode's range and also stops the
            // 32-bit value from wrapping on long digit runs.
            if (code > 0x10FFFF) Error("Invalid string constant");
          }
        } else {
          while (FPos < FText.size() && IsDigit(FText[FPos])) {
            code = code * 10 + static_cast<std::uint32_t>(FText[FPos++] - '0');
            if (code > 0x10FFFF) Error("Invalid string constant");
          }
        }
        // start was moved behind a "$", so both "#" and "#$" without digits fail here.
        if (FPos == start) Error("Invalid string constant");
        FPieces.push_back({true, {}, code});
      } else {
        break;
      }
    }
    FTok = Tok::String;
  }

  std::string_view FText;
  TWriter& W;
  std::size_t FPos = 0;
  // The line at FPos, which can be ahead of FTokenLine while a token is being read.
  int FLine = 1;
  int FTokenLine = 1;
  // The line of the latest real token, so blank lines at the end of the text do not shift the
  // reported line.
  int FLastLine = 1;
  int FDepth = 0;
  Tok FTok = Tok::Eof;
  AnsiString FToken;
  Int64 FInt = 0;
  long double FFloat = 0;
  // 's', 'c' or 'd' from the number's suffix, or 0 without one.
  char FFloatType = 0;
  std::vector<StringPiece> FPieces;
};

// ---------------------------------------------------------------------------------------
// Binary to text.

class TextWriter {
 public:
  // The object pulls values from the reader and appends text in the syntax TextParser accepts. It
  // keeps references, so reader and out must outlive it.
  TextWriter(TReader& reader, std::string& out) : R(reader), Out(out) {}

  void ConvertObject(int indent) {
    if (++FDepth > kMaxDepth) R.Error("Invalid stream format");
    TFilerFlags flags;
    Integer childPos;
    R.ReadPrefix(flags, childPos);
    AnsiString className = R.ReadStr();
    AnsiString name = R.ReadStr();
    Pad(indent);
    if (flags & ffInherited) Out += "inherited ";
    else if (flags & ffInline) Out += "inline ";
    else Out += "object ";
    if (!name.empty()) Out += Text(name) + ": ";
    Out += Text(className);
    if (flags & ffChildPos) Out += " [" + std::to_string(childPos) + "]";
    Out += "\r\n";
    while (!R.EndOfList()) ConvertProperty(indent + 2);
    R.ReadListEnd();
    while (!R.EndOfList()) ConvertObject(indent + 2);
    R.ReadListEnd();
    Pad(indent);
    Out += "end\r\n";
    --FDepth;
  }

 private:
  void Pad(int n) { Out.append(static_cast<std::size_t>(n), ' '); }

  // Names are ASCII in practice; anything else is shown through the design code page.
  static std::string Text(const AnsiString& s) { return CodePageToUtf8(s, DesignCodePage); }

  void ConvertProperty(int indent) {
    Pad(indent);
    Out += Text(R.ReadStr()) + " = ";
    ConvertValue(indent);
    Out += "\r\n";
  }

  // The shortest text that reads back as the same value.
  static std::string FloatText(long double v) {
    // TextParser has no notation for infinities or NaN, so they are written as zero.
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // Tries more digits until the text parses back to the same number; 21 are enough for a 64-bit
    // mantissa. A short value such as 0.5 stops at the first try.
    for (int digits = 15; digits <= 21; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*Lg", digits, v);
      if (std::strtold(buf, nullptr) == v) break;
    }
    std::string s(buf);
    // Without a point or exponent the parser would take the text for an integer, so 3 is written
    // as 3.0.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
  }

  static std::string FloatText(float v) {
    char buf[64];
    // Nine digits identify any finite float, and 0.1f already matches with six, giving 0.1 instead
    // of the longer digits of its double value.
    for (int digits = 6; digits <= 9; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
      if (std::strtof(buf, nullptr) == v) break;
    }
    std::string s(buf);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
  }

  static std::string FloatText(double v) {
    char buf[64];
    for (int digits = 15; digits <= 17; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, v);
      if (std::strtod(buf, nullptr) == v) break;
    }
    std::string s(buf);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
  }

  // NextValue looks at the kind without consuming it. Cases that use a typed reader such as
  // ReadInt64 leave the kind byte to it; cases that read raw data must call ReadValue first to
  // step past it.
  void ConvertValue(int indent) {
    if (++FDepth > kMaxDepth) R.Error("Invalid stream format");
    TValueType kind = R.NextValue();
    switch (kind) {
      case vaList:
        R.ReadValue();
        Out += "(";
        while (!R.EndOfList()) {
          Out += "\r\n";
          Pad(indent + 2);
          ConvertValue(indent + 2);
        }
        R.ReadListEnd();
        Out += ")";
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        Out += std::to_string(R.ReadInt64());
        break;
      case vaExtended:
        Out += FloatText(R.ReadFloat());
        break;
      case vaSingle:
        Out += FloatText(R.ReadSingle()) + "s";  // read back through a float
        break;
      case vaCurrency:
        // Undoes the scaling by 10000: a stored 12500 is printed as 1.25c.
        Out += FloatText(static_cast<double>(R.ReadCurrency().Value) / 10000) + "c";
        break;
      case vaDate:
        Out += FloatText(static_cast<double>(R.ReadDate())) + "d";
        break;
      case vaString:
      case vaLString: {
        R.ReadValue();
        // The bytes are taken unconverted, because NarrowString decides byte by byte what can be
        // shown as text.
        NarrowString(ReadRaw(kind));
        break;
      }
      case vaWString:
      case vaUTF8String:
        // Both kinds are read as UTF-16 and look the same in the text, so the parser does not
        // restore vaUTF8String.
        WideText(R.ReadWideString());
        break;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull:
        Out += Text(R.ReadIdent());
        break;
      case vaBinary: {
        R.ReadValue();
        std::uint32_t len;
        R.Read(&len, 4);
        Int64 left = R.Stream()->Size() - R.Stream()->Position();
        // The length is compared with what is left in the stream before the buffer is allocated,
        // so a damaged length ends in a read error and not in a huge allocation.
        if (static_cast<Int64>(len) > left) R.Error("Stream read error");
        std::vector<Byte> data(len);
        R.Read(data.data(), static_cast<Longint>(len));
        static const char* hex = "0123456789ABCDEF";
        Out += "{";
        for (std::size_t i = 0; i < data.size(); ++i) {
          // Starts a new line before every 32 bytes, which makes 64 digits a line; ConvertBinary
          // skips the breaks and the indentation.
          if (i % 32 == 0) {
            Out += "\r\n";
            Pad(indent + 2);
          }
          Out += hex[data[i] >> 4];
          Out += hex[data[i] & 15];
        }
        Out += "}";
        break;
      }
      case vaSet: {
        R.ReadValue();
        Out += "[";
        bool first = true;
        for (;;) {
          AnsiString e = R.ReadStr();
          if (e.empty()) break;
          if (!first) Out += ", ";
          Out += Text(e);
          first = false;
        }
        Out += "]";
        break;
      }
      case vaCollection:
        R.ReadValue();
        Out += "<";
        while (!R.EndOfList()) {
          Out += "\r\n";
          Pad(indent + 2);
          Out += "item";
          TValueType next = R.NextValue();
          // An item starts with its vaList unless it has an order number, so an integer kind here
          // can only be that number.
          if (next == vaInt8 || next == vaInt16 || next == vaInt32)
            Out += " [" + std::to_string(R.ReadInteger()) + "]";
          Out += "\r\n";
          R.ReadListBegin();
          while (!R.EndOfList()) ConvertProperty(indent + 4);
          R.ReadListEnd();
          Pad(indent + 2);
          Out += "end";
        }
        R.ReadListEnd();
        Out += ">";
        break;
      default:
        // The cases above cover the whole enumeration, so this is reached by a kind byte outside
        // it.
        R.Error("Invalid stream format");
    }
    --FDepth;
  }

  // Expects the kind byte to be consumed already. vaString has a one-byte length; the other kind
  // passed here, vaLString, has four bytes, checked against the rest of the stream before
  // allocating.
  AnsiString ReadRaw(TValueType kind) {
    std::uint32_t len = 0;
    if (kind == vaString) {
      Byte b;
      R.Read(&b, 1);
      len = b;
    } else {
      R.Read(&len, 4);
      Int64 left = R.Stream()->Size() - R.Stream()->Position();
      if (static_cast<Int64>(len) > left) R.Error("Stream read error");
    }
    AnsiString s(len, '\0');
    R.Read(s.data(), static_cast<Longint>(len));
    return s;
  }

  // Quoted runs for what the design code page shows as text, #nnn for the other bytes.
  void NarrowString(const AnsiString& s) {
    if (s.empty()) {
      Out += "''";
      return;
    }
    // Quotes open and close only where text and codes meet. Quoting characters separately would
    // turn AB into 'A''B', which reads back as A'B. A carriage return between A and B gives
    // 'A'#13'B'.
    bool quoted = false;
    auto open = [&] {
      if (!quoted) Out += '\'';
      quoted = true;
    };
    auto close = [&] {
      if (quoted) Out += '\'';
      quoted = false;
    };
    for (std::size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b >= 32 && b < 127) {
        open();
        Out += b == '\'' ? "''" : std::string(1, static_cast<char>(b));
        ++i;
        continue;
      }
      std::size_t n = 0;
      if (b >= 0x80) {
        // A lead byte is tried together with the byte after it; at the end of the string it stands
        // alone.
        if (IsDBCSLeadByteEx(DesignCodePage, b) && i + 1 < s.size()) n = 2;
        else n = 1;
        std::string piece = s.substr(i, n);
        // The piece is shown as text only if it is one non-ASCII character that converts back to
        // the same bytes, since the parser repeats that conversion. Otherwise just the first byte
        // becomes a # code and the next one is examined afresh.
        WideString w = CodePageToUtf16(piece, DesignCodePage);
        if (w.size() != 1 || w[0] == 0xFFFD || w[0] < 0x80 ||
            Utf16ToCodePage(w, DesignCodePage) != piece)
          n = 0;
      }
      if (n > 0) {
        open();
        Out += CodePageToUtf8(s.substr(i, n), DesignCodePage);
        i += n;
      } else {
        close();
        Out += "#" + std::to_string(b);
        ++i;
      }
    }
    close();
  }

  // Characters beyond ASCII are written as #nnn codes, so that a string with a character
  // above 255 reads back wide. (One with only codes up to 255 reads back narrow, as in the
  // class library.)
  void WideText(const WideString& w) {
    if (w.empty()) {
      Out += "''";
      return;
    }
    bool quoted = false;
    // Works on UTF-16 units, so U+1F600 is written as #55357#56832. Both codes are above 255, so
    // the parser makes the string wide and puts the pair together again.
    for (char16_t c : w) {
      if (c >= 32 && c < 127) {
        if (!quoted) Out += '\'';
        quoted = true;
        Out += c == u'\'' ? "''" : std::string(1, static_cast<char>(c));
      } else {
        if (quoted) Out += '\'';
        quoted = false;
        Out += "#" + std::to_string(static_cast<unsigned>(c));
      }
    }
    if (quoted) Out += '\'';
  }

  TReader& R;
  std::string& Out;
  int FDepth = 0;
};

}  // namespace

// The signature goes out before parsing starts, so after a syntax error output may hold an
// incomplete stream. The text must contain exactly one top-level object; CheckEnd rejects further
// tokens.
void ObjectTextToBinary(std::string_view text, TStream* output) {
  TWriter writer(output);
  writer.WriteSignature();
  TextParser parser(text, writer);
  parser.ConvertObject();
  parser.CheckEnd();
}

void ObjectTextToBinary(TStream* input, TStream* output) {
  Int64 size = input->Size() - input->Position();
  // Reads from the current position to the end. A position beyond the end counts as empty text,
  // which then fails with "'object' expected".
  std::string text(static_cast<std::size_t>(std::max<Int64>(size, 0)), '\0');
  input->ReadBuffer(text.data(), static_cast<Longint>(text.size()));
  ObjectTextToBinary(text, output);
}

// Requires the signature and converts a single root component with its children; whatever follows
// it in the stream is not converted.
std::string ObjectBinaryToText(TStream* input) {
  TReader reader(input);
  reader.ReadSignature();
  std::string out;
  TextWriter writer(reader, out);
  writer.ConvertObject(0);
  return out;
}

void ObjectBinaryToText(TStream* input, TStream* output) {
  // The text is complete before the first write, so a failed conversion leaves output unchanged.
  std::string text = ObjectBinaryToText(input);
  output->WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

std::string ComponentToText(TComponent* component) {
  TMemoryStream binary;
  WriteComponentToStream(&binary, component);
  // Writing leaves the position at the end, so it must go back before the same stream is read.
  binary.SetPosition(0);
  return ObjectBinaryToText(&binary);
}

TComponent* ReadComponentFromText(std::string_view text, TComponent* instance) {
  TMemoryStream binary;
  // The whole text is parsed before instance is touched, so a syntax error leaves the component as
  // it was.
  ObjectTextToBinary(text, &binary);
  binary.SetPosition(0);
  return ReadComponentFromStream(&binary, instance);
}
