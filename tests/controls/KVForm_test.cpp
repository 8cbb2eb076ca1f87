// The base form: its stored components, the language files of its class chain applied to a
// window read from its description, language texts, the English font rule, the once-only
// conversion and the disabled glyphs.
#include "controls/KVForm.h"

#include <gtest/gtest.h>

#include <memory>

#include "KvBuild.h"
#include "platform/classes/formtext.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/stdctrls.h"
#include "support/CodeConverter.h"
#include "support/LangInstall.h"
#include "support/LanguageController.h"

// Two window classes below the base form, as a report form stands below it.
class TfrmLangBase : public TKVForm {
  KV_CLASS(TfrmLangBase, TKVForm)
 public:
  explicit TfrmLangBase(TComponent* owner) : TKVForm(owner) {}
};
class TfrmLangDemo : public TfrmLangBase {
  KV_CLASS(TfrmLangDemo, TfrmLangBase)
 public:
  explicit TfrmLangDemo(TComponent* owner) : TfrmLangBase(owner) {}
};
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmLangBase) {}
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmLangDemo) {}

namespace {

std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }
std::string Big5File(const char* body) { return "<?xml version=\"1.0\" encoding=\"BIG5\"?>\r\n" + Big5(body); }

const char* const kDemoForm = R"(inherited frmLangDemo: TfrmLangDemo
  Caption = '演示'
  object lblTitle: TLabel
    Left = 8
    Top = 8
    Caption = '标题'
    Hint = '标题提示'
  end
  object cboKind: TComboBox
    Left = 8
    Top = 32
    Style = csDropDownList
    Items.Strings = (
      '甲'
      '乙')
  end
  object lstItems: TListBox
    Left = 8
    Top = 64
    Items.Strings = (
      '一'
      '二')
  end
  object lvRows: TListView
    Left = 8
    Top = 120
    Columns = <
      item
        Caption = '名称'
      end
      item
        Caption = '数量'
      end>
  end
end
)";

std::unique_ptr<TfrmLangDemo> NewDemo() {
  std::unique_ptr<TfrmLangDemo> f(NewForm<TfrmLangDemo>(nullptr));
  ReadComponentFromText(kDemoForm, f.get());
  return f;
}

template <class T>
T* Find(TComponent* f, const char* name) {
  return dynamic_cast<T*>(f->FindComponent(name));
}

}  // namespace

TEST(KVForm, EveryWindowOwnsAConverterAndALanguageController) {
  LangInstall install(936, "950", "936");
  auto f = NewDemo();
  ASSERT_NE(f->KvConverter(), nullptr);
  ASSERT_NE(f->LangController(), nullptr);
  EXPECT_EQ(f->KvConverter()->DesignType(), dtClient);
  EXPECT_FALSE(f->LangController()->Active());
  EXPECT_EQ(f->GetSystemCodePage(), "936");
  EXPECT_EQ(f->GetUICodePage(), "950");
  EXPECT_EQ(f->GetUIConvertMode(), 2);
  EXPECT_EQ(f->GetDBConvertMode(), 2);
  EXPECT_FALSE(f->Converted);
  EXPECT_TRUE(f->LoadLanguageOnShow);
  EXPECT_EQ(f->Width(), 400);
  EXPECT_EQ(f->Font()->Name(), Gb("宋体"));
}

TEST(KVForm, ShowingAppliesTheLanguageFilesOfTheClassChainMostBasicFirst) {
  LangInstall install(950, "950");
  install.WriteLng("CHT", "TKVForm",
                   Big5File("<TKVForm Caption=\"基底\" Hint=\"基底提示\"><lblTitle Caption=\"基底標題\" Hint=\"說明\"/>"
                            "<sOnlyBase Msg=\"僅基底\"/></TKVForm>"));
  // TfrmLangBase has no file of its own.
  install.WriteLng("CHT", "TfrmLangDemo",
                   Big5File("<TfrmLangDemo Caption=\"示範\"><lblTitle Caption=\"標題\"/>"
                            "<cboKind Items_1=\"乙二\"/><lstItems Items_0=\"壹\"/>"
                            "<lvRows Columns_1.Caption=\"數量\"/></TfrmLangDemo>"));
  auto f = NewDemo();
  auto* combo = Find<TComboBox>(f.get(), "cboKind");
  combo->SetItemIndex(1);
  f->Show();
  auto* title = Find<TLabel>(f.get(), "lblTitle");
  EXPECT_EQ(f->Caption(), Big5("示範"));     // the derived file wins
  EXPECT_EQ(f->Hint(), Big5("基底提示"));    // what only the base file sets stays
  EXPECT_EQ(title->Caption(), Big5("標題"));
  EXPECT_EQ(title->Hint(), Big5("說明"));
  EXPECT_EQ(combo->Items()->Get(1), Big5("乙二"));
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(Find<TListBox>(f.get(), "lstItems")->Items()->Get(0), Big5("壹"));
  EXPECT_EQ(Find<TListView>(f.get(), "lvRows")->Columns()->Items(1)->Caption(), Big5("數量"));
  const std::vector<AnsiString> chain = {LangInstall::LngName("CHT", "TKVForm"), LangInstall::LngName("CHT", "TfrmLangDemo")};
  TStrings* applied = f->LangController()->AppliedFiles();
  ASSERT_EQ(applied->Count(), 2);
  EXPECT_EQ(applied->Get(0), chain[0]);
  EXPECT_EQ(applied->Get(1), chain[1]);

  // Every showing applies the files again.
  title->SetCaption("by code");
  f->Hide();
  f->Show();
  EXPECT_EQ(title->Caption(), Big5("標題"));

  // Without the base class's own file.
  title->SetCaption("by code");
  f->SetHint("by code");
  f->LoadDerivedLanguage(f.get(), true);
  EXPECT_EQ(title->Caption(), Big5("標題"));
  EXPECT_EQ(f->Hint(), "by code");
  ASSERT_EQ(applied->Count(), 1);
  EXPECT_EQ(applied->Get(0), chain[1]);

  // A window that does not load its texts when shown.
  f->Hide();
  f->LoadLanguageOnShow = false;
  f->Show();
  EXPECT_EQ(f->Hint(), "by code");
}

TEST(KVForm, ABrokenLanguageFileRaisesWhileTheWindowIsShown) {
  LangInstall install(936, "936");
  install.WriteLng("CHS", "TfrmLangDemo", "<TfrmLangDemo Caption='x'><lblTitle></TfrmLangDemo>");
  auto f = NewDemo();
  try {
    f->FormShow(f.get());
    ADD_FAILURE();
  } catch (const LanguageControllerError& e) {
    // The parser's reason, without the file's name (that goes to the log).
    EXPECT_FALSE(e.Message().empty());
    EXPECT_EQ(e.Message().find(LangInstall::LngName("CHS", "TfrmLangDemo")), std::string::npos) << e.Message();
  }
}

TEST(KVForm, LanguageTextsFallBackToTheirDefaults) {
  LangInstall install(936, "950");
  install.WriteLng("CHT", "TfrmBaseGene", Big5File("<TfrmBaseGene><sOption Msg=\"選項\"/></TfrmBaseGene>"));
  install.WriteLng("CHT", "TfrmBroken", "<TfrmBroken><sOption Msg='x'></TfrmBroken>");
  auto f = NewDemo();
  const AnsiString def = Gb("简体中文软件");
  struct Case {
    const char* section;
    const char* key;
    bool convert;
    std::string expected;
  };
  const Case cases[] = {
      // Found: the stored text, in the system code page.
      {"TfrmBaseGene", "sOption", true, Gb("選項")},
      {"TfrmBaseGene", "sMissing", true, Big5("簡體中文軟件")},  // the default, converted
      {"TfrmBaseGene", "sMissing", false, def},               // the default as given
      {"TfrmNoFile", "sOption", true, Big5("簡體中文軟件")},
      {"TfrmBroken", "sOption", false, def},
  };
  for (const Case& c : cases) EXPECT_EQ(f->GetLangText(c.section, c.key, def, c.convert), c.expected) << c.section << " " << c.key;
}

TEST(KVForm, AnEnglishInterfaceGivesEveryComponentTahoma) {
  LangInstall install(437, "437");
  auto f = NewDemo();
  f->FormCreate(f.get());
  for (const char* name : {"lblTitle", "cboKind", "lstItems", "lvRows"}) {
    auto* c = Find<TControl>(f.get(), name);
    EXPECT_EQ(c->Font()->Name(), "Tahoma") << name;
    EXPECT_EQ(c->Font()->Charset(), 134) << name;
  }
  EXPECT_EQ(f->Font()->Name(), Gb("宋体"));  // the window's own font stays
}

TEST(KVForm, TheWindowIsConvertedOnceInItsLife) {
  LangInstall install(936, "950");
  auto f = NewDemo();
  auto* title = Find<TLabel>(f.get(), "lblTitle");
  f->ConvertFormOnce();
  EXPECT_TRUE(f->Converted);
  EXPECT_EQ(title->Caption(), Big5("標題"));
  f->ConvertFormOnce();
  EXPECT_EQ(title->Caption(), Big5("標題"));
  EXPECT_EQ(Find<TComboBox>(f.get(), "cboKind")->Style(), csOwnerDrawFixed);
  Desktop().Reset();
  EXPECT_EQ(f->MessageDialog("", mtError, {mbOK}), 0);
  EXPECT_EQ(f->MessageDialog("x", mtError, {mbOK}), mrOk);
  EXPECT_EQ(Desktop().LastRecord().Text, "x      ");
}

#if KV_BUILD == 90
namespace {

// A 7 x 5 glyph: a light block on the transparent colour (the bottom-left pixel), with a
// dark pixel and two pixels at either side of the darkness threshold inside it.
std::unique_ptr<TBitmap> KnownGlyph() {
  const TColor T = clFuchsia, L = RGB(200, 200, 200), D = RGB(100, 100, 100);
  const TColor Below = RGB(128, 128, 127), At = RGB(128, 128, 128);  // R+G+B 383 and 384
  const std::vector<std::vector<TColor>> rows = {
      {T, T, T, T, T, T, T},
      {T, L, L, L, L, L, T},
      {T, L, Below, D, At, L, T},
      {T, L, L, L, L, L, T},
      {T, T, T, T, T, T, T},
  };
  auto b = std::make_unique<TBitmap>(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) b->SetPixel(x, y, rows[y][x]);
  return b;
}

}  // namespace

TEST(KVForm, ADisabledGlyphIsEmbossedFromTheDarkAndTheOutlinePixels) {
  // Marked: the block's outline (it touches the transparent colour), the dark pixel and the
  // pixel just below the threshold; the pixel at the threshold is not.
  const std::vector<std::string> marked = {
      ".......",
      ".#####.",
      ".###.#.",
      ".#####.",
      ".......",
  };
  auto glyph = KnownGlyph();
  std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(glyph.get());
  EXPECT_EQ(glyph->PixelFormat(), pf24bit);
  ASSERT_EQ(disabled->Width(), 7);
  ASSERT_EQ(disabled->Height(), 5);
  auto isMarked = [&](int x, int y) { return x >= 0 && y >= 0 && marked[y][x] == '#'; };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // The shadow in place over the highlight one pixel down and right, on the face colour.
      const TColor expected = isMarked(x, y)           ? ColorToRGB(clBtnShadow)
                              : isMarked(x - 1, y - 1) ? ColorToRGB(clBtnHighlight)
                                                       : ColorToRGB(clBtnFace);
      EXPECT_EQ(disabled->Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(KVForm, OneGlyphButtonsGetTheirDisabledGlyphWhenTheWindowIsCreated) {
  LangInstall install(936, "936");
  auto f = NewDemo();
  auto* bit = new TBitBtn(f.get());
  bit->SetName("btnOk");
  bit->SetParent(f.get());
  bit->Glyph()->Assign(KnownGlyph().get());
  auto* speed = new TSpeedButton(f.get());
  speed->SetName("sbFind");
  speed->SetParent(f.get());
  speed->Glyph()->SetSize(16, 16);
  auto* two = new TSpeedButton(f.get());
  two->SetName("sbTwo");
  two->SetParent(f.get());
  two->Glyph()->SetSize(16, 16);
  two->SetNumGlyphs(2);
  f->FormCreate(f.get());
  EXPECT_EQ(bit->NumGlyphs(), 2);
  ASSERT_EQ(bit->Glyph()->Width(), 14);
  auto original = KnownGlyph();
  std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(KnownGlyph().get());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(bit->Glyph()->Pixel(x, y), original->Pixel(x, y)) << x << "," << y;
      EXPECT_EQ(bit->Glyph()->Pixel(x + 7, y), disabled->Pixel(x, y)) << x << "," << y;
    }
  EXPECT_EQ(speed->NumGlyphs(), 2);
  EXPECT_EQ(speed->Glyph()->Width(), 32);
  EXPECT_EQ(two->NumGlyphs(), 2);
  EXPECT_EQ(two->Glyph()->Width(), 16);
}
#endif

// A disabled speed button with a single glyph, as the window shows it: in the 9.0 build the
// window's creation gave it an embossed second image, which it shows; in the 7.0 build it
// keeps its one image and shows that unchanged.
TEST(KVForm, ADisabledOneGlyphSpeedButtonShowsTheGlyphOfItsBuild) {
  LangInstall install(936, "936");
  auto f = NewDemo();
  auto* speed = new TSpeedButton(f.get());
  speed->SetName("sbFind");
  speed->SetParent(f.get());
  speed->SetBounds(0, 0, 25, 25);
  // A 16 x 16 glyph: a dark square on the transparent colour (the bottom-left pixel).
  TBitmap glyph(16, 16);
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect(TRect{0, 0, 16, 16});
  glyph.Canvas()->Brush()->SetColor(RGB(0, 0, 128));
  glyph.Canvas()->FillRect(TRect{3, 3, 13, 13});
  speed->Glyph()->Assign(&glyph);
  f->FormCreate(f.get());
  speed->SetEnabled(false);

  TBitmap shown(25, 25);
  speed->PaintTo(shown.Canvas(), 0, 0);
  TBitmap expectedGlyph(16, 16);
#if KV_BUILD == 90
  EXPECT_EQ(speed->NumGlyphs(), 2);
  expectedGlyph.Canvas()->CopyRect(TRect{0, 0, 16, 16}, speed->Glyph()->Canvas(), TRect{16, 0, 32, 16});
#else
  EXPECT_EQ(speed->NumGlyphs(), 1);
  EXPECT_EQ(speed->Glyph()->Width(), 16);
  expectedGlyph.Assign(&glyph);
#endif
  const TColor transparent = ColorToRGB(glyph.TransparentColor());
  // Where the glyph sits: centred in the face inside the raised one-pixel frame.
  const int frame = 1;
  const int gx = frame + (25 - 2 * frame - 16) / 2, gy = frame + (25 - 2 * frame - 16) / 2;
  int shownDark = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor want = ColorToRGB(expectedGlyph.Pixel(x, y));
      if (want == transparent) continue;  // the button's face shows through
      EXPECT_EQ(ColorToRGB(shown.Pixel(gx + x, gy + y)), want) << x << "," << y;
      shownDark += want == ColorToRGB(RGB(0, 0, 128));
    }
  // The 7.0 build shows the picture itself, the 9.0 build its embossed image, which has none
  // of the picture's colour.
  EXPECT_EQ(shownDark, KV_BUILD == 70 ? 100 : 0);
}
