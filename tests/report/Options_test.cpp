// The options form's share of the required-field list and the properties condition schemes
// keep, on the module's report form started against the in-process application server.
#include <gtest/gtest.h>

#include <memory>

#include "common/SystemObject.h"
#include "controls/KvRadioButton.h"
#include "data/KvAppTestbed.h"
#include "report/Gldp41.h"

namespace {

struct KvStartedForm {
  KvAppTestbed machine;
  TfrmGldp41* form = nullptr;
  KvStartedForm() {
    form = NewForm<TfrmGldp41>(nullptr);
    form->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
    form->SystemObject = KvTestSystemObject();
    started = form->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  }
  ~KvStartedForm() { delete form; }
  bool started = false;
};

}  // namespace

TEST(BaseOpt, TheRequiredListIsSharedByTheReportAndTheOptionPages) {
  KvStartedForm s;
  TfrmGldp41* f = s.form;
  ASSERT_TRUE(s.started) << f->MessageTexts;
  EXPECT_EQ(f->RequiredFieldList, "ed01,sp02,sp03");
  // A given time: the options' own entry goes in front, the report's stay with it.
  f->rdoExceptTime->SetCheckedProp(true);
  EXPECT_EQ(f->RequiredFieldList, "edDate,ed01,sp02,sp03");
  // The report sets its share again: its flags go with it, the options' entry stays.
  f->SetRequiredFields("ed01;N,sp03");
  EXPECT_EQ(f->RequiredFieldList, "ed01;N,sp03,edDate");
  // Back to the queue: the options' entry goes, the report's keep their flags; an entry
  // named twice and a name without a control are dropped.
  f->SetRequiredFields("ed01;N,sp03,sp03,NoSuchControl");
  f->rdoQueue->SetCheckedProp(true);
  EXPECT_EQ(f->RequiredFieldList, ",ed01;N,sp03");
}

TEST(BaseOpt, SchemesKeepTheReportsConditionsAndTheFooterAndSignIn) {
  KvStartedForm s;
  ASSERT_TRUE(s.started) << s.form->MessageTexts;
  // Page by page in tab order, the option pages left out; then the two blocks of the
  // system options.
  EXPECT_EQ(s.form->SchemeProperties,
            "ed01.text;sp02.style;rg07.itemindex;ed07.text;chk07.checked;sp03.style;"
            "rgp06.itemindex;cbo04.itemindex;chk08.checked;"
            "edNoteID.text;edNote1.text;edNote2.text;edNote3.text;chkNoteEPPrint.checked;"
            "edSignInID.text;edSignIn1.text;edSignIn2.text;edSignIn3.text;chkSignInEPPrint.checked;");
}

TEST(BaseOpt, TheComputersNameFitsTheSystemsBuffer) {
  AnsiString name;
  TfrmBaseOpt::GetClientComputerName(name);
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 15u);
}
