// The look of the standard buttons, read from their pixels: radio buttons are round in every
// state, an assigned glyph brings its image count, and the stock kinds of bit buttons show
// their own glyphs.
#include "common/KvButtonLook.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "uifixture.h"

namespace {

class ButtonLookTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form->Show();
  }
};

TEST_F(ButtonLookTest, RadioButtonsAreRoundWithADotOnlyWhenChosenInEveryState) {
  auto* r = Add<TRadioButton>("r", form, 8, 8, 120, 17);
  r->SetCaption("Monthly");
  auto* other = Add<TRadioButton>("other", form, 8, 40, 120, 17);
  other->SetCaption("Weekly");
  struct Case {
    bool checked, enabled;
  } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
  for (const Case& c : cases) {
    r->SetEnabled(c.enabled);
    r->SetCheckedProp(c.checked);
    const std::string what = std::string(c.checked ? "checked" : "unchecked") + (c.enabled ? "" : ", disabled");
    // The button sits in the 13 x 13 box of a check box, vertically centred.
    KvExpectRoundButton(*KvShot(r), 0, (17 - 13) / 2, r->Color(), c.checked, c.enabled, what);
  }
  // A check box of the same size fills the corners of its square box.
  auto* box = Add<TCheckBox>("box", form, 8, 70, 120, 17);
  EXPECT_NE(KvShot(box)->Pixel(0, 2), ColorToRGB(box->Color()));
  // The radio buttons of a group are drawn the same way.
  auto* group = Add<TRadioGroup>("group", form, 150, 8, 150, 80);
  group->Items()->Add("Daily");
  group->Items()->Add("Hourly");
  group->SetItemIndex(1);
  for (Integer i = 0; i < 2; ++i) {
    auto* button = dynamic_cast<TControl*>(group->Controls(i));
    ASSERT_NE(button, nullptr);
    KvExpectRoundButton(*KvShot(button), 0, (button->Height() - 13) / 2, group->Color(), i == 1, true,
                        "group button " + std::to_string(i));
  }
}

TEST_F(ButtonLookTest, AFocusedRadioButtonFramesItsCaptionAndKeepsItsRoundButton) {
  auto* r = Add<TRadioButton>("r", form, 8, 8, 120, 17);
  r->SetCaption("Monthly");
  auto* other = Add<TButton>("other", form, 8, 40);
  // Taking the focus from the keyboard chooses a radio button: it is chosen first.
  r->SetCheckedProp(true);
  other->SetFocus();
  const auto plain = KvShot(r);
  r->SetFocus();
  ASSERT_TRUE(r->Focused());
  const auto focused = KvShot(r);
  KvExpectRoundButton(*focused, 0, 2, r->Color(), true, true, "focused");
  // The focus frame lies around the caption, right of the round button.
  const KvDifference frame = KvCompare(*plain, *focused);
  EXPECT_GT(frame.Count, 20);
  EXPECT_GE(frame.Left, 13);
}

// A picture of the given size whose square images each have their own colour on an olive
// background (its bottom-left pixel, the transparent colour).
std::unique_ptr<TBitmap> Strip(Integer width, Integer height) {
  auto strip = std::make_unique<TBitmap>(width, height);
  for (Integer y = 0; y < height; ++y)
    for (Integer x = 0; x < width; ++x) strip->SetPixel(x, y, 0x00008080);
  for (Integer y = 1; y + 1 < height; ++y)
    for (Integer x = 1; x + 1 < width; ++x)
      if (x % height != 0 && x % height != height - 1)
        strip->SetPixel(x, y, 0x00000080 + static_cast<TColor>(0x20 * (x / height)));
  return strip;
}

TEST_F(ButtonLookTest, AnAssignedGlyphBringsItsImageCountAndIsDrawnWhole) {
  auto* bit = Add<TBitBtn>("bit", form, 8, 8, 120, 30);
  auto* bar = Add<TPanel>("bar", form, 8, 50, 200, 40);
  auto* speed = Add<TSpeedButton>("speed", bar, 4, 4, 100, 30);
  struct Case {
    Integer width, height, count;
  } cases[] = {{18, 18, 1}, {36, 18, 2}, {48, 16, 3}, {64, 16, 4}, {80, 16, 1}, {20, 18, 1}, {16, 20, 1}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    auto picture = Strip(c.width, c.height);
    bit->SetNumGlyphs(2);
    bit->SetGlyph(picture.get());
    speed->SetNumGlyphs(2);
    speed->SetGlyph(picture.get());
    EXPECT_EQ(bit->NumGlyphs(), c.count) << what;
    EXPECT_EQ(speed->NumGlyphs(), c.count) << what;
    // The first image is drawn whole: a strip read as two images would show half of it.
    TBitmap first(c.width / c.count, c.height);
    first.Canvas()->CopyRect(Rect(0, 0, first.Width(), c.height), picture->Canvas(),
                             Rect(0, 0, first.Width(), c.height));
    EXPECT_NE(KvFindGlyphImage(*KvShot(bit), first, 0, 1).X, -1) << what;
    EXPECT_NE(KvFindGlyphImage(*KvShot(speed), first, 0, 1).X, -1) << what;
  }
  // An emptied glyph keeps the count; the count can be set again after the glyph.
  bit->SetGlyph(nullptr);
  EXPECT_EQ(bit->NumGlyphs(), 1);
  bit->SetNumGlyphs(3);
  EXPECT_EQ(bit->NumGlyphs(), 3);
}

TEST_F(ButtonLookTest, BitButtonsOfAStockKindDrawTheirKindsGlyph) {
  auto* b = Add<TBitBtn>("b", form, 8, 8, 100, 28);
  const TBitBtnKind kinds[] = {bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll};
  for (TBitBtnKind kind : kinds) {
    b->SetKind(kind);
    const TBitmap* stock = KvStockGlyph(kind);
    ASSERT_NE(stock, nullptr) << kind;
    ASSERT_EQ(stock->Width(), 2 * stock->Height()) << kind;
    EXPECT_NE(KvFindGlyphImage(*KvShot(b), *stock, 0, 2).X, -1) << kind;
    b->SetEnabled(false);
    const auto disabled = KvShot(b);
    EXPECT_NE(KvFindGlyphImage(*disabled, *stock, 1, 2).X, -1) << kind;
    EXPECT_EQ(KvFindGlyphImage(*disabled, *stock, 0, 2).X, -1) << kind;
    b->SetEnabled(true);
  }
  // Each kind has a picture of its own, but Yes is OK's tick.
  for (TBitBtnKind a : kinds)
    for (TBitBtnKind k : kinds) {
      if (a >= k) continue;
      const bool same = KvFindGlyphImage(*KvStockGlyph(a), *KvStockGlyph(k), 0, 2).X == 0;
      EXPECT_EQ(same, a == bkOK && k == bkYes) << a << " " << k;
    }
  // A glyph of the button's own is drawn in place of its kind's; a custom button has none.
  auto own = Strip(18, 18);
  b->SetKind(bkCancel);
  b->SetGlyph(own.get());
  const auto shot = KvShot(b);
  EXPECT_NE(KvFindGlyphImage(*shot, *own, 0, 1).X, -1);
  EXPECT_EQ(KvFindGlyphImage(*shot, *KvStockGlyph(bkCancel), 0, 2).X, -1);
  EXPECT_EQ(KvStockGlyph(bkCustom), nullptr);
}

}  // namespace
