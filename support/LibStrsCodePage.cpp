// LibStrs: code-page conversion of strings, Variants and Variant arrays.
#include "support/LibStrsCodePage.h"

#include <cstring>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "support/LibStrsLog.h"

// Both directions convert once, through the platform's converter of the code page (the class
// library's routines would ask for the size first and then convert again); an unknown code
// page is the platform's EConvertError.
AnsiString WideToCodePage(const WideString& WS, int CodePage) {
  try {
    return Utf16ToCodePage(std::u16string_view(WS.c_str()), CodePage);  // up to the first zero
  } catch (const EConvertError&) {
    return WideToAnsi(WS);
  }
}

WideString CodePageToWide(const AnsiString& S, int CodePage) {
  if (S.empty()) return {};
  try {
    // Up to the first zero byte: in the byte code pages a zero is never part of a character,
    // so the text is cut before converting; UTF-16 bytes are cut after.
    if (CodePage != 1200) {
      const void* zero = std::memchr(S.data(), 0, S.size());
      const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - S.data()) : S.size();
      return CodePageToUtf16(std::string_view(S.data(), length), CodePage);
    }
    WideString wide = CodePageToUtf16(S, CodePage);
    if (const auto zero = wide.find(u'\0'); zero != WideString::npos) wide.resize(zero);
    return wide;
  } catch (const EConvertError&) {
    return AnsiToWide(S);
  }
}

namespace {

using ElementConverter = Variant (*)(const Variant& element, int codePage);

Variant ElementToCodePage(const Variant& e, int codePage) {
  return Variant(WideToCodePage(e.AsWideString(), codePage));  // kept as an OLE string by the array
}

Variant ElementToWide(const Variant& e, int codePage) { return Variant(CodePageToWide(e.AsString(), codePage)); }

Variant WalkArray(const Variant& a, int codePage, ElementConverter convert) {
  Variant r = a;
  switch (VarArrayDimCount(r)) {
    case 1:
      for (int i = VarArrayLowBound(r, 1); i <= VarArrayHighBound(r, 1); ++i) {
        const Variant& e = r.ElementAt(i);
        if (VarIsArray(e))
          r[i] = WalkArray(e, codePage, convert);
        else if (VarType(e) == varOleStr)
          r[i] = convert(e, codePage);
      }
      break;
    case 2:
      for (int i = VarArrayLowBound(r, 1); i <= VarArrayHighBound(r, 1); ++i)
        for (int j = VarArrayLowBound(r, 2); j <= VarArrayHighBound(r, 2); ++j) {
          const Variant e = r.GetElement({i, j});
          if (VarType(e) == varOleStr) r.PutElement({i, j}, convert(e, codePage));
        }
      break;
    default:
      break;
  }
  return r;
}

// Texts and array elements take the same conversion.
Variant ConvertVariant(const Variant& v, int codePage, ElementConverter convert, const char* logPrefix) {
  try {
    if (VarIsEmpty(v) || VarIsNull(v)) return v;
    if (VarIsArray(v)) return WalkArray(v, codePage, convert);
    if (VarIsStr(v)) return convert(v, codePage);
    return v;
  } catch (const Exception& e) {
    WriteAlertLog("libstrs", logPrefix + e.Message(), "D");
  } catch (const std::exception& e) {
    WriteAlertLog("libstrs", logPrefix + AnsiString(e.what()), "D");
  }
  return v;
}

}  // namespace

Variant VarArrayWideToCodePage(const Variant& A, int CodePage) { return WalkArray(A, CodePage, ElementToCodePage); }
Variant VarArrayCodePageToWide(const Variant& A, int CodePage) { return WalkArray(A, CodePage, ElementToWide); }

Variant VarWideToCodePage(const Variant& V, int CodePage) {
  return ConvertVariant(V, CodePage, ElementToCodePage, "LINE[2735] ");
}

Variant VarCodePageToWide(const Variant& V, int CodePage) {
  return ConvertVariant(V, CodePage, ElementToWide, "LINE[115] ");
}
