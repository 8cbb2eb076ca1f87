// The end of a form's life (OnDestroy on the whole form, however it is freed) and the name a
// chain of stored descriptions gives it.
#include <functional>
#include <memory>

#include "platform/classes/resources.h"
#include "uifixture.h"

namespace {

// Hears a form's OnDestroy and OnClose and notes what the form looked like then.
class TFormWatch : public TObject {
 public:
  std::vector<std::string> Seen;
  TCloseAction CloseAction = caHide;
  void FormDestroy(TObject* sender);
  void FormClose(TObject*, TCloseAction& action) { action = CloseAction; }
};

// A form whose most derived part holds data of its own, and a control parented to it.
class TOrderForm : public TForm {
  KV_CLASS(TOrderForm, TForm)

 public:
  TOrderForm(TComponent* owner, TFormWatch* watch) : TForm(owner, KvCreateNew) {
    SetName("frmOrder");
    OrderNo = "A-1001";
    Lines = {"first", "second"};
    Total = new TEdit(this);
    Total->SetName("edTotal");
    Total->SetParent(this);
    Total->SetText("42");
    OnDestroy = TNotifyEvent(watch, &TFormWatch::FormDestroy);
    OnClose = TCloseEvent(watch, &TFormWatch::FormClose);
  }
  ~TOrderForm() override {
    OrderNo = "freed";
    Lines.clear();
  }
  std::string OrderNo;
  std::vector<std::string> Lines;
  TEdit* Total = nullptr;
};

void TFormWatch::FormDestroy(TObject* sender) {
  auto* form = dynamic_cast<TOrderForm*>(sender);
  if (!form) {
    Seen.push_back("a partly destroyed form");
    return;
  }
  std::string seen = "whole " + form->OrderNo + " lines=" + std::to_string(form->Lines.size());
  seen += " total=" + form->Total->Text();
  seen += " parented=" + std::to_string(form->ControlCount());
  if (form->ComponentState().Contains(csDestroying)) seen += " destroying";
  Seen.push_back(seen);
}

const std::string kWhole = "whole A-1001 lines=2 total=42 parented=1 destroying";

class FormLifeTest : public UiTest {};

TEST_F(FormLifeTest, OnDestroySeesTheWholeFormHoweverItIsFreed) {
  struct Way {
    const char* Name;
    std::function<void(TOrderForm*& form, std::unique_ptr<TComponent>& owner)> Free;
  };
  const std::vector<Way> ways = {
      {"delete through a base pointer",
       [](TOrderForm*& f, auto&) { delete static_cast<TComponent*>(f); }},
      {"Free", [](TOrderForm*& f, auto&) { f->Free(); }},
      {"FreeAndNil", [](TOrderForm*& f, auto&) { FreeAndNil(f); }},
      {"Release", [](TOrderForm*& f, auto&) {
         f->Release();
         Application->ProcessMessages();
       }},
      {"close with caFree", [](TOrderForm*& f, auto&) {
         f->Show();
         f->Close();
         Application->ProcessMessages();
       }},
      {"owner destroyed", [](TOrderForm*&, std::unique_ptr<TComponent>& owner) { owner.reset(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    TFormWatch watch;
    watch.CloseAction = caFree;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* form = NewForm<TOrderForm>(owner.get(), &watch);
    const int forms = Screen->FormCount();
    way.Free(form, owner);
    EXPECT_EQ(watch.Seen, std::vector<std::string>{kWhole});
    if (owner) {
      EXPECT_EQ(owner->ComponentCount(), 0);
    }
    EXPECT_EQ(Screen->FormCount(), forms - 1);
  }
}

// A form whose own constructor fails after it has set its handlers.
class TfrmFailing : public TForm {
  KV_CLASS(TfrmFailing, TForm)

 public:
  TfrmFailing(TComponent* owner, TFormWatch* watch) : TForm(owner, KvCreateNew) {
    OnDestroy = TNotifyEvent(watch, &TFormWatch::FormDestroy);
    throw EInvalidOperation("construction failed");
  }
};
KV_IMPLEMENT_CLASS_UNREGISTERED(TOrderForm) {}
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmFailing) {}

TEST_F(FormLifeTest, AFormThatWasNeverConstructedRaisesNoOnDestroy) {
  TFormWatch watch;
  const int forms = Screen->FormCount();
  EXPECT_THROW(NewForm<TfrmFailing>(nullptr, &watch), EInvalidOperation);
  EXPECT_TRUE(watch.Seen.empty());
  EXPECT_EQ(Screen->FormCount(), forms);
}

// ---------------------------------------------------------------------------------------
// A chain of stored descriptions: each level renames the form, so the most derived wins.

class TfrmLifeBase : public TForm {
  KV_CLASS(TfrmLifeBase, TForm)

 public:
  explicit TfrmLifeBase(TComponent* owner) : TForm(owner) {}
};
class TfrmLifeMiddle : public TfrmLifeBase {
  KV_CLASS(TfrmLifeMiddle, TfrmLifeBase)

 public:
  // nameBefore: a name the form has before its descriptions are read.
  explicit TfrmLifeMiddle(TComponent* owner, const char* nameBefore = nullptr) : TfrmLifeBase(owner) {
    if (nameBefore) SetName(nameBefore);
  }
};
class TfrmLifeOrder : public TfrmLifeMiddle {
  KV_CLASS(TfrmLifeOrder, TfrmLifeMiddle)

 public:
  explicit TfrmLifeOrder(TComponent* owner) : TfrmLifeMiddle(owner) {}
};

}  // namespace

KV_IMPLEMENT_CLASS(TfrmLifeBase) {}
KV_IMPLEMENT_CLASS(TfrmLifeMiddle) {}
KV_IMPLEMENT_CLASS(TfrmLifeOrder) {}

namespace {

const char kLifeBase[] =
    "object frmLifeBase: TfrmLifeBase\n"
    "  Caption = 'Base'\n"
    "  object edCode: TEdit\n"
    "    Text = 'code'\n"
    "  end\n"
    "end\n";
const char kLifeMiddle[] =
    "inherited frmLifeMiddle: TfrmLifeMiddle\n"
    "  Caption = 'Middle'\n"
    "end\n";
const char kLifeOrder[] =
    "inherited frmLifeOrder: TfrmLifeOrder\n"
    "  inherited edCode: TEdit\n"
    "    Text = 'order'\n"
    "  end\n"
    "end\n";

const KvResourceEntry kLifeResources[] = {
    {"TFRMLIFEBASE", "RCDATA", reinterpret_cast<const unsigned char*>(kLifeBase),
     sizeof(kLifeBase) - 1},
    {"TFRMLIFEMIDDLE", "RCDATA", reinterpret_cast<const unsigned char*>(kLifeMiddle),
     sizeof(kLifeMiddle) - 1},
    {"TFRMLIFEORDER", "RCDATA", reinterpret_cast<const unsigned char*>(kLifeOrder),
     sizeof(kLifeOrder) - 1},
};
const KvResourceModule kLifeModule(kLifeResources, 3);

TEST_F(FormLifeTest, AnInheritedFormTakesTheNameOfTheMostDerivedDescription) {
  std::unique_ptr<TfrmLifeOrder> order(NewForm<TfrmLifeOrder>(nullptr));
  EXPECT_EQ(order->Name(), "frmLifeOrder");
  EXPECT_EQ(order->Caption(), "Middle");  // a level that does not set a value keeps the ancestor's
  auto* code = dynamic_cast<TEdit*>(order->FindComponent("edCode"));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->Text(), "order");

  // Each class of the chain is named by its own description, whatever name it had before.
  std::unique_ptr<TfrmLifeMiddle> middle(NewForm<TfrmLifeMiddle>(nullptr, "frmRenamedBefore"));
  EXPECT_EQ(middle->Name(), "frmLifeMiddle");
  std::unique_ptr<TfrmLifeBase> base(NewForm<TfrmLifeBase>(nullptr));
  EXPECT_EQ(base->Name(), "frmLifeBase");
}

}  // namespace
