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
 public:
  static inline int Alive = 0;
  TCounterObject() : TAutoObject("TCounterObject") {
    ++Alive;
    AddValueProperty("Name", Variant(AnsiString("first")));
    AddProperty("Count", [this] { return Variant(FCount); });
    AddProperty("Item", [this](TDispArgs& a) { return Variant(a.Arg(0).AsInteger() * 10); },
                [this](TDispArgs& a, const Variant& v) { FCount = a.Arg(0).AsInteger() + v.AsInteger(); });
    AddMethod("Add", [this](TDispArgs& a) {
      a.Require(1, "Add");
      FCount += a.Arg(0).AsInteger();
      return Variant(FCount);
    });
    AddMethod("Split", [](TDispArgs& a) {
      a.Out(1) = Variant(AnsiString("left"));
      a.Out(2) = Variant(AnsiString("right"));
      return Variant(true);
    });
    AddMethod("Fail", [](TDispArgs&) -> Variant { throw EConvertError("bad value"); });
  }

 protected:
  ~TCounterObject() override { --Alive; }

 private:
  Integer FCount = 0;
};

Variant NewCounter() { return Variant(static_cast<IDispatch*>(new TCounterObject)); }

}  // namespace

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
    EXPECT_EQ(e.ErrorCode, E_FAIL) << e.Message();
    EXPECT_NE(e.Message().find("missing.dll"), std::string::npos) << e.Message();
  }
  unsetenv("KV_REGISTRY");
  std::filesystem::remove(store);
}
