// The report options of the module's report form, per build: the form's width at start and
// once the system options are laid out, where the notification or the alarm group stands,
// the web report's button, and the run buttons while the direct query and the design run go
// on (observed from the companion module's run itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KvBuild.h"

#include "common/KvButtonLook.h"
#include "common/SystemObject.h"
#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "data/KvAppTestbed.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/stdctrls.h"
#include "report/Gldp41.h"
#include "support/LanguageController.h"
#include "support/LibRTTI.h"

namespace {

constexpr bool k70 = KV_BUILD == 70;

// The report form whose companion module run is watched: each run records whether the
// direct query and the design button could be pressed at that moment, and succeeds.
class TfrmGldWatched : public TfrmGldp41 {
  KV_CLASS(TfrmGldWatched, TfrmGldp41)

 public:
  explicit TfrmGldWatched(TComponent* owner) : TfrmGldp41(owner) {}
  struct KvSeen {
    AnsiString JobName;
    bool Query, Design;
  };
  std::vector<KvSeen> Seen;
  bool RunServerModule(const AnsiString&, const AnsiString&, const AnsiString&, const AnsiString&,
                       const AnsiString&, const AnsiString&, const AnsiString&, Variant, Integer,
                       const AnsiString& JobName) override {
    Seen.push_back({JobName, btnQuery->Enabled(), btnDesign->Enabled()});
    return true;
  }
};

struct KvStartedForm {
  KvAppTestbed machine;
  TfrmGldWatched* form = nullptr;
  Integer storedWidth = 0;
  bool started = false;
  KvStartedForm() {
    form = NewForm<TfrmGldWatched>(nullptr);
    storedWidth = form->Width();
    form->ModuleFileName = "C:\\Suite\\GLDP41C.Dll";
    form->SystemObject = KvTestSystemObject();
    started = form->Initialize(VarArrayOf({"U01", "C01", "DB01", 0, ""}));
  }
  ~KvStartedForm() {
    Desktop().ClearResponders();
    Desktop().ClearRecords();
    delete form;
  }
};

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldWatched) {}

TEST(BaseRpt, TheFormsWidthAtStartAndOnceTheSystemOptionsAreLaidOut) {
  KvStartedForm s;
  TfrmGldWatched* f = s.form;
  ASSERT_TRUE(s.started) << f->MessageTexts;
  // 9.0 grows by 80 pixels at start; 7.0 keeps the stored width.
  const Integer atStart = s.storedWidth + (k70 ? 0 : 80);
  EXPECT_EQ(f->Width(), atStart);
  f->Show();
  ASSERT_FALSE(f->SystemOptionsReady);
  f->pgOption->SetActivePage(f->tsOption2);
  ASSERT_TRUE(f->SystemOptionsReady);
  EXPECT_EQ(f->Width(), std::max<Integer>(585, atStart));
  EXPECT_GE(f->Height(), 460);
  // Shown again, the page is not laid out again.
  f->SetWidth(500);
  f->pgOption->SetActivePage(f->tsOption1);
  f->pgOption->SetActivePage(f->tsOption2);
  EXPECT_EQ(f->Width(), 500);
}

TEST(BaseRpt, TheNotificationOrTheAlarmGroupStandsBesideTheGenerationTypes) {
  KvStartedForm s;
  TfrmGldWatched* f = s.form;
  ASSERT_TRUE(s.started) << f->MessageTexts;
  f->Show();
  f->pgOption->SetActivePage(f->tsOption2);
  struct Placed {
    const char* name;
    Integer left, top, width, tabOrder;  // -1: not checked
  };
  const std::vector<Placed> placed =
      k70 ? std::vector<Placed>{{"grpAlarm", 242, 96, 146, 4}}
          : std::vector<Placed>{{"chkNotify", 241, 120, -1, 4}, {"btnNotify", 350, 116, -1, -1}};
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    auto* c = dynamic_cast<TControl*>(f->FindComponent(p.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), f->tsOption2);
    EXPECT_EQ(c->Left(), p.left);
    EXPECT_EQ(c->Top(), p.top);
    if (p.width >= 0) { EXPECT_EQ(c->Width(), p.width); }
    if (p.tabOrder >= 0) { EXPECT_EQ(dynamic_cast<TWinControl*>(c)->TabOrder(), p.tabOrder); }
  }
  // The generation types and the footer keep their places in both builds.
  EXPECT_EQ(f->grpGenType->Left(), 242);
  EXPECT_EQ(f->grpGenType->Top(), 31);
  EXPECT_EQ(f->grpNote->Top(), 152);
}

TEST(BaseRpt, OnlyThe90FormHasTheWebReportsButton) {
  KvStartedForm s;
  ASSERT_TRUE(s.started) << s.form->MessageTexts;
  TComponent* web = s.form->FindComponent("btnWebDesign");
  EXPECT_EQ(web != nullptr, !k70);
  EXPECT_EQ(s.form->MethodAddress("btnWebDesignClick") != nullptr, !k70);
}

TEST(BaseRpt, TheRunButtonsWhileTheirRunsGoOn) {
  KvStartedForm s;
  TfrmGldWatched* f = s.form;
  ASSERT_TRUE(s.started) << f->MessageTexts;
  ASSERT_TRUE(f->LocalServer);
  f->Show();
  f->ed01->SetText("01");
  f->sp02->ListView->AddRow({"D01", "Sales"});
  f->sp03->BeginMaskEdit->SetText("20240501");
  f->sp03->FinalMaskEdit->SetText("20240531");
  // The design run ends at the queue manager, which this machine does not have.
  Desktop().Answer({}, mrOk, -1);
  struct Case {
    const char* road;
    TBitBtn* button;
    const char* jobName;
  };
  for (const Case& c : {Case{"direct query", f->btnQuery, "0001"}, Case{"design", f->btnDesign, "00000001""0001"}}) {
    SCOPED_TRACE(c.road);
    ASSERT_TRUE(c.button->Enabled());
    f->Seen.clear();
    c.button->Click();
    ASSERT_EQ(f->Seen.size(), 1u) << f->MessageTexts;
    EXPECT_EQ(f->Seen[0].JobName, c.jobName);
    // 9.0 disables the run's own button while it goes on, 7.0 leaves both usable; the
    // other button keeps its state in both builds.
    const bool own = c.button == f->btnQuery ? f->Seen[0].Query : f->Seen[0].Design;
    const bool other = c.button == f->btnQuery ? f->Seen[0].Design : f->Seen[0].Query;
    EXPECT_EQ(own, k70);
    EXPECT_TRUE(other);
    // Afterwards the button can be pressed again.
    EXPECT_TRUE(c.button->Enabled());
  }
}

// Every picture button of the button bar shows its glyph, and glyph, spacing and caption
// together, as the platform measures the caption in the button's font, stay inside the
// button's face (its client area less the two-pixel bevel of a bit button, the one-pixel
// frame of a speed button), so that no caption runs into the edge or into the drop-down
// arrow beside the OK; the OK is measured with both pictures of the OK choice. The 7.0 OK
// is not measured: its 18 x 18 picture has its image list's size.
TEST(BaseRpt, TheButtonBarsPicturesAndCaptionsFitTheirButtons) {
  KvStartedForm s;
  TfrmGldWatched* f = s.form;
  ASSERT_TRUE(s.started) << f->MessageTexts;
  f->Show();
  Application->ProcessMessages();
  auto expectFit = [](TControl* control) {
    SCOPED_TRACE(control->Name().c_str());
    TBitmap* glyph = nullptr;
    Integer count = 1, spacing = 0, bevel = 0;
    if (auto* bit = dynamic_cast<TBitBtn*>(control)) {
      glyph = bit->Glyph();
      count = bit->NumGlyphs();
      spacing = bit->Spacing();
      bevel = 2;
      if (glyph->Empty() && bit->Kind() != bkCustom) {
        glyph = const_cast<TBitmap*>(KvStockGlyph(bit->Kind()));
        count = 2;
      }
    } else if (auto* speed = dynamic_cast<TSpeedButton*>(control)) {
      glyph = speed->Glyph();
      count = speed->NumGlyphs();
      spacing = speed->Spacing();
      bevel = 1;
    }
    ASSERT_NE(glyph, nullptr);
    ASSERT_FALSE(glyph->Empty()) << "no picture";
    auto shot = KvShot(control);
    const Integer image = !control->Enabled() && count > 1 ? 1 : 0;
    EXPECT_NE(KvFindGlyphImage(*shot, *glyph, image, count).X, -1) << "its picture is not drawn";
    if (k70 && control->Name() == "btnOk") return;
    TBitmap probe(1, 1);
    probe.Canvas()->Font()->Assign(control->Font());
    TRect text = Rect(0, 0, 0, 0);
    if (!control->Caption().empty()) {
      text.Right = control->Width();
      probe.Canvas()->DrawText(control->Caption(), text, DT_CALCRECT | DT_SINGLELINE);
    }
    const Integer gap = control->Caption().empty() ? 0 : spacing;
    EXPECT_LE(glyph->Width() / count + gap + text.Width(), control->Width() - 2 * bevel)
        << control->Caption() << ": glyph " << glyph->Width() / count << ", spacing " << gap << ", caption "
        << text.Width();
  };
  for (const char* name : {"btnOk", "btnSpd", "btnCancel", "btnPeriod", "btnWebDesign", "btnQuery", "btnDesign"}) {
    auto* control = dynamic_cast<TControl*>(f->FindComponent(name));
    if (!control) {
      EXPECT_TRUE(k70 && std::string(name) == "btnWebDesign") << name;
      continue;
    }
    expectFit(control);
  }
  // The OK with the other picture of the OK choice (stay open), then the first again.
  f->miOKNoExit->Click();
  expectFit(f->btnOk);
  f->miOKExit->Click();
  expectFit(f->btnOk);
  // The demo's English captions, each from the last file of the window's chain that names
  // the button, in the face an English interface gives every control (Tahoma).
  const AnsiString english = AnsiString(KV_TEST_SOURCE_DIR) + "/demo/MultiLanguage/ENG/";
  for (const char* name : {"btnOk", "btnCancel", "btnPeriod", "btnWebDesign", "btnQuery", "btnDesign"}) {
    auto* control = dynamic_cast<TControl*>(f->FindComponent(name));
    if (!control) continue;
    AnsiString caption;
    for (const char* file : {"TfrmBaseGene.Lng", "TfrmBaseOpt.Lng", "TfrmBaseRpt.Lng"}) {
      IXMLDOMElement root = LoadXMLDocFromFile(english + file).documentElement();
      ASSERT_TRUE(root) << file;
      IXMLDOMNode node = root.selectSingleNode(AnsiToWide(AnsiString("//") + name + "/@Caption"));
      if (node) caption = GetAttrNodeText(node);
    }
    ASSERT_FALSE(caption.empty()) << name << " has no English caption";
    control->SetCaption(caption);
    dynamic_cast<TFont*>(GetClassPropByName(control, "Font"))->SetName("Tahoma");
    expectFit(control);
  }
}
