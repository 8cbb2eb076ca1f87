// A test with a form of class F on a clean desktop: the desktop reset and the message queue
// emptied before and after, controls added by name and bounds, and the form's event log
// (F::Log, text lines) taken in turns.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/forms.h"

template <class F>
class KvFormTest : public ::testing::Test {
 protected:
  // Makes the form "Form1" at (100, 100) of the given size.
  void StartForm(int width, int height) {
    Desktop().Reset();
    Application->ResetTerminated();
    Application->ProcessMessages();
    Desktop().ClearRecords();
    form = NewForm<F>(nullptr);
    form->SetName("Form1");
    form->SetBounds(100, 100, width, height);
  }
  void TearDown() override {
    delete form;
    Application->ProcessMessages();
    Desktop().Reset();
  }
  template <class T>
  T* Add(const char* name, TWinControl* parent, int left, int top, int width = -1, int height = -1) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width < 0 ? c->Width() : width, height < 0 ? c->Height() : height);
    return c;
  }
  std::vector<std::string> TakeLog() {
    auto log = form->Log;
    form->Log.clear();
    return log;
  }

  F* form = nullptr;
};
