// The code converter on GB2312, BIG5 and English systems: its modes, value conversions
// through the real Kvlanguage.dll, the conversion of a whole window, and its message dialog.
#include "support/CodeConverter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/comctrls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "support/LangInstall.h"

namespace {

// The tests write their texts in UTF-8 and turn them into the narrow bytes of one code page here,
// so that expected and actual values are compared byte by byte, whatever system code page is
// installed.
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }

// A window with one control of each class the converter has rules for.
struct TestWindow {
  // The converter takes its modes from the installed profile when it is constructed, so a
  // LangInstall must exist before a TestWindow. The starting texts are GB2312 bytes; a test then
  // calls ConvertForm and compares what changed with these values.
  explicit TestWindow() : Form(std::unique_ptr<TForm>(NewForm<TForm>(nullptr, KvCreateNew))) {
    Form->SetName("frmTest");
    Form->SetCaption(Gb("简体中文软件"));
    Form->SetHint(Gb("提示"));
    Converter = new TCodeConverter(Form.get());
    Converter->SetName("KvConverter");
    Label = Add<TLabel>("lblName");
    Label->SetCaption(Gb("软件"));
    Label->SetHint(Gb("简体"));
    Edit = Add<TEdit>("edName");
    Edit->SetText(Gb("软件"));
    // The order fixes the indexes the tests use: Combos[0] is csDropDown, [1] csSimple and [2]
    // csDropDownList. The number of the style in the name keeps the three names different.
    for (TComboBoxStyle s : {csDropDown, csSimple, csDropDownList}) {
      TComboBox* c = Add<TComboBox>(("cbo" + std::to_string(int(s))).c_str());
      c->SetStyle(s);
      c->Items()->SetText(Gb("中文\r\n软件\r\n"));
      // The drop-down list starts with nothing selected and the others on their second item. That
      // shows both that a selection survives and what happens when there is none.
      c->SetItemIndex(s == csDropDownList ? -1 : 1);
      Combos.push_back(c);
    }
    List = Add<TListBox>("lstItems");
    List->Items()->Add(Gb("简体"));
    Memo = Add<TMemo>("meNote");
    Memo->Lines()->Add(Gb("中文"));
    View = Add<TListView>("lvRows");
    for (const char* caption : {"名称", "数量", "单位"}) View->Columns()->Add()->SetCaption(Gb(caption));
    TListItem* full = View->Items()->Add();
    full->SetCaption(Gb("软件"));
    full->SubItems()->Add(Gb("简体"));
    full->SubItems()->Add(Gb("中文"));
    TListItem* shortItem = View->Items()->Add();  // fewer sub-items than columns
    shortItem->SetCaption(Gb("中文"));
    Tabs = Add<TTabSet>("tsPages");
    Tabs->Tabs()->SetText(Gb("简体\r\n中文\r\n"));
    Tabs->SetTabIndex(1);
    Tree = Add<TTreeView>("tvTree");
    TTreeNode* root = Tree->Items()->Add(nullptr, Gb("软件"));
    // A child node, so that the conversion has to go below the root. It is reached as Item(1),
    // after its parent.
    Tree->Items()->AddChild(root, Gb("简体"));
    Status = Add<TStatusBar>("sbStatus");
    Status->Panels()->Add()->SetText(Gb("中文"));
    Menu = new TPopupMenu(Form.get());
    Menu->SetName("pmMenu");
  }
  template <class T>
  T* Add(const char* name) {
    T* c = new T(Form.get());
    c->SetName(name);
    // SetParent is compiled in only for visual controls, so the template also accepts a component
    // that has no parent.
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(Form.get());
    return c;
  }
  // The form is the owner passed to every component here, and nothing in this struct deletes them.
  // The raw pointers below are valid only as long as Form is.
  std::unique_ptr<TForm> Form;
  TCodeConverter* Converter;
  TLabel* Label;
  TEdit* Edit;
  std::vector<TComboBox*> Combos;
  TListBox* List;
  TMemo* Memo;
  TListView* View;
  TTabSet* Tabs;
  TTreeView* Tree;
  TStatusBar* Status;
  TPopupMenu* Menu;
};

}  // namespace

TEST(CodeConverter, ModesFollowTheProfilesCodePages) {
  struct Case {
    int system;
    const char* ui;
    const char* db;
    const char* systemText;
    const char* uiText;
    int uiMode, dbMode;
  };
  const Case cases[] = {
      {936, "936", "936", "936", "936", 0, 0},  {950, "936", "936", "950", "936", 4, 0},
      {936, "950", "936", "936", "950", 2, 2},  {950, "950", "936", "950", "950", 2, 2},
      {936, "936", "950", "936", "936", 0, 1},  {950, "950", "950", "950", "950", 2, 0},
      {437, "", "", "437", "437", 0, 0},        {437, "437", "950", "437", "437", 0, 0},
      {936, "1252", "936", "936", "1252", 0, 0},
  };
  for (const Case& c : cases) {
    LangInstall install(c.system, c.ui, c.db);
    TCodeConverter conv(nullptr);
    SCOPED_TRACE(std::to_string(c.system) + "/" + c.ui + "/" + c.db);
    EXPECT_EQ(conv.SystemCodePage(), c.systemText);
    EXPECT_EQ(conv.UICodePage(), c.uiText);
    EXPECT_EQ(conv.UIConvertMode(), c.uiMode);
    EXPECT_EQ(conv.DBConvertMode(), c.dbMode);
    EXPECT_EQ(conv.Translator() != nullptr, c.uiMode != 0 || c.dbMode != 0);
  }
}

TEST(CodeConverter, AMissingLibraryFailsTheConverterOnlyWhenItIsNeeded) {
  {
    // Mode 2 needs the library, so a bad folder makes the constructor itself throw. The block ends
    // this installation before the second one begins, where no conversion is needed and the same
    // folder does no harm.
    LangInstall install(936, "950", "936", "/nonexistent-folder");
    EXPECT_THROW(TCodeConverter(nullptr), Exception);
  }
  LangInstall install(936, "936", "936", "/nonexistent-folder");
  TCodeConverter conv(nullptr);
  EXPECT_EQ(conv.Translator(), nullptr);
}

TEST(CodeConverter, ValuesGoBetweenTheDatabaseAndTheDisplay) {
  LangInstall install(936, "950", "936");  // UIConvertMode 2, DBConvertMode 2
  TCodeConverter conv(nullptr);
  const Variant gb(Gb("简体中文软件")), big5(Big5("簡體中文軟件"));
  // Mode 2 turns stored GB2312 into BIG5 for display, and ConvertToDB goes the other way. The
  // result matches character by character: 软件 becomes 軟件, with no change of vocabulary.
  EXPECT_EQ(VarToStr(conv.ConvertFromDB(gb)), VarToStr(big5));
  EXPECT_EQ(VarToStr(conv.ConvertToDB(big5)), VarToStr(gb));
  EXPECT_EQ(VarToStr(conv.ConvertToUI(gb)), VarToStr(big5));
  EXPECT_EQ(VarToStr(conv.ConvertFromUI(conv.ConvertToUI(gb))), VarToStr(gb));
  // A number comes back as its text; empty and null stay what they are.
  const Variant twelve = conv.ConvertValue(2, 12);
  EXPECT_EQ(twelve.VType(), varString);
  EXPECT_EQ(VarToStr(twelve), "12");
  EXPECT_TRUE(VarIsNull(conv.ConvertValue(2, Null)));
  EXPECT_TRUE(VarIsEmpty(conv.ConvertValue(2, Variant())));
  // Mode 0 means no conversion, and mode 4 changes only how a window is drawn, so both give the
  // text back unchanged.
  EXPECT_EQ(VarToStr(conv.ConvertValue(0, gb)), VarToStr(gb));
  EXPECT_EQ(VarToStr(conv.ConvertValue(4, gb)), VarToStr(gb));
  // The argument is never changed.
  EXPECT_EQ(VarToStr(gb), Gb("简体中文软件"));
}

TEST(CodeConverter, AGb2312InterfaceOverABig5DatabaseConvertsTheValues) {
  LangInstall install(936, "936", "950");  // UIConvertMode 0, DBConvertMode 1
  TCodeConverter conv(nullptr);
  const Variant gb(Gb("简体中文软件")), big5(Big5("簡體中文軟件"));
  EXPECT_EQ(VarToStr(conv.ConvertFromDB(big5)), VarToStr(gb));
  EXPECT_EQ(VarToStr(conv.ConvertToDB(gb)), VarToStr(big5));
  // The design texts need no conversion: the window is left alone.
  EXPECT_EQ(VarToStr(conv.ConvertToUI(gb)), VarToStr(gb));
  TestWindow w;
  w.Converter->ConvertForm(w.Form.get());
  EXPECT_EQ(w.Label->Caption(), Gb("软件"));
}

TEST(CodeConverter, NestedArraysAreConvertedAtEveryDepthAndBack) {
  LangInstall install(936, "950", "936");
  TCodeConverter conv(nullptr);
  // [ "软件", Null, [ "中文", [ "简体" ] ], 7 ]
  Variant a = VarArrayOf({Gb("软件"), Null, VarArrayOf({Gb("中文"), VarArrayOf({Gb("简体")})}), 7});
  // The inner arrays sit at depths two and three, so the checks below fail if the conversion stops
  // at the first level. The trailing 7 comes back as the text "7", as a single number does.
  Variant b = conv.ConvertFromDB(a);
  EXPECT_EQ(VarToStr(b[0]), Big5("軟件"));
  EXPECT_TRUE(VarIsNull(b[1]));
  EXPECT_EQ(VarToStr(b[2][0]), Big5("中文"));
  EXPECT_EQ(VarToStr(b[2][1][0]), Big5("簡體"));
  EXPECT_EQ(VarToStr(b[3]), "7");
  Variant back = conv.ConvertToDB(b);
  EXPECT_EQ(VarToStr(back[0]), Gb("软件"));
  EXPECT_EQ(VarToStr(back[2][1][0]), Gb("简体"));
  EXPECT_EQ(VarToStr(a[0]), Gb("软件"));  // the argument is unchanged

  // Two dimensions: elements converted, a null kept; three dimensions: unchanged.
  Variant grid = VarArrayCreate({0, 1, 1, 2}, varVariant);
  // The second dimension starts at 1, so the conversion has to walk from each low bound; counting
  // from 0 would fall outside the array.
  grid.PutElement({0, 1}, Gb("中文"));
  grid.PutElement({0, 2}, Null);
  grid.PutElement({1, 1}, Gb("软件"));
  grid.PutElement({1, 2}, 3);
  Variant g = conv.ConvertFromDB(grid);
  EXPECT_EQ(VarToStr(g.GetElement({0, 1})), Big5("中文"));
  EXPECT_TRUE(VarIsNull(g.GetElement({0, 2})));
  EXPECT_EQ(VarToStr(g.GetElement({1, 1})), Big5("軟件"));
  Variant cube = VarArrayCreate({0, 0, 0, 0, 0, 0}, varVariant);
  cube.PutElement({0, 0, 0}, Gb("中文"));
  EXPECT_EQ(VarToStr(conv.ConvertFromDB(cube).GetElement({0, 0, 0})), Gb("中文"));
}

TEST(CodeConverter, WithoutConversionTheWindowIsLeftAlone) {
  LangInstall install(936, "936", "936");
  TestWindow w;
  w.Converter->ConvertForm(w.Form.get());
  EXPECT_EQ(w.Label->Caption(), Gb("软件"));
  // The expected font of a converted window must not be there already, otherwise the font checks
  // for the other modes would prove nothing.
  EXPECT_NE(w.Label->Font()->Name(), "SimSun");
  EXPECT_EQ(w.Combos[0]->Style(), csDropDown);
  EXPECT_FALSE(w.Menu->OwnerDraw());
  EXPECT_EQ(VarToStr(w.Converter->ConvertToDB(Gb("软件"))), Gb("软件"));
}

TEST(CodeConverter, AGb2312InterfaceOnABig5SystemGetsFontsAndOwnerDrawButNoText) {
  LangInstall install(950, "936", "936");  // mode 4
  TestWindow w;
  ASSERT_EQ(w.Converter->UIConvertMode(), 4);
  w.Converter->ConvertForm(w.Form.get());
  // The texts inside the window stay GB2312 and are made readable by font and owner drawing. The
  // caption is the exception: it is converted to the code page of the system.
  EXPECT_EQ(w.Form->Caption(), Big5("簡體中文軟件"));  // the caption always, on a BIG5 system
  EXPECT_EQ(w.Form->Hint(), Gb("提示"));
  EXPECT_EQ(w.Label->Caption(), Gb("软件"));
  EXPECT_EQ(w.Combos[0]->Items()->Get(0), Gb("中文"));
  EXPECT_EQ(w.View->Columns()->Items(0)->Caption(), Gb("名称"));
  for (TControl* c : std::initializer_list<TControl*>{w.Label, w.Edit, w.Combos[0], w.View}) {
    EXPECT_EQ(c->Font()->Name(), "SimSun") << c->Name();
    // 134 is the Windows charset number for GB2312; BIG5 has 136.
    EXPECT_EQ(c->Font()->Charset(), 134) << c->Name();
  }
  EXPECT_EQ(Screen->HintFont()->Charset(), 134);
  // Styles: the combo-box class rule applies only to modes 1 and 2.
  EXPECT_EQ(w.Combos[0]->Style(), csOwnerDrawVariable);
  // A simple combo box keeps its style in both modes. A plain drop-down becomes variable and a
  // drop-down list fixed, which is how the general style step differs from the class rule of mode
  // 2.
  EXPECT_EQ(w.Combos[1]->Style(), csSimple);
  EXPECT_EQ(w.Combos[2]->Style(), csOwnerDrawFixed);
  EXPECT_EQ(w.Combos[2]->ItemIndex(), -1);
  EXPECT_EQ(w.List->Style(), lbOwnerDrawFixed);
  EXPECT_TRUE(w.Menu->OwnerDraw());
}

TEST(CodeConverter, ABig5InterfaceConvertsEveryTextOfTheWindow) {
  LangInstall install(936, "950", "936");  // mode 2 on a GB2312 system
  // Texts are converted one way, from GB2312 to BIG5, so a second ConvertForm on the same window
  // would start from bytes that are already BIG5.
  TestWindow w;
  w.Converter->ConvertForm(w.Form.get());
  EXPECT_EQ(w.Form->Caption(), Gb("简体中文软件"));  // not a BIG5 system
  EXPECT_EQ(w.Form->Hint(), Big5("提示"));
  EXPECT_EQ(w.Label->Caption(), Big5("軟件"));
  EXPECT_EQ(w.Label->Hint(), Big5("簡體"));
  EXPECT_EQ(w.Label->Font()->Charset(), 136);
  EXPECT_EQ(w.Edit->Text(), Gb("软件"));  // edit texts are not converted
  EXPECT_EQ(w.Combos[0]->Items()->Get(1), Big5("軟件"));
  // Replacing the items could lose the selection, so the index must still be 1 afterwards. The
  // same holds for the selected tab further down.
  EXPECT_EQ(w.Combos[0]->ItemIndex(), 1);
  EXPECT_EQ(w.Combos[0]->Style(), csOwnerDrawFixed);  // variable by its style, then fixed
  EXPECT_EQ(w.Combos[1]->Style(), csSimple);
  EXPECT_EQ(w.Combos[2]->Style(), csOwnerDrawFixed);
  EXPECT_EQ(w.Combos[2]->ItemIndex(), 0);  // nothing selected becomes the first item
  EXPECT_EQ(w.List->Items()->Get(0), Big5("簡體"));
  EXPECT_EQ(w.Memo->Lines()->Get(0), Big5("中文"));
  EXPECT_EQ(w.View->Columns()->Items(1)->Caption(), Big5("數量"));
  EXPECT_EQ(w.View->Items()->Item(0)->Caption(), Big5("軟件"));
  EXPECT_EQ(w.View->Items()->Item(0)->SubItems()->Get(1), Big5("中文"));
  EXPECT_EQ(w.View->Items()->Item(1)->Caption(), Big5("中文"));
  // The row has fewer sub-items than the list has columns. The conversion must neither read past
  // the end nor add empty ones.
  EXPECT_EQ(w.View->Items()->Item(1)->SubItems()->Count(), 0);
  EXPECT_EQ(w.Tabs->Tabs()->Get(0), Big5("簡體"));
  EXPECT_EQ(w.Tabs->TabIndex(), 1);
  EXPECT_EQ(w.Tree->Items()->Item(1)->Text(), Big5("簡體"));
  EXPECT_EQ(static_cast<TStatusPanel*>(w.Status->Panels()->Items(0))->Text(), Big5("中文"));
  EXPECT_TRUE(w.Menu->OwnerDraw());
}

TEST(CodeConverter, ClassRulesCanBeAddedBeforeTheirAncestors) {
  LangInstall install(936, "950", "936");
  TestWindow w;
  int seen = 0;
  // The second argument names the class whose rule the new one goes in front of. The lambda holds
  // a reference to the local counter and the rules are global, so it must be unregistered before
  // this test returns.
  RegisterCodeConverterRule({TComboBox::StaticClass(), true, [&](const TCodeConverter&, TComponent*, Byte) { ++seen; }},
                            TListView::StaticClass());
  w.Converter->ConvertForm(w.Form.get());
  // One call for each of the three combo boxes.
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(w.Combos[2]->ItemIndex(), -1);  // the new rule took the place of the standard one
  // After this the class has no rule at all, neither the counting one nor the standard one it
  // replaced.
  UnregisterCodeConverterRule(TComboBox::StaticClass());
  EXPECT_TRUE(std::none_of(KvCodeConverterRules().begin(), KvCodeConverterRules().end(),
                           [](const KvCodeConverterRule& r) { return r.Class == TComboBox::StaticClass(); }));
  // Put the standard rule back for the other tests.
  RegisterCodeConverterRule({TComboBox::StaticClass(), true, [](const TCodeConverter&, TComponent* c, Byte) {
                               auto* combo = static_cast<TComboBox*>(c);
                               // The simple style is left alone, but the selection step below
                               // applies to it too. Tests that run later in the same process rely
                               // on both effects.
                               if (combo->Style() != csSimple) combo->SetStyle(csOwnerDrawFixed);
                               if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
                             }},
                            TPopupMenu::StaticClass());
}

TEST(CodeConverter, MessageDialogsCarryTheWindowsCaptionAndSixBlanksUnderGb2312) {
  struct Case {
    int system;
    const char* ui;
    bool blanks;
    int charset;
  };
  // Blanks are expected when either the system or the interface is GB2312, so only 950/950 and
  // 437/437 go without. The charset follows the interface alone: 136 for BIG5 and 134 otherwise,
  // also on the English system.
  const Case cases[] = {{936, "936", true, 134}, {936, "950", true, 136}, {950, "936", true, 134},
                        {950, "950", false, 136}, {437, "437", false, 134}};
  for (const Case& c : cases) {
    LangInstall install(c.system, c.ui);
    // Clears the records of the previous round, which the checks for no record and for exactly one
    // record depend on.
    Desktop().Reset();
    TestWindow w;
    // Minimized on purpose: the last check of the loop shows that the window is back to normal
    // once a message has been shown.
    w.Form->SetWindowState(wsMinimized);
    int charset = -1;
    // Stands in for the user: it notes the charset while the dialog is open and answers Yes, which
    // MessageDialog then returns. The starting value of -1 would show that it never ran.
    Desktop().AddResponder({"MessageDlg", "", "", ""}, [&](TCustomForm& f, KvDesktopRecord&) {
      charset = f.Font()->Charset();
      f.SetModalResult(mrYes);
    });
    // An empty text opens no dialog: the result is 0 and nothing is recorded.
    EXPECT_EQ(w.Converter->MessageDialog("", mtWarning, {mbOK}), 0);
    EXPECT_TRUE(Desktop().Records().empty());
    EXPECT_EQ(w.Converter->MessageDialog("Save?", mtConfirmation, {mbYes, mbNo}), mrYes);
    ASSERT_EQ(Desktop().Records().size(), 1u);
    const KvDesktopRecord& r = Desktop().LastRecord();
    EXPECT_EQ(r.Text, c.blanks ? "Save?      " : "Save?") << c.system << "/" << c.ui;
    EXPECT_EQ(r.Caption, w.Form->Caption());
    EXPECT_EQ(charset, c.charset);
    EXPECT_EQ(w.Form->WindowState(), wsNormal);
  }
}
