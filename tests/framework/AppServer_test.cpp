// The base form's connection to the application server and its use of the host's helper
// objects, through the real server object (in process and through the daemon).
#include <gtest/gtest.h>

#include "KvBuild.h"

#include "data/KvAppTestbed.h"
#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/data/dbclient.h"
#include "platform/data/sconnect.h"
#include "platform/rtl/codepage.h"

namespace {

// The host's system object with a counter and a validator that knows one program.
class THelpers : public TAutoObject {
  KV_CLASS(THelpers, TAutoObject)

 public:
  Integer FVersionType = 1;
  Integer FProductID = 1;
  Variant FBaseLimited;
  Variant Self() { return Variant(static_cast<IDispatch*>(this)); }
  static Variant GetMessage(THelpers*, KvDispArgs& a) { return VarToStr(a.Arg(0)) + VarToStr(a.Arg(1)) + ":%s"; }
  static Variant GetSysInfo(THelpers*, KvDispArgs&) {
    Variant info = VarArrayCreate({0, 1, 0, 2}, varVariant);
    const char* names[] = {"Sys001", "Sys002", "KVT002"};
    const char* values[] = {"3", "", "Demo Co"};
    for (int i = 0; i < 3; ++i) {
      info.PutElement({0, i}, names[i]);
      info.PutElement({1, i}, values[i]);
    }
    return info;
  }
  static Variant CheckValue(THelpers*, KvDispArgs& a) {
    if (VarToStr(a.Arg(0)) != "ADMMB" || VarToStr(a.Arg(3).GetElement({0})) != "GLDP41") return false;
    a.Out(4) = VarArrayOf({"Ledger", "", "", "", "Y", "", "", "Ledger (en)"});
    return true;
  }
};

class TfrmGldConn : public TfrmBaseGene {
  KV_CLASS(TfrmGldConn, TfrmBaseGene)

 public:
  explicit TfrmGldConn(TComponent* owner) : TfrmBaseGene(owner) {}
  void AfterConstruction() override {
    TfrmBaseGene::AfterConstruction();
    SetName("frmGldConn");
  }
  void ConfigureConnection(TSocketConnection* c) override { c->SetServerName("TalvikS.dmTalvik"); }
};

std::unique_ptr<TfrmBaseGene> Started(const char* module = "C:\\Suite\\GLDP41C.Dll") {
  std::unique_ptr<TfrmBaseGene> f(NewForm<TfrmGldConn>(nullptr));
  f->ModuleFileName = module;
  f->SystemObject = Variant(static_cast<IDispatch*>(new THelpers));
  f->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  return f;
}

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldConn) {}

KV_IMPLEMENT_CLASS_UNREGISTERED(THelpers) {
  r.DispProp("VersionType", &THelpers::FVersionType);
  r.DispProp("ProductID", &THelpers::FProductID);
  r.DispProp("BaseLimited", &THelpers::FBaseLimited);
  r.DispProp("Com_Counter", &THelpers::Self);
  r.DispProp("Com_Validator", &THelpers::Self);
  r.DispMethod("GetMessage", &THelpers::GetMessage);
  r.DispMethod("GetSysInfo", &THelpers::GetSysInfo);
  r.DispMethod("CheckValue", &THelpers::CheckValue);
}

TEST(AppServerConnection, LoopbackAddressCreatesTheServerInProcessOthersUseTheDaemon) {
  KvAppTestbed bed;
  {
    auto f = Started();
    EXPECT_TRUE(f->LocalServer) << f->MessageTexts;
    EXPECT_FALSE(f->MainMidas()->Connected());  // no socket
    EXPECT_EQ(OleFunction(f->AppServer, "SQLType").AsInteger(), 1);
  }
  ASSERT_GT(bed.StartDaemon(), 0);
  for (const std::string host : {"localhost", "localhost;127.0.0.2"}) {
    bed.SetServer(host, bed.Port);
    auto f = Started();
    EXPECT_FALSE(f->LocalServer) << host;
    EXPECT_EQ(f->MainMidas()->Address(), "localhost") << host;
    EXPECT_TRUE(f->MainMidas()->Connected()) << f->MessageTexts;
    EXPECT_EQ(OleFunction(f->AppServer, "SQLType").AsInteger(), 1);
  }
  // The loopback address with a trailing blank is not the local rule: the socket is used.
  auto f = Started();
  f->MainMidas()->SetAddress("127.0.0.1 ");
  f->MainMidas()->SetPort(bed.Port);
  EXPECT_TRUE(f->ConnectAppServer());
  EXPECT_FALSE(f->LocalServer);
  EXPECT_TRUE(f->MainMidas()->Connected());
}

TEST(AppServerConnection, NoDaemonListeningReportsE000006WithTheReasonRecorded) {
  KvAppTestbed bed("localhost", 1);
  auto f = Started();
  EXPECT_NE(f->MessageTexts.find("E000006"), AnsiString::npos) << f->MessageTexts;
  EXPECT_NE(f->MessageTexts.find("Cannot connect"), AnsiString::npos) << f->MessageTexts;
  EXPECT_TRUE(VarIsEmpty(f->AppServer));
}

TEST(AppServerConnection, SystemInformationTitleAndRights) {
  KvAppTestbed bed;
  auto f = Started();
  EXPECT_EQ(f->ReadSysInfo("sys001"), "3");
  EXPECT_EQ(f->GetDateType(), 3);
  AnsiString sep;
  f->GetDateSeparator(sep);
  EXPECT_EQ(sep, "/");
  EXPECT_EQ(f->CompanyName, "Demo Co");
#if KV_BUILD == 90
  // The item classifications have defaults in the display code page's language.
  EXPECT_EQ(f->ReadSysInfo("sys007"), DesignText("商品分类方式一"));
  f->UICodePage = "437";
  EXPECT_EQ(f->ReadSysInfo("SYS009"), "Inv.Cate.3");
#else
  // The 7.0 build has no built-in item classifications: a value not stored stays empty.
  for (const char* name : {"sys007", "SYS008", "SYS009", "Sys010"}) EXPECT_EQ(f->ReadSysInfo(name), "") << name;
  f->UICodePage = "437";
  EXPECT_EQ(f->ReadSysInfo("SYS009"), "");
#endif
  // A stored classification is read as it is in either build.
  f->SysInfoCache->Add("SYS008=Colour");
  EXPECT_EQ(f->ReadSysInfo("sys008"), "Colour");
  EXPECT_EQ(f->ReadSysInfo("SYS026"), "");
  EXPECT_EQ(f->ProgramTitle, "Ledger");
  EXPECT_TRUE(f->WantLog);
  // Values pass the display conversion only once the form's texts were converted.
  TfrmBaseGene::KvValueConversion = [](TfrmBaseGene&, TfrmBaseGene::KvConversion k, const Variant& v) {
    return k == TfrmBaseGene::KvConversion::FromDB && VarIsStr(v) ? Variant("ui:" + VarToStr(v)) : v;
  };
  EXPECT_EQ(f->ReadSysInfo("KVT002"), "Demo Co");
  f->Converted = true;
  EXPECT_EQ(f->ReadSysInfo("KVT002"), "ui:Demo Co");
  TfrmBaseGene::KvValueConversion = nullptr;
  // Rights through the server's GetPower.
  struct Case {
    const char* flags;
    bool f7, f8;
  };
  for (const Case& c : {Case{"YYYYYYYY", true, true}, Case{"YYYYYY", true, true}, Case{"YYYYYYNN", false, false},
                        Case{"YYYYYYYN", true, false}}) {
    bed.Command(std::string("--set-rights U01 GLDP41 ") + c.flags + " LIMIT");
    f->ApplyRights(OleFunction(f->AppServer, "GetPower", {VarArrayOf({"DB01", "U01", "GLDP41", ""})}));
    EXPECT_EQ(f->RightsFlag7, c.f7) << c.flags;
    EXPECT_EQ(f->RightsFlag8, c.f8) << c.flags;
    EXPECT_EQ(f->BaseLimited, u"LIMIT\x03" u"0\x03");
  }
  // The program's own rights come before the user's rights for every program ("*"), which
  // stand in for a program without its own.
  bed.Command("--set-rights U01 '*' YYYYYYNN ALL");
  for (const auto& [programme, limited] : {std::pair{"GLDP41", u"LIMIT\x03" u"0\x03"}, std::pair{"GLDQ99", u"ALL\x03" u"0\x03"}}) {
    f->ApplyRights(OleFunction(f->AppServer, "GetPower", {VarArrayOf({"DB01", "U01", programme, ""})}));
    EXPECT_EQ(f->BaseLimited, limited) << programme;
  }
  // A program the table does not know: empty title, no log.
  auto g = Started("C:\\Suite\\GLDQ99C.Dll");
  EXPECT_EQ(g->ProgramTitle, "");
  EXPECT_FALSE(g->WantLog);
}

TEST(AppServerConnection, DataSetFieldsShowAndTakeTextsThroughTheConversion) {
  KvAppTestbed bed;
  auto f = Started();
  ASSERT_TRUE(VarIsDispatch(f->AppServer)) << f->MessageTexts;
  EXPECT_EQ(VarToStr(OleFunction(f->AppServer, "InsertConTable",
                                 {VarArrayOf({"Plan", "U01", "20240101", "GLDP41", "ed01.text;", "v\r\n", false})})), "");
  OleFunction(f->AppServer, "LoadTable", {VarArrayOf({"U01", "GLDP41"})});
  auto* ds = dynamic_cast<TClientDataSet*>(f->FindComponent("ClientDataSet1"));
  ASSERT_NE(ds, nullptr);
  ds->Open();  // through the connection's AppServer, the in-process server
  ASSERT_TRUE(ds->FindKey({"Plan", "U01", "GLDP41"}));
  TfrmBaseGene::KvValueConversion = [](TfrmBaseGene&, TfrmBaseGene::KvConversion k, const Variant& v) {
    if (k == TfrmBaseGene::KvConversion::ToUI) return Variant("ui:" + VarToStr(v));
    if (k == TfrmBaseGene::KvConversion::FromUI) return Variant("db:" + VarToStr(v));
    return v;
  };
#if KV_BUILD == 90
  f->ConvertDataSets();
  TField* name = ds->FieldByName("NCONDITION");
  EXPECT_EQ(name->FDisplayLabel, "ui:NCONDITION");
  EXPECT_EQ(ds->FieldText(name), "ui:Plan");
  EXPECT_EQ(ds->FieldText(ds->FieldByName("VCONDITION")), "ui:v\r\n");  // memo fields too
  ds->Edit();
  ds->SetFieldText(name, "New");
  ds->Post();
  EXPECT_EQ(ds->FieldAsString(name), "db:New");
  EXPECT_FALSE(ds->ControlsDisabled());
  // Handlers already there are kept.
  f->ConvertDataSets();
  EXPECT_EQ(ds->FieldText(name), "ui:db:New");
#else
  // The 7.0 form attaches no conversions: the fields show and take their texts as stored.
  TField* name = ds->FieldByName("NCONDITION");
  EXPECT_EQ(name->FDisplayLabel, "NCONDITION");
  EXPECT_EQ(ds->FieldText(name), "Plan");
  ds->Edit();
  ds->SetFieldText(name, "New");
  ds->Post();
  EXPECT_EQ(ds->FieldAsString(name), "New");
#endif
  TfrmBaseGene::KvValueConversion = nullptr;
}
