// The base function form: identity from the module file name, the guarded start, coded
// messages and host parameter packages.
#include <gtest/gtest.h>

#include <memory>

#include "KvBuild.h"
#include "data/KvAppTestbed.h"
#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/rtl/codepage.h"

namespace {

// The host's system object as far as the start and the messages need it.
class THostStandIn : public TAutoObject {
  KV_CLASS(THostStandIn, TAutoObject)
 public:
  Integer FVersionType = 1;
  Integer FProductID = 1;
  static Variant GetMessage(THostStandIn*, KvDispArgs& a) {
    // Message 000099 takes a text and a number.
    if (VarToStr(a.Arg(1)) == "000099") return AnsiString("%s and %d");
    return VarToStr(a.Arg(0)) + VarToStr(a.Arg(1)) + ":%s";
  }
};

// A report form of the base class, named as a form of program "GLDxxx" is.
class TfrmGldTest : public TfrmBaseGene {
  KV_CLASS(TfrmGldTest, TfrmBaseGene)

 public:
  explicit TfrmGldTest(TComponent* owner) : TfrmBaseGene(owner) {}
  // After the stored descriptions of the bases, which name the form after themselves.
  void AfterConstruction() override {
    TfrmBaseGene::AfterConstruction();
    SetName("frmGldTest");
  }
  void ConfigureConnection(TSocketConnection* c) override { c->SetServerName("TalvikS.dmTalvik"); }
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldTest) {}

using FormPtr = std::unique_ptr<TfrmBaseGene>;

FormPtr NewStartedForm(const AnsiString& moduleFile = "C:\\Suite\\GLDP41C.Dll") {
  FormPtr f(NewForm<TfrmGldTest>(nullptr));
  f->ModuleFileName = moduleFile;
  f->SystemObject = Variant(static_cast<IDispatch*>(new THostStandIn));
  return f;
}

Variant FiveParams(const char* company = "C01") {
  return VarArrayOf({"U01", company, "DB01", 0, ""});
}

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(THostStandIn) {
  r.DispProp("VersionType", &THostStandIn::FVersionType);
  r.DispProp("ProductID", &THostStandIn::FProductID);
  r.DispMethod("GetMessage", &THostStandIn::GetMessage);
}

TEST(BaseGene, ProgramIdFromTheModuleFileName) {
  struct Case {
    const char* file;
    bool dll;
    const char* id;
  };
  const Case cases[] = {
      {"C:\\Suite\\ABCD12C.Dll", true, "ABCD12"},
      {"Z:\\opt\\suite\\GLDP41C.Dll", true, "GLDP41"},
      {"C:\\Suite\\abcd12c.DLL", true, "abcd12"},
      {"C:\\Suite\\ABCD12CE.exe", false, "ABCD12"},
      // Fewer than seven characters before the extension: the first six of the whole name.
      {"C:\\ABC.Dll", true, "ABC.Dl"},
      {"C:\\AB.Dll", true, "AB.Dll"},
      {"C:\\A.Dll", true, "A.Dll"},
  };
  for (const Case& c : cases) {
    FormPtr f(NewForm<TfrmGldTest>(nullptr));
    f->ModuleFileName = c.file;
    EXPECT_EQ(f->IsDllMode(), c.dll) << c.file;
    EXPECT_EQ(f->ModuleProgramId(), c.id) << c.file;
  }
}

TEST(BaseGene, TheStartSetsTheIdentityAndRunsOnce) {
  KvAppTestbed machine;
  for (const char* company : {"C01", ""}) {
    FormPtr f = NewStartedForm();
    EXPECT_TRUE(f->Initialize(FiveParams(company))) << f->MessageTexts;
    EXPECT_EQ(f->UserId, "U01");
    EXPECT_EQ(f->CompanyId, company);
    EXPECT_EQ(f->DbName, "DB01");
    EXPECT_EQ(f->ProgramId, "GLDP41");
    EXPECT_EQ(f->ServerClass, "GLDP41S.Class1");
    EXPECT_EQ(f->ReportKind, "R");
    EXPECT_EQ(f->OptionCount, 1);
    // The second start is refused and changes nothing, whatever the company code.
    EXPECT_FALSE(f->Initialize(VarArrayOf({"U02", "C02", "DB02", 0, ""})));
    EXPECT_EQ(f->UserId, "U01");
    EXPECT_EQ(f->CompanyId, company);
  }
}

TEST(BaseGene, FailedStartsReturnFalse) {
  {
    FormPtr f = NewStartedForm();
    EXPECT_FALSE(f->Initialize(VarArrayOf({"U01", "C01", "DB01", 7})));
    EXPECT_EQ(f->HostWindow, 7);
    EXPECT_NE(f->MessageTexts.find("E000038:"), std::string::npos) << f->MessageTexts;
#if KV_BUILD == 90
    // No fifth element: reported, a close request is posted, the start goes on.
    EXPECT_EQ(f->ProgramId, "GLDP41");
#else
    // The 7.0 form gives the focus back to itself after the error box while still hidden;
    // that raises, the error is recorded and the start ends there.
    EXPECT_EQ(f->ProgramId, "");
    EXPECT_EQ(f->UserId, "");
    EXPECT_NE(f->MessageTexts.find("Cannot focus a disabled or invisible window"), std::string::npos)
        << f->MessageTexts;
#endif
  }
  {
    // The module file names another program than the form.
    FormPtr f = NewStartedForm("C:\\Suite\\ABCD12C.Dll");
    EXPECT_FALSE(f->Initialize(FiveParams()));
    EXPECT_NE(f->MessageTexts.find("E000036:"), std::string::npos) << f->MessageTexts;
  }
  {
    // No system object: the edition cannot be read; the start fails and stays refused.
    FormPtr f(NewForm<TfrmGldTest>(nullptr));
    f->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
    EXPECT_FALSE(f->Initialize(FiveParams()));
    EXPECT_FALSE(f->MessageTexts.empty());
    EXPECT_FALSE(f->Initialize(FiveParams()));
  }
  {
    // Start parameters that are no array at all.
    FormPtr f = NewStartedForm();
    EXPECT_FALSE(f->Initialize(Variant(AnsiString("U01"))));
  }
}

TEST(BaseGene, OptionCountRule) {
  FormPtr f(NewForm<TfrmGldTest>(nullptr));
  // Base options are added only while they are not yet counted.
  f->BaseOptionCount = 1;
  f->OptionCount = 0;
  f->SetOptionCount(0);
  EXPECT_EQ(f->OptionCount, 1);
  f->BaseOptionCount = 4;
  f->SetOptionCount(0);
  EXPECT_EQ(f->OptionCount, 4);
  f->SetOptionCount(9);
  EXPECT_EQ(f->OptionCount, 13);
  f->SetOptionCount(f->OptionCount + 3);
  EXPECT_EQ(f->OptionCount, 16);
}

TEST(BaseGene, CodedMessagesAreRecordedOnce) {
  FormPtr f = NewStartedForm();
  f->ReportMessage("I;-000004;JOB42");  // recorded, not shown
  EXPECT_EQ(f->MessageTexts, "I000004:JOB42; ");
  f->ReportMessage("I;-000004;JOB42");
  EXPECT_EQ(f->MessageTexts, "I000004:JOB42; ");
  f->AddErrorText("   ");
  EXPECT_EQ(f->MessageTexts, "");
  // Parameters that do not fit the text: the text is kept unformatted, the values listed.
  f->ReportMessage("E;-000099;a;b");
  EXPECT_EQ(f->MessageTexts, "%s and %d\ra;b;;;;;;;;;; ");
  f->AddErrorText("  boom  ");
  f->AddErrorText("boom");
  EXPECT_EQ(f->MessageTexts, "%s and %d\ra;b;;;;;;;;;; boom; ");
  // Without a system object the placeholder text stands in.
  f->AddErrorText("");
  f->SystemObject = Unassigned;
  f->ReportMessage("R;-100235;");
  EXPECT_EQ(f->MessageTexts, "Can not Get Message\rType= R, ID= 100235 ; ");
  // More fields than the message has slots: the last slot takes the rest whole.
  f->AddErrorText("");
  f->SystemObject = Variant(static_cast<IDispatch*>(new THostStandIn));
  EXPECT_NO_THROW(f->ReportMessage("E;-000001;1;2;3;4;5;6;7;8;9;10;11"));
  EXPECT_EQ(f->MessageTexts, "E000001:1; ");
}

TEST(BaseGene, HostPackagesAreCheckedAgainstTheFormsComponents) {
  KvAppTestbed machine;
  FormPtr f = NewStartedForm();
  ASSERT_TRUE(f->Initialize(FiveParams()));
  auto package = [](int mode, const char* name) {
    return VarArrayOf({true, VarArrayOf({mode, VarArrayOf({true,
        VarArrayOf({VarArrayOf({VarArrayOf({"Caption", name})}), Null})})})});
  };
  // The form has no component of that name: refused with W;000014, nothing runs.
  f->ApplyHostParams(package(2, "NoSuchControl"));
  EXPECT_FALSE(f->AutoRun);
  EXPECT_FALSE(f->ShowSubmitMessage);
  EXPECT_NE(f->MessageTexts.find("W000014:"), std::string::npos) << f->MessageTexts;
  // A Null package is kept and nothing else happens.
  f->ApplyHostParams(VarArrayOf({true, Null}));
  EXPECT_TRUE(VarIsNull(f->HostParams));
}

