// A shown form on a clean desktop for the control tests, with the suite's glyph library
// reachable by its plain name, and a form that records the lookup requests it is sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/KvFormTest.h"
#include "controls/F2Button.h"
#include "platform/os/config.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

// PwResD5.dll lives with the programs (out/bin); the tests run from their own folder.
inline void KvUseSuiteLibraries() {
  static const bool done = [] {
    PlatformConfig config = *CurrentPlatformConfig();
    config.LibraryFolders.insert(config.LibraryFolders.begin(), std::string(KV_TEST_BINARY_DIR) + "/out/bin");
    SetPlatformConfig(config);
    return true;
  }();
  (void)done;
}

// A form that answers WM_F2LOOKUP by noting the control and the focus at that moment.
class TLookupForm : public TForm {
  KV_CLASS(TLookupForm, TForm)

 public:
  explicit TLookupForm(TComponent* owner) : TForm(owner, KvCreateNew) {}
  struct Lookup {
    TControl* Control;
    TWinControl* Focused;
    WPARAM WParam;
  };
  std::vector<Lookup> Lookups;
  std::vector<std::string> Log;
  // What the form does on a lookup, as the F2 key would (fill the edit, add rows ...).
  std::function<void(TControl*)> Answer;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_F2LOOKUP) {
      auto* c = reinterpret_cast<TControl*>(m.LParam);
      Lookups.push_back({c, ActiveControl(), m.WParam});
      Log.push_back("lookup");
      if (Answer) Answer(c);
      return;
    }
    TForm::Dispatch(m);
  }
  void Note(const std::string& s) { Log.push_back(s); }
  void OnClickHandler(TObject* s) {
    auto* c = dynamic_cast<TComponent*>(s);
    Log.push_back("click " + (c ? std::string(c->Name()) : std::string("?")));
  }
  void OnChangeHandler(TObject* s) {
    auto* c = dynamic_cast<TComponent*>(s);
    Log.push_back("change " + (c ? std::string(c->Name()) : std::string("?")));
  }
  void OnExitHandler(TObject* s) {
    auto* c = dynamic_cast<TComponent*>(s);
    Log.push_back("exit " + (c ? std::string(c->Name()) : std::string("?")));
  }
};

class ControlsTest : public KvFormTest<TLookupForm> {
 protected:
  void SetUp() override {
    KvUseSuiteLibraries();
    StartForm(480, 360);
  }
  // The boxes shown with that text.
  int BoxesWith(const AnsiString& text) const {
    int n = 0;
    for (const KvDesktopRecord& r : Desktop().Records())
      if (r.Text.find(text) != AnsiString::npos) ++n;
    return n;
  }
};
