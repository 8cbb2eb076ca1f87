// The condition panel and the suite's buttons in a window's conversions: the code converter
// turning a panel's texts from GB2312 into BIG5 through the real Kvlanguage.dll, a language
// file giving a panel its texts, and the disabled glyphs the base form adds to one-image
// buttons.
#include <gtest/gtest.h>

#include <memory>

#include "KvBuild.h"
#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/KVForm.h"
#include "controls/SelectPnl.h"
#include "platform/classes/formtext.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/forms.h"
#include "support/CodeConverter.h"
#include "support/LangInstall.h"
#include "support/LanguageController.h"
#if KV_BUILD == 90
#include "controls/KvtEdit.h"
#endif

class TfrmPanelRules : public TKVForm {
  KV_CLASS(TfrmPanelRules, TKVForm)
 public:
  explicit TfrmPanelRules(TComponent* owner) : TKVForm(owner) {}
};
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmPanelRules) {}

namespace {

std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }

const char* const kPanelForm = R"(inherited frmPanelRules: TfrmPanelRules
  object spCond: TSelectPanel
    Left = 8
    Top = 8
    Caption = '科目'
    HintWord = '区间选择'
    BeginWords.Strings = (
      '起始'
      '开始')
    FinalWords.Strings = (
      '截止'
      '结束')
  end
end
)";

std::unique_ptr<TfrmPanelRules> NewPanelForm() {
  std::unique_ptr<TfrmPanelRules> f(NewForm<TfrmPanelRules>(nullptr));
  ReadComponentFromText(kPanelForm, f.get());
  return f;
}

TSelectPanel* PanelOf(TComponent* f) { return dynamic_cast<TSelectPanel*>(f->FindComponent("spCond")); }

}  // namespace

TEST(SelectPanelRules, ABig5InterfaceConvertsEveryTextOfThePanel) {
  LangInstall install(936, "950", "936");  // UIConvertMode 2
  auto f = NewPanelForm();
  TSelectPanel* p = PanelOf(f.get());
  ASSERT_NE(p, nullptr);
  for (const char* caption : {"名称", "数量", "单位"}) p->Columns()->Add()->SetCaption(Gb(caption));
  TListItem* full = p->ListView->Items()->Add();
  full->SetCaption(Gb("软件"));
  full->SubItems()->Add(Gb("简体"));
  full->SubItems()->Add(Gb("中文"));
  p->ListView->Items()->Add()->SetCaption(Gb("中文"));  // fewer sub-items than columns

  f->ConvertFormOnce();

  EXPECT_EQ(p->Caption(), Big5("科目"));
  // Every hint line, as the library converts it, and the children they were handed to.
  const TCodeConverter* conv = f->KvConverter();
  ASSERT_EQ(p->ChildHints()->Count(), 9);
  const AnsiString choiceHint = conv->GbToBig5(Gb("用户自定输入方式"));
  const AnsiString clearHint = conv->GbToBig5(Gb("多选-删除己选信息"));
  ASSERT_NE(choiceHint, Gb("用户自定输入方式"));
  EXPECT_EQ(p->ChildHints()->Get(0), choiceHint);
  EXPECT_EQ(p->ChildHints()->Get(8), clearHint);
  EXPECT_EQ(p->ChoiceBox->Hint(), choiceHint);
  EXPECT_EQ(p->BeginF2Button->Hint(), conv->GbToBig5(Gb("区间选择-起始信息开窗")));
  EXPECT_EQ(p->ClearButton->Hint(), clearHint);
  // The words through their setters: both lines, and the label of the horizontal range.
  ASSERT_EQ(p->BeginWords()->Count(), 2);
  EXPECT_EQ(p->BeginWords()->Get(0), Big5("起始"));
  EXPECT_EQ(p->BeginWords()->Get(1), Big5("開始"));
  EXPECT_EQ(p->FinalWords()->Get(0), Big5("截止"));
  EXPECT_EQ(p->FinalWords()->Get(1), Big5("結束"));
  EXPECT_EQ(p->BeginLabel->Caption(), Big5("起始"));
  EXPECT_EQ(p->FinalLabel->Caption(), Big5("截止"));
  EXPECT_EQ(p->HintWord(), Big5("區間選擇"));
  EXPECT_EQ(p->ChoiceBox->Caption(), Big5("區間選擇"));
  // The value list.
  EXPECT_EQ(p->Columns()->Items(0)->Caption(), Big5("名稱"));
  EXPECT_EQ(p->Columns()->Items(2)->Caption(), Big5("單位"));
  EXPECT_EQ(full->Caption(), Big5("軟件"));
  EXPECT_EQ(full->SubItems()->Get(0), Big5("簡體"));
  EXPECT_EQ(full->SubItems()->Get(1), Big5("中文"));
  EXPECT_EQ(p->ListView->Items()->Item(1)->Caption(), Big5("中文"));
  EXPECT_EQ(p->ListView->Items()->Item(1)->SubItems()->Count(), 0);

  // A GB2312 interface on a BIG5 system converts no text of the panel.
  LangInstall mode4(950, "936", "936");
  auto g = NewPanelForm();
  ASSERT_EQ(g->GetUIConvertMode(), 4);
  g->ConvertFormOnce();
  EXPECT_EQ(PanelOf(g.get())->HintWord(), Gb("区间选择"));
  EXPECT_EQ(PanelOf(g.get())->ChildHints()->Get(0), Gb("用户自定输入方式"));
}

TEST(SelectPanelRules, ALanguageFileGivesThePanelItsTexts) {
  LangInstall install(950, "950");
  install.WriteLng("CHT", "TfrmPanelRules",
                   "<?xml version=\"1.0\" encoding=\"BIG5\"?>\r\n" +
                       Big5("<TfrmPanelRules><spCond Caption=\"科目\" HintWord=\"區間\" BeginWords_0=\"自\" "
                            "FinalWords_0=\"至\" ChildHints_2=\"開窗\" Columns.Items_0.Caption=\"名稱\"/>"
                            "</TfrmPanelRules>"));
  auto f = NewPanelForm();
  TSelectPanel* p = PanelOf(f.get());
  p->Columns()->Add()->SetCaption("Data1");
  f->Show();
  EXPECT_EQ(p->Caption(), Big5("科目"));
  EXPECT_EQ(p->HintWord(), Big5("區間"));
  EXPECT_EQ(p->ChoiceBox->Caption(), Big5("區間"));
  EXPECT_EQ(p->BeginWords()->Get(0), Big5("自"));
  EXPECT_EQ(p->BeginLabel->Caption(), Big5("自"));
  EXPECT_EQ(p->FinalLabel->Caption(), Big5("至"));
  EXPECT_EQ(p->FinalWords()->Get(1), Gb("结束"));  // a line the file does not name stays
  EXPECT_EQ(p->BeginF2Button->Hint(), Big5("開窗"));
  EXPECT_EQ(p->Columns()->Items(0)->Caption(), Big5("名稱"));
}

TEST(SelectPanelRules, OneImageButtonsOfThePanelAndTheSuiteGetTheirDisabledGlyph) {
  LangInstall install(936, "936");
  auto f = NewPanelForm();
  TSelectPanel* p = PanelOf(f.get());
  auto oneImage = [](TSpeedButton* b) {
    b->Glyph()->SetSize(16, 16);
    b->Glyph()->Canvas()->Brush()->SetColor(clBlack);
    b->Glyph()->Canvas()->FillRect(TRect{2, 2, 14, 14});
    b->SetNumGlyphs(1);
  };
  auto* speed = new TGSpeedButton(f.get());
  speed->SetName("sbFind");
  speed->SetParent(f.get());
  auto* lookup = new TF2Button(f.get());
  lookup->SetName("f2Find");
  lookup->SetParent(f.get());
  for (TSpeedButton* b : std::initializer_list<TSpeedButton*>{speed, lookup, p->ListF2Button, p->DeleteButton,
                                                              p->BeginF2Button})
    oneImage(b);
  p->ClearButton->Glyph()->SetSize(32, 16);
  p->ClearButton->SetNumGlyphs(2);
#if KV_BUILD == 90
  auto* edit = new TKvBtnDBEdit(f.get());
  edit->SetName("edCode");
  edit->SetParent(f.get());
  oneImage(edit->Button());
#endif
  TBitmap before;
  before.Assign(p->DeleteButton->Glyph());
  f->FormCreate(f.get());

  std::vector<TSpeedButton*> doubled = {speed, lookup, p->ListF2Button, p->DeleteButton};
#if KV_BUILD == 90
  doubled.push_back(edit->Button());
  for (TSpeedButton* b : doubled) {
    EXPECT_EQ(b->NumGlyphs(), 2) << b->Name();
    EXPECT_EQ(b->Glyph()->Width(), 32) << b->Name();
  }
  // The right half is the embossed image of the picture kept at the left.
  std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(&before);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(p->DeleteButton->Glyph()->Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
      ASSERT_EQ(p->DeleteButton->Glyph()->Pixel(x + 16, y), disabled->Pixel(x, y)) << x << "," << y;
    }
#else
  // The 7.0 build prepares no disabled glyphs: every button keeps its one image.
  for (TSpeedButton* b : doubled) {
    EXPECT_EQ(b->NumGlyphs(), 1) << b->Name();
    EXPECT_EQ(b->Glyph()->Width(), 16) << b->Name();
  }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(p->DeleteButton->Glyph()->Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
#endif
  // Two images already: left alone; the range's lookup buttons are not among the panel's.
  EXPECT_EQ(p->ClearButton->NumGlyphs(), 2);
  EXPECT_EQ(p->ClearButton->Glyph()->Width(), 32);
  EXPECT_EQ(p->BeginF2Button->NumGlyphs(), 1);
  EXPECT_EQ(p->BeginF2Button->Glyph()->Width(), 16);
}
