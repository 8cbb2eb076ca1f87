// The tab set: choosing tabs by code and by click, refusals, and the tab list's changes.
#include "platform/ui/tabs.h"

#include "uifixture.h"

namespace {

// Keeps both events in one list, so a test can check their order as well as their number. Allow is
// the answer that Change hands back for every request.
struct TabEvents : TObject {
  std::vector<std::string> L;
  bool Allow = true;
  void Change(TObject*, Integer tab, bool& allow) {
    // Logged before the answer is given, so a refused change still leaves its entry: "change 2"
    // with no "click" after it.
    L.push_back("change " + std::to_string(tab));
    allow = Allow;
  }
  void Click(TObject*) { L.push_back("click"); }
};

class TabSetTest : public UiTest {
 protected:
  void SetUp() override {
    // Comes first, since the tab set is added to the form that the base SetUp starts.
    UiTest::SetUp();
    ts = Add<TTabSet>("ts", form, 8, 8, 300, 21);
    ts->Tabs()->Add("One");
    ts->Tabs()->Add("Two");
    ts->Tabs()->Add("&Three");
    ts->OnChange = TTabChangeEvent(&ev, &TabEvents::Change);
    ts->OnClick = TNotifyEvent(&ev, &TabEvents::Click);
    form->Show();
  }
  TabEvents ev;
  TTabSet* ts = nullptr;
};

}  // namespace

TEST_F(TabSetTest, SettingTheIndexAsksOnChangeThenClicks) {
  ts->SetTabIndex(1);
  EXPECT_EQ(ev.L, (std::vector<std::string>{"change 1", "click"}));
  ev.L.clear();
  ts->SetTabIndex(1);  // no change, no events
  EXPECT_TRUE(ev.L.empty());
  ev.Allow = false;
  ts->SetTabIndex(2);
  EXPECT_EQ(ts->TabIndex(), 1);
  EXPECT_EQ(ev.L, (std::vector<std::string>{"change 2"}));
  // Three tabs have indices 0 to 2, so 3 is the first value past the end. -1 stands for no tab,
  // which makes -2 the first value below the range. Both throw and leave the index at 1.
  EXPECT_THROW(ts->SetTabIndex(3), EInvalidOperation);
  EXPECT_THROW(ts->SetTabIndex(-2), EInvalidOperation);
  EXPECT_EQ(ts->TabIndex(), 1);
}

TEST_F(TabSetTest, AClickChoosesTheTabUnderTheMouse) {
  // Tabs from the start margin, each its caption's width and 10 ("&" takes no room).
  auto tab = [&](const char* caption) { return TextWidthOf(*ts->Font(), caption) + 10; };
  const Integer left = 5 + tab("One") + tab("Two");
  EXPECT_EQ(ts->ItemRect(2), (TRect{left, 0, left + tab("Three"), 20}));
  const TRect r = ts->ItemRect(2);
  // Three pixels inside the tab's left edge and at height 5 of 20, so the click lands on the third
  // tab whatever the font's widths.
  ClickControl(ts, r.Left + 3, 5);
  EXPECT_EQ(ts->TabIndex(), 2);
  EXPECT_EQ(ev.L, (std::vector<std::string>{"change 2", "click"}));
  EXPECT_EQ(ts->ItemAtPos({2, 5}), -1);  // the margin
}

TEST_F(TabSetTest, ShrinkingTheTabListKeepsTheIndexInRange) {
  ts->SetTabIndex(2);
  // Removes the chosen tab, which is also the last. Two remain, so index 2 has to fall back to 1.
  ts->Tabs()->Delete(2);
  EXPECT_EQ(ts->TabIndex(), 1);
  ts->Tabs()->Clear();
  EXPECT_EQ(ts->TabIndex(), -1);
}

TEST_F(TabSetTest, OwnerDrawnTabsAreMeasuredAndDrawnByTheHandlers) {
  struct Draw : TObject {
    std::vector<std::pair<int, bool>> Drawn;
    void Measure(TObject*, Integer, Integer& w) { w = 50; }
    void Paint(TObject*, TCanvas*, const TRect&, Integer index, bool selected) { Drawn.emplace_back(index, selected); }
  } d;
  ts->OnMeasureTab = TMeasureTabEvent(&d, &Draw::Measure);
  ts->OnDrawTab = TDrawTabSetEvent(&d, &Draw::Paint);
  // Standard tabs are not measured by the handler.
  EXPECT_EQ(ts->ItemRect(1).Width(), TextWidthOf(*ts->Font(), "Two") + 10);
  ts->SetOwnerDraw(true);
  // The handler's 50 is the whole width, with no 10 added: the second tab starts at 5 + 50 = 55
  // and ends at 105.
  EXPECT_EQ(ts->ItemRect(1), (TRect{55, 0, 105, 20}));
  ts->SetTabIndex(0);
  ts->Repaint();
  // Drawn is never cleared, so this also requires that nothing before Repaint painted the tabs
  // through the handler. An extra pass would add three more entries.
  EXPECT_EQ(d.Drawn, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, false}}));
}
