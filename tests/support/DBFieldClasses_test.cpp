// DBFieldClasses: the field classes are registered while the module is loaded.
#include "support/DBFieldClasses.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/db_fields.h"
#include "platform/classes/formtext.h"

namespace {

class TFieldHolder : public TComponent {
  KV_CLASS(TFieldHolder, TComponent)
 public:
  explicit TFieldHolder(TComponent* owner) : TComponent(owner) {}
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};

}  // namespace

KV_IMPLEMENT_CLASS(TFieldHolder) {}

namespace {
// The unit as the library's main block runs it: initialised at load, finalised at unload.
// (tests/e2e/library_e2e.cpp shows that the real library does exactly this.)
class DBFieldClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DBFieldClassesInitCount(), 0);
    ASSERT_EQ(GetClass("TStringField"), nullptr);
    DBFieldClassesInitialization();
  }
  void TearDown() override {
    while (DBFieldClassesInitCount() > 0) DBFieldClassesFinalization();
  }
};
}  // namespace

TEST_F(DBFieldClasses, RegisteredAtLoadByNameAndCreatableFromStoredDescriptions) {
  ASSERT_EQ(DBFieldClassesInitCount(), 1);
  for (const char* name :
       {"TADTField", "TAggregateField", "TArrayField", "TAutoIncField", "TBCDField", "TBinaryField",
        "TBlobField", "TBooleanField", "TBytesField", "TCurrencyField", "TDateField",
        "TDataSetField", "TDateTimeField", "TFloatField", "TGraphicField", "TIntegerField",
        "TLargeintField", "TMemoField", "TNumericField", "TObjectField", "TReferenceField",
        "TSmallintField", "TStringField", "TTimeField", "TVarBytesField", "TWordField"}) {
    SCOPED_TRACE(name);
    TClass cls = GetClass(name);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->InheritsFrom(TField::StaticClass()));
  }
  std::unique_ptr<TComponent> holder(ReadComponentFromText(
      "object H: TFieldHolder\n"
      "  object qryName: TStringField\n"
      "    FieldName = 'NAME'\n"
      "    Size = 40\n"
      "  end\n"
      "  object qryId: TIntegerField\n"
      "    FieldName = 'ID'\n"
      "    Visible = False\n"
      "  end\n"
      "end\n",
      nullptr));
  auto* name = dynamic_cast<TStringField*>(holder->FindComponent("qryName"));
  auto* id = dynamic_cast<TIntegerField*>(holder->FindComponent("qryId"));
  ASSERT_TRUE(name && id);
  EXPECT_EQ(name->FFieldName, "NAME");
  EXPECT_EQ(name->FSize, 40);
  EXPECT_FALSE(id->FVisible);
}

TEST_F(DBFieldClasses, TheInitialisationCountDecidesWhenTheyGo) {
  ASSERT_EQ(DBFieldClassesInitCount(), 1);
  DBFieldClassesInitialization();  // a repeated initialisation registers nothing more
  EXPECT_EQ(DBFieldClassesInitCount(), 2);
  DBFieldClassesFinalization();
  EXPECT_NE(GetClass("TStringField"), nullptr);
  DBFieldClassesFinalization();  // as at unload: the count is back to 0
  EXPECT_EQ(GetClass("TStringField"), nullptr);
  EXPECT_EQ(GetClass("TWordField"), nullptr);
  DBFieldClassesInitialization();  // as at the next load
  EXPECT_EQ(GetClass("TStringField"), TStringField::StaticClass());
  // Registering what is registered already is accepted.
  EXPECT_NO_THROW(RegisterFieldClasses());
}
