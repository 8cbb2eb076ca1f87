// Automation objects: late-bound calls by name, by-reference arguments, failures as
// EOleException, reference counting, and creation by ProgID.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/comobj.h"
#include "platform/os/registry.h"

namespace {

// A small automation object with one of each kind of member.
class TCounterObject : public TAutoObject {
  KV_CLASS(TCounterObject, TAutoObject)
 public:
  // Counts live instances, a TTallyObject included, since its construction runs this constructor
  // too. Tests compare it with a value taken before they create anything.
  static inline int Alive = 0;
  TCounterObject() { ++Alive; }

  Variant FName = AnsiString("first");
  Integer GetCount() const { return FCount; }
  // Reading and writing Item do not mirror each other: reading answers ten times the index and
  // ignores FCount, while writing sets FCount to index plus value.
  Variant GetItem(KvDispArgs& a) { return a.Arg(0).AsInteger() * 10; }
  void SetItem(KvDispArgs& a, const Variant& v) { FCount = a.Arg(0).AsInteger() + v.AsInteger(); }
  Variant Add(KvDispArgs& a) {
    // Runs before the argument is read, so a call without one leaves FCount as it was and reaches
    // the caller as DISP_E_BADPARAMCOUNT.
    a.Require(1, "Add");
    FCount += a.Arg(0).AsInteger();
    return FCount;
  }
  // A static member registers like the others and takes the object as its first parameter. It
  // ignores argument 0 and writes arguments 1 and 2, which the caller passes through VarByRef to
  // receive the values.
  static bool Split(TCounterObject*, KvDispArgs& a) {
    a.Out(1) = Variant(AnsiString("left"));
    a.Out(2) = Variant(AnsiString("right"));
    return true;
  }
  // Raises an exception that is not an OLE one; the caller is expected to get an EOleException
  // with code E_FAIL, the same message, and the class name as Source.
  void Fail(KvDispArgs&) { throw EConvertError("bad value"); }

 protected:
  ~TCounterObject() override { --Alive; }

 private:
  Integer FCount = 0;
};

// Adds no reference itself: the returned Variant is the first holder, and the object goes when
// that Variant and its copies are gone.
Variant NewCounter() { return Variant(static_cast<IDispatch*>(new TCounterObject)); }

// A descendant: its own members beside the inherited ones, one of them replacing its
// ancestor's.
class TTallyObject : public TCounterObject {
  KV_CLASS(TTallyObject, TCounterObject)
 public:
  Integer FLimit = 3;
  // Calls the ancestor's Add directly and not by name, so registering this method as "Add" causes
  // no recursion. Both calls read the same argument: with 2, a new object counts 0, 2, 4 and
  // answers 4.
  Variant AddTwice(KvDispArgs& a) {
    Add(a);
    return Add(a);
  }
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TCounterObject) {
  r.DispProp("Name", &TCounterObject::FName);
  // Registered with a getter alone, so writing Count fails with DISP_E_MEMBERNOTFOUND.
  r.DispProp("Count", &TCounterObject::GetCount);
  r.DispProp("Item", &TCounterObject::GetItem, &TCounterObject::SetItem);
  r.DispMethod("Add", &TCounterObject::Add);
  r.DispMethod("Split", &TCounterObject::Split);
  r.DispMethod("Fail", &TCounterObject::Fail);
}

KV_IMPLEMENT_CLASS_UNREGISTERED(TTallyObject) {
  r.DispProp("Limit", &TTallyObject::FLimit);
  r.DispMethod("Add", &TTallyObject::AddTwice);
}

TEST(AutoObject, MembersAreFoundIgnoringCase) {
  Variant obj = NewCounter();
  EXPECT_EQ(OleFunction(obj, "add", {5}).AsInteger(), 5);
  EXPECT_EQ(OleFunction(obj, "ADD", {2}).AsInteger(), 7);
  EXPECT_EQ(OlePropertyGet(obj, "count").AsInteger(), 7);
  EXPECT_EQ(OlePropertyGet(obj, "Item", {4}).AsInteger(), 40);
  OlePropertySet(obj, "NAME", Variant(AnsiString("second")));
  EXPECT_EQ(VarToStr(OlePropertyGet(obj, "name")), "second");
  EXPECT_TRUE(VarToDispatch(obj)->HasMember("split"));
  EXPECT_FALSE(VarToDispatch(obj)->HasMember("Splat"));
}

TEST(AutoObject, ADescendantInheritsAndReplacesMembers) {
  Variant obj(static_cast<IDispatch*>(new TTallyObject));
  EXPECT_EQ(OleFunction(obj, "Add", {2}).AsInteger(), 4);  // the descendant's own Add
  EXPECT_EQ(OlePropertyGet(obj, "Count").AsInteger(), 4);  // inherited
  // A stored value converts to the data member's type when written.
  OlePropertySet(obj, "limit", Variant(AnsiString("7")));
  EXPECT_EQ(OlePropertyGet(obj, "LIMIT").AsInteger(), 7);
  EXPECT_THROW(OlePropertySet(obj, "Limit", Variant(AnsiString("many"))), EOleException);
  // The ancestor does not see its descendant's members.
  EXPECT_FALSE(VarToDispatch(NewCounter())->HasMember("Limit"));
  try {
    OleFunction(obj, "Nothing");
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Source, "TTallyObject");
  }
}

TEST(AutoObject, ByReferenceArgumentsAreWrittenBack) {
  Variant obj = NewCounter();
  Variant left, right;
  EXPECT_TRUE(OleFunction(obj, "Split", {Variant(AnsiString("a|b")), VarByRef(left), VarByRef(right)})
                  .AsBoolean());
  EXPECT_EQ(VarToStr(left), "left");
  EXPECT_EQ(VarToStr(right), "right");
}

TEST(AutoObject, FailuresRaiseOleExceptions) {
  Variant obj = NewCounter();
  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t code;
  };
  const Case cases[] = {
      {"unknown member", [&] { OleFunction(obj, "Nothing"); }, DISP_E_UNKNOWNNAME},
      {"read-only property", [&] { OlePropertySet(obj, "Count", 1); }, DISP_E_MEMBERNOTFOUND},
      {"missing argument", [&] { OleFunction(obj, "Add"); }, DISP_E_BADPARAMCOUNT},
      {"member raises", [&] { OleFunction(obj, "Fail"); }, E_FAIL},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": nothing raised";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.what;
    }
  }
  try {
    OleFunction(obj, "Fail");
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), "bad value");
    EXPECT_EQ(e.Source, "TCounterObject");
  }
  // A Variant without an object cannot be called.
  EXPECT_THROW(OleFunction(Variant(3), "Add", {1}), EVariantError);
  EXPECT_THROW(OlePropertyGet(Unassigned, "Count"), EVariantError);
  EXPECT_FALSE(VarIsDispatch(Variant(3)));
  EXPECT_TRUE(VarIsDispatch(obj));
}

TEST(AutoObject, TheLastReferenceFreesTheObject) {
  const int before = TCounterObject::Alive;
  {
    Variant a = NewCounter();
    Variant b = a;
    // The array element is a third holder of the one object. After a is cleared, b and the array
    // still keep it alive, and Alive stays one above the start.
    Variant holder = VarArrayOf({b});
    a.Clear();
    EXPECT_EQ(TCounterObject::Alive, before + 1);
    EXPECT_EQ(OleFunction(holder[0], "Add", {1}).AsInteger(), 1);
  }
  EXPECT_EQ(TCounterObject::Alive, before);
}

TEST(ProgIds, InProcessFactoriesAndUnknownNames) {
  RegisterOleFactory("Test.Counter", [] {
    auto* o = new TCounterObject;
    // A factory returns a bare pointer, so it counts the reference it hands out. The Variant from
    // CreateOleObject ends up owning that reference: Alive is back at its start once the Variant
    // is gone.
    o->AddRef();
    return static_cast<IDispatch*>(o);
  });
  const int before = TCounterObject::Alive;
  {
    Variant obj = CreateOleObject("test.COUNTER");
    EXPECT_EQ(OleFunction(obj, "Add", {3}).AsInteger(), 3);
    EXPECT_EQ(TCounterObject::Alive, before + 1);
  }
  EXPECT_EQ(TCounterObject::Alive, before);
  UnregisterOleFactory("Test.Counter");

  // Nothing registered in the process nor in the registry store.
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("comobj-test-" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the whole text is in the file
  // before CreateOleObject looks for it.
  std::ofstream(store) << "[HKEY_CLASSES_ROOT\\Test.Missing\\InprocServer32]\n"
                          "@ = sz:/nonexistent/folder/missing.dll\n"
                          "Entry = sz:CreateObject\n";
  setenv("KV_REGISTRY", store.c_str(), 1);
  try {
    CreateOleObject("Test.Counter");
    ADD_FAILURE() << "an unregistered ProgID was created";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, CO_E_CLASSSTRING);
  }
  // Registered, but its library cannot be loaded.
  try {
    CreateOleObject("Test.Missing");
    ADD_FAILURE() << "a ProgID without its library was created";
  } catch (const EOleSysError& e) {
    // A ProgID that is found but whose library fails to load gives E_FAIL and names the library,
    // which tells it apart from an unknown ProgID's CO_E_CLASSSTRING.
    EXPECT_EQ(e.ErrorCode, E_FAIL) << e.Message();
    EXPECT_NE(e.Message().find("missing.dll"), std::string::npos) << e.Message();
  }
  unsetenv("KV_REGISTRY");
  std::filesystem::remove(store);
}
