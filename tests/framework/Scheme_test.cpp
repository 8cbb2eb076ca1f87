// Condition schemes of the base function form: what a scheme stores for each kind of
// control, through the application server and back, the date variables moved at saving,
// the entries a stored row may load, and the scheme pane (list, open, delete, rename, views).
#include "BaseGeneFixture.h"

#include <algorithm>
#include <fstream>

#include "platform/data/dbclient.h"
#include "platform/rtl/dateutils.h"
#include "platform/ui/menus.h"
#include "support/LibStrsDates.h"

namespace {

// Separators of the stored text: R1 stands between the cells of a list row, R4 ends a row, and R3
// parts a panel value's style name from its data and the fields of a date variable record.
const AnsiString R1(1, '\x01'), R3(1, '\x03'), R4(1, '\x04');

// A text as the form's message dialog shows it in a Chinese interface.
AnsiString Boxed(const AnsiString& text) { return text + "      "; }

// The last value gets its line end too, and an empty value still takes a line. Values are matched
// to fields by position, so Lines({""}) is one empty value and not an empty text.
AnsiString Lines(std::initializer_list<AnsiString> values) {
  AnsiString text;
  for (const AnsiString& v : values) text += v + "\r\n";
  return text;
}

// A date variable record of the scheme dialog: a range ("0") or a single date ("1").
AnsiString Record(std::initializer_list<AnsiString> fields) {
  AnsiString text;
  // R3 is added once the text holds something, so the first field must not be empty or its
  // separator would be lost. Records here start with "0" or "1".
  for (const AnsiString& f : fields) text += (text.empty() ? "" : R3) + f;
  return text;
}

// Each test gets a fresh form started on the fixture's application server. Row() reads what the
// server stored, while Captions() and Open() work on the form's own list, so a test can tell the
// two apart when they differ.
class SchemeTest : public BaseGeneFixture {
 protected:
  void SetUp() override {
    BaseGeneFixture::SetUp();
    f.reset(Start<TfrmGldSchemes>());
    // Dialogs recorded while the form started must not count in the tests that compare BoxTexts()
    // exactly.
    Desktop().ClearRecords();
  }
  void TearDown() override {
    // The form is released while what the base fixture set up still exists.
    f.reset();
    BaseGeneFixture::TearDown();
  }
  // Fills every condition the scheme holds.
  void Fill() {
    f->ed01->SetText("01");
    f->sp02->ListView->AddRow({"A", "x", "y"});
    // This row is given its caption alone; the test below expects its two other cells to be stored
    // as empty.
    f->sp02->ListView->AddRow({"B"});
    f->sp03->BeginMaskEdit->SetText("2024/05/15");
    f->sp03->FinalMaskEdit->SetText("2024/05/20");
    f->cbo04->SetItemIndex(2);
    f->chk08->SetChecked(true);
    f->sp05->SetUserChoice(true);
    f->sp05->BeginMaskEdit->SetText("a");
    f->sp05->FinalMaskEdit->SetText("z");
    f->rg07->SetItemIndex(1);
    // Unchecked here and checked in Clear(), so that opening the scheme has to change the box for
    // the test to pass.
    f->chk01->SetCheckedProp(false);
    f->meMonth->SetText("2024/03");
    f->meDay->SetText("2024/06/01");
    f->DateVariables->Clear();
    // Both ends carry "N", so the range is stored as entered although a record for it exists.
    f->DateVariables->Add(Record({"0", "sp03", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"}));
    // The report day moves to the last day of the next month.
    f->DateVariables->Add(Record({"1", "meDay", "Y", "1", "1", "2", "0", "D"}));
  }
  // Empties every condition the scheme holds.
  void Clear() {
    // DateVariables is left alone: the records of Fill() are still there when a scheme is opened
    // after Clear().
    for (TCustomEdit* e : std::vector<TCustomEdit*>{f->ed01, f->meMonth, f->meDay, f->sp03->BeginMaskEdit,
                                                    f->sp03->FinalMaskEdit, f->sp05->BeginMaskEdit,
                                                    f->sp05->FinalMaskEdit})
      e->SetText("");
    f->sp02->ListView->ClearRows();
    f->sp05->ListView->ClearRows();
    f->sp05->SetUserChoice(false);
    // No item is chosen, which differs from the index 2 that Fill() sets, so a load that skipped
    // the control would show.
    f->cbo04->SetItemIndex(-1);
    f->chk08->SetChecked(false);
    f->rg07->SetItemIndex(-1);
    f->chk01->SetCheckedProp(true);
  }
  std::vector<AnsiString> Row(const AnsiString& name) {
    // The first row with that name wins. A row holds name, user, program, field list, values and
    // creation date, in this order; an unknown name gives an empty vector, so a row must exist
    // before its elements are indexed.
    for (const auto& row : KvStoredSchemes("U01", "GLDP41"))
      if (row[0] == name) return row;
    return {};
  }
  // Selects the listed scheme of that name and opens it through the list's menu.
  void Open(const AnsiString& name) {
    TListItem* item = f->lstCondition->FindCaption(0, name, false, true, false);
    // A failed assertion here leaves only this helper. The test that called it goes on, and its
    // later expectations fail as well.
    ASSERT_NE(item, nullptr) << name;
    f->lstCondition->SetSelected(item);
    f->N2->Click();
  }
  std::vector<AnsiString> Rows(TSelectPanel* p) {
    std::vector<AnsiString> rows;
    for (int i = 0; i < p->ListView->Items()->Count(); ++i) {
      TListItem* item = p->ListView->Items()->Item(i);
      AnsiString row = item->Caption();
      // Empty cells keep their comma, so a row "B" with two empty cells reads "B,,".
      for (int s = 0; s < item->SubItems()->Count(); ++s) row += "," + AnsiString(item->SubItems()->Strings(s));
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<AnsiString> Captions() {
    std::vector<AnsiString> names;
    for (int i = 0; i < f->lstCondition->Items()->Count(); ++i) names.push_back(f->lstCondition->Items()->Item(i)->Caption());
    return names;
  }
  std::unique_ptr<TfrmGldSchemes> f;
};

}  // namespace

TEST_F(SchemeTest, EveryConditionIsStoredByTheServerAndOpenedAgain) {
  Fill();
  ASSERT_TRUE(f->SaveScheme(TfrmGldSchemes::kProperties, "Plan A", false)) << f->MessageTexts;
  const std::vector<AnsiString> row = Row("Plan A");
  ASSERT_EQ(row.size(), 6u);
  EXPECT_EQ(row[1], "U01");
  EXPECT_EQ(row[2], "GLDP41");
  EXPECT_EQ(row[3], TfrmGldSchemes::kProperties);
  // One line for each field of kProperties, in that order. Dates are stored as bare digits, free
  // of the interface's date style. The last line is the moved report day: 2024/06/01 plus one
  // month is July, whose last day is the 31st, hence 20240731 and not 20240601.
  EXPECT_EQ(row[4], Lines({"01", "sp_Discrete" + R3 + "A" + R1 + "x" + R1 + "y" + R4 + "B" + R1 + R1 + R4,
                           "sp_Range" + R3 + "20240515" + R3 + "20240520", "2", "True",
                           "sp_UserChoice" + R3 + "True" + R3 + "a" + R3 + "z", "1", "False", "202403", "20240731"}));
  EXPECT_EQ(row[5], FormatDateTime("yyyymmdd", Date()));

  // Opened in another date style, the dates follow it.
  Clear();
  SetDateStyleOf(*f, 3, "-");
  // Opening takes its data from the rows of the last refresh, so the scheme saved above must be
  // fetched first.
  ASSERT_TRUE(f->RefreshSchemeList());
  Open("Plan A");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
  EXPECT_EQ(f->ed01->Text(), "01");
  EXPECT_EQ(Rows(f->sp02), (std::vector<AnsiString>{"A,x,y", "B,,"}));
  // The stored 20240515 is laid out anew as day, month, year with the dash set above, and the edit
  // mask must change with it.
  EXPECT_EQ(f->sp03->BeginMaskEdit->Text(), "15-05-2024");
  EXPECT_EQ(f->sp03->FinalMaskEdit->Text(), "20-05-2024");
  EXPECT_EQ(f->sp03->EditMask(), f->GetDateMask());
  EXPECT_EQ(f->cbo04->ItemIndex(), 2);
  EXPECT_TRUE(f->chk08->Checked());
  EXPECT_TRUE(f->sp05->UserChoice());
  EXPECT_EQ(f->sp05->BeginMaskEdit->Text(), "a");
  EXPECT_EQ(f->sp05->FinalMaskEdit->Text(), "z");
  EXPECT_EQ(f->rg07->ItemIndex(), 1);
  EXPECT_FALSE(f->chk01->Checked());
  EXPECT_EQ(f->meMonth->Text(), "03-2024");
  EXPECT_EQ(f->meMonth->EditMask(), f->GetYearMonthMask());
  // The stored day is shown as it is. The record for meDay is still in DateVariables, and moving
  // the date a second time on opening would give 31-08-2024.
  EXPECT_EQ(f->meDay->Text(), "31-07-2024");
  // The hooks ran around every value, and once after the whole scheme.
  ASSERT_EQ(f->HookLog.size(), 21u);
  EXPECT_EQ(f->HookLog[0], "before ed01=01");
  EXPECT_EQ(f->HookLog[1], "after ed01=01");
  EXPECT_EQ(f->HookLog.back(), "loaded");
}

TEST_F(SchemeTest, ListsAndTheUserChoiceListRoundTripEmptyOrFilled) {
  // The user's choice showing its list, and a list panel without rows.
  f->sp05->SetUserChoice(false);
  f->sp05->ListView->AddRow({"K1", "Key one"});
  f->sp05->ListView->AddRow({"K2", ""});
  ASSERT_TRUE(f->SaveScheme("sp02.style;sp05.style;", "Lists", false));
  // A list without rows is stored as its style name and R3 with nothing behind them, so the value
  // still names its style when it is loaded.
  EXPECT_EQ(Row("Lists")[4], Lines({"sp_Discrete" + R3, "sp_UserChoice" + R3 + "False" + R3 + "K1" + R1 + "Key one" + R4 +
                                                           "K2" + R1 + R4}));
  // The panels are put in the opposite state first: opening must remove the stale row, and must
  // switch the user's choice off before the two list rows can show.
  f->sp02->ListView->AddRow({"stale"});
  f->sp05->ListView->ClearRows();
  f->sp05->SetUserChoice(true);
  // Opening applies only fields that the form itself would save, so its own list has to name the
  // two that were stored.
  f->SchemeProperties = "sp02.style;sp05.style;";
  ASSERT_TRUE(f->RefreshSchemeList());
  Open("Lists");
  EXPECT_TRUE(Rows(f->sp02).empty());
  EXPECT_FALSE(f->sp05->UserChoice());
  EXPECT_EQ(Rows(f->sp05), (std::vector<AnsiString>{"K1,Key one", "K2,"}));
}

TEST_F(SchemeTest, FloatCharacterAndSetPropertiesAndAnUnsupportedKindThatIsPassedOver) {
  f->SchemeProperties = "edKinds.rate;edKinds.mark;edKinds.icons;edKinds.font;ed01.text;";
  f->edKinds->FRate = 2.5;
  f->edKinds->FMark = 'A';
  f->edKinds->FIcons = TBorderIcons{biMinimize, biMaximize};
  f->ed01->SetText("x");
  ASSERT_TRUE(f->SaveScheme(f->SchemeProperties, "Kinds", false));
  // The character is stored as its ordinal, 'A' as 65. The set is stored as a bit mask: minimize
  // is bit 1 and maximize is bit 2, so 2 + 4 gives 6. The font cannot be stored but leaves an
  // empty line, which keeps "x" on the line of the fifth field.
  EXPECT_EQ(Row("Kinds")[4], Lines({"2.5", "65", "6", "", "x"}));
  // A stored font line is passed over; the values after it still load.
  EXPECT_TRUE(f->LoadScheme(f->SchemeProperties, Lines({"0.25", "66", "1", "Tahoma", "y"})));
  EXPECT_DOUBLE_EQ(f->edKinds->FRate, 0.25);
  EXPECT_EQ(f->edKinds->FMark, 'B');
  EXPECT_EQ(f->edKinds->FIcons, TBorderIcons{biSystemMenu});
  EXPECT_EQ(f->ed01->Text(), "y");
  // A field that is passed over must not reach the hooks either.
  for (const AnsiString& line : f->HookLog) EXPECT_EQ(line.find("=Tahoma"), AnsiString::npos) << line;
}

TEST_F(SchemeTest, AStoredRowLoadsOnlyTheEntriesTheFormSavesItself) {
  // A row written by another hand lists a disabled button and a memo besides the form's own
  // entries (named in another case).
  f->btnOk->SetEnabled(false);
  f->meNote->SetText("note");
  // The call takes name, user, date, program, fields, values and the replace flag, which is not
  // the order in which Row() returns a stored row. Ignored fields still use up their line: "abc"
  // is the second value and belongs to ED01.Text, and the last "True" belongs to chk01.
  const Variant args = VarArrayOf({"Foreign", "U01", "20240101", "GLDP41", "btnOk.enabled;ED01.Text;meNote.text;chk01.checked;",
                                   Lines({"True", "abc", "changed", "True"}), false});
  // An empty result means success; otherwise the server returns the reason as text.
  ASSERT_EQ(VarToStr(OleFunction(f->AppServer, "InsertConTable", {args})), "");
  ASSERT_TRUE(f->RefreshSchemeList());
  Open("Foreign");
  EXPECT_FALSE(f->btnOk->Enabled());
  EXPECT_EQ(f->meNote->Text(), "note");
  EXPECT_EQ(f->ed01->Text(), "abc");
  EXPECT_TRUE(f->chk01->Checked());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SchemeTest, AValueThatCannotBeAppliedStopsTheLoadThereAndSaysSo) {
  struct Case {
    const char* fields;
    AnsiString values;
  };
  // Each case has a good value, then one that cannot be converted, then a good one. The first must
  // be applied and the third must not: in the first case "two" is no index, so chk08 stays
  // unchecked although its line says True.
  for (const Case& c : {Case{"ed01.text;cbo04.itemindex;chk08.checked;", Lines({"loaded", "two", "True"})},
                        Case{"ed01.text;chk08.checked;cbo04.itemindex;", Lines({"loaded", "Maybe", "1"})},
                        Case{"ed01.text;sp05.style;chk08.checked;", Lines({"loaded", "sp_UserChoice" + R3 + "Perhaps", "True"})}}) {
    // The controls are reset for each case to values that differ from the stored ones, so a value
    // applied after the failure would be noticed.
    f->ed01->SetText("");
    f->chk08->SetChecked(false);
    f->cbo04->SetItemIndex(0);
    Desktop().ClearRecords();
    f->HookLog.clear();
    // The replace flag is true because the cases share one scheme name; without it the second
    // insert would be refused as a duplicate.
    const Variant args = VarArrayOf({"Broken", "U01", "20240101", "GLDP41", c.fields, c.values, true});
    ASSERT_EQ(VarToStr(OleFunction(f->AppServer, "InsertConTable", {args})), "");
    ASSERT_TRUE(f->RefreshSchemeList());
    Open("Broken");
    EXPECT_EQ(f->ed01->Text(), "loaded") << c.fields;
    EXPECT_FALSE(f->chk08->Checked()) << c.fields;
    EXPECT_EQ(f->cbo04->ItemIndex(), 0) << c.fields;
    ASSERT_EQ(BoxTexts().size(), 1u) << c.fields;
    EXPECT_EQ(BoxTexts()[0].find("R200235:"), 0u) << c.fields;
    // The closing hook runs even when the load stopped early, so code behind it cannot assume that
    // all values were applied.
    EXPECT_EQ(f->HookLog.back(), "loaded") << c.fields;
  }
  // A panel value of a style it does not know leaves the panel and goes on.
  f->sp02->ListView->AddRow({"kept"});
  // Unlike a value that cannot be converted, an unknown style does not end the load: the call
  // succeeds and the next field is set.
  EXPECT_TRUE(f->LoadScheme("sp02.style;ed01.text;", Lines({"sp_Tree" + R3 + "A" + R4, "next"})));
  EXPECT_EQ(Rows(f->sp02), (std::vector<AnsiString>{"kept"}));
  EXPECT_EQ(f->ed01->Text(), "next");
}

TEST_F(SchemeTest, DateVariablesMoveTheEnteredDatesWhenTheSchemeIsSaved) {
  f->sp03->BeginMaskEdit->SetText("2024/05/15");
  f->sp03->FinalMaskEdit->SetText("2024/05/20");
  f->meDay->SetText("2024/05/15");
  struct Case {
    AnsiString record;
    TControl* control;
    AnsiString value;
  };
  // After the control's name, each date has a flag, a count, a unit (0 weeks, 1 months), an anchor
  // (0 none, 1 first day, 2 last day of that period) and extra days; a range has this group twice.
  // From 2024/05/15, a count of 1 in months with 3 extra days gives June 15 and then 20240618.
  // Weeks run from Sunday to Saturday, so that Wednesday has the first day 20240512 and the last
  // day 20240518. A flag of "N" leaves the date unmoved whatever the numbers say.
  const std::vector<Case> cases = {
      {Record({"1", "meLast", "Y", "1", "1", "0", "0", "D"}), f->meDay, ""},  // no record of the control
      {Record({"0", "sp03", "N", "-1", "1", "1", "0", "N", "-1", "1", "2", "0", "D"}), f->sp03, "20240515" + R3 + "20240520"},
      {Record({"0", "sp03", "Y", "-1", "1", "1", "0", "Y", "-1", "1", "2", "0", "D"}), f->sp03, "20240401" + R3 + "20240430"},
      {Record({"0", "sp03", "Y", "0", "1", "0", "0", "Y", "0", "0", "0", "0", "D"}), f->sp03, "20240515" + R3 + "20240520"},
      {Record({"0", "sp03", "N", "0", "0", "0", "0", "Y", "2", "0", "0", "1", "D"}), f->sp03, "20240515" + R3 + "20240604"},
      {Record({"1", "meDay", "Y", "-1", "0", "0", "0", "D"}), f->meDay, "20240508"},
      {Record({"1", "meDay", "Y", "0", "0", "1", "0", "D"}), f->meDay, "20240512"},
      {Record({"1", "meDay", "Y", "0", "0", "2", "0", "D"}), f->meDay, "20240518"},
      {Record({"1", "meDay", "Y", "1", "1", "0", "3", "D"}), f->meDay, "20240618"},
      {Record({"1", "meDay", "N", "1", "1", "0", "3", "D"}), f->meDay, "20240515"},
  };
  for (const Case& c : cases) {
    f->DateVariables->Clear();
    f->DateVariables->Add(c.record);
    EXPECT_EQ(f->DateVariableValue(c.control), c.value) << c.record;
  }
  // An empty date stays empty, moved or not.
  f->sp03->BeginMaskEdit->SetText("");
  f->DateVariables->Clear();
  f->DateVariables->Add(cases[2].record);
  // The separator stays in front of the final date although the first is empty, so the two ends
  // keep their places. The final date still moves by itself, from May 20 to the last day of April.
  EXPECT_EQ(f->DateVariableValue(f->sp03), R3 + "20240430");

  // Saved and opened in the day-month-year style: the moved dates are what the scheme keeps.
  f->sp03->BeginMaskEdit->SetText("2024/05/15");
  // The record of the case above is still set, so saving moves both ends to last month.
  ASSERT_TRUE(f->SaveScheme("sp03.style;", "Last month", false));
  EXPECT_EQ(Row("Last month")[4], Lines({"sp_Range" + R3 + "20240401" + R3 + "20240430"}));
  SetDateStyleOf(*f, 3, "/");
  ASSERT_TRUE(f->RefreshSchemeList());
  Open("Last month");
  EXPECT_EQ(f->sp03->BeginMaskEdit->Text(), "01/04/2024");
  EXPECT_EQ(f->sp03->FinalMaskEdit->Text(), "30/04/2024");
}

TEST_F(SchemeTest, AFailedSaveShowsTheServersReasonAndKeepsTheStoredScheme) {
  f->ed01->SetText("first");
  ASSERT_TRUE(f->SaveScheme("ed01.text;", "Plan", false));
  f->ed01->SetText("second");
  // The same name without the replace flag: the server refuses and the stored values must stay
  // "first".
  EXPECT_FALSE(f->SaveScheme("ed01.text;", "Plan", false));
  EXPECT_EQ(BoxTexts(), (std::vector<AnsiString>{Boxed("The scheme Plan already exists")}));
  EXPECT_EQ(Desktop().Records().back().Kind, "MessageDlg");
  EXPECT_EQ(Row("Plan")[4], Lines({"first"}));
  // Replacing it, as the scheme dialog's question allows.
  Desktop().ClearRecords();
  EXPECT_TRUE(f->SaveScheme("ed01.text;", "Plan", true));
  EXPECT_EQ(Row("Plan")[4], Lines({"second"}));
  EXPECT_TRUE(BoxTexts().empty());
  // A name longer than the server keeps, and no server at all.
  Desktop().ClearRecords();
  // The name has 21 bytes, one more than the limit.
  EXPECT_FALSE(f->SaveScheme("ed01.text;", "Twenty-one characters", false));
  EXPECT_EQ(BoxTexts(), (std::vector<AnsiString>{Boxed("The scheme name is longer than 20 bytes")}));
  f->AppServer = Unassigned;
  Desktop().ClearRecords();
  EXPECT_FALSE(f->SaveScheme("ed01.text;", "Offline", false));
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The wording for a missing server is not fixed here; the test asks only for one message with
  // some text that is also kept in MessageTexts.
  EXPECT_FALSE(Trim(BoxTexts()[0]).empty());
  EXPECT_NE(f->MessageTexts.find(Trim(BoxTexts()[0])), AnsiString::npos) << f->MessageTexts;
}

TEST_F(SchemeTest, TheListShowsTheUsersSchemesOfTheProgramSortedWithTheirDates) {
  // Saved out of order, so that the sorted list below cannot come from the order of saving.
  for (const char* name : {"Zeta", "Alpha", "Mid"}) ASSERT_TRUE(f->SaveScheme("ed01.text;", name, false));
  // Another user's and another program's schemes are not listed.
  for (const auto& [user, program] : {std::pair{"U02", "GLDP41"}, std::pair{"U01", "GLDP42"}})
    OleFunction(f->AppServer, "InsertConTable",
                {VarArrayOf({"Other", user, "20240101", program, "ed01.text;", Lines({""}), false})});
  f->lstCondition->SetViewStyle(vsReport);
  f->SetupSchemeColumns();
  ASSERT_TRUE(f->RefreshSchemeList());
  EXPECT_EQ(Captions(), (std::vector<AnsiString>{"Alpha", "Mid", "Zeta"}));
  EXPECT_EQ(AnsiString(f->lstCondition->Items()->Item(0)->SubItems()->Strings(0)), DateToStr(Date()));
  EXPECT_EQ(f->lstCondition->Items()->Item(0)->ImageIndex(), 0);
  // Refreshing must leave the chosen view as it is, and the busy cursor, if one was set, must be
  // back to normal afterwards.
  EXPECT_EQ(f->lstCondition->ViewStyle(), vsReport);
  ASSERT_EQ(f->lstCondition->Columns()->Count(), 2);
  EXPECT_EQ(f->lstCondition->Column(0)->Caption(), DesignText("方案名称"));
  EXPECT_EQ(f->lstCondition->Column(0)->Alignment(), taRightJustify);
  EXPECT_EQ(f->lstCondition->Column(1)->Caption(), DesignText("创建时间"));
  EXPECT_EQ(f->lstCondition->Column(1)->Alignment(), taLeftJustify);
  EXPECT_GT(f->lstCondition->Column(1)->Width(), 0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Without a server the list stays as it is.
  f->AppServer = Unassigned;
  // The refresh reports failure and the rows already listed are kept, not cleared.
  EXPECT_FALSE(f->RefreshSchemeList());
  EXPECT_EQ(Captions().size(), 3u);
}

TEST_F(SchemeTest, OpeningReadsTheRowsOfTheLastRefresh) {
  f->ed01->SetText("as listed");
  ASSERT_TRUE(f->SaveScheme("ed01.text;", "Plan", false));
  ASSERT_TRUE(f->RefreshSchemeList());
  f->ed01->SetText("changed since");
  // The server now holds "changed since", but the form has not refreshed, so its local row still
  // says "as listed" and that is what opens.
  ASSERT_TRUE(f->SaveScheme("ed01.text;", "Plan", true));
  Open("Plan");
  EXPECT_EQ(f->ed01->Text(), "as listed");
  // Nothing selected: nothing opens.
  f->lstCondition->SetSelected(nullptr);
  f->ed01->SetText("untouched");
  // The handler is called directly because Open() would select an item first.
  f->btnOpenClick(f->btnOpen);
  EXPECT_EQ(f->ed01->Text(), "untouched");
}

TEST_F(SchemeTest, DeletingAsksFirstAndRefreshesTheList) {
  for (const char* name : {"Keep", "Drop"}) ASSERT_TRUE(f->SaveScheme("ed01.text;", name, false));
  ASSERT_TRUE(f->RefreshSchemeList());
  f->lstCondition->SetSelected(f->lstCondition->FindCaption(0, "Drop", false, true, false));
  // The answer is set before the click, as the question is put while the handler runs. No must
  // leave both schemes stored.
  Desktop().Answer({"MessageDlg", "", "", ""}, mrNo);
  f->btnDelete->Click();
  EXPECT_EQ(BoxTexts(), (std::vector<AnsiString>{Boxed(DesignText("确实要删除此方案吗？") + "Drop")}));
  EXPECT_EQ(Desktop().Records().back().Buttons, (std::vector<AnsiString>{"Yes", "No"}));
  EXPECT_EQ(KvStoredSchemes("U01", "GLDP41").size(), 2u);
  Desktop().Answer({"MessageDlg", "", "", ""}, mrYes);
  f->N3->Click();
  EXPECT_EQ(KvStoredSchemes("U01", "GLDP41").size(), 1u);
  EXPECT_EQ(Captions(), (std::vector<AnsiString>{"Keep"}));
  // Removed elsewhere meanwhile: the server's reason is raised and the list stays.
  f->lstCondition->SetSelected(f->lstCondition->Items()->Item(0));
  // A second server object deletes the scheme behind the form's back, so the list still offers a
  // row that is gone from the database.
  OleFunction(CreateOleObject("TalvikS.dmTalvik"), "DeleteConTable", {VarArrayOf({"Keep", "U01", "GLDP41"})});
  Desktop().Answer({"MessageDlg", "", "", ""}, mrYes);
  // The message is compared too, to show that the server's own reason arrives; EXPECT_THROW would
  // check only the type. The exception leaves the handler before the list changes.
  try {
    f->btnDeleteClick(f->btnDelete);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The scheme Keep does not exist");
  }
  EXPECT_EQ(Captions(), (std::vector<AnsiString>{"Keep"}));
  // Nothing selected: no question.
  f->lstCondition->SetSelected(nullptr);
  Desktop().ClearRecords();
  f->btnDeleteClick(f->btnDelete);
  EXPECT_TRUE(Desktop().Records().empty());
}

TEST_F(SchemeTest, RenamingInPlaceChecksTheNameAndRenamesOnTheServer) {
  for (const char* name : {"Plan", "Other"}) ASSERT_TRUE(f->SaveScheme("ed01.text;", name, false));
  ASSERT_TRUE(f->RefreshSchemeList());
  auto rename = [&](const AnsiString& from, const AnsiString& to) {
    TListItem* item = f->lstCondition->FindCaption(0, from, false, true, false);
    EXPECT_NE(item, nullptr) << from;
    // Editing may be refused, in which case there is no edit text to set or to commit.
    if (!item || !item->EditCaption()) return;
    f->lstCondition->SetEditText(to);
    f->lstCondition->EndEditing(true);
  };
  // Twenty bytes of a double-byte name pass; one more does not.
  const AnsiString twenty = DesignText("一二三四五六七八九十");
  // Ten characters of two bytes each. The limit counts bytes, so this name just fits and one more
  // letter makes 21.
  ASSERT_EQ(twenty.size(), 20u);
  struct Case {
    AnsiString to;
    AnsiString message;  // "" when the name is taken
  };
  // The last case gives the scheme its own name again, which must pass without a message and not
  // count as a name already taken. "Plan" has to survive every case, since each one starts from
  // it.
  for (const Case& c : {Case{"", DesignText("方案名不可空白!")}, Case{"   ", DesignText("方案名不可空白!")},
                        Case{twenty + "A", DesignText("方案名长度不可大于20!")},
                        Case{"Other", DesignText("此方案名称已经存在！")}, Case{"Plan", ""}}) {
    Desktop().ClearRecords();
    rename("Plan", c.to);
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<AnsiString>{} : std::vector<AnsiString>{Boxed(c.message)}) << c.to;
    if (!c.message.empty()) { EXPECT_EQ(Desktop().Records().back().Buttons, (std::vector<AnsiString>{"OK"})); }
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"Other", "Plan"})) << c.to;
    EXPECT_FALSE(Row("Plan").empty()) << c.to;
  }
  // Renaming does not sort the list again for certain, so names are compared regardless of their
  // order.
  auto sorted = [](std::vector<AnsiString> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  rename("Plan", twenty);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(sorted(Captions()), sorted({"Other", twenty}));
  EXPECT_TRUE(Row("Plan").empty());
  EXPECT_FALSE(Row(twenty).empty());
  // The local row follows the new name: it opens without a refresh.
  f->ed01->SetText("");
  // Opening must find the local row by its new name; a row still kept under "Plan" would not be
  // found.
  Open(twenty);
  EXPECT_TRUE(BoxTexts().empty());

  // Renamed or removed elsewhere meanwhile: the server refuses, the old name stays.
  OleFunction(CreateOleObject("TalvikS.dmTalvik"), "DeleteConTable", {VarArrayOf({"Other", "U01", "GLDP41"})});
  Desktop().ClearRecords();
  // A refused rename both shows a message and raises, and the caption has to return to the old
  // name because the edit had already been entered.
  EXPECT_THROW(rename("Other", "Renamed"), Exception);
  EXPECT_EQ(BoxTexts(), (std::vector<AnsiString>{Boxed(DesignText("更改方案名失败!"))}));
  EXPECT_EQ(sorted(Captions()), sorted({"Other", twenty}));
}

TEST_F(SchemeTest, TheViewButtonCyclesFourStylesAndTheMenuChoosesOne) {
  struct Step {
    TViewStyle view;
    TMenuItem* checked;
  };
  // The button keeps its place in the cycle in its tag. Starting from 0, four clicks pass through
  // the four views and bring it back to 0.
  f->ToolButton1->SetTag(0);
  for (const Step& s : {Step{vsSmallIcon, f->N8}, Step{vsList, f->N9}, Step{vsReport, f->N10}, Step{vsIcon, f->N7}}) {
    f->ToolButton1->Click();
    EXPECT_EQ(f->lstCondition->ViewStyle(), s.view);
    // Exactly one of the four menu items is checked after each click.
    for (TMenuItem* m : {f->N7, f->N8, f->N9, f->N10}) EXPECT_EQ(m->Checked(), m == s.checked) << m->Name();
  }
  EXPECT_EQ(f->ToolButton1->Tag(), 0);
  // A choice in the menu leaves the button's place in its cycle.
  f->N10->Click();
  EXPECT_EQ(f->lstCondition->ViewStyle(), vsReport);
  EXPECT_TRUE(f->N10->Checked());
  EXPECT_EQ(f->ToolButton1->Tag(), 0);
  // The view is a report now, but the tag is still 0, so the click goes to small icons as it would
  // from the start and not to the view after the report.
  f->ToolButton1->Click();
  EXPECT_EQ(f->lstCondition->ViewStyle(), vsSmallIcon);
}

TEST_F(SchemeTest, SavingFirstRunsTheExitCheckOfTheFocusedControl) {
  // The control can take the focus only in a shown form whose pending messages have been handled.
  f->Show();
  Application->ProcessMessages();
  f->meDay->SetFocus();
  f->meDay->SetText("2024/13/45");
  // Month 13 does not exist, so the exit check fails and ends the save with EAbort, the exception
  // that the VCL raises without showing a message.
  EXPECT_THROW(f->btnInsertClick(f->btnInsert), EAbort);
  EXPECT_TRUE(f->CheckFailed);
  f->meDay->SetText("2024/12/31");
  // With a valid date the same click must pass and also reset CheckFailed, which the first attempt
  // left set.
  f->meDay->SetFocus();
  EXPECT_NO_THROW(f->btnInsertClick(f->btnInsert));
  EXPECT_FALSE(f->CheckFailed);
}

// A GB2312 interface over a BIG5 database: the names go to the database in BIG5 and come
// back to the scheme list in GB2312.
class SchemeBig5DatabaseTest : public BaseGeneFixture {};

TEST_F(SchemeBig5DatabaseTest, ASchemeNameStoredInBig5IsShownInGb2312) {
  // The temporary stream is closed at the end of this statement, so the settings are on disk
  // before the form starts and reads them. That is why this test starts the form itself and does
  // not use SchemeTest, whose SetUp would start it too early.
  std::ofstream(bed.Root + "/c/Trevalo/Client/TrevaloC.ini")
      << "[CodePage]\nUICodePage=936\nDBCodePage=950\n[Server Information]\nComputerName=127.0.0.1\n"
      << "ServerPort=211\nSupportCallBack=0\n";
  bed.Config.LibraryFolders = {KvAppTestbed::BinDir()};
  SetPlatformConfig(bed.Config);
  std::unique_ptr<TfrmGldSchemes> f(Start<TfrmGldSchemes>());
  const AnsiString name = DesignText("月报方案");
  f->ed01->SetText("01");
  ASSERT_TRUE(f->SaveScheme("ed01.text;", name, false)) << f->MessageTexts;
  std::vector<AnsiString> names;
  for (const auto& row : KvStoredSchemes("U01", "GLDP41")) names.push_back(row[0]);
  // The characters change along with the bytes: the simplified 报 of the interface is stored as the
  // traditional 報 in code page 950.
  EXPECT_EQ(names, std::vector<AnsiString>{Utf8ToCodePage("月報方案", 950)});
  f->SchemeProperties = "ed01.text;";
  ASSERT_TRUE(f->RefreshSchemeList());
  ASSERT_EQ(f->lstCondition->Items()->Count(), 1);
  EXPECT_EQ(f->lstCondition->Items()->Item(0)->Caption(), name);
}

// This test has no fixture, so it builds the test bed, system object and form by hand, with the
// daemon running before the form is initialized.
TEST(SchemeDaemon, ASchemeTravelsThroughTheDaemonInTheDatabaseCodePage) {
  KvAppTestbed bed;
  ASSERT_GT(bed.StartDaemon(), 0);
  bed.SetServer("localhost", bed.Port);
  Desktop().Reset();
  const Variant sys = kvsys::KvSysObject::FromSeed(KvBaseGeneSeed());
  std::unique_ptr<TfrmGldSchemes> f(NewForm<TfrmGldSchemes>(nullptr));
  f->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
  f->SystemObject = sys;
  ASSERT_TRUE(f->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}))) << f->MessageTexts;
  // Proves that the calls below go through the daemon; with a local server the test would pass
  // without testing the transport.
  ASSERT_FALSE(f->LocalServer);
  const AnsiString name = DesignText("月报方案");
  f->ed01->SetText(DesignText("部门"));
  f->sp02->ListView->AddRow({"01", DesignText("销售部")});
  ASSERT_TRUE(f->SaveScheme("ed01.text;sp02.style;", name, false)) << f->MessageTexts;
  // The controls are emptied so that the values compared at the end can only come from the stored
  // scheme.
  f->ed01->SetText("");
  f->sp02->ListView->ClearRows();
  f->SchemeProperties = "ed01.text;sp02.style;";
  ASSERT_TRUE(f->RefreshSchemeList());
  TListItem* item = f->lstCondition->FindCaption(0, name, false, true, false);
  ASSERT_NE(item, nullptr);
  f->lstCondition->SetSelected(item);
  f->btnOpenClick(f->btnOpen);
  EXPECT_EQ(f->ed01->Text(), DesignText("部门"));
  ASSERT_EQ(f->sp02->ListView->Items()->Count(), 1);
  EXPECT_EQ(AnsiString(f->sp02->ListView->Items()->Item(0)->SubItems()->Strings(0)), DesignText("销售部"));
  // The form goes first, while the desktop and the daemon it uses are still there; the test bed is
  // destroyed last, at the end of the test.
  f.reset();
  Desktop().Reset();
}
