// TComponent ownership, names, free notification and states; TCollection.
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "classes/test_components.h"

namespace {

// Records when it is destroyed and what its owner's state was then.
class TProbe : public TComponent {
  KV_CLASS(TProbe, TComponent)
 public:
  explicit TProbe(TComponent* owner, std::vector<std::string>* log = nullptr)
      : TComponent(owner), Log(log) {}
  ~TProbe() override {
    if (Log)
      Log->push_back(Name() + (ComponentState().Contains(csDestroying) ? "(with owner)" : ""));
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove) Removed.push_back(c);
    if (op == opRemove && c == Ref) Ref = nullptr;
  }
  std::vector<std::string>* Log;
  std::vector<TComponent*> Removed;
  TComponent* Ref = nullptr;
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TProbe) {}

// Writes "<name>:<+ or -><component>" for every notification it hears.
std::vector<std::string> gHeard;
void Hear(const TComponent* ear, TComponent* c, TOperation op) {
  gHeard.push_back(ear->Name() + ":" + (op == opInsert ? "+" : "-") + (c ? c->Name() : ""));
}

class TEar : public TComponent {
  KV_CLASS(TEar, TComponent)
 public:
  using TComponent::TComponent;
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    Hear(this, c, op);
  }
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TEar) {}

// A descendant of a listening class that keeps its ancestor's Notification.
class TQuietEar : public TEar {
  KV_CLASS(TQuietEar, TEar)
 public:
  using TEar::TEar;
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TQuietEar) {}

// Overrides Notification without a metaclass of its own: its class answers TComponent's.
class TUnlistedEar : public TComponent {
 public:
  using TComponent::TComponent;
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    Hear(this, c, op);
  }
};

}  // namespace

TEST(Component, OwnerFreesItsComponentsLastFirstAndKeepsCreationOrder) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, &log);
  for (const char* n : {"A", "B", "C"}) (new TProbe(owner, &log))->SetName(n);
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(0)->Name(), "A");
  EXPECT_EQ(owner->Components(2)->Name(), "C");
  EXPECT_EQ(owner->Components(1)->ComponentIndex(), 1);
  EXPECT_THROW(owner->Components(3), EListError);
  EXPECT_EQ(owner->FindComponent("b"), owner->Components(1));
  EXPECT_EQ(owner->FindComponent(""), nullptr);

  // Deleting one takes it out of its owner's list.
  delete owner->Components(1);
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1)->Name(), "C");

  owner->SetName("Owner");
  delete owner;
  // The owner's own destructor runs first, then its components go, newest first, already
  // marked as being destroyed with their owner.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "Owner", "C(with owner)", "A(with owner)"}));
}

TEST(Component, NamesAreValidIdentifiersAndUniquePerOwner) {
  TTestForm form(nullptr);
  auto* a = new TTestControl(&form);
  auto* b = new TTestControl(&form);
  a->SetName("Button1");
  for (const char* bad : {"1abc", "a b", "a-b", "名字", "a.b"}) {
    SCOPED_TRACE(bad);
    try {
      b->SetName(bad);
      FAIL() << "accepted";
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid component name");
    }
  }
  try {
    b->SetName("BUTTON1");
    FAIL() << "accepted a duplicate";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  EXPECT_EQ(b->Name(), "");
  a->SetName("button1");  // the same component may change the case of its name
  EXPECT_EQ(a->Name(), "button1");
  b->SetName("_Second2");
  EXPECT_EQ(form.FindComponent("_second2"), b);
  // Unnamed components do not clash; the same name under another owner is fine.
  new TTestControl(&form);
  TTestForm other(nullptr);
  (new TTestControl(&other))->SetName("Button1");

  // Inserting a component whose name is taken is refused, and the component stays put.
  auto* stray = new TTestControl(&other);
  stray->SetName("_Second2");
  EXPECT_THROW(form.InsertComponent(stray), EComponentError);
  EXPECT_EQ(stray->Owner(), &other);
}

TEST(Component, FreeNotificationClearsReferencesAcrossOwners) {
  auto* left = new TProbe(nullptr);
  auto* right = new TProbe(nullptr);
  auto* holder = new TProbe(left);
  auto* target = new TProbe(right);
  holder->Ref = target;
  target->FreeNotification(holder);
  delete target;
  EXPECT_EQ(holder->Ref, nullptr);
  ASSERT_EQ(holder->Removed.size(), 1u);

  // Removing the notification first: nothing is sent.
  auto* second = new TProbe(right);
  holder->Ref = second;
  second->FreeNotification(holder);
  second->RemoveFreeNotification(holder);
  holder->Removed.clear();
  delete second;
  EXPECT_TRUE(holder->Removed.empty());

  // A holder that goes first is taken off the target's list (no dangling notification).
  auto* third = new TProbe(right);
  third->FreeNotification(holder);
  delete holder;
  delete third;
  delete left;
  delete right;
}

TEST(Component, SiblingsHearOfEachOthersRemoval) {
  TTestForm form(nullptr);
  auto* a = new TProbe(&form);
  auto* b = new TProbe(&form);
  a->Ref = b;
  form.RemoveComponent(b);
  EXPECT_EQ(a->Ref, nullptr);
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(form.ComponentCount(), 1);
  // A component moves between owners through InsertComponent.
  TTestForm other(nullptr);
  other.InsertComponent(b);
  EXPECT_EQ(b->Owner(), &other);
  other.InsertComponent(a);
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(other.ComponentCount(), 2);
  other.DestroyComponents();
  EXPECT_EQ(other.ComponentCount(), 0);
}

// The owner tells only the components that react, but every one of them, the last first:
// those overriding Notification (with or without a metaclass of their own, or through an
// ancestor), and plain components that came to own components, which pass it on.
TEST(Component, InsertAndRemovalReachEveryComponentThatReacts) {
  TTestForm form(nullptr);
  auto make = [&](TComponent* c, const char* name) {
    c->SetName(name);
    for (int i = 0; i < 20; ++i) new TComponent(&form);  // plain ones that hear nothing
    return c;
  };
  make(new TEar(&form), "Ear");
  make(new TUnlistedEar(&form), "Unlisted");
  TComponent* box = make(new TComponent(&form), "Box");
  make(new TQuietEar(&form), "Heir");
  // The plain box has been passed over by now; from now on it owns a listener.
  (new TEar(box))->SetName("Inner");
  // A plain one that gets a free notification from another owner hears removals.
  TComponent* linked = make(new TComponent(&form), "Linked");
  TTestForm other(nullptr);
  auto* remote = new TEar(&other);
  remote->SetName("Remote");
  remote->FreeNotification(linked);

  gHeard.clear();
  auto* added = new TComponent(&form);
  added->SetName("Added");  // named after the insert: its insert names nobody
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Heir:+", "Inner:+", "Unlisted:+", "Ear:+"}));

  // A reorder is followed: the ear now comes last, so it hears first.
  form.FindComponent("Ear")->SetComponentIndex(form.ComponentCount() - 1);
  gHeard.clear();
  form.RemoveComponent(added);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Ear:-Added", "Heir:-Added", "Inner:-Added",
                                              "Unlisted:-Added"}));
  delete added;
  // Freeing the remote one clears the link of the plain one, which then goes quietly.
  delete remote;
  gHeard.clear();
  delete linked;
  EXPECT_EQ(gHeard, (std::vector<std::string>{"Ear:-Linked", "Heir:-Linked", "Inner:-Linked",
                                              "Unlisted:-Linked"}));
  EXPECT_TRUE(TEar::StaticClass()->OverridesNotification());
  EXPECT_TRUE(TQuietEar::StaticClass()->OverridesNotification());
  EXPECT_FALSE(TComponent::StaticClass()->OverridesNotification());
}

TEST(Component, SetComponentIndexReorders) {
  TTestForm form(nullptr);
  for (const char* n : {"A", "B", "C"}) (new TTestControl(&form))->SetName(n);
  form.Components(2)->SetComponentIndex(0);
  EXPECT_EQ(form.Components(0)->Name(), "C");
  EXPECT_EQ(form.Components(1)->Name(), "A");
  form.Components(0)->SetComponentIndex(99);
  EXPECT_EQ(form.Components(2)->Name(), "C");
}

TEST(Component, DesigningSpreadsToOwnedComponents) {
  TTestForm form(nullptr);
  auto* a = new TTestControl(&form);
  form.SetDesigning(true);
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  auto* b = new TTestControl(&form);  // joins a designing owner
  EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
}

TEST(Collection, ItemsBelongToTheirCollection) {
  TTestForm form(nullptr);
  TTestControl c(&form);
  TCollection* items = c.GetItems();
  auto* first = dynamic_cast<TTestItem*>(items->Add());
  ASSERT_NE(first, nullptr);
  first->FCaption = "one";
  auto* second = static_cast<TTestItem*>(items->Add());
  second->FCaption = "two";
  auto* third = static_cast<TTestItem*>(items->Insert(0));
  third->FCaption = "zero";
  EXPECT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Items(0), third);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(items->FindItemID(second->ID()), second);
  EXPECT_THROW(items->Items(3), EListError);
  EXPECT_THROW(items->Items(-1), EListError);
  EXPECT_EQ(first->Collection(), items);
  EXPECT_EQ(items->GetOwner(), &c);

  second->SetIndex(0);
  EXPECT_EQ(items->Items(0), second);
  delete first;  // an item deleted by itself leaves the collection
  EXPECT_EQ(items->Count(), 2);
  items->Delete(0);
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(static_cast<TTestItem*>(items->Items(0))->FCaption, "zero");

  TTestControl copy(&form);
  copy.GetItems()->Add();
  copy.GetItems()->Add();
  copy.GetItems()->Assign(items);
  ASSERT_EQ(copy.GetItems()->Count(), 1);
  EXPECT_EQ(static_cast<TTestItem*>(copy.GetItems()->Items(0))->FCaption, "zero");
  items->Clear();
  EXPECT_EQ(items->Count(), 0);
}

TEST(Persistent, AssignWithoutSupportRaises) {
  TTestFont font;
  TTestItem* none = nullptr;
  EXPECT_THROW(font.Assign(none), EConvertError);
  TTestForm form(nullptr);
  TTestControl c(&form);
  try {
    font.Assign(c.GetItems());
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TOwnedCollection to a TTestFont");
  }
}

namespace {

// Notes in BeforeDestruction what it can still see of its own most derived part.
class TLastWords : public TComponent {
 public:
  TLastWords(TComponent* owner, std::vector<std::string>* log, bool fail = false)
      : TComponent(owner), Log(log), Fail(fail) {}
  ~TLastWords() override {
    Words = "gone";
    Log->push_back("destructor");
  }
  void BeforeDestruction() override {
    TComponent::BeforeDestruction();
    Log->push_back("before " + Words);
    if (Fail) throw Exception("last words failed");
  }
  std::vector<std::string>* Log;
  bool Fail;
  std::string Words = "whole";
};

// A class whose TObject part does not start the object. The compiler takes the delete in
// its deleting destructor for a free of an inner pointer; the object's memory is freed
// from its start (the sanitizer build checks it).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
struct IAnswer {
  virtual ~IAnswer() = default;
  virtual int Answer() const = 0;
  long Padding[3] = {};
};
class TAnswerer : public IAnswer, public TLastWords {
 public:
  using TLastWords::TLastWords;
  int Answer() const override { return 42; }
};
#pragma GCC diagnostic pop

}  // namespace

TEST(Object, EveryFreeRunsBeforeDestructionOnTheWholeObjectFirst) {
  const std::vector<std::string> expected{"before whole", "destructor"};
  struct Way {
    const char* Name;
    std::function<void(std::vector<std::string>*)> Run;
  };
  const std::vector<Way> ways = {
      {"delete through TObject", [](auto* log) {
         TObject* o = new TLastWords(nullptr, log);
         delete o;
       }},
      {"Free", [](auto* log) { (new TLastWords(nullptr, log))->Free(); }},
      {"FreeAndNil", [](auto* log) {
         auto* o = new TLastWords(nullptr, log);
         FreeAndNil(o);
         EXPECT_EQ(o, nullptr);
       }},
      {"owner freed", [](auto* log) {
         auto* owner = new TComponent(nullptr);
         new TLastWords(owner, log);
         delete owner;
       }},
      {"unique_ptr", [](auto* log) { std::make_unique<TLastWords>(nullptr, log).reset(); }},
      {"TObject part not first", [](auto* log) {
         TObject* o = new TAnswerer(nullptr, log);
         delete o;
       }},
      {"failing last words", [](auto* log) { delete new TLastWords(nullptr, log, true); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    std::vector<std::string> log;
    way.Run(&log);
    EXPECT_EQ(log, expected);
  }
}

namespace {

// The owner finds its components by name through an index: renames, removals and moves
// between owners keep it true.
TEST(Component, NamesStayFoundThroughRenamesRemovalsAndMoves) {
  TComponent owner(nullptr), other(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("edCode");
  auto* b = new TComponent(&owner);
  b->SetName("edName");
  EXPECT_EQ(owner.FindComponent("EDCODE"), a);
  a->SetName("edAccount");
  EXPECT_EQ(owner.FindComponent("edCode"), nullptr);
  EXPECT_EQ(owner.FindComponent("edaccount"), a);
  b->SetName("edCode");  // the old name is free again
  EXPECT_EQ(owner.FindComponent("edCode"), b);
  EXPECT_THROW(a->SetName("EDCODE"), EComponentError);
  EXPECT_EQ(owner.FindComponent("edAccount"), a);

  owner.RemoveComponent(b);
  other.InsertComponent(b);
  EXPECT_EQ(owner.FindComponent("edCode"), nullptr);
  EXPECT_EQ(other.FindComponent("edCode"), b);
  delete a;
  EXPECT_EQ(owner.FindComponent("edAccount"), nullptr);
  auto* c = new TComponent(&owner);
  c->SetName("edAccount");
  EXPECT_EQ(owner.FindComponent("edAccount"), c);
}

}  // namespace
