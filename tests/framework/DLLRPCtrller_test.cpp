// The controller of the host contract, inside one program: the class references, the
// hooks on the form's events, and a form built into a program of its own (EXE mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "KvBuild.h"
#include "common/SystemObject.h"
#include "framework/DLLRPCtrller.h"
#include "platform/com/comobj.h"
#include "platform/os/config.h"
#include "platform/os/paths.h"
#include "platform/ui/desktop.h"
#include "platform/ui/keys.h"

namespace {

// A report form with handlers of its own on the events the controller hooks.
class TfrmGldHooked : public TfrmBaseGene {
  KV_CLASS(TfrmGldHooked, TfrmBaseGene)
 public:
  explicit TfrmGldHooked(TComponent* owner) : TfrmBaseGene(owner) {}
  // After the stored descriptions of the bases, which bind their own handlers.
  void AfterConstruction() override {
    TfrmBaseGene::AfterConstruction();
    SetName("frmGldHooked");
    OnShow = TNotifyEvent(this, &TfrmGldHooked::OwnShow);
    OnDestroy = TNotifyEvent(this, &TfrmGldHooked::OwnDestroy);
  }
  void OwnShow(TObject*) { Log().push_back("form OnShow"); }
  void OwnDestroy(TObject*) { Log().push_back("form OnDestroy"); }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
};

// The host's side: records the events with the sender and the results at that moment.
class THostSink : public TObject {
 public:
  void Event(Integer code, TObject* sender) {
    auto* c = static_cast<TDLLBaseController*>(sender);
    TfrmGldHooked::Log().push_back("event " + std::to_string(code) + " rc " +
                                   std::to_string(c->ResultCode));
    Senders.push_back(sender);
  }
  std::vector<TObject*> Senders;
};

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TfrmGldHooked::Log().clear();
    savedController = DLLControllerClass;
    savedForm = frmBaseGeneClass;
  }
  void TearDown() override {
    DLLControllerClass = savedController;
    frmBaseGeneClass = savedForm;
  }
  std::unique_ptr<TDLLBaseController> NewController() {
    std::unique_ptr<TDLLBaseController> c(GetController());
    c->SystemObject = KvTestSystemObject();
    c->OnHostEvent = TControllerEvent(&sink, &THostSink::Event);
    return c;
  }
  TClass savedController = nullptr;
  TClass savedForm = nullptr;
  THostSink sink;
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldHooked) {}

TEST_F(ControllerTest, ClassReferencesMustBeSet) {
  DLLControllerClass = nullptr;
  try {
    delete GetController();
    ADD_FAILURE() << "GetController created a controller without a class";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
  }
  DLLRPCtrllerInitialization();
  DLLRPCtrllerInitialization();  // once, however often it is reached
  EXPECT_EQ(DLLControllerClass, TDLLRPCtrller::StaticClass());
  frmBaseGeneClass = nullptr;
  auto c = NewController();
  try {
    c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    ADD_FAILURE() << "Initialize created a form without a class";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "KVT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
  }
  EXPECT_TRUE(c->IsFormClosed());
}

TEST_F(ControllerTest, HooksChainTheFormsOwnHandlersAndTheSenderIsTheController) {
  DLLControllerClass = TDLLRPCtrller::StaticClass();
  frmBaseGeneClass = TfrmGldHooked::StaticClass();
  auto c = NewController();
  // This program is no library: the form starts itself at once with the built-in test
  // parameters (three of them, so the start reports the missing fifth and fails), and the
  // host's own start is refused.
  EXPECT_EQ(c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""})), -1);
  Variant info;
  EXPECT_EQ(c->GetFormInfo(info), 0);
  // The 7.0 start ends at the missing fifth element, before the identity is read.
  EXPECT_EQ(VarToStr(info[0]), KV_BUILD == 90 ? "796" : "");
  EXPECT_EQ(VarToStr(info[1]), KV_BUILD == 90 ? "QaTest60" : "");
  c->SetFormVisible(true);
  EXPECT_TRUE(c->GetFormVisible());
  auto* ctrl = static_cast<TDLLRPCtrller*>(c.get());
  ctrl->Form->ResultCode = 1;
  ctrl->Form->ResultValue = Variant(AnsiString("JOB1"));
  c.reset();  // the host destroys the controller while the form is open
  const std::vector<std::string> want = {"event 256 rc 0", "form OnShow", "event 272 rc 0",
                                         "form OnDestroy", "event 304 rc 1"};
  EXPECT_EQ(TfrmGldHooked::Log(), want);
  for (TObject* s : sink.Senders) EXPECT_EQ(s, sink.Senders.front());
}

namespace {

// A report form whose start does nothing, so that it stays open until it is closed.
class TfrmGldQuiet : public TfrmGldHooked {
  KV_CLASS(TfrmGldQuiet, TfrmGldHooked)
 public:
  explicit TfrmGldQuiet(TComponent* owner) : TfrmGldHooked(owner) {}
  bool Initialize(Variant) override { return true; }
};

// A host that deletes the controller as soon as it hears that the form is gone.
class TDeletingHost : public TObject {
 public:
  void Event(Integer code, TObject* sender) {
    Codes.push_back(code);
    if (code == ceFormDestroyed) {
      ResultCode = static_cast<TDLLBaseController*>(sender)->ResultCode;
      delete static_cast<TDLLBaseController*>(sender);
      Deleted = true;
    }
  }
  std::vector<Integer> Codes;
  Integer ResultCode = 0;
  bool Deleted = false;
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldQuiet) {}

TEST_F(ControllerTest, TheHostMayDeleteTheControllerInItsDestroyedCallback) {
  DLLControllerClass = TDLLRPCtrller::StaticClass();
  frmBaseGeneClass = TfrmGldQuiet::StaticClass();
  for (int road = 0; road < 2; ++road) {
    TfrmGldHooked::Log().clear();
    TDeletingHost host;
    TDLLBaseController* c = GetController();
    c->SystemObject = KvTestSystemObject();
    c->OnHostEvent = TControllerEvent(&host, &TDeletingHost::Event);
    c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    c->SetFormVisible(true);
    static_cast<TDLLRPCtrller*>(c)->Form->ResultCode = 2;
    if (road == 0) {
      c->CloseForm();  // the host closes the form
    } else {
      // The form closes itself (Esc) and is freed when its release message arrives.
      PressKey(VK_ESCAPE);
      Application->PumpUntilIdle();
    }
    ASSERT_TRUE(host.Deleted) << road;
    EXPECT_EQ(host.ResultCode, 2);
    EXPECT_EQ(host.Codes, (std::vector<Integer>{ceFormCreated, ceFormShown, ceFormDestroyed})) << road;
    EXPECT_EQ(TfrmGldHooked::Log().back(), "form OnDestroy") << road;
  }
}

TEST_F(ControllerTest, CloseFormWhileModalEndsTheLoopThenFreesTheForm) {
  DLLControllerClass = TDLLRPCtrller::StaticClass();
  frmBaseGeneClass = TfrmGldQuiet::StaticClass();
  Desktop().Reset();
  auto c = NewController();
  c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  bool closedInLoop = false;
  Desktop().AddResponder({"ModalForm", "TfrmGldQuiet", "", ""}, [&](TCustomForm&, KvDesktopRecord&) {
    c->CloseForm();
    closedInLoop = c->IsFormClosed();
  });
  // When the host hears of the destruction, the modal loop has already ended.
  bool loopEndedFirst = false;
  TfrmGldHooked::Log().clear();
  struct TWatch : public TObject {
    bool* LoopEnded = nullptr;
    void Event(Integer code, TObject*) {
      if (code != ceFormDestroyed) return;
      const KvDesktopRecord& r = Desktop().LastRecord();
      *LoopEnded = r.Kind == "ModalForm" && r.Result != mrNone;
    }
  } watch;
  watch.LoopEnded = &loopEndedFirst;
  c->OnHostEvent = TControllerEvent(&watch, &TWatch::Event);
  const Variant result = c->ShowFormModal();
  EXPECT_EQ(result.AsInteger(), static_cast<int>(mrCancel));
  EXPECT_TRUE(closedInLoop);  // the controller let go of it as CloseForm returned
  EXPECT_TRUE(loopEndedFirst);
  EXPECT_TRUE(c->IsFormClosed());
  EXPECT_EQ(Desktop().LastRecord().Result, mrCancel);
  EXPECT_FALSE(Desktop().LastRecord().Failed);
  Application->PumpUntilIdle();  // the release the close posted finds no form
  EXPECT_TRUE(c->IsFormClosed());
  Desktop().Reset();
}

// Showing a form again brings it to the foreground, so that the keys go to it: with two
// forms shown, Esc then closes the one shown last.
TEST_F(ControllerTest, SetFormVisibleBringsTheFormToTheForeground) {
  DLLControllerClass = TDLLRPCtrller::StaticClass();
  frmBaseGeneClass = TfrmGldQuiet::StaticClass();
  Desktop().Reset();
  auto first = NewController();
  auto second = NewController();
  first->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  second->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  first->SetFormVisible(true);
  second->SetFormVisible(true);
  TfrmBaseGene* firstForm = static_cast<TDLLRPCtrller*>(first.get())->Form;
  EXPECT_NE(Screen->ActiveForm(), firstForm);
  first->SetFormVisible(true);

  EXPECT_EQ(Screen->ActiveForm(), firstForm);
  PressKey(VK_ESCAPE);
  Application->PumpUntilIdle();
  EXPECT_TRUE(first->IsFormClosed());
  EXPECT_FALSE(second->IsFormClosed());
  Desktop().Reset();
}

// The form learns the file of the code it runs in (here this program) as a Windows path: the
// controller resolves it once, and again when the drive folders that name it change.
TEST_F(ControllerTest, TheModuleFileNameIsNamedByTheDriveFoldersInForce) {
  DLLControllerClass = TDLLRPCtrller::StaticClass();
  frmBaseGeneClass = TfrmGldHooked::StaticClass();
  auto moduleFileName = [&] {
    auto c = NewController();
    c->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
    const AnsiString name = static_cast<TDLLRPCtrller*>(c.get())->Form->ModuleFileName;
    c.reset();
    Application->PumpUntilIdle();
    return name;
  };
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::shared_ptr<const PlatformConfig> saved = CurrentPlatformConfig();
  const AnsiString before = moduleFileName();
  EXPECT_EQ(before, NativeToWindowsPath(self.string()));
  EXPECT_EQ(moduleFileName(), before);

  PlatformConfig moved = *saved;
  moved.Drives['X'] = self.parent_path().string();
  SetPlatformConfig(moved);
  EXPECT_EQ(moduleFileName(), "X:\\" + self.filename().string());
  SetPlatformConfig(*saved);
  EXPECT_EQ(moduleFileName(), before);
  Desktop().Reset();
}
