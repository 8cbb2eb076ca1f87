// TranslatorU: the binding of Kvlanguage.dll (see TranslatorU.h).
#include "support/TranslatorU.h"

#include "platform/os/dynlib.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

// Binds a conversion library at run time and passes texts to its two conversion entries. The
// constructor loads it and the destructor frees it; callers may also unload and load again in
// between. The handle and the entry pointers are cleared together, so after an unload both
// converters return their input unchanged.
TTranslator::TTranslator() {
  try {
    LoadLanguageLibrary();
  } catch (...) {
    // No destructor runs for a constructor that throws. If the load has already released the
    // library, the handle is null and this call frees nothing.
    UnloadLanguageLibrary();
    throw;
  }
}

TTranslator::~TTranslator() { UnloadLanguageLibrary(); }

void TTranslator::LoadLanguageLibrary() {
  if (FHandle) return;
  FHandle = LoadLibrary(LibraryName);
  if (!FHandle) throw Exception(Format("Load Library %s Error!", {AnsiString(LibraryName)}));
  FGBtoBIG5 = reinterpret_cast<TConvertProc>(GetProcAddress(FHandle, "GBtoBIG5"));
  FBIG5toGB = reinterpret_cast<TConvertProc>(GetProcAddress(FHandle, "BIG5toGB"));
  FGetBIG5Data = reinterpret_cast<TDataProc>(GetProcAddress(FHandle, "GetBIG5Data"));
  FGetGBData = reinterpret_cast<TDataProc>(GetProcAddress(FHandle, "GetGBData"));
  FSaveOrder = reinterpret_cast<TDataProc>(GetProcAddress(FHandle, "SaveOrder"));
  if (!FGBtoBIG5 || !FBIG5toGB) {
    UnloadLanguageLibrary();
    throw Exception("Get Library Procedure Address Error!");
  }
}

void TTranslator::UnloadLanguageLibrary() {
  if (FHandle) FreeLibrary(FHandle);
  FHandle = nullptr;
  FGBtoBIG5 = FBIG5toGB = nullptr;
  FGetBIG5Data = FGetGBData = FSaveOrder = nullptr;
}

AnsiString TTranslator::GbToBig5(const AnsiString& S) const {
  if (!FGBtoBIG5) return S;
  AnsiString result;
  FGBtoBIG5(S, result);
  return result;
}

AnsiString TTranslator::Big5ToGb(const AnsiString& S) const {
  if (!FBIG5toGB) return S;
  AnsiString result;
  FBIG5toGB(S, result);
  return result;
}
