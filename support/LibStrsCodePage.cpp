// LibStrs: code-page conversion of strings, Variants and Variant arrays.
#include "support/LibStrsCodePage.h"

#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "support/LibStrsLog.h"

AnsiString WideToCodePage(const WideString& WS, int CodePage) {
  const int size = WideCharToMultiByte(CodePage, 0, WS.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size == 0) return WideToAnsi(WS);
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CodePage, 0, WS.c_str(), -1, buffer.data(), size, nullptr, nullptr);
  return AnsiString(buffer.data());  // up to the terminating zero
}

WideString CodePageToWide(const AnsiString& S, int CodePage) {
  const int count = MultiByteToWideChar(CodePage, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
  if (count == 0 || count == -1) return AnsiToWide(S);
  std::vector<char16_t> buffer(static_cast<size_t>(count) + 1, u'\0');
  MultiByteToWideChar(CodePage, 0, S.data(), static_cast<int>(S.size()), buffer.data(), count);
  return WideString(buffer.data());  // up to the first zero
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
