// A temporary installation for the code-page and language tests: the client root C:\Suite
// with its profile's code pages, the system code page, and the library folder from which
// Kvlanguage.dll is loaded (the real one by default, or one of the test stand-ins).
#pragma once

#include <string>

#include "os/TempInstall.h"
#include "platform/rtl/codepage.h"

class LangInstall {
 public:
  // The folder of the real Kvlanguage.dll, and of the stand-ins.
  static std::string RealLibraryFolder() { return std::string(KV_TEST_BINARY_DIR) + "/out/bin"; }
  static std::string FakeLibraryFolder(const char* fake) {
    return std::string(KV_TEST_BINARY_DIR) + "/out/kvlanguage-fakes/" + fake;
  }

  // uiCodePage and dbCodePage empty: the profile does not name them.
  LangInstall(int systemCodePage, const std::string& uiCodePage, const std::string& dbCodePage = "936",
              const std::string& libraryFolder = RealLibraryFolder())
      : FSavedCodePage(GetACP()) {
    SetSystemCodePage(systemCodePage);
    Inst.Config.LibraryFolders = {libraryFolder};
    Inst.Config.CodePage = 0;
    Inst.Apply();
    Inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite");
    Inst.SetMachineString("Software\\KVT\\Trevalo", "ServerPath", "C:\\Server");
    std::string ini = "[CodePage]\r\n";
    if (!uiCodePage.empty()) ini += "UICodePage=" + uiCodePage + "\r\n";
    if (!dbCodePage.empty()) ini += "DBCodePage=" + dbCodePage + "\r\n";
    Inst.Write("c/Suite/TrevaloC.ini", ini);
    Inst.Write("c/Server/TrevaloS.ini", ini);
  }
  ~LangInstall() { SetSystemCodePage(FSavedCodePage); }

  // Writes a language file below C:\Suite\MultiLanguage\<word>\ (bytes as given).
  std::string WriteLng(const std::string& word, const std::string& name, const std::string& content) const {
    return Inst.Write("c/Suite/MultiLanguage/" + word + "/" + name + ".Lng", content);
  }
  // The Windows name of a language file.
  static std::string LngName(const std::string& word, const std::string& name) {
    return "C:\\Suite\\MultiLanguage\\" + word + "\\" + name + ".Lng";
  }

  TempInstall Inst;

 private:
  int FSavedCodePage;
};
