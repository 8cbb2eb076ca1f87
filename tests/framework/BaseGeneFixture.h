// A started report form of the base class for the tests of the base function form: the
// host's system object, validator and lookup window as small automation objects, and a
// few condition controls of the kinds the report forms use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "controls/SelectPnl.h"

// The host: messages "T<id>:%s" ("W" 000002 and 000003 take three values).
class TKvGeneHost : public TAutoObject {
  KV_CLASS(TKvGeneHost, TAutoObject)

 public:
  Variant FVersionType = 1;
  Variant FProductID = 1;
  Variant GetMessage(KvDispArgs& a) {
    const AnsiString id = VarToStr(a.Arg(1));
    const bool three = VarToStr(a.Arg(0)) == "W" && (id == "000002" || id == "000003");
    return VarToStr(a.Arg(0)) + id + (three ? ":%s/%s/%s" : ":%s");
  }
};

// The validator: codes "01" and "02" of table "ACTTE" exist.
class TKvGeneValidator : public TAutoObject {
  KV_CLASS(TKvGeneValidator, TAutoObject)

 public:
  Variant FProductID = 0;
  Variant FBaseLimited = AnsiString();
  Variant CheckValue(KvDispArgs& a) {
    const AnsiString code = VarToStr(a.Arg(3).GetElement({0}));
    if (VarToStr(a.Arg(0)) != "ACTTE" || (code != "01" && code != "02")) return false;
    a.Out(4) = VarArrayOf({code, AnsiString("Name ") + code, AnsiString("third")});
    return true;
  }
};

// The lookup window: the next answer of F2GetData, the requests it saw, the date picked.
class TKvGeneLookup : public TAutoObject {
  KV_CLASS(TKvGeneLookup, TAutoObject)

 public:
  Variant Answer;
  std::vector<Variant> Requests;
  AnsiString Day = "20240507";
  std::vector<Variant> DayRequests;
  Variant F2GetData(KvDispArgs& a) {
    Requests.push_back(a.Arg(0));
    return Answer;
  }
  Variant ShowInputDay(KvDispArgs& a) {
    DayRequests.push_back(a.Arg(0));
    return Day;
  }
};

// A report form of the base class, named as a form of program "GLDxxx" is, with a code
// edit, a date edit, a memo and a check box on its first page.
class TfrmGldFixture : public TfrmBaseGene {
  KV_CLASS(TfrmGldFixture, TfrmBaseGene)

 public:
  explicit TfrmGldFixture(TComponent* owner) : TfrmBaseGene(owner) {}
  TEdit* ed01 = nullptr;
  TMaskEdit* meDay = nullptr;
  TMemo* meNote = nullptr;
  TCheckBox* chk01 = nullptr;
  void AfterConstruction() override {
    TfrmBaseGene::AfterConstruction();
    SetName("frmGldTest");
    ed01 = Add<TEdit>("ed01", 0);
    meDay = Add<TMaskEdit>("meDay", 1);
    meNote = Add<TMemo>("meNote", 2);
    chk01 = Add<TCheckBox>("chk01", 3);
  }
  template <class T>
  T* Add(const char* name, int order) {
    auto* c = new T(this);
    c->SetName(name);
    c->SetParent(tsOption1);
    c->SetTabOrder(static_cast<TTabOrder>(order));
    return c;
  }
};

// Counts the calls of the notification handler it hands out.
struct KvCallCounter : TObject {
  int Calls = 0;
  void Called(TObject*) { ++Calls; }
  TNotifyEvent Handler() { return TNotifyEvent(this, &KvCallCounter::Called); }
};

class BaseGeneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    host = new TKvGeneHost;
    lookup = new TKvGeneLookup;
    form.reset(NewForm<TfrmGldFixture>(nullptr));
    form->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
    form->SystemObject = Variant(static_cast<IDispatch*>(host));
    form->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    form->Validator = Variant(static_cast<IDispatch*>(new TKvGeneValidator));
    form->F2Window = Variant(static_cast<IDispatch*>(lookup));
    Desktop().ClearRecords();
    form->MessageTexts.clear();
  }
  void TearDown() override {
    form.reset();
    Desktop().Reset();
  }
  // The date style and separator of the suite's system information.
  void SetDateStyle(int style, const AnsiString& sep = "/") {
    form->SysInfoCache->Clear();
    form->SysInfoCache->Add("Sys001=" + IntToStr(style));
    form->SysInfoCache->Add("Sys002=" + sep);
  }
  void Show() {
    form->Show();
    Application->ProcessMessages();
  }
  std::vector<AnsiString> BoxTexts() const {
    std::vector<AnsiString> texts;
    for (const KvDesktopRecord& r : Desktop().Records())
      if (r.Kind != "ModalForm") texts.push_back(r.Text);
    return texts;
  }
  TKvGeneHost* host = nullptr;
  TKvGeneLookup* lookup = nullptr;
  std::unique_ptr<TfrmGldFixture> form;
};
