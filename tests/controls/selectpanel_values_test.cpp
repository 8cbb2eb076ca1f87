// The condition panel's value: list rows and columns, sorting, duplicates, the buttons, the
// lookups, the exit check's trim and swap for every value type, and the stored description.
#include "controls/SelectPnl.h"
#include "controls/controlsfixture.h"
#include "platform/classes/formtext.h"
#include "platform/rtl/codepage.h"

// Host form for the description test. It gives the panel's OnExit a handler that belongs to a
// form, so the description can store the handler by name.
class TfrmPanelHost : public TForm {
  KV_CLASS(TfrmPanelHost, TForm)

 public:
  explicit TfrmPanelHost(TComponent* owner) : TForm(owner, KvCreateNew) {}
  std::vector<std::string> Events;
  void spExit(TObject*) { Events.push_back("exit"); }
};

// The handler is registered under its name because the description holds text, not a pointer: the
// test expects the line "OnExit = spExit".
KV_IMPLEMENT_CLASS(TfrmPanelHost) { r.Method("spExit", &TfrmPanelHost::spExit); }

namespace {

using Log = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Reads the list back as plain text, caption first and then the sub-items. A row's length is
// therefore 1 plus its sub-items, so a comparison also shows whether a short row was padded: {"A",
// "", ""} differs from {"A"}.
Rows RowsOf(TSelectPanel* p) {
  Rows rows;
  TListItems* items = p->ListView->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    std::vector<std::string> row{items->Item(i)->Caption()};
    for (int k = 0; k < items->Item(i)->SubItems()->Count(); ++k) row.push_back(items->Item(i)->SubItems()->Get(k));
    rows.push_back(row);
  }
  return rows;
}

// Gives each test a shown panel in list style and an edit beside it that holds the focus. The
// helpers work through mouse clicks, so the panel's own handlers run as they would for a user.
class SelectPanelValuesTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    outside = Add<TEdit>("outside", form, 10, 300);
    p = Add<TSelectPanel>("sp", form, 10, 10);
    p->SetStyle(sp_Discrete);
    p->SetBounds(10, 10, 420, 160);
    p->OnExit = TNotifyEvent(form, &TLookupForm::OnExitHandler);
    form->Show();
    // The focus starts outside so that entering and leaving the panel are the test's own steps.
    // The log is emptied last, so nothing from the setup counts in a test.
    outside->SetFocus();
    TakeLog();
  }
  // Aims 2 pixels into the column: x is 2 plus the current widths of the columns before it. The
  // columns must exist and the header must be shown before this is called.
  void ClickColumn(Integer column) {
    TListView* lv = p->ListView;
    Integer x = 2;
    for (Integer k = 0; k < column; ++k) x += lv->Column(k)->Width();
    ClickControl(lv, x, lv->HeaderHeight() / 2);
  }
  // The row's rectangle is read at the moment of the click, because sorting or deleting moves
  // rows. The index is therefore the row's present place, not the order in which it was added.
  void ClickRow(Integer row, TShiftState shift = {}) {
    TRect r = p->ListView->Items()->Item(row)->DisplayRect();
    ClickControl(p->ListView, r.Left + 4, r.Top + r.Height() / 2, mbLeft, shift);
  }
  TEdit* outside = nullptr;
  TSelectPanel* p = nullptr;
};

TEST_F(SelectPanelValuesTest, RowsCreateTheirColumnsAndArePaddedAndSized) {
  TNalListView* lv = p->ListView;
  // A row without any text is refused and must not leave a column behind.
  EXPECT_FALSE(lv->AddRow({}));
  EXPECT_EQ(lv->Columns()->Count(), 0);
  EXPECT_TRUE(lv->AddRow({"A"}));
  ASSERT_EQ(lv->Columns()->Count(), 1);
  EXPECT_EQ(lv->Column(0)->Caption(), "Data1");
  // The third text needs two more columns, and the row already there grows with them: "A" gets two
  // empty sub-items.
  EXPECT_TRUE(lv->AddRow({"Bcd", "x", DesignText("部门")}));
  ASSERT_EQ(lv->Columns()->Count(), 3);
  EXPECT_EQ(lv->Column(2)->Caption(), "Data3");
  EXPECT_EQ(RowsOf(p), (Rows{{"A", "", ""}, {"Bcd", "x", DesignText("部门")}}));
  TCanvas metrics;
  metrics.Font()->Assign(lv->Font());
  const Integer unit = metrics.TextWidth("W");
  // Widths are counted in widths of "W", and the longest text of the column decides, its caption
  // included. Here the caption has 5 characters against 3 in "Bcd"; the 16 characters of the next
  // row then widen the column to 16 units.
  EXPECT_EQ(lv->Column(0)->Width(), unit * 5);  // "Data1"
  EXPECT_EQ(lv->Column(2)->Width(), unit * 5);
  lv->AddRow({"A very long code"});
  EXPECT_EQ(lv->Column(0)->Width(), unit * 16);
  // The column captions as one list, and written back as columns sized to their text.
  EXPECT_EQ(p->ColumnCaptions()->Text(), "Data1\r\nData2\r\nData3\r\n");
  TStringList captions;
  captions.Add("Code");
  captions.Add("Name");
  // Two captions written over three columns leave two columns: the list replaces the columns and
  // does not merely rename the first ones.
  p->SetColumnCaptions(&captions);
  EXPECT_EQ(lv->Columns()->Count(), 2);
  EXPECT_EQ(lv->Column(1)->Caption(), "Name");
  lv->ClearRows();
  EXPECT_EQ(lv->Items()->Count(), 0);
  EXPECT_EQ(lv->Columns()->Count(), 2);
}

TEST_F(SelectPanelValuesTest, ColumnClicksSortWithTiesBrokenByTheOtherColumns) {
  p->SetShowColumnHeader(true);
  TNalListView* lv = p->ListView;
  lv->AddRow({"b", "2", "y"});
  lv->AddRow({"a", "2", "z"});
  lv->AddRow({"B", "1", "x"});
  lv->AddRow({"a", "1", "y"});
  // Both rows with "1" come first. Their tie is settled ignoring case, so "a" precedes "B"; plain
  // byte order would put "B" first.
  ClickColumn(1);  // by column 1, ties by column 0
  EXPECT_EQ(p->SortColumn(), 1);
  EXPECT_EQ(RowsOf(p), (Rows{{"a", "1", "y"}, {"B", "1", "x"}, {"a", "2", "z"}, {"b", "2", "y"}}));
  // "B" and "b" are equal here, so column 1 decides between them: "B", "1" comes before "b", "2".
  ClickColumn(0);  // by column 0 ignoring case, ties by column 1
  EXPECT_TRUE(p->SortAscending());
  EXPECT_EQ(RowsOf(p), (Rows{{"a", "1", "y"}, {"a", "2", "z"}, {"B", "1", "x"}, {"b", "2", "y"}}));
  // The descending order applies to the ties as well: of the two rows with "y", the one starting
  // with "b" comes before the one starting with "a".
  ClickColumn(2);
  ClickColumn(2);  // the same column again: descending, ties by column 0, then 1
  EXPECT_EQ(p->SortColumn(), 2);
  EXPECT_FALSE(p->SortAscending());
  EXPECT_EQ(RowsOf(p), (Rows{{"a", "2", "z"}, {"b", "2", "y"}, {"a", "1", "y"}, {"B", "1", "x"}}));
  // Another column starts ascending again, although the last sort was descending.
  ClickColumn(0);
  EXPECT_TRUE(p->SortAscending());
  EXPECT_EQ(RowsOf(p)[0], (std::vector<std::string>{"a", "1", "y"}));
}

TEST_F(SelectPanelValuesTest, DuplicatesAreRemovedByCaseRuleInASortedList) {
  TNalListView* lv = p->ListView;
  // Duplicates are looked for between neighbours, which works only in a sorted list; choosing a
  // check therefore leaves sorting on.
  p->SetCheckDuplicate(cd_CheckCase);
  EXPECT_TRUE(p->SortListBox());
  lv->AddRow({"ABC", "1"});
  lv->AddRow({"abc", "2"});  // another case: both stay
  lv->AddRow({"abc", "2"});  // the same caption next to it: the later one goes
  lv->AddRow({"ABC", "3"});  // sorted after abc 2 (ties by column 1), so not next to ABC 1
  EXPECT_EQ(RowsOf(p), (Rows{{"ABC", "1"}, {"abc", "2"}, {"ABC", "3"}}));
  p->SetCheckDuplicate(cd_CaseInsensitive);  // at once, in list mode: the first of each stays
  EXPECT_EQ(RowsOf(p), (Rows{{"ABC", "1"}}));
  // Ending the check leaves the list sorted. The "abc" added next stays beside "ABC", which makes
  // two rows.
  p->SetCheckDuplicate(cd_None);
  EXPECT_TRUE(p->SortListBox());
  lv->AddRow({"abc"});
  EXPECT_EQ(RowsOf(p).size(), 2u);
}

TEST_F(SelectPanelValuesTest, DeleteAndClearActOnTheRowsUnlessRefused) {
  // Records who sent each event. The handlers compare the sender with the panel's buttons, so
  // Panel must be set before the first click; a wrong sender would show as an entry with a
  // question mark.
  struct TWatch : TObject {
    std::vector<std::string> Log;
    bool Accept = true;
    TSelectPanel* Panel = nullptr;
    void Delete(TObject* s, bool& accept) {
      Log.push_back(s == Panel->DeleteButton ? "delete" : "delete?");
      accept = Accept;
    }
    void Clear(TObject* s) { Log.push_back(s == Panel->ClearButton ? "clear" : "clear?"); }
  } w;
  w.Panel = p;
  p->OnDeleteClick = TDeleteClickEvent(&w, &TWatch::Delete);
  p->OnClearClick = TNotifyEvent(&w, &TWatch::Clear);
  for (const char* s : {"a", "b", "c", "d"}) p->ListView->AddRow({s});
  // Ctrl adds to the selection, so rows 0, 1 and 3 are chosen and only "c" is left after the
  // deletion.
  ClickRow(0);
  ClickRow(1, {ssCtrl});
  ClickRow(3, {ssCtrl});
  w.Accept = false;
  ClickControl(p->DeleteButton);
  EXPECT_EQ(RowsOf(p).size(), 4u);
  w.Accept = true;
  // Nothing is selected again before this click: a refused deletion must keep the selection as
  // well as the rows.
  ClickControl(p->DeleteButton);
  EXPECT_EQ(RowsOf(p), (Rows{{"c"}}));
  // The focus is moved away first; otherwise the later check could not tell that clearing brings
  // it to the list.
  outside->SetFocus();
  ClickControl(p->ClearButton);
  EXPECT_TRUE(RowsOf(p).empty());
  EXPECT_TRUE(p->ListView->Focused());
  EXPECT_EQ(w.Log, (Log{"delete", "delete", "clear"}));
}

TEST_F(SelectPanelValuesTest, LookupButtonsFocusTheServedControlAndAskTheForm) {
  struct TWatch : TObject {
    std::vector<std::string> Log;
    TWinControl* Sender = nullptr;
    void Open(TSelectPanel*, TWinControl* s) {
      Log.push_back("open");
      Sender = s;
    }
  } w;
  p->OnOpenWinClick = TOpenWinClickEvent(&w, &TWatch::Open);
  // Plays the form's lookup by writing a result into the control it was asked for. It shares the
  // log with the open handler, so the order of the two can be checked.
  form->Answer = [&](TControl* c) {
    w.Log.push_back("lookup");
    if (c == p->ListView) p->ListView->AddRow({"D01", "Sales"});
    if (c == p->BeginMaskEdit) p->BeginMaskEdit->SetText("2024/01/01");
  };
  ClickControl(p->ListF2Button);
  ASSERT_EQ(form->Lookups.size(), 1u);
  EXPECT_EQ(form->Lookups[0].Control, p->ListView);
  // The list must already have the focus when the form is asked, not only after the answer.
  EXPECT_EQ(form->Lookups[0].Focused, p->ListView);
  EXPECT_EQ(w.Sender, p->ListView);
  EXPECT_EQ(RowsOf(p), (Rows{{"D01", "Sales"}}));
  p->SetStyle(sp_Range);
  ClickControl(p->BeginF2Button);
  ASSERT_EQ(form->Lookups.size(), 2u);
  EXPECT_EQ(form->Lookups[1].Control, p->BeginMaskEdit);
  EXPECT_EQ(form->Lookups[1].Focused, p->BeginMaskEdit);
  EXPECT_EQ(p->BeginMaskEdit->Text(), "2024/01/01");
  // The open event comes after the form's answer, so its handler can already see the value looked
  // up.
  EXPECT_EQ(w.Log, (Log{"lookup", "open", "lookup", "open"}));
}

TEST_F(SelectPanelValuesTest, LeavingThePanelTrimsAndSwapsAReversedRangeByValueType) {
  p->SetStyle(sp_Range);
  // The types decide what counts as reversed. As text "10" is below "9", since '1' sorts before
  // '9', and nothing moves; as numbers they swap. "05/2024" against "31/01/2024" swaps although
  // its text sorts first, because month and year are compared. "9.50" moves with its final zero,
  // as typed.
  struct Case {
    SelectPnl::TValueType Type;
    TDateType Date;
    const char* Begin;
    const char* End;
    const char* WantBegin;
    const char* WantEnd;
  } cases[] = {
      {vt_String, dt_NoneCare, " 10 ", "9\t", "10", "9"},  // byte order: 10 before 9
      {vt_Number, dt_NoneCare, "10", "9", "9", "10"},
      {vt_Number, dt_NoneCare, "x", "5", "x", "5"},  // x reads as 0
      {vt_Time, dt_NoneCare, "12:30", "09:15", "09:15", "12:30"},
      {vt_Date, dt_YYYYMMDD, "2024/05", "2024/01/31", "2024/01/31", "2024/05"},
      {vt_Date, dt_YYMMDD, "113/01/01", "112/12/31", "112/12/31", "113/01/01"},
      {vt_Date, dt_YYYMMDD, "112/12/31", "113/01/01", "112/12/31", "113/01/01"},
      {vt_Date, dt_MMDDYYYY, "05/2024", "01/31/2024", "01/31/2024", "05/2024"},
      {vt_Date, dt_DDMMYYYY, "05/2024", "31/01/2024", "31/01/2024", "05/2024"},
      {vt_Date, dt_NoneCare, "b", "a", "a", "b"},
      // An unreadable date is never moved into the other field.
      {vt_Date, dt_YYYYMMDD, "2024/05/01", "2024/13/45", "2024/05/01", "2024/13/45"},
      {vt_Date, dt_YYYYMMDD, "soon", "2024/01/01", "soon", "2024/01/01"},
      // Numbers as they read, texts as they were typed.
      {vt_Float, dt_NoneCare, "1.05", "1.5", "1.05", "1.5"},
      {vt_Float, dt_NoneCare, "1.5", "1.05", "1.05", "1.5"},
      {vt_Float, dt_NoneCare, "-0.5", "-1", "-1", "-0.5"},
      {vt_Float, dt_NoneCare, "10", "9.50", "9.50", "10"},
      {vt_Float, dt_NoneCare, "abc", "1", "abc", "1"},
      {vt_OtherMask, dt_NoneCare, "b", "a", "b", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Begin << " .. " << c.End << " type " << int(c.Type));
    p->SetValueType(c.Type);
    p->SetDateType(c.Date);
    p->BeginMaskEdit->SetFocus();
    p->BeginMaskEdit->SetText(c.Begin);
    // A check on this step would compare the new begin with the end left by the previous case, and
    // could swap them before the user has finished.
    PressKey(VK_TAB);  // within the panel: no check yet
    EXPECT_TRUE(p->FinalMaskEdit->Focused());
    p->FinalMaskEdit->SetText(c.End);
    // Emptied just before leaving, so the log shows that the whole departure raises one exit
    // event.
    TakeLog();
    ClickControl(outside);
    EXPECT_EQ(p->BeginMaskEdit->Text(), c.WantBegin);
    EXPECT_EQ(p->FinalMaskEdit->Text(), c.WantEnd);
    EXPECT_EQ(TakeLog(), (Log{"exit sp"}));
  }
}

TEST_F(SelectPanelValuesTest, BlanksDiscardsAndTheKeepBlanksMaskStopTheSwap) {
  p->SetStyle(sp_Range);
  // The check runs when the focus leaves the panel, so the begin edit has to take the focus first.
  // Both texts are returned because a swap changes the two together.
  auto leave = [&](const char* b, const char* e) {
    p->BeginMaskEdit->SetFocus();
    p->BeginMaskEdit->SetText(b);
    p->FinalMaskEdit->SetText(e);
    ClickControl(outside);
    return std::make_pair(std::string(p->BeginMaskEdit->Text()), std::string(p->FinalMaskEdit->Text()));
  };
  // "ALL" sorts after "AAA" and would be swapped, but a begin equal to the discard word is no
  // range value. With the discard off the same pair does swap.
  p->SetUseDiscard(true);
  p->SetDiscard("ALL");
  EXPECT_EQ(leave("ALL", "AAA"), std::make_pair(std::string("ALL"), std::string("AAA")));
  p->SetUseDiscard(false);
  EXPECT_EQ(leave("ALL", "AAA"), std::make_pair(std::string("AAA"), std::string("ALL")));
  // The date panel without automatic swapping never swaps.
  p->SetValueType(vt_Date);
  p->SetDateType(dt_YYYYMMDD);
  p->SetAutoChangeDateSite(false);
  EXPECT_EQ(leave("2024/05/01", "2024/01/01").first, "2024/05/01");
  // An empty date under a mask is the blank text and is left alone.
  p->SetAutoChangeDateSite(true);
  // The mask keeps its slashes in the text, so an empty date reads as blanks around two slashes.
  // As text that sorts before any digit, so a plain comparison would move it to the front.
  p->SetEditMask("9999/99/99;1; ");
  EXPECT_EQ(leave("2024/05/01", "").first, "2024/05/01");
  // A mask that keeps blanks: the blanks stay and take part in the comparison.
  p->SetValueType(vt_String);
  // The text fills the mask's six places. " b" starts with a blank, which sorts before "a", so the
  // pair is in order and stays.
  p->SetEditMask("!cccccc;1; ");
  EXPECT_EQ(leave(" b", "a").first, " b    ");
  // Without the "!" the leading blank does not count: "b" against "a" is reversed, and the begin
  // edit receives "a" filled up to six places.
  p->SetEditMask("cccccc;1; ");
  EXPECT_EQ(leave(" b", "a").first, "a     ");
}

TEST_F(SelectPanelValuesTest, ADateMaskKeepsTheDatesThePanelHolds) {
  p->SetStyle(sp_Range);
  p->BeginMaskEdit->SetText("2024/01/31");
  p->FinalMaskEdit->SetText("2024/02/06");
  // The mask is set on edits that are already filled. The texts must be fitted to it, not cleared,
  // and their slashes stand where the mask has its own.
  p->SetEditMask("9999/99/99;1;_");
  EXPECT_EQ(p->BeginMaskEdit->Text(), "2024/01/31");
  EXPECT_EQ(p->FinalMaskEdit->Text(), "2024/02/06");
}

TEST_F(SelectPanelValuesTest, ThePanelReadsBackFromItsDescriptionUnchanged) {
  auto* host = NewForm<TfrmPanelHost>(nullptr);
  std::unique_ptr<TfrmPanelHost> guard(host);
  host->SetName("frmPanelHost");
  auto* sp = new TSelectPanel(host);
  sp->SetName("sp02");
  sp->SetParent(host);
  sp->SetCaption(DesignText("选择部门级次"));
  sp->SetStyle(sp_UserChoice);
  sp->SetUserChoice(false);
  sp->SetBounds(8, 8, 300, 120);
  // Zero has to be written out in the description like any other index; the text is searched for
  // it below.
  sp->SetGlyphIndex(0);
  sp->SetCheckDuplicate(cd_CheckCase);
  sp->SetValueType(vt_Date);
  sp->SetDateType(dt_YYMMDD);
  // This second size differs from the bounds on purpose: if reading exchanged the two, the bounds
  // check on the copy would find 353 by 45.
  sp->SetOtherWidth(353);
  sp->SetOtherHeight(45);
  TStringList captions;
  captions.Add("Code");
  sp->SetColumnCaptions(&captions);
  TStringList hints;
  hints.Assign(sp->ChildHints());
  sp->SetChildHints(&hints);
  sp->OnExit = TNotifyEvent(host, &TfrmPanelHost::spExit);
  sp->ListView->AddRow({"01", DesignText("销售部"), "x"});
  // A short row beside a long one: it must come back padded with two empty sub-items, and with the
  // image index set on it alone.
  sp->ListView->AddRow({"02"});
  sp->ListView->Items()->Item(1)->SetImageIndex(3);
  const std::string text = ComponentToText(host);
  EXPECT_NE(text.find("Items.Data = {"), std::string::npos);
  EXPECT_NE(text.find("GlyphIndex = 0"), std::string::npos);
  EXPECT_NE(text.find("Style = sp_UserChoice"), std::string::npos);
  EXPECT_NE(text.find("OnExit = spExit"), std::string::npos);
  // The panel's own children are never written.
  EXPECT_EQ(text.find("TNalListView"), std::string::npos);

  // Reading into a second form shows that the values come from the text alone and not from the
  // first panel.
  auto* back = NewForm<TfrmPanelHost>(nullptr);
  std::unique_ptr<TfrmPanelHost> guard2(back);
  ReadComponentFromText(text, back);
  auto* sp2 = dynamic_cast<TSelectPanel*>(back->FindComponent("sp02"));
  ASSERT_NE(sp2, nullptr);
  EXPECT_EQ(sp2->GlyphIndex(), 0);
  // The panel hands its glyph index on to its lookup button, also when the index comes from a
  // description.
  EXPECT_EQ(sp2->BeginF2Button->GlyphIndex(), 0);
  EXPECT_EQ(sp2->Style(), sp_UserChoice);
  EXPECT_FALSE(sp2->UserChoice());
  EXPECT_FALSE(sp2->ChoiceBox->Checked());
  EXPECT_TRUE(sp2->DiscretePanel->Visible());
  EXPECT_EQ(sp2->BoundsRect(), Bounds(8, 8, 300, 120));  // no size exchange while reading
  EXPECT_EQ(sp2->ListView->Column(0)->Caption(), "Code");
  EXPECT_EQ(sp2->ListView->Hint(), DesignText("多选-己选择的信息"));
  EXPECT_EQ(RowsOf(sp2), (Rows{{"01", DesignText("销售部"), "x"}, {"02", "", ""}}));
  EXPECT_EQ(sp2->ListView->Items()->Item(1)->ImageIndex(), 3);
  // Writing the copy again must give the same text, which also covers properties that are not
  // checked one by one.
  EXPECT_EQ(ComponentToText(back), text);
  // A row's text has at most 255 bytes in a description; damaged rows are refused.
  sp2->ListView->AddRow({std::string(256, 'a')});
  // 256 bytes is one more than a row's text may have: writing fails with an error and does not cut
  // the text short.
  EXPECT_THROW(ComponentToText(back), EWriteError);
  std::string damaged = text;
  const std::size_t data = damaged.find("Items.Data = {");
  ASSERT_NE(data, std::string::npos);
  // The replaced part runs from the property's name to its closing brace, hence the + 1. The rest
  // of the description stays readable, so only the row data can cause the refusal.
  damaged.replace(data, damaged.find('}', data) - data + 1, "Items.Data = {0C00000002000000}");
  auto* third = NewForm<TfrmPanelHost>(nullptr);
  std::unique_ptr<TfrmPanelHost> guard3(third);
  EXPECT_THROW(ReadComponentFromText(damaged, third), EReadError);
}

}  // namespace

namespace {

TEST_F(SelectPanelValuesTest, TheChildrensEventsArePassedOnWithThePanelsSenderAndPoint) {
  struct TWatch : TObject {
    std::vector<std::string> Log;
    TSelectPanel* Panel = nullptr;
    // Turns the sender into a word for the log, because some events carry the panel as sender and
    // others the child itself.
    std::string Who(TObject* s) const {
      if (s == Panel) return "panel";
      if (s == Panel->ListView) return "list";
      if (s == Panel->BeginMaskEdit) return "begin";
      return "?";
    }
    void Click(TObject* s) { Log.push_back("click " + Who(s)); }
    void Down(TObject* s, TMouseButton, TShiftState, int x, int y) {
      Log.push_back("down " + Who(s) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Press(TObject* s, char& k) { Log.push_back("press " + Who(s) + " " + std::string(1, k)); }
    void Select(TObject* s, TListItem*, Integer index, bool selected) {
      Log.push_back("select " + Who(s) + " " + std::to_string(index) + (selected ? " on" : " off"));
    }
  } w;
  w.Panel = p;
  p->OnClick = TNotifyEvent(&w, &TWatch::Click);
  p->OnMouseDown = TMouseEvent(&w, &TWatch::Down);
  p->OnKeyPress = TKeyPressEvent(&w, &TWatch::Press);
  p->OnItemSelect = TListViewSelectItemEvent(&w, &TWatch::Select);
  p->ListView->AddRow({"a"});
  p->ListView->AddRow({"b"});
  ClickRow(1);
  // The delete button's point arrives in the panel's coordinates.
  const TPoint inPanel = p->ScreenToClient(p->DeleteButton->ClientToScreen({3, 4}));
  // The button is pressed and released at the same point, and the last log entry must still be the
  // press, so the release adds no entry after it.
  MouseDownOn(p->DeleteButton, 3, 4);
  MouseUpOn(p->DeleteButton, 3, 4);
  EXPECT_NE(std::find(w.Log.begin(), w.Log.end(), "select list 1 on"), w.Log.end());
  EXPECT_NE(std::find(w.Log.begin(), w.Log.end(), "click list"), w.Log.end());
  EXPECT_EQ(w.Log.back(), "down panel " + std::to_string(inPanel.X) + "," + std::to_string(inPanel.Y));
  p->SetStyle(sp_Range);
  w.Log.clear();
  // A click on a label arrives as the panel's own click, while the key typed next keeps the edit
  // as its sender.
  ClickControl(p->BeginLabel);
  p->BeginMaskEdit->SetFocus();
  TypeText("7");
  EXPECT_NE(std::find(w.Log.begin(), w.Log.end(), "click panel"), w.Log.end());
  EXPECT_EQ(w.Log.back(), "press begin 7");
  // Focusing the panel in list mode gives the list the focus.
  p->SetStyle(sp_Discrete);
  outside->SetFocus();
  p->SetFocus();
  EXPECT_TRUE(p->ListView->Focused());
}

}  // namespace
