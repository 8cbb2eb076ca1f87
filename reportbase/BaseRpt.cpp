// BaseRpt: the report options form.
#include "reportbase/BaseRpt.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/F2Button.h"

// Adds footer, sign-in, date type and generation type choices to the base options form, and puts
// them into the request that form builds. The control pointers are null until FormCreate binds
// them. NoteBlock and SignInBlock each gather one block's controls into a KvIdBlock, so preset
// loading, id validation, lookup and request building run the same code for both. Both blocks
// share EnteredIdText: entering an id edit stores its text, leaving it compares against that, and
// a lookup refreshes it. GenTypes holds the last valid combination of the generation checkboxes
// and reaches the request through GetEnvironment.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseRpt) {
  r.Method("FormCreate", &TfrmBaseRpt::FormCreate);
  r.Method("FormShow", &TfrmBaseRpt::FormShow);
  r.Method("btnPeriodClick", &TfrmBaseRpt::btnPeriodClick);
  r.Method("chkViewClick", &TfrmBaseRpt::chkViewClick);
  r.Method("edNoteIDEnter", &TfrmBaseRpt::edNoteIDEnter);
  r.Method("edNoteIDExit", &TfrmBaseRpt::edNoteIDExit);
  r.Method("edSignInIDExit", &TfrmBaseRpt::edSignInIDExit);
  r.Method("btnQueryClick", &TfrmBaseRpt::btnQueryClick);
  r.Method("btnDesignClick", &TfrmBaseRpt::btnDesignClick);
#if KV_BUILD == 90
  r.Method("btnWebDesignClick", &TfrmBaseRpt::btnWebDesignClick);
#endif
}

TfrmBaseRpt::TfrmBaseRpt(TComponent* AOwner) : TfrmBaseOpt(AOwner) {}

TfrmBaseRpt::~TfrmBaseRpt() = default;

namespace {
// Treats an unassigned Variant and a null one alike as no data.
bool IsBlank(const Variant& v) { return VarIsEmpty(v) || VarIsNull(v); }

// An Exception raised while reading or converting an element becomes empty text, so callers cannot
// tell a failed read from an empty column.
AnsiString ElementText(const Variant& row, int i) {
  try {
    return VarToStr(row.GetElement({i}));
  } catch (const Exception&) {
    return "";
  }
}
}  // namespace

void TfrmBaseRpt::BindReportComponents() {
  // Each string must match the component's name in the stored description.
  BindComponent(lblDateType, "lblDateType");
  BindComponent(cboDateType, "cboDateType");
  BindComponent(grpGenType, "grpGenType");
  BindComponent(chkView, "chkView");
  BindComponent(chkHTML, "chkHTML");
  BindComponent(chkDirectPrint, "chkDirectPrint");
  BindComponent(grpNote, "grpNote");
  BindComponent(lblNoteID, "lblNoteID");
  BindComponent(lblNote1, "lblNote1");
  BindComponent(lblNote2, "lblNote2");
  BindComponent(lblNote3, "lblNote3");
  BindComponent(edNoteID, "edNoteID");
  BindComponent(btnNote, "btnNote");
  BindComponent(edNote1, "edNote1");
  BindComponent(edNote2, "edNote2");
  BindComponent(edNote3, "edNote3");
  BindComponent(chkNoteEPPrint, "chkNoteEPPrint");
  BindComponent(grpSignIn, "grpSignIn");
  BindComponent(lblSignInID, "lblSignInID");
  BindComponent(lblSignIn1, "lblSignIn1");
  BindComponent(lblSignIn2, "lblSignIn2");
  BindComponent(lblSignIn3, "lblSignIn3");
  BindComponent(edSignInID, "edSignInID");
  BindComponent(btnSignIn, "btnSignIn");
  BindComponent(edSignIn1, "edSignIn1");
  BindComponent(edSignIn2, "edSignIn2");
  BindComponent(edSignIn3, "edSignIn3");
  BindComponent(chkSignInEPPrint, "chkSignInEPPrint");
  BindComponent(btnQuery, "btnQuery");
  BindComponent(btnDesign, "btnDesign");
#if KV_BUILD == 90
  BindComponent(btnWebDesign, "btnWebDesign");
#endif
}

// Built afresh from the current pointers on each call, and positional: the values must follow the
// field order of KvIdBlock. "1" is the leading key of this block's CMSMS lookups, and "100235" is
// the message ValidateId uses to name the block.
TfrmBaseRpt::KvIdBlock TfrmBaseRpt::NoteBlock() const {
  return {grpNote, edNoteID, {edNote1, edNote2, edNote3}, btnNote, chkNoteEPPrint, "1", "100235"};
}

TfrmBaseRpt::KvIdBlock TfrmBaseRpt::SignInBlock() const {
  return {grpSignIn, edSignInID, {edSignIn1, edSignIn2, edSignIn3}, btnSignIn, chkSignInEPPrint, "2", "100236"};
}

// ---------------------------------------------------------------------------------------
// Creation, start and showing

void TfrmBaseRpt::FormCreate(TObject* Sender) {
  TfrmBaseOpt::FormCreate(Sender);
  BindReportComponents();
  ExtName.clear();
  EnteredIdText.clear();
#if KV_BUILD == 90
  // Stands 15 pixels right of btnPeriod: with Left 100 and Width 75 it lands at 190.
  if (btnWebDesign && btnPeriod) btnWebDesign->SetLeft(btnPeriod->Left() + btnPeriod->Width() + 15);
#endif
}

void TfrmBaseRpt::InitProgramSettings() {
  TfrmBaseOpt::InitProgramSettings();
  // GetEnvironment writes elements up to index 14, so this count must grow with any element added
  // there.
  EnvCount = 14;
  // The report options add the sign-in, the footer and the date type to the report date.
  BaseOptionCount = 4;
  SetOptionCount(0);
  ReportKind = AnsiString("R");
  GenTypes = kGenReportFile;
  // The date type counts from 1 and the combo from 0, so type 1 selects item 0. GetOptionValues
  // adds the 1 back.
  if (cboDateType) cboDateType->SetItemIndex(GetDateType() - 1);
  for (TEdit* e : {edNote1, edNote2, edNote3, edSignIn1, edSignIn2, edSignIn3})
    if (e) e->SetMaxLength(255);
#if KV_BUILD == 90
  // The 9.0 form grows by 80 pixels; the 7.0 form keeps its stored width.
  SetWidth(Width() + 80);
#endif
}

// The presets are loaded only when the base form succeeds. An Exception there becomes error text
// and a false result, but the run buttons are still set in either case.
bool TfrmBaseRpt::Initialize(Variant Params) {
  bool result = TfrmBaseOpt::Initialize(Params);
  if (result) {
    try {
      LoadNoteSignInDefaults();
      // Without the Minguo calendar only the three Gregorian styles are offered.
      if (ReadSysInfo("SYS026") == "2" && cboDateType && cboDateType->Items()->Count() >= 5) {
        // The higher index goes first: deleting item 3 first would move item 4 down into its
        // place. Five items leave 0 to 2, and the count test keeps a second pass from deleting
        // more.
        cboDateType->Items()->Delete(4);
        cboDateType->Items()->Delete(3);
      }
    } catch (const Exception& e) {
      AddErrorText(e.Message());
      result = false;
    }
  }
  if (btnQuery) btnQuery->SetEnabled(LocalServer);
  if (btnDesign) btnDesign->SetEnabled(LocalServer);
#if KV_BUILD == 90
  // Has to follow the SetEnabled calls, since the rule only disables btnQuery and a later enabling
  // would undo it.
  ApplyDirectQueryRule();
#endif
  return result;
}

#if KV_BUILD == 90
// Looks up the program by its upper-case id and disables btnQuery when column 3 is "Y". It never
// enables the button, so callers set the normal state first.
void TfrmBaseRpt::ApplyDirectQueryRule() {
  Variant row;
  if (LookupData("ADMMB", "11", VarArrayOf({UpperCase(ProgramId)}), row, false) && !IsBlank(row) &&
      ElementText(row, 3) == "Y" && btnQuery)
    btnQuery->SetEnabled(false);
}
#endif

void TfrmBaseRpt::FormShow(TObject* Sender) {
  TfrmBaseOpt::FormShow(Sender);
  // F2Action tells the two blocks apart by comparing its Control with these same edits.
  if (btnNote) btnNote->SetF2Control(edNoteID);
  if (btnSignIn) btnSignIn->SetF2Control(edSignInID);
#if KV_BUILD == 90
  // Only the exact value "N" hides the button; an empty setting leaves it visible.
  if (btnWebDesign) btnWebDesign->SetVisible(ReadSysInfo("SYS181") != "N");
#endif
}

void TfrmBaseRpt::btnPeriodClick(TObject* Sender) {
  TfrmBaseOpt::btnPeriodClick(Sender);
  // Read after the base handler has run, so that a change made there counts.
  const bool periodic = PeriodicJob();
  if (btnQuery) btnQuery->SetEnabled(!periodic && LocalServer);
  if (btnDesign) btnDesign->SetEnabled(!periodic && LocalServer);
#if KV_BUILD == 90
  // Unlike the two buttons above, this one does not depend on LocalServer.
  if (btnWebDesign) btnWebDesign->SetEnabled(!periodic);
  // Applied again because btnQuery may just have been re-enabled.
  ApplyDirectQueryRule();
#endif
}

// ---------------------------------------------------------------------------------------
// Generation types

Integer TfrmBaseRpt::GenTypesToInt(Byte Types) { return Types & 7; }

// Rebuilds the whole mask from the three checkboxes, whichever was clicked: view and direct print
// ticked give 1 | 4 = 5.
void TfrmBaseRpt::chkViewClick(TObject* /*Sender*/) {
  Byte types = 0;
  if (chkView && chkView->Checked()) types |= kGenReportFile;
  if (chkHTML && chkHTML->Checked()) types |= kGenHtml;
  if (chkDirectPrint && chkDirectPrint->Checked()) types |= kGenDirectPrint;
  if (types) {
    GenTypes = types;
    return;
  }
  // At least one kind of generation stays in force: the previous one.
  ShowMessageById("I", "000005", {AnsiString()});
}

void TfrmBaseRpt::ToggleDirectPrint() {
  TfrmBaseOpt::ToggleDirectPrint();
  if (!chkDirectPrint) return;
  chkDirectPrint->SetChecked(!chkDirectPrint->Checked());
  // Called explicitly so that GenTypes follows the new tick without relying on SetChecked to raise
  // a click. Unticking the only ticked box brings up the message and leaves GenTypes as it was.
  chkViewClick(chkDirectPrint);
}

// ---------------------------------------------------------------------------------------
// Footer and sign-in

void TfrmBaseRpt::LoadNoteSignInDefaults() {
  // The buttons' enabled state also carries the lock decision below, so they start enabled:
  // without a preset row both blocks stay editable.
  if (btnNote) btnNote->SetEnabled(true);
  if (btnSignIn) btnSignIn->SetEnabled(true);
  Variant row;
  if (LookupData("CMSMT", "01", VarArrayOf({ProgramId}), row, false) && !IsBlank(row) && VarIsArray(row)) {
    // Read before the form's texts are converted, so the lookup has not converted it.
    if (!Converted) row = ConvertFromDB(row);
    // Each block takes six columns from its first: the id, the change flag, one not read here,
    // then three lines. The footer uses 0, 1 and 3 to 5, the sign-in 6, 7 and 9 to 11. Only "Y"
    // keeps the button enabled, so a blank or unreadable flag locks the block.
    auto fill = [&](const KvIdBlock& b, int first) {
      if (b.Id) b.Id->SetText(ElementText(row, first));
      for (int i = 0; i < 3; ++i)
        if (b.Lines[i]) b.Lines[i]->SetText(ElementText(row, first + 3 + i));
      if (b.Button) b.Button->SetEnabled(ElementText(row, first + 1) == "Y");
    };
    fill(NoteBlock(), 0);
    fill(SignInBlock(), 6);
  }
  // A block whose preset may not be changed keeps it: its edits are read-only.
  for (const KvIdBlock& b : {NoteBlock(), SignInBlock()}) {
    const bool locked = b.Button && !b.Button->Enabled();
    if (b.Id) b.Id->SetReadOnly(locked);
    for (TEdit* e : b.Lines)
      if (e) e->SetReadOnly(locked);
  }
}

// Clears the id and lines before looking up, so an unknown id leaves no text of the former one
// behind. An empty id is valid and simply empties the block. A found row supplies the lines from
// columns 1 to 3.
bool TfrmBaseRpt::ValidateId(const KvIdBlock& Block, const AnsiString& Id, bool Report) {
  if (Block.Id) Block.Id->SetText("");
  for (TEdit* e : Block.Lines)
    if (e) e->SetText("");
  if (Id.empty()) return true;
  Variant row;
  if (LookupData("CMSMS", "01", VarArrayOf({AnsiString(Block.Kind), Id}), row, false)) {
    if (Block.Id) Block.Id->SetText(Id);
    for (int i = 0; i < 3; ++i)
      if (Block.Lines[i]) Block.Lines[i]->SetText(ElementText(row, i + 1));
    return true;
  }
  // Without Report an unknown id still returns true; the emptied block is the only sign of it.
  if (!Report) return true;
  ShowMessageById("W", "000004", {GetMessageText("R", Block.NameMessage)});
  return false;
}

bool TfrmBaseRpt::ValidateNoteId(const AnsiString& Id, bool Report) { return ValidateId(NoteBlock(), Id, Report); }

bool TfrmBaseRpt::ValidateSignInId(const AnsiString& Id, bool Report) {
  return ValidateId(SignInBlock(), Id, Report);
}

// Works from Sender rather than edNoteID, so it can serve any edit it is attached to.
void TfrmBaseRpt::edNoteIDEnter(TObject* Sender) {
  if (auto* e = dynamic_cast<TEdit*>(Sender)) EnteredIdText = e->Text();
}

void TfrmBaseRpt::IdExit(const KvIdBlock& Block) {
  // Skipping an unchanged id also protects lines edited by hand, which ValidateId would overwrite.
  if (!Block.Id || Block.Id->Text() == EnteredIdText) return;
  // A rejected id brings the focus back to its edit; CanFocus is tested first because SetFocus
  // fails on a control that cannot take it.
  if (!ValidateId(Block, Block.Id->Text(), true) && Block.Id->CanFocus()) Block.Id->SetFocus();
}

void TfrmBaseRpt::edNoteIDExit(TObject* /*Sender*/) { IdExit(NoteBlock()); }

void TfrmBaseRpt::edSignInIDExit(TObject* /*Sender*/) { IdExit(SignInBlock()); }

// Uses only the first row of the result. A blank result leaves the block untouched and still
// returns true. The lines come from columns 2 to 4 here, one further along than in ValidateId.
bool TfrmBaseRpt::LookupId(const KvIdBlock& Block) {
  const Variant result = OpenLookup("CMSMS", "01", VarArrayOf({AnsiString(Block.Kind)}), "", false);
  if (IsBlank(result) || !VarIsArray(result)) return true;
  const Variant row = result.GetElement({VarArrayLowBound(result, 1)});
  Block.Id->SetText(ElementText(row, 0));
  // Makes the filled id count as the entered one, so leaving the edit does not validate it again.
  EnteredIdText = Block.Id->Text();
  for (int i = 0; i < 3; ++i)
    if (Block.Lines[i]) Block.Lines[i]->SetText(ElementText(row, i + 2));
  return true;
}

void TfrmBaseRpt::F2Action(Word Key, TWinControl* Control) {
  // The null test matters: a null Control would otherwise equal an unbound edit, and LookupId uses
  // Block.Id unchecked.
  if (Control && Control == edNoteID) {
    LookupId(NoteBlock());
  } else if (Control && Control == edSignInID) {
    LookupId(SignInBlock());
  } else {
    TfrmBaseOpt::F2Action(Key, Control);
  }
}

// ---------------------------------------------------------------------------------------
// The request

bool TfrmBaseRpt::GetEnvironment(Variant& Env, Integer Count) {
  const bool result = TfrmBaseOpt::GetEnvironment(Env, Count);
  // Written even when the base form returns false, so Env must have room for index 14 by then.
  Env.PutElement({13}, GenTypesToInt(GenTypes));
  Env.PutElement({14}, ExtName);
  return result;
}

bool TfrmBaseRpt::GetOptionCaptions(Variant& Captions, Integer Count) {
  if (!TfrmBaseOpt::GetOptionCaptions(Captions, Count)) return false;
  // The three entries close the list: with Count 5 and BaseOptionCount 4, last is 9 and they take
  // 6, 7 and 8. Index 5 is not written here. GetOptionValues uses the same arithmetic, so change
  // both together to keep captions and values paired.
  const Integer last = Count + BaseOptionCount;
  Captions.PutElement({last - 3}, VarArrayOf({grpSignIn->Caption(), AnsiString("grpSignIn")}));
  Captions.PutElement({last - 2}, VarArrayOf({grpNote->Caption(), AnsiString("grpNote")}));
  Captions.PutElement({last - 1}, VarArrayOf({lblDateType->Caption(), AnsiString("cboDateType")}));
  return true;
}

// Six elements in fixed order: checkbox caption, its state, the id and three lines. The pointers
// are used without null tests, so the block's controls must be bound.
Variant TfrmBaseRpt::BlockValue(const KvIdBlock& Block) const {
  return VarArrayOf({Block.EveryPage->Caption(), Block.EveryPage->Checked(), Block.Id->Text(),
                     Block.Lines[0]->Text(), Block.Lines[1]->Text(), Block.Lines[2]->Text()});
}

bool TfrmBaseRpt::GetOptionValues(Variant& Values, Integer Count) {
  if (!TfrmBaseOpt::GetOptionValues(Values, Count)) return false;
  const Integer last = Count + BaseOptionCount;
  Values.PutElement({last - 3}, BlockValue(SignInBlock()));
  Values.PutElement({last - 2}, BlockValue(NoteBlock()));
  // With nothing selected ItemIndex is -1, so the date type goes out as 0.
  Values.PutElement({last - 1}, VarArrayOf({cboDateType->ItemIndex() + 1, cboDateType->Text()}));
  return true;
}

// ---------------------------------------------------------------------------------------
// Scheme properties and layout

void TfrmBaseRpt::CollectSchemeProperties() {
  TfrmBaseOpt::CollectSchemeProperties();
  // Walks the groups' direct children, so an edit or checkbox added to either group joins the
  // scheme by itself, as in "edNoteID.text;" or "chkNoteEPPrint.checked;". Labels and buttons
  // match neither cast and are left out.
  for (TGroupBox* group : {grpNote, grpSignIn}) {
    if (!group) continue;
    for (int i = 0; i < group->ControlCount(); ++i) {
      TControl* c = group->Controls(i);
      if (dynamic_cast<TCustomEdit*>(c)) SchemeProperties += c->Name() + ".text;";
      else if (dynamic_cast<TCustomCheckBox*>(c) || dynamic_cast<TBitCheckBox*>(c))
        SchemeProperties += c->Name() + ".checked;";
    }
  }
}

void TfrmBaseRpt::LayoutSystemOptions() {
  TfrmBaseOpt::LayoutSystemOptions();
  // These are minimums: a larger form keeps its size.
  if (Width() < 585) SetWidth(585);
  if (Height() < 460) SetHeight(460);
  // The footer group ends at 152 + 99 = 251, five pixels above the sign-in group at 256, so making
  // it taller means moving the sign-in group as well.
  ApplyPlacements({
      {lblToday, 8, 9},
      {edPrintDate, 70, 5, 75, -1, 0},
      {lblDateType, 224, 9},
      {cboDateType, 280, 5, -1, -1, 1},
      {grpGenTime, -1, 31, 225, -1, 2},
      {grpGenType, 242, 31, 146, 62, 3},
      {chkView, 8, 13},
      {chkHTML, 8, 28},
      {chkDirectPrint, 8, 43},
#if KV_BUILD == 90
      {chkNotify, 241, 120, -1, -1, 4},
      {btnNotify, 350, 116},
#else
      // The alarm group stands where 9.0 has the completion notification.
      {grpAlarm, 242, 96, 146, -1, 4},
#endif
      {grpNote, 8, 152, 420, 99, 5},
      {lblNoteID, 22, 16},
      {lblNote1, 10, 39},
      {lblNote2, 10, 59},
      {lblNote3, 10, 79},
      {edNoteID, 53, 12, 65},
      {edNote1, 53, 34, 365},
      {edNote2, 53, 54, 365},
      {edNote3, 53, 74, 365},
      {chkNoteEPPrint, 148, 15, 261},
      {grpSignIn, 8, 256, 420, 99, 6},
      {lblSignInID, 22, 16},
      {lblSignIn1, 9, 38},
      {lblSignIn2, 9, 58},
      {lblSignIn3, 9, 78},
      {edSignInID, 53, 12, 65},
      {edSignIn1, 53, 34, 365},
      {edSignIn2, 53, 54, 365},
      {edSignIn3, 53, 74, 365},
      {chkSignInEPPrint, 148, 16},
  });
  // The lookup buttons follow their edits to their new places.
  if (auto* b = dynamic_cast<TF2Button*>(btnPrintDate)) b->SetF2Control(edPrintDate);
  if (btnNote) btnNote->SetF2Control(edNoteID);
  if (btnSignIn) btnSignIn->SetF2Control(edSignInID);
}
