// The display seam without a display server: a display whose person is a script. Its input
// goes through KvDisplayInput as a backend's does, so the order of the events the controls
// see, the modal loop waiting on the display, and what is presented are checked here; the
// X11 key tables too. tests/e2e/display_e2e.cpp runs the real X server.
#include "platform/ui/display/display.h"

#include <deque>
#include <functional>

#include "platform/rtl/codepage.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/display/x11.h"
#include "platform/ui/keys.h"
#include "uifixture.h"

namespace {

// A display whose person does one scripted thing at each wait; with nothing left to do it is
// gone (Wait answers false), and the loops go on headless.
class KvScriptedDisplay : public KvDisplay {
 public:
  std::deque<std::function<void(KvDisplayInput&)>> Person;
  int Presented = 0;
  std::vector<std::string> Shown;  // the names of the forms presented at the last wait
  KvDisplayInput Input;

  std::string Name() const override { return "script"; }
  void Present() override {
    ++Presented;
    Shown.clear();
    for (TCustomForm* f : KvDisplayedForms()) {
      TBitmap picture;
      KvFormClientPicture(*f, picture);
      Shown.push_back(f->Name());
    }
  }
  bool Wait(int) override {
    Present();
    if (Person.empty()) return false;
    auto act = std::move(Person.front());
    Person.pop_front();
    act(Input);
    return true;
  }
};

class DisplayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto d = std::make_unique<KvScriptedDisplay>();
    display = d.get();
    SetDisplay(std::move(d));
    ed = Add<TEdit>("ed", form, 10, 10, 120, 21);
    ed->OnKeyDown = TKeyEvent(form, &TLogForm::OnKeyDownHandler);
    ed->OnKeyPress = TKeyPressEvent(form, &TLogForm::OnKeyPressHandler);
    ed->OnKeyUp = TKeyEvent(form, &TLogForm::OnKeyUpHandler);
    btn = Add<TButton>("btn", form, 10, 50, 75, 25);
    btn->OnClick = TNotifyEvent(form, &TLogForm::OnClickHandler);
    form->OnDblClick = TNotifyEvent(form, &TLogForm::OnClickHandler);
    form->Show();
    ed->SetFocus();
    TakeLog();
  }
  void TearDown() override {
    SetDisplay(nullptr);
    ResetKeyboard();
    UiTest::TearDown();
  }
  // The centre of a control in the form's client coordinates.
  TPoint Centre(TControl* c) { return form->ScreenToClient(c->ClientToScreen({c->Width() / 2, c->Height() / 2})); }

  KvScriptedDisplay* display = nullptr;
  TEdit* ed = nullptr;
  TButton* btn = nullptr;
  KvDisplayInput input;
};

}  // namespace

TEST_F(DisplayTest, KeysComeInTheOrderThePlatformGivesTheDesktopsOwnKeys) {
  SetSystemCodePage(936);
  const AnsiString zhong = DesignText("中");
  const AnsiString e = Utf8ToCodePage("é", 936);
  ASSERT_EQ(e.size(), 2u);
  auto byte = [](char c) { return std::to_string(static_cast<unsigned char>(c)); };
  struct Case {
    const char* What;
    Word Vk;
    char32_t Text;
    bool Shift, Ctrl;
    std::vector<std::string> Log;
    AnsiString Typed;
  } cases[] = {
      {"a letter", 'A', U'a', false, false, {"keydown ed 65", "keypress ed 97", "keyup ed 65"}, "a"},
      {"with Shift", 'A', U'A', true, false, {"keydown ed 65", "keypress ed 65", "keyup ed 65"}, "A"},
      {"Ctrl+V is a key", 'V', U'v', false, true, {"keydown ed 86", "keypress ed 22", "keyup ed 86"}, ""},
      {"a function key", VK_F5, 0, false, false, {"keydown ed 116", "keyup ed 116"}, ""},
      // Another layout's character on a key of the platform's keyboard: an input-method key.
      {"another layout", '2', U'é', false, false,
       {"keydown ed 229", "keypress ed " + byte(e[0]), "keypress ed " + byte(e[1]), "keyup ed 50"}, e},
      // A character no key has (an input method, xdotool): its two bytes, no key.
      {"a Han character", 0, U'中', false, false, {"keypress ed " + byte(zhong[0]), "keypress ed " + byte(zhong[1])},
       zhong},
  };
  for (const Case& k : cases) {
    ed->SetText("");
    input.Modifiers(k.Shift, k.Ctrl, false);
    input.KeyDown(k.Vk, k.Text);
    input.KeyUp(k.Vk);
    input.Modifiers(false, false, false);
    Application->ProcessMessages();
    EXPECT_EQ(TakeLog(), k.Log) << k.What;
    if (!k.Ctrl) {
      EXPECT_EQ(ed->Text(), k.Typed) << k.What;
    }
  }
  // A character the code page cannot hold is not typed: it beeps.
  Desktop().ClearBeeps();
  input.KeyDown(0, U'\u0E01');
  Application->ProcessMessages();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(Desktop().Beeps().size(), 1u);
}

TEST_F(DisplayTest, PressAndReleaseClickDoubleClicksFollowTheTimeAndCaptureHoldsTheRelease) {
  const TPoint b = Centre(btn);
  input.ButtonDown(*form, b, KvDisplayButton::Left, 1000);
  input.ButtonUp(*form, b, KvDisplayButton::Left, 1010);
  Application->ProcessMessages();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click btn"}));
  EXPECT_TRUE(btn->Focused());

  // Pressed on the button, released away from it: the button had the mouse, no click.
  input.ButtonDown(*form, b, KvDisplayButton::Left, 5000);
  input.Motion(*form, {300, 250});
  input.ButtonUp(*form, {300, 250}, KvDisplayButton::Left, 5050);
  Application->ProcessMessages();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(GetCapture(), 0);

  // Two presses on the form: a double click within the double-click time and two pixels.
  struct Case {
    DWORD Gap;
    Integer Dx;
    bool Double;
  } cases[] = {{100, 0, true}, {GetDoubleClickTime(), 2, true}, {GetDoubleClickTime() + 1, 0, false}, {100, 3, false}};
  DWORD t = 10000;
  for (const Case& k : cases) {
    const TPoint p{300, 200};
    input.ButtonDown(*form, p, KvDisplayButton::Left, t);
    input.ButtonUp(*form, p, KvDisplayButton::Left, t + 1);
    input.ButtonDown(*form, {p.X + k.Dx, p.Y}, KvDisplayButton::Left, t + k.Gap);
    input.ButtonUp(*form, {p.X + k.Dx, p.Y}, KvDisplayButton::Left, t + k.Gap + 1);
    Application->ProcessMessages();
    EXPECT_EQ(TakeLog().size(), k.Double ? 1u : 0u) << k.Gap << " " << k.Dx;
    t += 10000;
  }
}

TEST_F(DisplayTest, AFormBehindAModalOneTakesNoInputAndTheCloseBoxCloses) {
  form->SetEnabled(false);
  input.ButtonDown(*form, Centre(btn), KvDisplayButton::Left, 1);
  input.ButtonUp(*form, Centre(btn), KvDisplayButton::Left, 2);
  input.Close(*form);
  Application->ProcessMessages();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(form->Visible());
  form->SetEnabled(true);
  input.Close(*form);
  Application->ProcessMessages();
  EXPECT_FALSE(form->Visible());
}

TEST_F(DisplayTest, APersonResizingTheWindowResizesTheForm) {
  const TRect client = form->GetClientRect();
  input.Resized(*form, client.Width() + 30, client.Height() - 20);
  EXPECT_EQ(form->GetClientRect().Width(), client.Width() + 30);
  EXPECT_EQ(form->GetClientRect().Height(), client.Height() - 20);
}

TEST_F(DisplayTest, TheModalLoopWaitsForThePersonAndFallsBackToTheDefaultWithoutADisplay) {
  // The person presses Cancel's key in the box: answered by the display, not by the default.
  display->Person.push_back([](KvDisplayInput& in) {
    in.KeyDown(VK_ESCAPE, 0);
    in.KeyUp(VK_ESCAPE);
  });
  EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, {mbOK, mbCancel}, 0), mrCancel);
  EXPECT_FALSE(Desktop().LastRecord().ByDefault);
  EXPECT_EQ(Desktop().LastRecord().Pressed, "Cancel");
  EXPECT_GE(display->Presented, 1);
  // While the box was up, the display presented it above the form.
  EXPECT_EQ(display->Shown.size(), 2u);

  // A modal form: the person clicks its OK button.
  auto* d = NewForm<TForm>(nullptr, KvCreateNew);
  std::unique_ptr<TForm> guard(d);
  d->SetName("dlg");
  d->SetBounds(200, 200, 200, 120);
  auto* ok = new TButton(d);
  ok->SetName("btnOk");
  ok->SetParent(d);
  ok->SetModalResult(mrOk);
  display->Person.push_back([&](KvDisplayInput& in) {
    const TPoint at = d->ScreenToClient(ok->ClientToScreen({5, 5}));
    in.ButtonDown(*d, at, KvDisplayButton::Left, 1);
    in.ButtonUp(*d, at, KvDisplayButton::Left, 2);
  });
  EXPECT_EQ(d->ShowModal(), mrOk);
  EXPECT_EQ(Desktop().LastRecord().Pressed, "btnOk");

  // Nobody left at the display: the box takes its default, as headless.
  EXPECT_EQ(MessageDlg("Again?", mtConfirmation, {mbOK, mbCancel}, 0), mrOk);
  EXPECT_TRUE(Desktop().LastRecord().ByDefault);
}

TEST_F(DisplayTest, TheLoopRunsUntilDoneOrUntilTheDisplayIsGone) {
  display->Person.push_back([&](KvDisplayInput& in) { in.Close(*form); });
  EXPECT_TRUE(RunDisplayLoop([&] { return !form->Visible(); }));
  EXPECT_FALSE(form->Visible());
  // Nothing more happens: the display is gone before the form shows itself again.
  EXPECT_FALSE(RunDisplayLoop([&] { return form->Visible(); }));
}

TEST_F(DisplayTest, ThePresentedPictureIsTheClientAreaOfWhatTheFormPaints) {
  auto* hidden = NewForm<TForm>(nullptr, KvCreateNew);
  std::unique_ptr<TForm> guard(hidden);
  hidden->SetName("hidden");
  EXPECT_EQ(KvDisplayedForms(), (std::vector<TCustomForm*>{form}));
  TBitmap whole(form->Width(), form->Height());
  form->PaintTo(whole.Canvas(), 0, 0);
  const TRect r = KvFormClientRect(*form);
  // Whatever the picture held before and however its own canvas draws.
  struct Case {
    const char* What;
    std::function<void(TBitmap&)> Set;
  } cases[] = {
      {"a new picture", [](TBitmap&) {}},
      {"a picture of another size", [](TBitmap& b) {
         b.SetSize(700, 20);
         b.Canvas()->Brush()->SetColor(clRed);
         b.Canvas()->FillRect({0, 0, 700, 20});
       }},
      {"a canvas that records, clips and inverts", [](TBitmap& b) {
         b.Canvas()->ExcludeClipRect({0, 0, 30, 30});
         b.Canvas()->SetCopyMode(cmNotSrcCopy);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap client;
    c.Set(client);
    const std::size_t recorded = client.Canvas()->Operations().size();
    KvFormClientPicture(*form, client);
    EXPECT_TRUE(client.Canvas()->Recording());
    EXPECT_EQ(client.Canvas()->Operations().size(), recorded);  // the form's drawing is not the caller's
    ASSERT_EQ(client.Width(), form->ClientWidth());
    ASSERT_EQ(client.Height(), form->ClientHeight());
    for (Integer y = 0; y < client.Height(); ++y)
      for (Integer x = 0; x < client.Width(); ++x)
        ASSERT_EQ(client.Pixel(x, y), whole.Pixel(x + r.Left, y + r.Top)) << x << "," << y;
  }
}

// A display presents a form again only when what may change its look happened: each change
// to a control a person sees is counted (so the display paints it), and painting the form is
// not (so a present with nothing changed paints nothing).
TEST_F(DisplayTest, ChangesToTheLookAreCountedAndPaintingIsNot) {
  struct Case {
    const char* What;
    std::function<void()> Change;
  } cases[] = {
      {"the focus", [&] { (form->ActiveControl() == btn ? static_cast<TWinControl*>(ed) : btn)->SetFocus(); }},
      {"a text typed", [&] { ed->SetText("typed"); }},
      {"a caption", [&] { btn->SetCaption("Press"); }},
      {"a control moved", [&] { btn->SetBounds(20, 60, 75, 25); }},
      {"a control hidden", [&] { btn->SetVisible(false); }},
      {"a control disabled", [&] { ed->SetEnabled(false); }},
      {"a colour", [&] { form->SetColor(clWhite); }},
      {"an invalidation", [&] { form->Invalidate(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::uint64_t before = KvLookChanges();
    c.Change();
    EXPECT_NE(KvLookChanges(), before);
  }
  // The first picture after the changes may settle what they left to do (a control that
  // invalidates itself as it is drawn); a picture of what is settled counts nothing.
  TBitmap picture;
  KvFormClientPicture(*form, picture);
  const std::uint64_t painted = KvLookChanges();
  KvFormClientPicture(*form, picture);
  form->PaintTo(picture.Canvas(), 0, 0);
  EXPECT_EQ(KvLookChanges(), painted);
}

TEST_F(DisplayTest, TheControlMapPlacesEveryShowingControlAndEachTab) {
  auto* pages = Add<TPageControl>("pages", form, 150, 10, 200, 150);
  auto* one = new TTabSheet(form);
  one->SetName("one");
  one->SetPageControl(pages);
  auto* two = new TTabSheet(form);
  two->SetName("two");
  two->SetPageControl(pages);
  auto* onTwo = Add<TEdit>("onTwo", two, 5, 5, 50, 21);
  (void)onTwo;
  pages->SetActivePage(one);
  const std::string map = KvDescribeControls(*form);
  auto has = [&](const std::string& line) { return map.find(line + "\n") != std::string::npos; };
  EXPECT_TRUE(has("ed 10 10 120 21")) << map;
  EXPECT_TRUE(has("btn 10 50 75 25")) << map;
  const TRect tab = pages->TabRect(1);
  EXPECT_TRUE(has("two.Tab " + std::to_string(150 + tab.Left) + " " + std::to_string(10 + tab.Top) + " " +
                  std::to_string(tab.Width()) + " " + std::to_string(tab.Height())))
      << map;
  EXPECT_EQ(map.find("onTwo "), std::string::npos) << map;  // on the page not shown
}

TEST(X11Keys, SymbolsNameTheirVirtualKeysAndTheirText) {
  struct Case {
    std::uint32_t Keysym;
    Word Vk;
    char32_t Text;
  } cases[] = {
      {'a', 'A', U'a'},       {'Z', 'Z', U'Z'},         {'7', '7', U'7'},          {' ', VK_SPACE, U' '},
      {'-', VK_OEM_MINUS, U'-'}, {0xFF0D, VK_RETURN, 0}, {0xFF1B, VK_ESCAPE, 0},    {0xFF09, VK_TAB, 0},
      {0xFE20, VK_TAB, 0},    {0xFFBF, VK_F2, 0},       {0xFFE1, VK_SHIFT, 0},     {0xFFE9, VK_MENU, 0},
      {0xFF53, VK_RIGHT, 0},  {0xFFB4, VK_NUMPAD0 + 4, U'4'}, {0xE9, 0, U'é'},         {0x01004E2D, 0, U'中'},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(KvX11VirtualKey(k.Keysym), k.Vk) << std::hex << k.Keysym;
    EXPECT_EQ(KvX11KeyText(k.Keysym), k.Text) << std::hex << k.Keysym;
  }
}

TEST(Display, OpeningAnUnknownBackendOrAMissingServerSaysWhy) {
  EXPECT_THROW(OpenDisplay("sdl"), EDisplayError);
  try {
    OpenDisplay("x11", ":9999");
    ADD_FAILURE() << "display :9999 opened";
  } catch (const EDisplayError& e) {
    EXPECT_NE(e.Message().find(":9999"), AnsiString::npos) << e.Message();
  }
}
