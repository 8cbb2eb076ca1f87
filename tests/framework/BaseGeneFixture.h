// A started report form of the base class for the tests of the base function form, on a
// machine of its own: the application server in process (a client profile naming
// 127.0.0.1), the host's real system object with its counter, validator and lookup window
// over a small suite database, and a few condition controls of the kinds the report forms
// use. The database's message texts are "<type><id>:%s" (W 000002 and 000003 take three
// values), so that a box shows which message it is and what it was given. The validator's
// scheme lookup (GENES "01") reads the schemes the application server keeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KvBuild.h"

#include "common/SystemObject.h"
#include "data/KvAppTestbed.h"
#include "framework/BaseGene.h"
#include "peers/sysobj/LookupWindow.h"
#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/KvRadioGroup.h"
#include "controls/SelectPnl.h"

// The suite database of the tests: company C01, program GLDP41, report structures 01 and 02
// of kind 2, departments, footers and sign-ins, and the messages the form reports.
std::string KvBaseGeneSeed();

// A control of class T named Name on Parent, owned by Owner, at tab order Order: a
// condition control of a test form.
template <class T>
T* KvAddControl(TComponent* Owner, TWinControl* Parent, const char* Name, int Order) {
  auto* c = new T(Owner);
  c->SetName(Name);
  c->SetParent(Parent);
  c->SetTabOrder(static_cast<TTabOrder>(Order));
  return c;
}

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
  void ConfigureConnection(TSocketConnection* c) override { c->SetServerName("TalvikS.dmTalvik"); }
  template <class T>
  T* Add(const char* name, int order) {
    return KvAddControl<T>(this, tsOption1, name, order);
  }
};

// An edit that publishes a floating-point rate, a character and a set besides its text, so
// that a scheme meets every kind of property it writes.
class TKvKindsEdit : public TEdit {
  KV_CLASS(TKvKindsEdit, TEdit)

 public:
  explicit TKvKindsEdit(TComponent* owner) : TEdit(owner) {}
  double FRate = 0;
  char FMark = ' ';
  TBorderIcons FIcons;
};

// The base form's test form with the condition controls a scheme saves: a list panel sp02,
// a date range panel sp03 ("选择信息日期"), a combo box cbo04, a user-choice panel sp05, a
// radio group rg07, a glyph check box chk08, a year-month edit meMonth, the date edits meDue
// (with an attached label) and meLast (without one), and a kinds edit edKinds. Its own
// options are sp03 and meDay; its date fields sp03, meDay, meDue and meLast, followed by the
// options form's three and the print date.
class TfrmGldSchemes : public TfrmGldFixture {
  KV_CLASS(TfrmGldSchemes, TfrmGldFixture)

 public:
  explicit TfrmGldSchemes(TComponent* owner) : TfrmGldFixture(owner) {}
  TSelectPanel* sp02 = nullptr;
  TSelectPanel* sp03 = nullptr;
  TComboBox* cbo04 = nullptr;
  TSelectPanel* sp05 = nullptr;
  TKvRadioGroup* rg07 = nullptr;
  TBitCheckBox* chk08 = nullptr;
  TMaskEdit* meMonth = nullptr;
  TMaskEdit* meDue = nullptr;
  TDBLabel* lblDue = nullptr;
  TMaskEdit* meLast = nullptr;
  TKvKindsEdit* edKinds = nullptr;
  // The properties the form's schemes hold (as the options form collects them).
  static constexpr const char* kProperties =
      "ed01.text;sp02.style;sp03.style;cbo04.itemindex;chk08.checked;sp05.style;rg07.itemindex;chk01.checked;"
      "meMonth.text;meDay.text;";
  // The scheme hooks as they ran: "before <name>=<value>", "after <name>=<value>", "loaded".
  std::vector<AnsiString> HookLog;
  void AfterConstruction() override;
  void InitProgramSettings() override;
  bool GetOptionCaptions(Variant& Captions, Integer Count) override;
  void BeforeLoadSchemeValue(TComponent* c, const AnsiString& v) override { HookLog.push_back("before " + c->Name() + "=" + v); }
  void AfterLoadSchemeValue(TComponent* c, const AnsiString& v) override { HookLog.push_back("after " + c->Name() + "=" + v); }
  bool AfterLoadScheme() override {
    HookLog.push_back("loaded");
    return true;
  }
};

// The schemes the application server keeps for a user and program, each row [name,
// creator, program, property list, values, creation date], read through a server object of
// its own.
std::vector<std::vector<AnsiString>> KvStoredSchemes(const AnsiString& user, const AnsiString& program);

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
    sys = kvsys::KvSysObject::FromSeed(KvBaseGeneSeed());
    kvsys::KvSysObject::Of(sys)->SetSchemeLookup(
        [](const AnsiString& name, const AnsiString& user, const AnsiString& program) {
          for (const auto& row : KvStoredSchemes(user, program))
            if (row[0] == name) return true;
          return false;
        });
    form.reset(Start<TfrmGldFixture>());
#if KV_BUILD == 70
    // The 7.0 form gives the focus back after an error box without asking whether it can
    // take it: a form still hidden raises there, so its checks are tested on a shown form.
    Show();
#endif
    Desktop().ClearRecords();
    form->MessageTexts.clear();
  }
  void TearDown() override {
    form.reset();
    Desktop().Reset();
  }
  // A form of class T started on the fixture's machine as the host starts it, with the
  // lookup window of the system object.
  template <class T>
  T* Start() {
    T* f = NewForm<T>(nullptr);
    f->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
    f->SystemObject = sys;
    EXPECT_TRUE(f->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}))) << f->MessageTexts;
    if (VarIsEmpty(f->F2Window)) f->F2Window = OlePropertyGet(sys, "Com_F2Window");
    return f;
  }
  // The date style and separator of the suite's system information.
  void SetDateStyle(int style, const AnsiString& sep = "/") { SetDateStyleOf(*form, style, sep); }
  static void SetDateStyleOf(TfrmBaseGene& f, int style, const AnsiString& sep = "/") {
    f.SysInfoCache->Clear();
    f.SysInfoCache->Add("Sys001=" + IntToStr(style));
    f.SysInfoCache->Add("Sys002=" + sep);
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
  // The lookup window's requests so far, as the form sent them.
  const std::vector<Variant>& LookupRequests() const { return kvsys::KvSysObject::Of(sys)->Log().Requests(); }
  // The user's next lookup: chooses the rows with these codes and presses OK; no codes
  // cancels the window.
  void NextLookupChooses(std::vector<AnsiString> codes) {
    Desktop().AddResponder({"ModalForm", kvsys::KvLookupForm::KvClassName, "", ""},
                           [codes](TCustomForm& f, KvDesktopRecord&) {
                             if (codes.empty()) return kvsys::CancelLookup(f);
                             kvsys::ChooseLookupRows(dynamic_cast<kvsys::KvLookupForm&>(f), codes);
                           });
  }
  // The user's next date pick: this "YYYYMMDD" date, or Cancel for an empty one.
  void NextDatePicks(const AnsiString& compactDate) {
    Desktop().AddResponder({"ModalForm", kvsys::KvDatePickerForm::KvClassName, "", ""},
                           [compactDate](TCustomForm& f, KvDesktopRecord&) {
                             if (compactDate.empty()) return kvsys::CancelLookup(f);
                             kvsys::PickDateIn(dynamic_cast<kvsys::KvDatePickerForm&>(f), compactDate);
                           });
  }
  KvAppTestbed bed;
  Variant sys;
  std::unique_ptr<TfrmGldFixture> form;
};
