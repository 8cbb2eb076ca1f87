// TranslatorU: TTranslator, the binding of the suite's GB2312/BIG5 conversion library
// Kvlanguage.dll.
//
// An instance loads the library when it is made and frees it when it goes. The library is
// found by its plain name as every library of the suite is (the host program's folder, then
// the installation's library folders; never the current folder). The two conversion
// entries are required; GetBIG5Data, GetGBData and SaveOrder are looked up, never called.
#pragma once

#include "platform/rtl/types.h"

class TTranslator {
 public:
  using TConvertProc = void (*)(const AnsiString& Source, AnsiString& Result);
  using TDataProc = void (*)(AnsiString& Result);

  // Binds the library at once; raises Exception "Load Library Kvlanguage.dll Error!" when it
  // cannot be loaded and "Get Library Procedure Address Error!" when a conversion entry is
  // missing (the library is released again).
  TTranslator();
  virtual ~TTranslator();
  TTranslator(const TTranslator&) = delete;
  TTranslator& operator=(const TTranslator&) = delete;

  // Does nothing while a library handle is held.
  void LoadLanguageLibrary();
  void UnloadLanguageLibrary();

  AnsiString GbToBig5(const AnsiString& S) const;
  AnsiString Big5ToGb(const AnsiString& S) const;

  HMODULE LibraryHandle() const { return FHandle; }
  bool HasGetBIG5Data() const { return FGetBIG5Data != nullptr; }
  bool HasGetGBData() const { return FGetGBData != nullptr; }
  bool HasSaveOrder() const { return FSaveOrder != nullptr; }

  static constexpr const char* LibraryName = "Kvlanguage.dll";

 private:
  HMODULE FHandle = nullptr;
  TConvertProc FGBtoBIG5 = nullptr;
  TConvertProc FBIG5toGB = nullptr;
  TDataProc FGetBIG5Data = nullptr;
  TDataProc FGetGBData = nullptr;
  TDataProc FSaveOrder = nullptr;
};
