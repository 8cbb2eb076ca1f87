// The glyph library, the glyph button and the lookup button, driven through the desktop.
#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/controlsfixture.h"
#include "platform/os/dynlib.h"
#include "platform/rtl/codepage.h"

namespace {

using Log = std::vector<std::string>;

// Runs from the glyph library up to the buttons built on it. Pictures are loaded by number as
// strips of a normal and a disabled image; a glyph button shows one of them, or the number itself
// when there is none. A lookup button also binds to an edit, places itself beside it and turns a
// click into a lookup request to the form. The library folder has to be registered before the
// plain name is loaded, which the fixture's SetUp does for the form tests.
TEST(PwResD5, TheLibraryIsFoundByItsPlainNameAndHoldsStripsOfTwoImages) {
  KvUseSuiteLibraries();
  HMODULE lib = LoadLibrary("PwResD5.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(GetProcAddress(lib, "GetMaxBmpID"), nullptr);
  EXPECT_NE(GetProcAddress(lib, "LoadBmp"), nullptr);
  FreeLibrary(lib);
  EXPECT_GE(PwResGetMaxBmpID(), 81);
  for (int n : {4, 8, 9, 39, 47, 78, 81}) {
    TBitmap b;
    ASSERT_TRUE(PwResLoadBmp(&b, n)) << n;
    EXPECT_GT(b.Height(), 0);
    EXPECT_EQ(b.Width(), 2 * b.Height()) << n;
    // The disabled image is not the normal one.
    bool differs = false;
    // The two images are square and lie side by side, so each pixel is compared with the one a
    // full height further right.
    for (int y = 0; y < b.Height() && !differs; ++y)
      for (int x = 0; x < b.Height(); ++x) differs |= b.Pixel(x, y) != b.Pixel(x + b.Height(), y);
    EXPECT_TRUE(differs) << n;
  }
  TBitmap none;
  EXPECT_FALSE(PwResLoadBmp(&none, 5));
}

class GlyphButtonTest : public ControlsTest {};

TEST_F(GlyphButtonTest, AGlyphNumberLoadsItsPictureOrShowsTheNumber) {
  auto* b = Add<TGSpeedButton>("b", form, 10, 10, 23, 23);
  EXPECT_EQ(b->GlyphIndex(), 0);
  EXPECT_EQ(b->Caption(), "");
  struct Case {
    Integer Index;
    bool Glyph;
    const char* Caption;
  } cases[] = {{8, true, ""}, {0, false, "0"}, {47, true, ""}, {500, false, "500"}, {5, false, "5"}};
  // The order of the cases matters: 0 after 8 must empty the glyph, and 47 after 0 must clear the
  // caption "0" again.
  for (const Case& c : cases) {
    b->SetGlyphIndex(c.Index);
    EXPECT_EQ(!b->Glyph()->Empty(), c.Glyph) << c.Index;
    EXPECT_EQ(b->Caption(), c.Caption) << c.Index;
    if (c.Glyph) {
      EXPECT_EQ(b->NumGlyphs(), 2);
    }
  }
  EXPECT_TRUE(Desktop().Records().empty());
}

TEST_F(GlyphButtonTest, ALookupButtonSquaresItselfAtTheEditsRightEdge) {
  auto* ed = Add<TEdit>("ed", form, 10, 20, 100, 21);
  ed->SetAutoSize(false);
  ed->SetBounds(10, 20, 100, 21);
  auto* b = Add<TF2Button>("btn", form, 0, 0);
  EXPECT_EQ(b->GlyphIndex(), 8);
  EXPECT_TRUE(b->Flat());
  EXPECT_EQ(b->Gap(), 2);
  b->SetF2Control(ed);
  // Left is 10 + 100 + 2, where 2 is the default gap; a gap of 5 then gives 115.
  EXPECT_EQ(b->BoundsRect(), Bounds(112, 20, 21, 21));
  b->SetGap(5);
  EXPECT_EQ(b->Left(), 115);
  b->SetAutoAlign(false);
  // With alignment off, the button stays where it was although its edit moves.
  ed->SetBounds(50, 60, 100, 21);
  EXPECT_EQ(b->BoundsRect(), Bounds(115, 20, 21, 21));
}

TEST_F(GlyphButtonTest, TwoLookupButtonsOfOneParentCannotServeOneEdit) {
  auto* ed = Add<TEdit>("ed", form, 10, 20);
  auto* a = Add<TF2Button>("a", form, 0, 0);
  auto* b = Add<TF2Button>("b", form, 0, 0);
  a->SetF2Control(ed);
  const AnsiString text = DesignText("不能同时有两个 F2Button 指到同一个 Edit.");
  b->SetF2Control(ed);
  // The second binding is refused with one message and leaves the button without an edit.
  EXPECT_EQ(b->F2Control(), nullptr);
  EXPECT_EQ(BoxesWith(text), 1);
  // Binding a button again to its own edit changes nothing and shows nothing.
  a->SetF2Control(ed);
  EXPECT_EQ(a->F2Control(), ed);
  EXPECT_EQ(BoxesWith(text), 1);
  // A freed edit leaves no dangling binding.
  delete ed;
  EXPECT_EQ(a->F2Control(), nullptr);
}

TEST_F(GlyphButtonTest, AClickFocusesTheEditAndAsksItsFormForTheLookup) {
  auto* other = Add<TEdit>("other", form, 10, 100);
  auto* ed = Add<TEdit>("ed", form, 10, 20);
  auto* b = Add<TF2Button>("btn", form, 0, 0);
  b->SetF2Control(ed);
  b->OnClick = TNotifyEvent(form, &TLookupForm::OnClickHandler);
  // This handler would log "exit ed" if the edit lost the focus. The log below holds only the
  // click and then the lookup, so the focus stayed and OnClick ran before the request.
  ed->OnExit = TNotifyEvent(form, &TLookupForm::OnExitHandler);
  form->Show();
  other->SetFocus();
  TakeLog();
  ClickControl(b);
  ASSERT_EQ(form->Lookups.size(), 1u);
  EXPECT_EQ(form->Lookups[0].Control, ed);
  EXPECT_EQ(form->Lookups[0].Focused, ed);
  EXPECT_EQ(form->Lookups[0].WParam, 0u);
  EXPECT_EQ(TakeLog(), (Log{"click btn", "lookup"}));

  // A handler that disables the edit stops the request; so does a button without an edit.
  struct TDisabler : TObject {
    TEdit* Edit;
    void Click(TObject*) { Edit->SetEnabled(false); }
  } disabler;
  disabler.Edit = ed;
  b->OnClick = TNotifyEvent(&disabler, &TDisabler::Click);
  ClickControl(b);
  // Still the one lookup from the first click, since the edit was disabled inside OnClick.
  EXPECT_EQ(form->Lookups.size(), 1u);
  auto* lone = Add<TF2Button>("lone", form, 200, 200);
  lone->OnClick = TNotifyEvent(form, &TLookupForm::OnClickHandler);
  TakeLog();
  ClickControl(lone);
  EXPECT_EQ(TakeLog(), (Log{"click lone"}));
}

}  // namespace
