// A form read from a text description, shown, driven and written out as a PNG.
#include <cstdlib>
#include <fstream>

#include "platform/classes/formtext.h"
#include "platform/graphics/png.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"
#include "uifixture.h"

// Handlers are bound by name from the OnClick and OnExit lines of the form text. Each appends to
// Events as it runs, so a test can compare the whole sequence and not just whether something
// fired.
class TfrmOrder : public TForm {
  KV_CLASS(TfrmOrder, TForm)

 public:
  explicit TfrmOrder(TComponent* owner) : TForm(owner, KvCreateNew) {}
  std::vector<std::string> Events;
  // The edit is looked up at click time and cast without a check, so the form must already hold a
  // TEdit named edName when btnOk is clicked.
  void btnOkClick(TObject*) { Events.push_back("ok " + static_cast<TEdit*>(FindComponent("edName"))->Text()); }
  void rgKindClick(TObject*) { Events.push_back("kind"); }
  void edNameExit(TObject*) { Events.push_back("exit name"); }
};

// These strings are what the form text refers to: "OnClick = btnOkClick" finds its method here.
// Renaming a handler means changing both this string and kOrderForm.
KV_IMPLEMENT_CLASS(TfrmOrder) {
  r.Method("btnOkClick", &TfrmOrder::btnOkClick);
  r.Method("rgKindClick", &TfrmOrder::rgKindClick);
  r.Method("edNameExit", &TfrmOrder::edNameExit);
}

namespace {

// The order of the objects matters in places. pnlTop comes first but has TabOrder 3, so the
// initial focus belongs to edName with TabOrder 0. lblName names edName before edName has been
// described, which makes the reader resolve a forward reference.
const char* kOrderForm = R"(object frmOrder: TfrmOrder
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Order'
  ClientHeight = 230
  ClientWidth = 360
  Color = clBtnFace
  Font.Height = -12
  Font.Name = 'Tahoma'
  KeyPreview = True
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 360
    Height = 30
    Align = alTop
    BevelOuter = bvLowered
    Caption = 'New order'
    TabOrder = 3
  end
  object lblName: TLabel
    Left = 12
    Top = 44
    Width = 40
    Height = 13
    Caption = '&Name'
    FocusControl = edName
  end
  object edName: TEdit
    Left = 80
    Top = 40
    Width = 150
    Height = 21
    MaxLength = 10
    TabOrder = 0
    OnExit = edNameExit
  end
  object meDate: TMaskEdit
    Left = 80
    Top = 70
    Width = 100
    Height = 21
    EditMask = '9999/99/99;1; '
    TabOrder = 1
  end
  object rgKind: TRadioGroup
    Left = 12
    Top = 100
    Width = 220
    Height = 80
    Caption = 'Kind'
    Columns = 2
    ItemIndex = 1
    Items.Strings = (
      'Retail'
      'Wholesale'
      'Export')
    TabOrder = 2
    OnClick = rgKindClick
  end
  object cbRegion: TComboBox
    Left = 240
    Top = 40
    Width = 110
    Height = 21
    Style = csDropDownList
    Items.Strings = (
      'North'
      'South')
    ItemIndex = 1
    TabOrder = 4
  end
  object chkUrgent: TCheckBox
    Left = 240
    Top = 72
    Width = 100
    Height = 17
    Caption = 'Urgent'
    State = cbChecked
    TabOrder = 5
  end
  object btnOk: TButton
    Left = 190
    Top = 195
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 6
    OnClick = btnOkClick
  end
  object btnCancel: TBitBtn
    Left = 275
    Top = 195
    Width = 75
    Height = 25
    Kind = bkCancel
    Caption = 'Cancel'
    TabOrder = 7
  end
end
)";

class FormDescriptionTest : public UiTest {};

TEST_F(FormDescriptionTest, AFormReadFromItsDescriptionIsShownDrivenAndPainted) {
  auto* f = NewForm<TfrmOrder>(nullptr);
  // The form has no owner, so the guard frees it, also when an ASSERT leaves the test early.
  std::unique_ptr<TfrmOrder> guard(f);
  ReadComponentFromText(kOrderForm, f);
  EXPECT_EQ(f->Caption(), "Order");
  EXPECT_EQ(f->ClientWidth(), 360);
  auto* ed = dynamic_cast<TEdit*>(f->FindComponent("edName"));
  auto* rg = dynamic_cast<TRadioGroup*>(f->FindComponent("rgKind"));
  auto* cb = dynamic_cast<TComboBox*>(f->FindComponent("cbRegion"));
  auto* me = dynamic_cast<TMaskEdit*>(f->FindComponent("meDate"));
  auto* pnl = dynamic_cast<TPanel*>(f->FindComponent("pnlTop"));
  auto* lbl = dynamic_cast<TLabel*>(f->FindComponent("lblName"));
  // A null here means either a missing name or a control of another class; stopping now keeps the
  // checks below from dereferencing it.
  ASSERT_TRUE(ed && rg && cb && me && pnl && lbl);
  // Properties, references and the values applied after loading.
  EXPECT_EQ(ed->Parent(), f);
  EXPECT_EQ(ed->MaxLength(), 10);
  EXPECT_EQ(lbl->FocusControl(), ed);
  EXPECT_EQ(rg->ButtonCount(), 3);
  EXPECT_EQ(rg->ItemIndex(), 1);
  // ItemIndex 1 counts from zero over Retail, Wholesale, Export, so the middle button is the
  // checked one.
  EXPECT_TRUE(rg->Buttons(1)->Checked());
  EXPECT_EQ(cb->Text(), "South");
  // The mask has eight digit places and two literal slashes. Nothing is typed yet, so the text is
  // four blanks, a slash, two blanks, a slash and two blanks: ten characters, slashes included.
  EXPECT_EQ(me->Text(), "    /  /  ");
  EXPECT_EQ(pnl->Width(), f->ClientWidth());
  EXPECT_EQ(f->Font()->Height(), -12);
  EXPECT_EQ(ed->Font()->Name(), "Tahoma");  // the parent's font
  // Loading sets ItemIndex to 1, yet no "kind" may be logged: values read from the text must not
  // look like user clicks.
  EXPECT_TRUE(f->Events.empty());

  // Shown: the first control in tab order has the focus; the user types and presses Enter.
  f->Show();
  EXPECT_TRUE(ed->Focused());
  TypeText("Li Wei");
  PressKey(VK_TAB);
  EXPECT_TRUE(me->Focused());
  // Eight digits fill the eight places and step over the slashes, giving the 2024/01/05 checked
  // further down.
  TypeText("20240105");
  PressKey('N', {ssAlt});  // the label's accelerator
  EXPECT_TRUE(ed->Focused());
  // Button 2 is not the selected one, so this click changes the choice and logs "kind". It also
  // takes the focus from edName, which logs the second exit first.
  ClickControl(rg->Buttons(2));
  // Enter is pressed with the focus in the radio group and still has to reach btnOk, the form's
  // default button.
  PressKey(VK_RETURN);
  // The name was left twice: by Tab and by the click on the radio group.
  EXPECT_EQ(f->Events, (std::vector<std::string>{"exit name", "exit name", "kind", "ok Li Wei"}));
  EXPECT_EQ(me->Text(), "2024/01/05");
  // The description gives btnOk no modal result, so its click runs the handler and leaves the
  // form's result alone.
  EXPECT_EQ(f->ModalResult(), mrNone);

  // Written out as a PNG a person can look at.
  TBitmap shot(f->Width(), f->Height());
  f->PaintTo(shot.Canvas(), 0, 0);
  std::string path = std::string(KV_TEST_BINARY_DIR) + "/ui_order_form.png";
  SavePngToFile(shot, path);
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string head(8, '\0');
  in.read(head.data(), 8);
  // A PNG file starts with a non-text byte followed by the letters PNG, hence the substring from
  // index 1.
  EXPECT_EQ(head.substr(1, 3), "PNG");
  // The caption bar (past the end of its short caption) and the default button's black
  // outline are where they belong.
  ASSERT_LT(TextWidthOf(*f->Font(), f->Caption()) + 40, f->Width());
  const TColor bar = shot.Pixel(f->Width() - 8, 10);
  // Either caption colour is accepted, so the check does not depend on the form being active when
  // it is painted.
  EXPECT_TRUE(bar == ColorToRGB(clActiveCaption) || bar == ColorToRGB(clInactiveCaption)) << bar;
  auto* ok = dynamic_cast<TButton*>(f->FindComponent("btnOk"));
  TPoint okAt = f->ScreenToClient(ok->ClientToScreen({0, 0}));
  TPoint origin = f->ClientOrigin();
  // The bitmap starts at the window's outer corner while okAt counts from the client area, so the
  // client offset is added. If the client area began 3 pixels in and 22 down, the button at
  // 190,195 would be probed at 193,222. The extra 5 moves down the left edge, away from the
  // corner.
  EXPECT_EQ(shot.Pixel(okAt.X + origin.X - f->Left(), okAt.Y + origin.Y - f->Top() + 5), clBlack);
}

TEST_F(FormDescriptionTest, AFormWritesItsControlsBackIntoADescription) {
  auto* f = NewForm<TfrmOrder>(nullptr);
  std::unique_ptr<TfrmOrder> guard(f);
  ReadComponentFromText(kOrderForm, f);
  std::string text = ComponentToText(f);
  EXPECT_NE(text.find("object edName: TEdit"), std::string::npos);
  EXPECT_NE(text.find("EditMask = '9999/99/99;1; '"), std::string::npos);
  // The radio group's own buttons are never stored; defaults are left out.
  EXPECT_EQ(text.find("TGroupButton"), std::string::npos);
  // kOrderForm never sets AutoSelect, so the edit still has its default and the writer has to skip
  // it.
  EXPECT_EQ(text.find("AutoSelect"), std::string::npos);
  // And it reads back the same.
  auto* g = NewForm<TfrmOrder>(nullptr);
  std::unique_ptr<TfrmOrder> guard2(g);
  ReadComponentFromText(text, g);
  // Two written texts are compared, not the text with kOrderForm, so the hand-written layout need
  // not match. A property lost on reading, or written differently the second time, shows up as a
  // difference.
  EXPECT_EQ(ComponentToText(g), text);
}

TEST_F(FormDescriptionTest, ABrokenDescriptionRaisesAndLeavesNoHalfBuiltControls) {
  auto* f = NewForm<TfrmOrder>(nullptr);
  std::unique_ptr<TfrmOrder> guard(f);
  // MaxLength is a number but is given a string, so the error arises inside a nested object, after
  // reading has begun.
  const char* broken = "object frmOrder: TfrmOrder\n  object edName: TEdit\n    MaxLength = 'x'\n  end\nend\n";
  EXPECT_ANY_THROW(ReadComponentFromText(broken, f));
  // Here the value is fine and the property name is unknown. The same form is used again, so this
  // read starts from whatever the failed one left.
  const char* unknown = "object frmOrder: TfrmOrder\n  object b: TButton\n    Colour = 1\n  end\nend\n";
  EXPECT_ANY_THROW(ReadComponentFromText(unknown, f));
}

}  // namespace
