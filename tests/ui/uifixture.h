// A shown form on a clean desktop, and an event log, for the windowing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/KvFormTest.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

// A form that records the events of its controls as text lines.
class TLogForm : public TForm {
  KV_CLASS(TLogForm, TForm)

 public:
  explicit TLogForm(TComponent* owner) : TForm(owner, KvCreateNew) {}
  std::vector<std::string> Log;
  void Note(TObject* sender, const char* what) {
    // A sender that is null or no component gives a null pointer here and is logged with "?" for
    // its name, as in "click ?".
    auto* c = dynamic_cast<TComponent*>(sender);
    Log.push_back(std::string(what) + " " + (c ? c->Name() : std::string("?")));
  }
  // Adds the control that is active while the event runs, or "-" if there is none, so a test can
  // check when the focus moves relative to the event.
  void OnEnterHandler(TObject* s) {
    std::string active = ActiveControl() ? ActiveControl()->Name() : "-";
    Note(s, "enter");
    // Extends the entry that Note has just pushed. Note must run first, because back() on an empty
    // vector is undefined.
    Log.back() += " active=" + active;
  }
  void OnExitHandler(TObject* s) {
    std::string active = ActiveControl() ? ActiveControl()->Name() : "-";
    Note(s, "exit");
    Log.back() += " active=" + active;
  }
  void OnClickHandler(TObject* s) { Note(s, "click"); }
  void OnChangeHandler(TObject* s) { Note(s, "change"); }
  void OnSelectHandler(TObject* s) { Note(s, "select"); }
  // Logs the key as a decimal number and leaves it unchanged, though the reference would let a
  // handler alter it.
  void OnKeyDownHandler(TObject* s, Word& key, TShiftState) {
    Note(s, "keydown");
    Log.back() += " " + std::to_string(key);
  }
  void OnKeyPressHandler(TObject* s, char& key) {
    Note(s, "keypress");
    // Where char is signed, a character code such as 233 would be logged as -23 without the cast.
    Log.back() += " " + std::to_string(static_cast<unsigned char>(key));
  }
  void OnKeyUpHandler(TObject* s, Word& key, TShiftState) {
    Note(s, "keyup");
    Log.back() += " " + std::to_string(key);
  }
};

class UiTest : public KvFormTest<TLogForm> {
 protected:
  void SetUp() override { StartForm(400, 300); }
  // Call after SetUp, since the handlers are bound to form. Any OnEnter and OnExit handlers the
  // control already had are replaced.
  void Track(TWinControl* c) {
    c->OnEnter = TNotifyEvent(form, &TLogForm::OnEnterHandler);
    c->OnExit = TNotifyEvent(form, &TLogForm::OnExitHandler);
  }
};
