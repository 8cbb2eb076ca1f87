// Gldp41: the accounting report form.
#include "report/Gldp41.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsLog.h"

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/F2Button.h"
#include "controls/KvRadioGroup.h"
#include "controls/SelectPnl.h"

// Drives a report form whose nine conditions the user fills in and the request carries as captions
// and values. FormCreate binds the components by name, and the later methods use those pointers
// without a null check, so binding has to come first. Initialize then sets the defaults and reads
// the deepest account level, which the exit check of ed07 uses as its upper bound. Exit and click
// handlers keep dependent controls in step and record a refused entry in CheckFailed. Loading a
// scheme runs the same handlers again. GetOptionCaptions and GetOptionValues must number the
// conditions alike.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldp41) {
  r.Method("FormCreate", &TfrmGldp41::FormCreate);
  r.Method("ed01Exit", &TfrmGldp41::ed01Exit);
  r.Method("sp03Exit", &TfrmGldp41::sp03Exit);
  r.Method("ed07Exit", &TfrmGldp41::ed07Exit);
  r.Method("ed07KeyPress", &TfrmGldp41::ed07KeyPress);
  r.Method("chk07Click", &TfrmGldp41::chk07Click);
  r.Method("rg07Click", &TfrmGldp41::rg07Click);
  r.Method("btnOkClick", &TfrmGldp41::btnOkClick);
}

TfrmGldp41::TfrmGldp41(TComponent* AOwner) : TfrmBaseRpt(AOwner) {}

TfrmGldp41::~TfrmGldp41() = default;

namespace {
// The counter's query of the deepest account level (the text ends with a blank).
constexpr const char* kMaxLevelSql = "SELECT MAX(MA022) MA022 FROM $$ACTMA ";

// [ItemIndex + 1, the chosen item's text] of a radio group.
Variant RadioValue(TKvRadioGroup* group) {
  const Integer i = group->ItemIndex();
  return VarArrayOf({i + 1, AnsiString(group->Items()->Strings(i))});
}
}  // namespace

// Each string must equal the component's name in the stored description, and each pointer stays
// null until this has run.
void TfrmGldp41::BindReportFormComponents() {
  BindComponent(lbl01, "lbl01");
  BindComponent(ed01, "ed01");
  BindComponent(F2Button1, "F2Button1");
  BindComponent(lblTE002, "lblTE002");
  BindComponent(sp02, "sp02");
  BindComponent(sp03, "sp03");
  BindComponent(rg07, "rg07");
  BindComponent(lbl07, "lbl07");
  BindComponent(ed07, "ed07");
  BindComponent(chk07, "chk07");
  BindComponent(TabSheet1, "TabSheet1");
  BindComponent(rgp06, "rgp06");
  BindComponent(lbl04, "lbl04");
  BindComponent(cbo04, "cbo04");
  BindComponent(chk08, "chk08");
}

void TfrmGldp41::FormCreate(TObject* Sender) {
  TfrmBaseRpt::FormCreate(Sender);
  BindReportFormComponents();
  // The revision the host reads through the controller's GetVersion.
  VersionStamp = "900221";
}

void TfrmGldp41::InitProgramSettings() {
  TfrmBaseRpt::InitProgramSettings();
  SetRequiredFields("ed01,sp02,sp03");
  SetDateFields("sp03");
  // Nine report conditions besides the four options of the bases: 13 in all.
  SetOptionCount(9);
  // The class name follows the program: a ProgramId of "ABC" gives "ABCS.Class1".
  ServerClass = ProgramId + "S.Class1";
}

// The defaults are set even when the base start returned false, and its result is kept. An
// exception in this form's part becomes error text and a false result instead of leaving the
// method.
bool TfrmGldp41::Initialize(Variant Params) {
  bool result = TfrmBaseRpt::Initialize(Params);
  try {
    ed01->SetMaxLength(6);
    CheckDateField(sp03, true);
    cbo04->SetItemIndex(0);
    sp02->BeginMaskEdit->SetMaxLength(6);
    sp02->FinalMaskEdit->SetMaxLength(6);
    rgp06->SetItemIndex(0);
    rg07->SetItemIndex(0);
    ed07->SetMaxLength(2);
    ed07->SetText("1");
    chk07->SetChecked(false);
    chk08->SetChecked(false);
    PageAdvanceControls.push_back(sp03);
    PageAdvanceControls.push_back(chk08);
    // A failed query does not fail the start: ReadMaxAccountLevel catches the exception itself and
    // leaves the levels unbounded.
    ReadMaxAccountLevel();
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    result = false;
  }
  return result;
}

void TfrmGldp41::ReadMaxAccountLevel() {
  // Both fields are reset first, so each way out except the successful one leaves "no upper bound"
  // and never a level from an earlier read.
  MaxAccountLevel = 0;
  MaxAccountLevelRead = false;
  AnsiString why;
  try {
    Variant answer;
    CallCounter("SimpleSQL", VarArrayOf({AnsiString(kMaxLevelSql), AnsiString("MA022")}), answer);
    Integer level = 0;
    if (VarIsArray(answer)) {
      // Takes the first cell of the first row, going by the arrays' own lower bounds. A flat
      // answer works too: [["5"]] and ["5"] both give level 5.
      const Variant row = answer.GetElement({VarArrayLowBound(answer, 1)});
      const Variant cell = VarIsArray(row) ? row.GetElement({VarArrayLowBound(row, 1)}) : row;
      // A chart without accounts has no depth to check against either.
      if (!VarIsNull(cell) && !VarIsEmpty(cell) && TryStrToInt(Trim(VarToStr(cell)), level) && level > 0) {
        MaxAccountLevel = level;
        MaxAccountLevelRead = true;
        return;
      }
      why = "the answer is no level";
    } else {
      why = "no answer";
    }
  } catch (const Exception& e) {
    why = e.Message();
  }
  // Without the highest level every level would be refused for no reason the user can see:
  // the failure goes to the alert log and levels are checked against no upper bound.
  WriteAlertLog(ProgramId, "The deepest account level could not be read (" + why + "); account levels have no upper bound",
                "D");
}

// ---------------------------------------------------------------------------------------
// The request: conditions 1 to 9

bool TfrmGldp41::GetOptionCaptions(Variant& Captions, Integer Count) {
  if (!TfrmBaseRpt::GetOptionCaptions(Captions, Count)) return false;
  try {
    // The position in this table is the condition's number, so the order must match the element
    // numbers in GetOptionValues. Entry 0 (ed01) goes to element 1 and entry 8 (chk07) to element
    // 9.
    const std::pair<AnsiString, const char*> entries[] = {
        {lbl01->Caption(), "ed01"}, {sp02->Caption(), "sp02"}, {sp03->Caption(), "sp03"},
        {lbl04->Caption(), "cbo04"}, {chk08->Caption(), "chk08"}, {rgp06->Caption(), "rgp06"},
        {rg07->Caption(), "rg07"}, {lbl07->Caption(), "ed07"}, {chk07->Caption(), "chk07"}};
    for (int i = 0; i < 9; ++i)
      Captions.PutElement({i + 1}, VarArrayOf({entries[i].first, AnsiString(entries[i].second)}));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TfrmGldp41::GetOptionValues(Variant& Values, Integer Count) {
  if (!TfrmBaseRpt::GetOptionValues(Values, Count)) return false;
  try {
    Values.PutElement({1}, VarArrayOf({ed01->Text(), lblTE002->Caption()}));
    PutPanelValue(sp02, Values, 2);
    PutRangeValue(sp03->BeginMaskEdit->Text(), sp03->FinalMaskEdit->Text(), 3, Values);
    // The index is sent counting from 1: the first unit goes out as 1, and no choice (-1) as 0.
    Values.PutElement({4}, VarArrayOf({cbo04->ItemIndex() + 1, cbo04->Text()}));
    Values.PutElement({5}, AnsiString(chk08->Checked() ? "Y" : "N"));
    Values.PutElement({6}, RadioValue(rgp06));
    Values.PutElement({7}, RadioValue(rg07));
    // Empty when chk07 is checked, because its click clears the level; condition 9 then carries
    // "Y".
    Values.PutElement({8}, Trim(ed07->Text()));
    Values.PutElement({9}, AnsiString(chk07->Checked() ? "Y" : "N"));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Lookups and checks

void TfrmGldp41::F2Action(Word Key, TWinControl* Control) {
  TfrmBaseRpt::F2Action(Key, Control);
  if (!Control) return;
  if (Control == ed01) {
    // Only the first cell of the first row is used, as the code. An answer that is no array leaves
    // the edit unchanged.
    const Variant answer = OpenLookup("ACTTE", "01", VarArrayOf({AnsiString("2")}), ed01->Text(), false);
    if (VarIsArray(answer)) {
      const Variant row = answer.GetElement({VarArrayLowBound(answer, 1)});
      if (VarIsArray(row)) ed01->SetText(VarToStr(row.GetElement({VarArrayLowBound(row, 1)})));
    }
  } else if (Control->Owner() == sp02) {
    // The test is on the owner, so it covers whichever of the panel's own edits asked for the
    // lookup.
    FillPanelFromLookup(Control, "ACTMR", "01", VarArrayOf({AnsiString()}), Control->Text(), false);
  } else if (Control == sp03->BeginMaskEdit || Control == sp03->FinalMaskEdit) {
    Control->SetText(PickDate(Control->Text()));
  }
}

// An empty code passes here and just clears the name. Any other code is looked up, and its name is
// shown only when the code is valid.
void TfrmGldp41::ed01Exit(TObject* /*Sender*/) {
  if (ed01->Text().empty()) {
    lblTE002->SetCaption("");
    CheckFailed = false;
    return;
  }
  Variant name;
  if (ValidateCode("ACTTE", "02", VarArrayOf({ed01->Text(), AnsiString("2")}), name, 0, "E")) {
    lblTE002->SetCaption(VarIsEmpty(name) || VarIsNull(name) ? AnsiString() : VarToStr(name));
    CheckFailed = false;
  } else {
    CheckFailed = true;
    lblTE002->SetCaption("");
    // AfterLoadSchemeValue runs this check too, so the edit may be unable to take the focus at
    // that moment.
    if (ed01->CanFocus()) ed01->SetFocus();
  }
}

// Must stay although it is empty: it is registered by name and AfterLoadSchemeValue calls it.
void TfrmGldp41::sp03Exit(TObject* /*Sender*/) {}

void TfrmGldp41::ed07KeyPress(TObject* /*Sender*/, char& Key) {
  // Setting Key to 0 discards the character; backspace is let through so that the user can still
  // correct the level. Text that arrives without key presses is caught by ed07Exit.
  if ((Key < '0' || Key > '9') && Key != '\b') Key = 0;
}

void TfrmGldp41::ed07Exit(TObject* /*Sender*/) {
  const AnsiString text = ed07->Text();
  if (text.empty()) {
    // An empty level is allowed only together with the checked box; otherwise the default of 1
    // comes back.
    if (!chk07->Checked()) ed07->SetText("1");
    return;
  }
  Integer level = 0;
  const bool number = TryStrToInt(Trim(text), level);
  // With a deepest level of 5, "5" passes while "0" and "6" are refused. If that level could not
  // be read, any positive number passes.
  if (number && level > 0 && (!MaxAccountLevelRead || level <= MaxAccountLevel)) {
    CheckFailed = false;
    return;
  }
  ShowMessageById("E", "200056", {AnsiString()});
  CheckFailed = true;
  if (ed07->CanFocus()) ed07->SetFocus();
}

void TfrmGldp41::chk07Click(TObject* /*Sender*/) {
  if (chk07->Checked()) {
    ed07->SetText("");
    ed07->SetColor(clBtnFace);
    ed07->SetEnabled(false);
  } else {
    ed07->SetText("1");
    ed07->SetColor(clWindow);
    ed07->SetEnabled(true);
  }
}

void TfrmGldp41::rg07Click(TObject* /*Sender*/) {
  if (rg07->ItemIndex() == 1) {
    // The second print kind uses neither the level nor the box, so both are locked; the first one
    // unlocks them. With no kind chosen, nothing changes.
    ed07->SetEnabled(false);
    // Setting the box by code raises no click: the level stays as it is.
    chk07->SetChecked(false);
    chk07->SetEnabled(false);
  } else if (rg07->ItemIndex() == 0) {
    ed07->SetEnabled(true);
    chk07->SetEnabled(true);
  }
}

// Brings the dependent controls in line with a value just loaded, such as the name beside ed01 or
// the enabled state of ed07.
void TfrmGldp41::AfterLoadSchemeValue(TComponent* Component, const AnsiString& Value) {
  TfrmBaseRpt::AfterLoadSchemeValue(Component, Value);
  if (Component == ed01) ed01Exit(ed01);
  else if (Component == sp03) sp03Exit(sp03);
  else if (Component == ed07) ed07Exit(ed07);
  else if (Component == chk07) {
    // The scheme stores the level before the box: an unchecked box keeps the level it just
    // loaded (its click would put "1" back), and the detail choice loaded before both still
    // decides whether the level and the box may be changed.
    const AnsiString level = ed07->Text();
    chk07Click(chk07);
    // With "3" loaded and the box unchecked, chk07Click has just written "1" and this line
    // restores "3". With the box checked, the level stays empty.
    if (!chk07->Checked() && !Trim(level).empty()) ed07->SetText(level);
    // Needed after chk07Click, which enables the level for an unchecked box even when the print
    // kind locks it.
    if (rg07->ItemIndex() == 1) rg07Click(rg07);
  } else if (Component == rg07) rg07Click(rg07);
}

void TfrmGldp41::btnOkClick(TObject* Sender) { TfrmBaseRpt::btnOkClick(Sender); }
