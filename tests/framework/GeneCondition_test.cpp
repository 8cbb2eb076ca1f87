// The scheme dialog: the date conditions it offers and their records, the editor's rows,
// the name checks with the replace question, and the dates a scheme then keeps.
#include "BaseGeneFixture.h"

#include <algorithm>

#include "KvBuild.h"
#include "framework/GeneConditionCF.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/keys.h"
#include "platform/ui/spin.h"
#include "support/LibStrsFields.h"
#if KV_BUILD == 90
#include "controls/KvtEdit.h"
#endif

namespace {

const AnsiString R3(1, '\x03');

AnsiString Record(std::initializer_list<AnsiString> fields) {
  AnsiString text;
  for (const AnsiString& f : fields) text += (text.empty() ? "" : R3) + f;
  return text;
}

const AnsiString kFreshRange = Record({"0", "sp03", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"});

class GeneConditionTest : public BaseGeneFixture {
 protected:
  void SetUp() override {
    BaseGeneFixture::SetUp();
    f.reset(Start<TfrmGldSchemes>());
    f->SetCaption("Report [Test Co]");
    Desktop().ClearRecords();
  }
  void TearDown() override {
    dialog.reset();
    f.reset();
    BaseGeneFixture::TearDown();
  }
  // The dialog as the options form opens it, shown so that the user can work in it.
  TfrmGeneCondition& Open() {
    dialog.reset();
    dialog.reset(TfrmGeneCondition::CreateWithDates(f.get(), f->DateFields, 4));
    dialog->Show();
    Application->ProcessMessages();
    return *dialog;
  }
  std::vector<AnsiString> Conditions() const {
    std::vector<AnsiString> items;
    for (int i = 0; i < dialog->cbodatecondition->Items()->Count(); ++i)
      items.push_back(dialog->cbodatecondition->Items()->Strings(i));
    return items;
  }
  std::vector<AnsiString> Records() const {
    std::vector<AnsiString> lines;
    for (int i = 0; i < f->DateVariables->Count(); ++i) lines.push_back(f->DateVariables->Strings(i));
    return lines;
  }
  // The user chooses item Index of a combo box of the editor.
  static void Choose(TComboBox* combo, int index) {
    combo->SetFocus();
    combo->SetItemIndex(index);
    combo->OnChange(combo);
  }
  // The user types a number into a spin edit and leaves it.
  void Type(TSpinEdit* edit, const AnsiString& text) {
    edit->SetFocus();
    edit->SetText(text);
    dialog->cbodatecondition->SetFocus();
  }
  // What ShowSchemeDialog answers when the user does what act does in the dialog.
  Variant Show(std::function<void(TfrmGeneCondition&)> act) {
    Desktop().AddResponder({"ModalForm", "TfrmGeneCondition", "", ""},
                           [act](TCustomForm& form, KvDesktopRecord&) { act(dynamic_cast<TfrmGeneCondition&>(form)); });
    Variant answer;
    ShowSchemeDialog(f->DateFields, f.get(), 4, answer);
    return answer;
  }
  std::unique_ptr<TfrmGldSchemes> f;
  std::unique_ptr<TfrmGeneCondition> dialog;
};

}  // namespace

TEST_F(GeneConditionTest, TheReportsOwnDateConditionsAreOfferedWithFreshRecords) {
  f->DateVariables->Add("left from an earlier save");
  TfrmGeneCondition& d = Open();
  EXPECT_EQ(d.Caption(), "Report [Test Co]");
  EXPECT_EQ(d.Width(), 420);
  EXPECT_EQ(d.Height(), 211);
  EXPECT_TRUE(d.BorderIcons().Empty());
  EXPECT_EQ(d.edConName->MaxLength(), 20);
  EXPECT_EQ(d.edConName->Color(), static_cast<TColor>(0x00AFFFFF));
  // The options form's edDate, meStartDate, meEndDate and the print date are not offered;
  // an edit is offered under its option caption, else its attached label, else its name.
  EXPECT_EQ(Conditions(), (std::vector<AnsiString>{DesignText("选择信息日期"), "Report day", "Due day", "meLast"}));
  EXPECT_EQ(Records(), (std::vector<AnsiString>{kFreshRange, Record({"1", "meDay", "N", "0", "0", "0", "0", "D"}),
                                                Record({"1", "meDue", "N", "0", "0", "0", "0", "D"}),
                                                Record({"1", "meLast", "N", "0", "0", "0", "0", "D"})}));
  EXPECT_TRUE(d.gbDateFields->Enabled());
  EXPECT_EQ(d.cbodatecondition->ItemIndex(), 0);
  EXPECT_TRUE(d.pnSp->Visible());
  EXPECT_FALSE(d.pnEdit->Visible());
  // Switched off, a row's controls are disabled; but the day offset of the mode "plus or
  // minus" is open whatever the check box says.
  for (TControl* c : std::vector<TControl*>{d.seSetDay_B1, d.cboSetDay_B1, d.cboSetDay_B2, d.seSetDay_E1, d.cboSetDay_E1,
                                            d.cboSetDay_E2, d.seSetDay1, d.cboSetDay1, d.cboSetDay2, d.seSetDay2})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_TRUE(d.seSetDay_B2->Enabled());
  EXPECT_TRUE(d.seSetDay_E2->Enabled());
  // A second opening starts from fresh records again.
  ClickControl(d.spDate_B);
  dialog.reset();
  Open();
  EXPECT_EQ(Records()[0], kFreshRange);
}

TEST_F(GeneConditionTest, NamesThatAreNotDateConditionsAreNotOfferedAndNoneDisablesTheGroup) {
  // A check box and a name without a component among the report's date fields.
  f->DateFields = "chk01,meGone," + f->DateFields;
  Open();
  EXPECT_EQ(Conditions().size(), 4u);
  EXPECT_EQ(Conditions()[0], DesignText("选择信息日期"));
#if KV_BUILD == 90
  // A labelled edit is offered under its own caption.
  auto* labelled = f->Add<TKvEdit>("edLabelled", 20);
  labelled->SetCaption("Labelled");
  f->DateFields = "edLabelled," + f->DateFields;
  Open();
  EXPECT_EQ(Conditions()[0], "Labelled");
#endif
  // Every name left out: nothing to edit.
  dialog.reset();
  dialog.reset(TfrmGeneCondition::CreateWithDates(f.get(), f->DateFields, CountFields(f->DateFields, ",")));
  EXPECT_FALSE(dialog->gbDateFields->Enabled());
  EXPECT_EQ(dialog->cbodatecondition->Items()->Count(), 0);
  EXPECT_EQ(f->DateVariables->Count(), 0);
}

TEST_F(GeneConditionTest, TheRowsEnableTheirControlsAndStoreWhatTheUserEnters) {
  TfrmGeneCondition& d = Open();
  ClickControl(d.spDate_B);
  for (TControl* c : std::vector<TControl*>{d.seSetDay_B1, d.cboSetDay_B1, d.cboSetDay_B2, d.seSetDay_B2})
    EXPECT_TRUE(c->Enabled()) << c->Name();
  EXPECT_FALSE(d.seSetDay_E1->Enabled());
  EXPECT_EQ(Records()[0], Record({"0", "sp03", "Y", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"}));
  // The first day has no day offset; plus or minus has one.
  Choose(d.cboSetDay_B2, 1);
  EXPECT_FALSE(d.seSetDay_B2->Enabled());
  Choose(d.cboSetDay_B2, 0);
  EXPECT_TRUE(d.seSetDay_B2->Enabled());
  // Switched off, the row closes; shown again with plus or minus, its day offset opens.
  ClickControl(d.spDate_B);
  for (TControl* c : std::vector<TControl*>{d.seSetDay_B1, d.cboSetDay_B1, d.cboSetDay_B2, d.seSetDay_B2})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  Choose(d.cbodatecondition, 0);
  EXPECT_TRUE(d.seSetDay_B2->Enabled());
  EXPECT_FALSE(d.cboSetDay_B2->Enabled());
  ClickControl(d.spDate_B);
  // A blank count or day offset is 0 once left.
  Type(d.seSetDay_B2, "");
  EXPECT_EQ(d.seSetDay_B2->Text(), "0");
  Type(d.seSetDay_B2, "abc");
  EXPECT_EQ(d.seSetDay_B2->Text(), "0");
  Type(d.seSetDay_B2, "-7");
  EXPECT_EQ(d.seSetDay_B2->Text(), "-7");
  EXPECT_EQ(ExtractField(Records()[0], R3, 7), "-7");
  Type(d.seSetDay_B1, "-1");
  Choose(d.cboSetDay_B1, 1);
  Choose(d.cboSetDay_B2, 1);
  ClickControl(d.spDate_E);
  Type(d.seSetDay_E1, "-1");
  Choose(d.cboSetDay_E1, 1);
  Choose(d.cboSetDay_E2, 2);
  EXPECT_EQ(Records()[0], Record({"0", "sp03", "Y", "-1", "1", "1", "-7", "Y", "-1", "1", "2", "0", "D"}));

  // Another condition: the single-date row; returning shows what was stored for the first.
  Choose(d.cbodatecondition, 2);
  EXPECT_FALSE(d.pnSp->Visible());
  EXPECT_TRUE(d.pnEdit->Visible());
  EXPECT_FALSE(d.edSetDate->Checked());
  ClickControl(d.edSetDate);
  Type(d.seSetDay1, "2");
  Choose(d.cboSetDay2, 2);
  EXPECT_FALSE(d.seSetDay2->Enabled());
  EXPECT_EQ(Records()[2], Record({"1", "meDue", "Y", "2", "0", "2", "0", "D"}));
  Choose(d.cbodatecondition, 0);
  EXPECT_TRUE(d.pnSp->Visible());
  EXPECT_TRUE(d.spDate_B->Checked());
  EXPECT_EQ(d.seSetDay_B1->Text(), "-1");
  EXPECT_EQ(d.cboSetDay_B1->ItemIndex(), 1);
  EXPECT_EQ(d.cboSetDay_B2->ItemIndex(), 1);
  EXPECT_FALSE(d.seSetDay_B2->Enabled());
  EXPECT_EQ(d.cboSetDay_E2->ItemIndex(), 2);
  EXPECT_FALSE(d.Editing);
  EXPECT_EQ(Records()[0], Record({"0", "sp03", "Y", "-1", "1", "1", "-7", "Y", "-1", "1", "2", "0", "D"}));
  // A record that cannot be shown leaves the editor where it stopped.
  f->DateVariables->Put(1, Record({"1", "meDay", "Y", "3", "month", "0", "0", "D"}));
  EXPECT_NO_THROW(Choose(d.cbodatecondition, 1));
  EXPECT_EQ(d.seSetDay1->Text(), "3");
}

TEST_F(GeneConditionTest, TheNameMustNotBeEmptyAndAnExistingSchemeIsReplacedOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(f->SaveScheme("ed01.text;", "Plan", false));
  std::vector<TModalResult> stillOpen;
  const Variant answer = Show([&](TfrmGeneCondition& d) {
    for (const char* name : {"", "   "}) {
      d.edConName->SetText(name);
      PressButton(d, "btnOk");
      stillOpen.push_back(d.ModalResult());
    }
    // The existing name: Cancel to the question keeps the dialog, OK replaces.
    d.btnCancel->SetFocus();
    d.edConName->SetText("Plan");
    Desktop().Answer({"MessageDlg", "", "", ""}, mrCancel);
    PressButton(d, "btnOk");
    stillOpen.push_back(d.ModalResult());
    EXPECT_EQ(d.ActiveControl(), d.edConName);
    EXPECT_FALSE(d.Replace);
    Desktop().Answer({"MessageDlg", "", "", ""}, mrOk);
    PressButton(d, "btnOk");
  });
  EXPECT_EQ(stillOpen, (std::vector<TModalResult>{mrNone, mrNone, mrNone}));
  const std::vector<AnsiString> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], DesignText("方案名不可空白!") + "      ");
  EXPECT_EQ(boxes[1], boxes[0]);
  EXPECT_EQ(boxes[2], DesignText("此方案名已存在！是否将原来的方案替换为此方案?") + "      ");
  EXPECT_EQ(boxes[3], boxes[2]);
  EXPECT_EQ(Desktop().Records().back().Buttons, (std::vector<AnsiString>{"OK", "Cancel"}));
  ASSERT_TRUE(VarIsArray(answer));
  EXPECT_EQ(VarToStr(answer[0]), "Plan");
  EXPECT_EQ(VarToStr(answer[1]), f->DateFields);
  EXPECT_TRUE(answer[2].AsBoolean());
  // The validator was asked whether the user has a scheme of that name in the program.
  const auto& calls = kvsys::KvSysObject::Of(sys)->Calls();
  EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                         [](const AnsiString& c) { return c.find("CheckValue(GENES, 01") == 0 && c.find("Plan") != AnsiString::npos && c.find("U01") != AnsiString::npos && c.find("GLDP41") != AnsiString::npos; }),
            calls.end());
}

TEST_F(GeneConditionTest, ANewNameClosesAtOnceAndCancelOrEscAnswersEmptyTexts) {
  Variant answer = Show([](TfrmGeneCondition& d) {
    d.edConName->SetText(" New plan ");
    PressButton(d, "btnOk");
  });
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(VarToStr(answer[0]), " New plan ");
  EXPECT_FALSE(answer[2].AsBoolean());
  for (bool esc : {false, true}) {
    answer = Show([esc](TfrmGeneCondition& d) {
      d.edConName->SetText("Typed");
      if (esc) {
        d.edConName->SetFocus();
        PressKey(VK_ESCAPE);
      } else {
        PressButton(d, "btnCancel");
      }
    });
    ASSERT_TRUE(VarIsArray(answer));
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(VarToStr(answer[i]), "") << esc << i;
  }
}

TEST_F(GeneConditionTest, EnterMovesToTheNextControl) {
  TfrmGeneCondition& d = Open();
  d.edConName->SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(d.ActiveControl(), d.btnOk);
}

TEST_F(GeneConditionTest, ASchemeSavedWithRelativeDatesKeepsTheMovedRange) {
  f->sp03->BeginMaskEdit->SetText("2024/05/15");
  f->sp03->FinalMaskEdit->SetText("2024/05/20");
  // The previous month, from its first to its last day.
  const Variant answer = Show([](TfrmGeneCondition& d) {
    d.edConName->SetText("Last month");
    ClickControl(d.spDate_B);
    d.seSetDay_B1->SetFocus();
    d.seSetDay_B1->SetText("-1");
    Choose(d.cboSetDay_B1, 1);
    Choose(d.cboSetDay_B2, 1);
    ClickControl(d.spDate_E);
    d.seSetDay_E1->SetFocus();
    d.seSetDay_E1->SetText("-1");
    Choose(d.cboSetDay_E1, 1);
    Choose(d.cboSetDay_E2, 2);
    PressButton(d, "btnOk");
  });
  ASSERT_EQ(VarToStr(answer[0]), "Last month");
  EXPECT_EQ(f->DateVariables->Strings(0), Record({"0", "sp03", "Y", "-1", "1", "1", "0", "Y", "-1", "1", "2", "0", "D"}));
  ASSERT_TRUE(f->SaveScheme("sp03.style;", VarToStr(answer[0]), answer[2].AsBoolean()));
  std::vector<AnsiString> row;
  for (const auto& r : KvStoredSchemes("U01", "GLDP41"))
    if (r[0] == "Last month") row = r;
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row[4], "sp_Range" + R3 + "20240401" + R3 + "20240430\r\n");
  // Left unchanged in the dialog, the range is kept as entered.
  Show([](TfrmGeneCondition& d) {
    d.edConName->SetText("As entered");
    PressButton(d, "btnOk");
  });
  ASSERT_TRUE(f->SaveScheme("sp03.style;", "As entered", false));
  for (const auto& r : KvStoredSchemes("U01", "GLDP41"))
    if (r[0] == "As entered") { EXPECT_EQ(r[4], "sp_Range" + R3 + "20240515" + R3 + "20240520\r\n"); }
}

TEST_F(GeneConditionTest, TheNamesCaptionShowsWholeBesideItsEdit) {
  // The label keeps its stored place beside the edit; its text, in its own font, ends before
  // the gap to the edit, so no character is covered by it.
  TfrmGeneCondition& d = Open();
  TCanvas canvas;
  canvas.Font()->Assign(d.lblCondition->Font());
  const Integer text = canvas.TextWidth(d.lblCondition->Caption());
  EXPECT_GE(d.lblCondition->Left(), 0);
  EXPECT_LE(d.lblCondition->Left() + text, d.edConName->Left() - d.lblCondition->Gap());
  EXPECT_EQ(d.lblCondition->Width(), text);
}
