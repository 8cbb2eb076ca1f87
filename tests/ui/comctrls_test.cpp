// The common controls driven as a user does: list view selection, sorting and in-place
// editing; page control tabs; tree view; tool bar; status bar; animation.
#include "platform/ui/comctrls.h"

#include "platform/classes/formtext.h"
#include "platform/rtl/sysutils.h"
#include "uifixture.h"

namespace {

using Log = std::vector<std::string>;

// Records the events of the common controls.
struct Events : TObject {
  // Handlers append here in call order and Take empties it, so each expected Log covers just what
  // happened since the previous Take. A step whose events don't matter still needs a Take, or its
  // entries show up in the next comparison.
  Log L;
  AnsiString Rename;  // OnEdited replaces the text with this when not empty
  // The answer given to OnEditing; it stays in force until a test sets it back.
  bool AllowEdit = true;
  // One answer shared by the item, page, node and tab "changing" handlers. A test that sets it to
  // false must restore it before a later step that has to succeed.
  bool AllowChange = true;
  // A null item is logged as "-" instead of being dereferenced.
  static std::string Cap(TListItem* i) { return i ? i->Caption() : std::string("-"); }
  // The log entry is made before the answer is given, so a refused change still leaves a
  // "changing" line. The caption is read at call time: renaming "b" to "bb" logs "changing b 0"
  // and then "change bb 0".
  void Changing(TObject*, TListItem* item, TItemChange change, bool& allow) {
    L.push_back("changing " + Cap(item) + " " + std::to_string(change));
    allow = AllowChange;
  }
  void Change(TObject*, TListItem* item, TItemChange change) { L.push_back("change " + Cap(item) + " " + std::to_string(change)); }
  void Select(TObject*, TListItem* item, bool selected) { L.push_back("select " + Cap(item) + (selected ? " on" : " off")); }
  void Editing(TObject*, TListItem* item, bool& allow) {
    L.push_back("editing " + Cap(item));
    allow = AllowEdit;
  }
  // The text is logged as it was typed, before Rename replaces it. Since s is a reference,
  // whatever is left in it goes back to the list as the new caption.
  void Edited(TObject*, TListItem* item, AnsiString& s) {
    L.push_back("edited " + Cap(item) + " " + s);
    if (!Rename.empty()) s = Rename;
  }
  // Negating the comparison turns ascending into descending. Both items must already have a first
  // sub-item, because Get(0) is called without checking the count. Nothing is logged, as the
  // number and order of comparisons depend on the sort.
  void Compare(TObject*, TListItem* a, TListItem* b, Integer, Integer& result) {
    // By the first sub-item, descending.
    result = -AnsiCompareText(a->SubItems()->Get(0), b->SubItems()->Get(0));
  }
  void PageChanging(TObject*, bool& allow) {
    L.push_back("changing");
    allow = AllowChange;
  }
  void PageChange(TObject*) { L.push_back("change"); }
  // The sender is cast without a check, so Show, Hide and Click may only be attached to events
  // whose sender is a TComponent.
  void Show(TObject* s) { L.push_back("show " + static_cast<TComponent*>(s)->Name()); }
  void Hide(TObject* s) { L.push_back("hide " + static_cast<TComponent*>(s)->Name()); }
  void Click(TObject* s) { L.push_back("click " + static_cast<TComponent*>(s)->Name()); }
  void NodeChanging(TObject*, TTreeNode* n, bool& allow) {
    L.push_back("changing " + (n ? n->Text() : std::string("-")));
    allow = AllowChange;
  }
  void NodeChange(TObject*, TTreeNode* n) { L.push_back("change " + (n ? n->Text() : std::string("-"))); }
  void TabChange(TObject*, Integer tab, bool& allow) {
    L.push_back("tab " + std::to_string(tab));
    allow = AllowChange;
  }
  Log Take() {
    Log out = L;
    L.clear();
    return out;
  }
};

// A report-style list with the rows b, a, c and the sub-items xb, xa, xc. The rows are
// deliberately out of order, so that a sort has a visible effect, and "x" plus the caption shows
// that a sub-item travels with its row.
class ListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    lv = Add<TListView>("lv", form, 8, 8, 200, 150);
    lv->SetViewStyle(vsReport);
    lv->Columns()->Add()->SetCaption("Name");
    lv->Columns()->Add()->SetCaption("Date");
    for (const char* c : {"b", "a", "c"}) {
      TListItem* item = lv->Items()->Add();
      item->SetCaption(c);
      item->SubItems()->Add(std::string("x") + c);
    }
    // The handlers are attached after the rows are built, so filling the list logs nothing.
    lv->OnChanging = TLVChangingEvent(&ev, &Events::Changing);
    lv->OnChange = TLVChangeEvent(&ev, &Events::Change);
    lv->OnSelectItem = TLVSelectItemEvent(&ev, &Events::Select);
    lv->OnEditing = TLVEditingEvent(&ev, &Events::Editing);
    lv->OnEdited = TLVEditedEvent(&ev, &Events::Edited);
    // A second control that can take the focus away from the list.
    other = Add<TEdit>("other", form, 8, 200);
    form->Show();
    lv->SetFocus();
    // Drops whatever showing the form and focusing the list logged, so each test starts with an
    // empty log.
    ev.Take();
  }
  // The client point in the middle of row i (below the header).
  TPoint Row(int i) const { return {20, lv->HeaderHeight() + i * lv->RowHeight() + lv->RowHeight() / 2}; }
  // The point is recomputed for each click from the current header and row heights. Its x of 20
  // lies in the first column.
  void ClickRow(int i, TShiftState shift = {}) { ClickControl(lv, Row(i).X, Row(i).Y, mbLeft, shift); }
  // Reads the captions by index, so the result shows the order after any sorting.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < lv->Items()->Count(); ++i) out.push_back(lv->Items()->Item(i)->Caption());
    return out;
  }

  // The fixture is built anew for each test, so the log and the Allow flags never carry over from
  // one test to another.
  Events ev;
  TListView* lv = nullptr;
  TEdit* other = nullptr;
};

}  // namespace

// A selection change is reported per item as changing, change, select. Without MultiSelect, moving
// from b to c runs the three for b, which loses the selection, before the three for c, which gains
// it.
TEST_F(ListViewTest, SelectingAnItemNotifiesTheOldOneFirstAndChangingCanRefuse) {
  lv->SetItemIndex(0);
  EXPECT_EQ(ev.Take(), (Log{"changing b 2", "change b 2", "select b on"}));
  lv->Items()->Item(2)->SetSelected(true);
  EXPECT_EQ(ev.Take(), (Log{"changing b 2", "change b 2", "select b off", "changing c 2", "change c 2", "select c on"}));
  EXPECT_EQ(lv->Selected(), lv->Items()->Item(2));
  EXPECT_EQ(lv->ItemIndex(), 2);

  ev.AllowChange = false;
  // With AllowChange false the selection stays on item 2, though the call came from code and not
  // from the user.
  lv->SetItemIndex(1);
  EXPECT_EQ(lv->ItemIndex(), 2);  // the old item refused to let go
  ev.AllowChange = true;
  lv->SetSelected(nullptr);
  EXPECT_EQ(lv->Selected(), nullptr);
  // Discards the events of the refused change and of the clearing, so the caption check below
  // starts from an empty log.
  ev.Take();

  // A caption change is a text change; an equal caption is none.
  lv->Items()->Item(0)->SetCaption("bb");
  // If this equal assignment were reported too, a second changing/change pair would follow the one
  // expected below.
  lv->Items()->Item(0)->SetCaption("bb");
  EXPECT_EQ(ev.Take(), (Log{"changing b 0", "change bb 0"}));
}

TEST_F(ListViewTest, ClicksAndKeysMoveTheSelection) {
  ClickRow(1);
  EXPECT_EQ(lv->ItemIndex(), 1);
  EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(1));
  // The steps continue from row 1, each starting where the last ended: Down to 2, Down again stays
  // at 2, Home to 0, Up stays at 0, End to 2, Up to 1. The ends hold and do not wrap.
  struct Step {
    Word Key;
    int Expected;
  } steps[] = {{VK_DOWN, 2}, {VK_DOWN, 2}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 2}, {VK_UP, 1}};
  for (const Step& s : steps) {
    PressKey(s.Key);
    EXPECT_EQ(lv->ItemIndex(), s.Expected) << s.Key;
    EXPECT_EQ(lv->SelCount(), 1);
  }
  // A click below the last row clears the selection.
  ClickControl(lv, 20, lv->Height() - 5);
  EXPECT_EQ(lv->SelCount(), 0);

  // With MultiSelect, Ctrl adds and Shift extends.
  lv->SetMultiSelect(true);
  ClickRow(0);
  // Ctrl adds row 2 to row 0 without filling the gap, so two rows are selected and row 1 is not.
  ClickRow(2, {ssCtrl});
  EXPECT_EQ(lv->SelCount(), 2);
  EXPECT_FALSE(lv->Items()->Item(1)->Selected());
  // A plain click drops the earlier selection and makes row 0 the start of the range. Two
  // Shift+Down steps then extend it over rows 0, 1 and 2.
  ClickRow(0);
  PressKey(VK_DOWN, {ssShift});
  PressKey(VK_DOWN, {ssShift});
  EXPECT_EQ(lv->SelCount(), 3);
}

TEST_F(ListViewTest, HeaderClickReportsTheColumn) {
  TListColumn* clicked = nullptr;
  struct Sink : TObject {
    TListColumn** Out;
    void Column(TObject*, TListColumn* c) { *Out = c; }
  } sink;
  sink.Out = &clicked;
  // With the first column 60 wide, the click at x = 70 lands in the second one; y = 3 is inside
  // the header.
  lv->Columns()->Items(0)->SetWidth(60);
  lv->OnColumnClick = TLVColumnClickEvent(&sink, &Sink::Column);
  ClickControl(lv, 70, 3);
  EXPECT_EQ(clicked, lv->Columns()->Items(1));
  // Reset, so that the null checked below proves the handler was not called again.
  clicked = nullptr;
  lv->SetColumnClick(false);
  ClickControl(lv, 10, 3);
  EXPECT_EQ(clicked, nullptr);
}

TEST_F(ListViewTest, SortedListsKeepTheirOrderAsCaptionsChange) {
  // Setting the sort type sorts the existing rows at once; no AlphaSort call is needed.
  lv->SetSortType(stText);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "c"}));
  // Item 0 is "a" here. Renamed to "d" it moves to the end, which also means an index taken before
  // a caption change may name another item after it.
  lv->Items()->Item(0)->SetCaption("d");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"b", "c", "d"}));
  // A new item is sorted when its caption is set, before its sub-items exist.
  TListItem* fresh = lv->Items()->Add();
  fresh->SetCaption("a");
  EXPECT_EQ(lv->Items()->Item(0), fresh);

  // OnCompare decides the order.
  fresh->SubItems()->Add("xz");
  // The new item got its sub-item first, because Compare reads sub-item 0 of both items. The order
  // becomes xz, xc, xb, xa; the row now captioned "d" still carries "xa" from when it was "a".
  lv->OnCompare = TLVCompareEvent(&ev, &Events::Compare);
  lv->AlphaSort();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "c", "b", "d"}));  // xz, xc, xb, xa
  // The function passed in decides this sort, not OnCompare, which is still attached and would
  // give a, c, b, d. Swapping x and y in the comparison makes it descending by caption.
  lv->CustomSort([](TListItem* x, TListItem* y, Integer) { return AnsiCompareText(y->Caption(), x->Caption()); }, 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_F(ListViewTest, F2EditsTheCaptionEnterKeepsWhatOnEditedDecides) {
  lv->SetItemIndex(1);
  ev.Take();
  PressKey(VK_F2);
  ASSERT_TRUE(lv->IsEditing());
  EXPECT_EQ(lv->EditText(), "a");
  // Typing appends to the existing caption: "a" becomes "abc", and Backspace leaves "ab".
  TypeText("bc");
  PressKey(VK_BACK);
  EXPECT_EQ(lv->EditText(), "ab");
  // Enter ends the editing in the list (it is not the form's default-button key here).
  PressKey(VK_RETURN);
  EXPECT_FALSE(lv->IsEditing());
  // OnEdited comes before the caption is written, so "edited" and "changing" still show the old
  // "a" and only "change" shows "ab".
  EXPECT_EQ(ev.Take(), (Log{"editing a", "edited a ab", "changing a 0", "change ab 0"}));
  EXPECT_EQ(lv->Items()->Item(1)->Caption(), "ab");

  // The handler's S is the caption that stays.
  ev.Rename = "kept";
  PressKey(VK_F2);
  TypeText("zz");
  PressKey(VK_RETURN);
  // The edit held "abzz", but the handler put "kept" in its place.
  EXPECT_EQ(lv->Items()->Item(1)->Caption(), "kept");
  ev.Take();

  // Esc cancels without OnEdited; a focus change ends and keeps the text.
  PressKey(VK_F2);
  TypeText("q");
  PressKey(VK_ESCAPE);
  // Rename is still "kept", so the caption alone could not tell a cancelled edit from a finished
  // one. The missing "edited" line does.
  EXPECT_EQ(ev.Take(), (Log{"editing kept"}));
  EXPECT_EQ(lv->Items()->Item(1)->Caption(), "kept");
  // Without this the handler would overwrite the typed text, and the check for "kept!" could not
  // succeed.
  ev.Rename.clear();
  PressKey(VK_F2);
  TypeText("!");
  // Moving the focus ends the edit like Enter, not like Esc: the typed "!" is kept.
  other->SetFocus();
  EXPECT_FALSE(lv->IsEditing());
  EXPECT_EQ(lv->Items()->Item(1)->Caption(), "kept!");
}

TEST_F(ListViewTest, EditingNeedsAWritableListAndOnEditingsConsent) {
  lv->SetItemIndex(0);
  ev.Take();
  ev.AllowEdit = false;
  PressKey(VK_F2);
  EXPECT_FALSE(lv->IsEditing());
  // Consent is given again, so the second refusal can only come from ReadOnly.
  ev.AllowEdit = true;
  lv->SetReadOnly(true);
  PressKey(VK_F2);
  EXPECT_FALSE(lv->IsEditing());
  EXPECT_EQ(ev.Take(), (Log{"editing b"}));  // read-only does not even ask
}

TEST_F(ListViewTest, ASecondClickOnTheSelectedItemEditsButADoubleClickDoesNot) {
  ClickRow(0);
  // The message queue is run before each check, so an edit that a click had left pending would
  // have started by now.
  Application->ProcessMessages();
  EXPECT_FALSE(lv->IsEditing());  // the first click only selects
  ClickRow(0);
  Application->ProcessMessages();
  EXPECT_TRUE(lv->IsEditing());
  // Ends the edit but leaves row 0 selected, the state in which one more click would start
  // editing.
  PressKey(VK_ESCAPE);

  int dbl = 0;
  struct Sink : TObject {
    int* N;
    void Dbl(TObject*) { ++*N; }
  } sink;
  sink.N = &dbl;
  lv->OnDblClick = TNotifyEvent(&sink, &Sink::Dbl);
  // The row is already selected, so the first half of the double click looks just like the click
  // that began an edit above. The double click has to win: OnDblClick fires once and no edit is
  // open after the queue has run.
  DoubleClickControl(lv, Row(0).X, Row(0).Y);
  Application->ProcessMessages();
  EXPECT_EQ(dbl, 1);
  EXPECT_FALSE(lv->IsEditing());
}

TEST_F(ListViewTest, ColumnWidthsSizeToHeaderOrText) {
  // The font is set first, as the expected widths are measured with the same font.
  lv->Font()->SetHeight(-12);
  TListColumn* name = lv->Columns()->Items(0);
  name->SetCaption("Name");
  // ColumnHeaderWidth is a request to measure, not a width to store: Width then returns the pixel
  // width of the header text plus 12.
  name->SetWidth(ColumnHeaderWidth);
  EXPECT_EQ(name->Width(), TextWidthOf(*lv->Font(), "Name") + 12);
  lv->Items()->Item(0)->SetCaption("a longer caption");
  // The column is measured when the width is set, so the long caption has to be in place before
  // this line.
  name->SetWidth(ColumnTextWidth);
  EXPECT_EQ(name->Width(), TextWidthOf(*lv->Font(), "a longer caption") + 12);
  lv->Items()->Clear();
  EXPECT_EQ(lv->Items()->Count(), 0);
  EXPECT_EQ(lv->Selected(), nullptr);
  EXPECT_EQ(lv->ItemFocused(), nullptr);
}

TEST_F(ListViewTest, DeletingItemsClearsReferencesToThem) {
  lv->SetItemIndex(1);
  // The edit is opened on purpose, so that the delete hits the item that is selected, focused and
  // being edited all at once.
  PressKey(VK_F2);
  lv->Items()->Item(1)->Delete();
  EXPECT_FALSE(lv->IsEditing());
  EXPECT_EQ(lv->ItemFocused(), nullptr);
  EXPECT_EQ(lv->Items()->Count(), 2);
  // Two items are left, so index 5 is past the end and raises an exception instead of returning
  // null.
  EXPECT_THROW(lv->Items()->Item(5), EListError);
  PressKey(VK_DOWN);  // nothing focused: the first item
  EXPECT_EQ(lv->ItemIndex(), 0);
}

TEST_F(ListViewTest, PaintsRowsHeaderAndSelection) {
  lv->SetItemIndex(0);
  TBitmap shot(lv->Width(), lv->Height());
  lv->PaintTo(shot.Canvas(), 0, 0);
  // The selected row is highlighted (the list has the focus), the others are not.
  auto highlightedRow = [&](int row) {
    // One navy pixel among the first 40 on the row's middle line is enough, since the caption may
    // cover some of the background there.
    for (int x = 0; x < 40; ++x)
      if (shot.Pixel(x, Row(row).Y) == clNavy) return true;
    return false;
  };
  EXPECT_TRUE(highlightedRow(0));
  EXPECT_FALSE(highlightedRow(1));
  // Captions, sub-items and headers are drawn as texts.
  lv->Repaint();
  std::vector<std::string> texts;
  // The canvas keeps a record of its drawing operations, so texts can be compared as strings
  // without reading pixels.
  for (const KvCanvasOp& op : lv->Canvas()->Operations())
    if (op.Kind == KvCanvasOpKind::DrawText) texts.push_back(op.Text);
  for (const char* t : {"Name", "Date", "b", "xb", "a", "xa"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// ---- page control --------------------------------------------------------------------

namespace {

// A page control whose tabs are drawn by the control itself, as an owner-drawn subclass does.
class TDrawnPages : public TPageControl {
 public:
  explicit TDrawnPages(TComponent* owner) : TPageControl(owner) {}
  // One entry per DrawTab call, in drawing order: the tab index and whether it was the active tab.
  std::vector<std::pair<int, bool>> Drawn;

 protected:
  // The style bit is added after the inherited call, so the styles set by the base are kept.
  void CreateParams(TCreateParams& params) override {
    TPageControl::CreateParams(params);
    params.Style |= TCS_OWNERDRAWFIXED;
  }
  // Records the call and then passes it on. The inherited method must still run, because it is
  // what calls OnDrawTab.
  void DrawTab(Integer tabIndex, const TRect& rect, bool active) override {
    Drawn.emplace_back(tabIndex, active);
    TPageControl::DrawTab(tabIndex, rect, active);
  }
};

// Three sheets, tsA to tsC, in a page control that records its tab drawing. The sheets log OnShow
// and OnHide and the control logs OnChanging and OnChange, all into one log, so the order between
// them can be checked.
class PageControlTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    pc = Add<TDrawnPages>("pc", form, 8, 8, 300, 200);
    for (const char* n : {"A", "B", "C"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetName(std::string("ts") + n);
      sheet->SetCaption(n);
      sheet->SetPageControl(pc);
      sheet->OnShow = TNotifyEvent(&ev, &Events::Show);
      sheet->OnHide = TNotifyEvent(&ev, &Events::Hide);
      sheets.push_back(sheet);
    }
    // Only the first and last sheets hold an edit, which gives the Ctrl+Tab test a place for the
    // focus to leave and one to arrive at.
    editA = Add<TEdit>("editA", sheets[0], 4, 4);
    editC = Add<TEdit>("editC", sheets[2], 4, 4);
    pc->OnChanging = TTabChangingEvent(&ev, &Events::PageChanging);
    pc->OnChange = TNotifyEvent(&ev, &Events::PageChange);
    form->Show();
    ev.Take();
  }
  // Takes a tab index, which equals the page index only while no tab before it is hidden.
  TPoint TabCentre(int tab) const {
    TRect r = pc->TabRect(tab);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  Events ev;
  TDrawnPages* pc = nullptr;
  std::vector<TTabSheet*> sheets;
  TEdit *editA = nullptr, *editC = nullptr;
};

}  // namespace

TEST_F(PageControlTest, CodeSwitchesQuietlyTheUserThroughOnChangingAndOnChange) {
  EXPECT_EQ(pc->ActivePage(), sheets[0]);
  EXPECT_EQ(pc->PageCount(), 3);
  pc->SetActivePage(sheets[1]);
  // A switch by code fires neither OnChanging nor OnChange, only the sheets' own events. The new
  // sheet is shown before the old one is hidden.
  EXPECT_EQ(ev.Take(), (Log{"show tsB", "hide tsA"}));
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());

  // A click on tab C.
  TPoint c = TabCentre(2);
  ClickControl(pc, c.X, c.Y);
  // OnChanging comes before anything moves, so it can still refuse; OnChange comes after both
  // sheets have switched.
  EXPECT_EQ(ev.Take(), (Log{"changing", "show tsC", "hide tsB", "change"}));
  EXPECT_EQ(pc->ActivePageIndex(), 2);

  // OnChanging can keep the page.
  ev.AllowChange = false;
  c = TabCentre(0);
  ClickControl(pc, c.X, c.Y);
  // A refusal leaves "changing" alone in the log: no sheet was shown or hidden.
  EXPECT_EQ(ev.Take(), (Log{"changing"}));
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
}

TEST_F(PageControlTest, CtrlTabWrapsAndSkipsHiddenTabs) {
  editA->SetFocus();
  sheets[1]->SetTabVisible(false);
  // Hiding B renumbers the tabs, so C is page 2 but tab 1. TabIndex and PageOfTab convert between
  // the two countings.
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_EQ(pc->TabCount(), 2);
  EXPECT_EQ(pc->PageOfTab(1), sheets[2]);
  ev.Take();
  PressKey(VK_TAB, {ssCtrl});
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  EXPECT_EQ(ev.Take(), (Log{"changing", "show tsC", "hide tsA", "change"}));
  // The focus left the hidden page for the new one.
  EXPECT_EQ(form->ActiveControl(), editC);
  // C is the last shown tab, so going forward wraps to A; with Shift, going back from A wraps to
  // C.
  PressKey(VK_TAB, {ssCtrl});
  EXPECT_EQ(pc->ActivePage(), sheets[0]);
  PressKey(VK_TAB, {ssCtrl, ssShift});
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
}

TEST_F(PageControlTest, HidingTheActiveTabActivatesItsNeighbour) {
  pc->SetActivePage(sheets[1]);
  sheets[1]->SetTabVisible(false);
  // The next shown tab is preferred. When C is hidden as well, nothing follows it and B is already
  // hidden, so the choice falls back to A.
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  sheets[2]->SetTabVisible(false);
  EXPECT_EQ(pc->ActivePage(), sheets[0]);
  delete sheets[0];
  // The deleted sheet's pointer is removed from the vector too, so the remaining indexes refer to
  // live sheets.
  sheets.erase(sheets.begin());
  // PageCount includes B and C, whose tabs are hidden.
  EXPECT_EQ(pc->PageCount(), 2);
  EXPECT_EQ(pc->ActivePage(), nullptr);  // no shown tab is left
}

TEST_F(PageControlTest, OwnerDrawnTabsCountOnlyShownTabs) {
  sheets[1]->SetTabVisible(false);
  pc->SetActivePage(sheets[2]);
  // Forgets any drawing done while the form was shown and the pages were switched, so the list
  // holds one paint only.
  pc->Drawn.clear();
  TBitmap shot(pc->Width(), pc->Height());
  pc->PaintTo(shot.Canvas(), 0, 0);
  // DrawTab gets tab indexes, not page indexes: the active page C, page 2, is drawn as tab 1. An
  // owner-drawing subclass that used the index on Pages would pick the wrong sheet.
  EXPECT_EQ(pc->Drawn, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  EXPECT_EQ(pc->TabCaption(1), "C");
  // OnDrawTab takes over the drawing of the default DrawTab.
  struct Sink : TObject {
    int N = 0;
    void Draw(TCustomTabControl*, Integer, const TRect&, bool) { ++N; }
  } sink;
  pc->OnDrawTab = TDrawTabEvent(&sink, &Sink::Draw);
  pc->PaintTo(shot.Canvas(), 0, 0);
  // One call for each of the two shown tabs.
  EXPECT_EQ(sink.N, 2);
}

// ---- tree view -----------------------------------------------------------------------

TEST_F(UiTest, TreeViewNodesSelectionAndExpansion) {
  Events ev;
  auto* tv = Add<TTreeView>("tv", form, 8, 8, 200, 200);
  TTreeNode* root = tv->Items()->Add(nullptr, "root");
  TTreeNode* a = tv->Items()->AddChild(root, "a");
  TTreeNode* b = tv->Items()->AddChild(root, "b");
  TTreeNode* a1 = tv->Items()->AddChild(a, "a1");
  // Add makes a sibling of the node given, AddChild a child. "other" therefore stands beside root
  // at the top level, and its parent is null.
  TTreeNode* other = tv->Items()->Add(root, "other");
  EXPECT_EQ(tv->Items()->Count(), 5);
  // Counted depth first the nodes are root 0, a 1, a1 2, b 3, other 4. Levels start at 0 for root,
  // so a1 is at level 2.
  EXPECT_EQ(tv->Items()->Item(3), b);  // depth first
  EXPECT_EQ(a1->AbsoluteIndex(), 2);
  EXPECT_EQ(a1->Level(), 2);
  EXPECT_EQ(other->Parent(), nullptr);
  tv->FullExpand();
  EXPECT_TRUE(a->Expanded());
  tv->OnChanging = TTVChangingEvent(&ev, &Events::NodeChanging);
  tv->OnChange = TTVChangedEvent(&ev, &Events::NodeChange);
  form->Show();
  tv->SetFocus();

  a1->SetSelected(true);
  // A tree reports just the node being selected, not the one losing the selection, unlike the list
  // view.
  EXPECT_EQ(ev.Take(), (Log{"changing a1", "change a1"}));
  ev.AllowChange = false;
  tv->SetSelected(b);
  EXPECT_EQ(tv->Selected(), a1);
  ev.AllowChange = true;
  ev.Take();
  // Collapsing a branch moves the selection out of it.
  root->Collapse(false);
  // a1 is no longer shown, so the collapsed node itself takes the selection.
  EXPECT_EQ(tv->Selected(), root);
  // Keys walk the shown nodes.
  PressKey(VK_DOWN);
  EXPECT_EQ(tv->Selected(), other);
  // Root is collapsed, so the node shown above "other" is root and not b.
  PressKey(VK_UP);
  PressKey(VK_RIGHT);  // expands
  EXPECT_TRUE(root->Expanded());
  PressKey(VK_RIGHT);  // to the first child
  EXPECT_EQ(tv->Selected(), a);
  PressKey(VK_LEFT);  // "a" is open: it closes
  // "a" was still open, since collapsing root without recursion left its children's state as
  // FullExpand had set it.
  EXPECT_FALSE(a->Expanded());
  PressKey(VK_LEFT);  // then to the parent
  EXPECT_EQ(tv->Selected(), root);
  // Deleting the selected node selects a neighbour.
  tv->SetSelected(b);
  ev.Take();
  b->Delete();
  EXPECT_EQ(tv->Selected(), a);
  // There is no "changing" line: when the selected node is deleted, the move to its neighbour is
  // reported but cannot be refused.
  EXPECT_EQ(ev.Take(), (Log{"change a"}));
  tv->Items()->Clear();
  EXPECT_EQ(tv->Selected(), nullptr);
  EXPECT_EQ(tv->Items()->Count(), 0);
}

// ---- tool bar, status bar, animation -------------------------------------------------

TEST_F(UiTest, ToolButtonsCheckGroupsAndDropDownMenus) {
  Events ev;
  auto* bar = Add<TToolBar>("bar", form, 0, 0);
  // Each button is named before its click handler is attached, because the log identifies buttons
  // by name.
  auto button = [&](const char* name, TToolButtonStyle style) {
    auto* b = new TToolButton(form);
    b->SetName(name);
    b->SetStyle(style);
    b->SetParent(bar);
    b->OnClick = TNotifyEvent(&ev, &Events::Click);
    return b;
  };
  TToolButton* view = button("view", tbsDropDown);
  TToolButton* sep = button("sep", tbsSeparator);
  TToolButton* c1 = button("c1", tbsCheck);
  TToolButton* c2 = button("c2", tbsCheck);
  c1->SetGrouped(true);
  c2->SetGrouped(true);
  EXPECT_EQ(bar->ButtonCount(), 4);
  EXPECT_EQ(bar->Buttons(2), c1);
  // Buttons are laid out from left to right in the order they were added, so the separator begins
  // where the drop-down button ends.
  EXPECT_EQ(sep->Left(), view->Width());
  EXPECT_EQ(view->Width(), bar->ButtonWidth() + ToolButtonArrowWidth);

  auto* menu = new TPopupMenu(form);
  menu->SetName("mnList");
  auto* item = new TMenuItem(form);
  item->SetCaption("List");
  item->OnClick = TNotifyEvent(&ev, &Events::Click);
  item->SetName("N9");
  menu->Items()->Add(item);
  view->SetDropdownMenu(menu);
  form->Show();

  // The main part clicks; the arrow shows the menu below the button.
  ClickControl(view, 5, 5);
  EXPECT_EQ(ev.Take(), (Log{"click view"}));
  ClearPopupRecords();
  // The answer is queued before the click that opens the menu, so the popup finds its choice
  // waiting.
  PickPopupItem({"List"});
  // Three pixels from the right edge is inside the arrow part.
  ClickControl(view, view->Width() - 3, 5);
  Application->ProcessMessages();
  // The arrow opens the menu without firing the button's own OnClick, so "click view" does not
  // appear.
  EXPECT_EQ(ev.Take(), (Log{"click N9"}));
  ASSERT_EQ(PopupRecords().size(), 1u);
  EXPECT_EQ(PopupRecords()[0].Position, view->ClientToScreen({0, view->Height()}));
  // Removes the prepared answers, so they cannot act on a later popup.
  ClearPopupResponders();

  // Grouped check buttons: one down at a time, and not all up.
  ClickControl(c1);
  EXPECT_TRUE(c1->Down());
  ClickControl(c2);
  EXPECT_TRUE(c2->Down());
  EXPECT_FALSE(c1->Down());
  // Clicking the button that is already down does not release it, since the group would be left
  // with none down. AllowAllUp, set below, lifts that rule.
  ClickControl(c2);
  EXPECT_TRUE(c2->Down());
  c2->SetAllowAllUp(true);
  ClickControl(c2);
  EXPECT_FALSE(c2->Down());
  delete c1;
  EXPECT_EQ(bar->ButtonCount(), 3);
}

TEST_F(UiTest, StatusBarPanelsAndSimpleText) {
  auto* sb = Add<TStatusBar>("sb", form, 0, 0, 300, 19);
  sb->Panels()->Add()->SetWidth(100);
  sb->Panels()->Add()->SetText("ready");
  EXPECT_EQ(sb->PanelRect(0), (TRect{0, 2, 100, 19}));
  // The last panel ignores its own width and is stretched to the bar's right edge.
  EXPECT_EQ(sb->PanelRect(1), (TRect{100, 2, sb->Width(), sb->Height()}));  // the last runs to the edge
  auto drew = [&](const char* text) {
    for (const KvCanvasOp& op : sb->Canvas()->Operations())
      if (op.Kind == KvCanvasOpKind::DrawText && op.Text == text) return true;
    return false;
  };
  sb->Canvas()->ClearOperations();
  sb->Repaint();
  EXPECT_TRUE(drew("ready"));
  sb->SetSimplePanel(true);
  sb->SetSimpleText("working");
  // The record is emptied before each repaint; otherwise a "ready" from the earlier paint could
  // still be found and the last check would fail.
  sb->Canvas()->ClearOperations();
  sb->Repaint();
  EXPECT_TRUE(drew("working"));
  EXPECT_FALSE(drew("ready"));
}

TEST_F(UiTest, AnimationRecordsWhatItPlays) {
  auto* an = Add<TAnimate>("an", form, 0, 0);
  // The failed start does not count as playing: PlayCount below is 1, not 2.
  EXPECT_THROW(an->SetActive(true), EInvalidOperation);  // nothing to play
  an->SetCommonAVI(aviCopyFiles);
  an->SetActive(true);
  EXPECT_TRUE(an->Active());
  an->SetActive(false);
  EXPECT_EQ(an->PlayCount(), 1);
  EXPECT_EQ(an->StopCount(), 1);
}

// ---- form descriptions ---------------------------------------------------------------

TEST_F(UiTest, CommonControlsLoadFromAFormDescriptionWithTheirDefaults) {
  // ActivePage and PopupMenu name components described further down, so the reader must be able to
  // settle references to objects that do not exist yet at that point.
  const char* text =
      "object Form1: TLogForm\n"
      "  object pgOption: TPageControl\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 300\n"
      "    Height = 200\n"
      "    ActivePage = tsOption2\n"
      "    object tsOption1: TTabSheet\n"
      "      Caption = 'One'\n"
      "    end\n"
      "    object tsOption2: TTabSheet\n"
      "      Caption = 'Two'\n"
      "    end\n"
      "  end\n"
      "  object lstCondition: TListView\n"
      "    Left = 0\n"
      "    Top = 210\n"
      "    Width = 150\n"
      "    Height = 80\n"
      "    ReadOnly = False\n"
      "    SortType = stText\n"
      "    ViewStyle = vsReport\n"
      "    PopupMenu = muOperation\n"
      "  end\n"
      "  object muOperation: TPopupMenu\n"
      "    object N2: TMenuItem\n"
      "      Caption = 'Open'\n"
      "      ShortCut = 16463\n"
      "    end\n"
      "  end\n"
      "end\n";
  // The class is registered before the text is read, because the description names TLogForm as its
  // root.
  RegisterClass(TLogForm::StaticClass());
  form->SetName("");
  ReadComponentFromText(text, form);
  auto* pg = dynamic_cast<TPageControl*>(form->FindComponent("pgOption"));
  auto* lst = dynamic_cast<TListView*>(form->FindComponent("lstCondition"));
  auto* mu = dynamic_cast<TPopupMenu*>(form->FindComponent("muOperation"));
  // Stops the test here if a component is missing or has another class, before the pointers are
  // used.
  ASSERT_TRUE(pg && lst && mu);
  EXPECT_EQ(pg->PageCount(), 2);
  EXPECT_EQ(pg->ActivePage()->Name(), "tsOption2");
  EXPECT_EQ(lst->SortType(), stText);
  EXPECT_EQ(lst->ViewStyle(), vsReport);
  EXPECT_TRUE(lst->HideSelection());  // the declared default
  EXPECT_EQ(lst->PopupMenuComponent(), mu);
  ASSERT_EQ(mu->Items()->Count(), 1);
  EXPECT_EQ(mu->Items()->Items(0)->Name(), "N2");
  // 16463 is 16384, the Ctrl flag, plus 79, the key code of "O".
  EXPECT_EQ(ShortCutToText(mu->Items()->Items(0)->ShortCut()), "Ctrl+O");
  // For writing, the menu hands over its items and the page control its sheets.
  std::vector<AnsiString> children;
  mu->GetChildren([&](TComponent* c) { children.push_back(c->Name()); }, form);
  pg->GetChildren([&](TComponent* c) { children.push_back(c->Name()); }, form);
  EXPECT_EQ(children, (std::vector<AnsiString>{"N2", "tsOption1", "tsOption2"}));
  // A property at its declared default need not be written out. HideSelection is still true and
  // counts as default; SortType was loaded as stText and does not.
  EXPECT_TRUE(IsDefaultPropValue(lst, GetPropInfo(lst, "HideSelection")));
  EXPECT_FALSE(IsDefaultPropValue(lst, GetPropInfo(lst, "SortType")));
}

TEST_F(ListViewTest, FindCaptionAndFindDataSearchFromAStartAndWrap) {
  int tag = 0;
  // The address of tag serves as a unique value to search for; what it holds is not used.
  lv->Items()->Item(0)->SetData(&tag);
  // The search ignores case, so "A" finds "a" at index 1.
  EXPECT_EQ(lv->FindCaption(0, "A", false, true, false), lv->Items()->Item(1));
  // The start item itself is excluded and no row follows index 2, so without wrapping "b" at index
  // 0 is not reached. The same search with wrapping finds it.
  EXPECT_EQ(lv->FindCaption(2, "b", false, false, false), nullptr);
  EXPECT_EQ(lv->FindCaption(2, "b", false, false, true), lv->Items()->Item(0));
  lv->Items()->Item(2)->SetCaption("carrot");
  // A partial search matches the beginning of a caption, again ignoring case: "CAR" finds
  // "carrot".
  EXPECT_EQ(lv->FindCaption(0, "CAR", true, true, false), lv->Items()->Item(2));
  // The data is on item 0, before the start at 1, so only the wrapping search gets to it.
  EXPECT_EQ(lv->FindData(1, &tag, true, true), lv->Items()->Item(0));
  EXPECT_EQ(lv->FindData(1, &tag, true, false), nullptr);
}
