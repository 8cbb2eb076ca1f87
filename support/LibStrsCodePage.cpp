// LibStrs: code-page conversion of strings, Variants and Variant arrays.
#include "support/LibStrsCodePage.h"

#include <cstring>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "support/LibStrsLog.h"

namespace {

// Wide text to the code page up to its first zero (a zero follows the text, as it follows a
// WideString's and an OLE string's); in an unknown code page, the whole text in the system
// code page.
AnsiString WideTextToCodePage(std::u16string_view text, int codePage) {
  try {
    return Utf16ToCodePage(std::u16string_view(text.data()), codePage);
  } catch (const EConvertError&) {
    return WideToAnsi(text);
  }
}

std::string_view UpToZero(const AnsiString& s) {
  const void* zero = std::memchr(s.data(), 0, s.size());
  return {s.data(), zero ? static_cast<size_t>(static_cast<const char*>(zero) - s.data()) : s.size()};
}

}  // namespace

// Both directions convert once, through the platform's converter of the code page (the class
// library's routines would ask for the size first and then convert again); an unknown code
// page is the platform's EConvertError.
AnsiString WideToCodePage(const WideString& WS, int CodePage) { return WideTextToCodePage(WS, CodePage); }

WideString CodePageToWide(const AnsiString& S, int CodePage) {
  if (S.empty()) return {};
  try {
    // Up to the first zero byte: in the byte code pages a zero is never part of a character,
    // so the text is cut before converting; UTF-16 bytes are cut after.
    if (CodePage != 1200) return CodePageToUtf16(UpToZero(S), CodePage);
    WideString wide = CodePageToUtf16(S, CodePage);
    if (const auto zero = wide.find(u'\0'); zero != WideString::npos) wide.resize(zero);
    return wide;
  } catch (const EConvertError&) {
    return AnsiToWide(S);
  }
}

namespace {

struct ArrayConversion;
using TextConverter = Variant (*)(const Variant& text, int codePage);
using ElementConverter = Variant (*)(const Variant& element, const ArrayConversion& how);

// How an array's texts convert. Where the code page and the system code page both keep ASCII
// as it is, a text of ASCII characters but zero converts either way to itself, and is kept
// as it stands.
struct ArrayConversion {
  ArrayConversion(int cp, ElementConverter c)
      : codePage(cp), convert(c), systemKeepsAscii(CodePageKeepsAscii(CP_ACP)),
        asciiStays(systemKeepsAscii && CodePageKeepsAscii(cp)) {}
  bool Converts(const Variant& e) const {
    if (VarType(e) != varOleStr) return false;
    if (!asciiStays) return true;
    for (const char16_t u : e.OleStrView())
      if (u == 0 || u >= 0x80) return true;
    return false;
  }
  int codePage;
  ElementConverter convert;
  bool systemKeepsAscii;
  bool asciiStays;
};

Variant StrToCodePage(const Variant& v, int codePage) { return Variant(WideToCodePage(v.AsWideString(), codePage)); }
Variant StrToWide(const Variant& v, int codePage) { return Variant(CodePageToWide(v.AsString(), codePage)); }

// The OLE string the bytes in the code page read as, converted into the string's own block.
Variant OleStrOfBytes(std::string_view bytes, int codePage) {
  return Variant::OleStrWritten(bytes.size(), [&](char16_t* units, std::size_t room) {
    return CodePageToUtf16(bytes, units, room, codePage);
  });
}

// An array keeps the bytes as the OLE string the system code page reads from them; made here
// at once, as storing the narrow text would make it. The element's text is read where the
// array keeps it.
Variant ElementToCodePage(const Variant& e, const ArrayConversion& how) {
  return OleStrOfBytes(WideTextToCodePage(e.OleStrView(), how.codePage), CP_ACP);
}

// As CodePageToWide reads the element's bytes in the system code page. Where that code page
// keeps ASCII, only a zero gives a zero byte, so the text is cut at its first zero (a zero
// follows it) before it becomes bytes, rather than the bytes after.
Variant ElementToWide(const Variant& e, const ArrayConversion& how) {
  if (how.codePage != 1200) try {
      const std::u16string_view text = e.OleStrView();
      if (how.systemKeepsAscii) return OleStrOfBytes(WideToAnsi(std::u16string_view(text.data())), how.codePage);
      const AnsiString bytes = WideToAnsi(text);
      return OleStrOfBytes(UpToZero(bytes), how.codePage);
    } catch (const EConvertError&) {
      // as CodePageToWide answers it (an unknown code page)
    }
  return StrToWide(e, how.codePage);
}

// The converted copy of an array. It is made as a new array of the same bounds and element
// type holding the converted texts and the other elements as they are, which gives what
// copying the array and replacing its texts gives without copying the texts first; a
// reference to an array is converted where it points, as before.
Variant WalkArray(const Variant& a, const ArrayConversion& how) {
  const int dims = VarArrayDimCount(a);
  const bool fresh = !a.IsByRef() && (dims == 1 || dims == 2);
  Variant r = a;
  if (fresh) {
    std::vector<int> bounds;
    for (int d = 1; d <= dims; ++d) bounds.insert(bounds.end(), {VarArrayLowBound(a, d), VarArrayHighBound(a, d)});
    r = VarArrayCreate(bounds, a.ElementType());
  }
  // What is converted moves into the new array; what is kept is shared with the old one.
  switch (dims) {
    case 1:
      for (int i = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1); i <= high; ++i) {
        const Variant& e = a.ElementAt(i);
        if (VarIsArray(e))
          r[i] = WalkArray(e, how);
        else if (how.Converts(e))
          r[i] = how.convert(e, how);
        else if (fresh)
          r[i] = e;
      }
      break;
    case 2:
      for (int i = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1); i <= high; ++i)
        for (int j = VarArrayLowBound(a, 2), high2 = VarArrayHighBound(a, 2); j <= high2; ++j) {
          const Variant& e = a.ElementAt({i, j});
          if (how.Converts(e)) r.PutElement({i, j}, how.convert(e, how));
          else if (fresh) r.PutElement({i, j}, e);
        }
      break;
    default:
      break;
  }
  return r;
}

// Texts and array elements take the same conversion.
Variant ConvertVariant(const Variant& v, int codePage, TextConverter text, ElementConverter element,
                       const char* logPrefix) {
  try {
    if (VarIsEmpty(v) || VarIsNull(v)) return v;
    if (VarIsArray(v)) return WalkArray(v, ArrayConversion(codePage, element));
    if (VarIsStr(v)) return text(v, codePage);
    return v;
  } catch (const Exception& e) {
    WriteAlertLog("libstrs", logPrefix + e.Message(), "D");
  } catch (const std::exception& e) {
    WriteAlertLog("libstrs", logPrefix + AnsiString(e.what()), "D");
  }
  return v;
}

}  // namespace

Variant VarArrayWideToCodePage(const Variant& A, int CodePage) {
  return WalkArray(A, ArrayConversion(CodePage, ElementToCodePage));
}
Variant VarArrayCodePageToWide(const Variant& A, int CodePage) {
  return WalkArray(A, ArrayConversion(CodePage, ElementToWide));
}

Variant VarWideToCodePage(const Variant& V, int CodePage) {
  return ConvertVariant(V, CodePage, StrToCodePage, ElementToCodePage, "LINE[2735] ");
}

Variant VarCodePageToWide(const Variant& V, int CodePage) {
  return ConvertVariant(V, CodePage, StrToWide, ElementToWide, "LINE[115] ");
}
