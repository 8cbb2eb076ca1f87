// KvBrowser.dll: the browser's automation object "InternetExplorer.Application". Nothing is
// shown on this machine: Navigate records the address it was asked to open and the window's
// settings at that moment.
//
// Settings: HKEY_LOCAL_MACHINE "Software\KVT\Browser"
//   CallRecord  a file to which every Navigate is appended as one line: "Navigate", the
//               address, then "Visible=", "Left=", "Top=", "Width=", "Height=", "MenuBar=",
//               "AddressBar=", "ToolBar=" with their values, tab-separated
#include <string>

#include "peers/callrecord/KvPeerSettings.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kSettingsKey = "Software\\KVT\\Browser";

class KvBrowser : public TAutoObject {
  KV_CLASS(KvBrowser, TAutoObject)

 public:
  bool Visible = false;
  Integer Left = 0;
  Integer Top = 0;
  Integer Width = 800;
  Integer Height = 600;
  bool MenuBar = true;
  bool AddressBar = true;
  bool ToolBar = true;

  Variant Navigate(KvDispArgs& a) {
    a.Require(1, "Navigate");
    const auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    kvpeer::RecordCall(kSettingsKey, {"Navigate", VarToStr(a.Arg(0)), "Visible=" + flag(Visible),
                                      "Left=" + std::to_string(Left), "Top=" + std::to_string(Top),
                                      "Width=" + std::to_string(Width), "Height=" + std::to_string(Height),
                                      "MenuBar=" + flag(MenuBar), "AddressBar=" + flag(AddressBar),
                                      "ToolBar=" + flag(ToolBar)});
    return Variant();
  }

 protected:
  ~KvBrowser() override = default;
};

KV_IMPLEMENT_CLASS_UNREGISTERED(KvBrowser) {
  r.DispProp("Visible", &KvBrowser::Visible);
  r.DispProp("Left", &KvBrowser::Left);
  r.DispProp("Top", &KvBrowser::Top);
  r.DispProp("Width", &KvBrowser::Width);
  r.DispProp("Height", &KvBrowser::Height);
  r.DispProp("MenuBar", &KvBrowser::MenuBar);
  r.DispProp("AddressBar", &KvBrowser::AddressBar);
  r.DispProp("ToolBar", &KvBrowser::ToolBar);
  r.DispMethod("Navigate", &KvBrowser::Navigate);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) IDispatch* KvCreateBrowser(const char* progId) {
  if (!progId || !SameText(progId, "InternetExplorer.Application")) return nullptr;
  auto* obj = new KvBrowser();
  obj->AddRef();
  return obj;
}
