// GeneConditionCF: the scheme dialog.
#include "framework/GeneConditionCF.h"

#include <algorithm>
#include <memory>

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/messages.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "support/CodeConverter.h"
#include "support/LibStrsFields.h"

// The texts are the names by which the stored form description finds its handlers, so they must
// stay in step with that description when a C++ method is renamed.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGeneCondition) {
  r.Method("FormKeyPress", &TfrmGeneCondition::FormKeyPress);
  r.Method("btnOkClick", &TfrmGeneCondition::btnOkClick);
  r.Method("cbodateconditionChange", &TfrmGeneCondition::cbodateconditionChange);
  r.Method("spDate_BClick", &TfrmGeneCondition::spDate_BClick);
  r.Method("spDate_EClick", &TfrmGeneCondition::spDate_EClick);
  r.Method("edSetDateClick", &TfrmGeneCondition::edSetDateClick);
  r.Method("cboSetDay_B2Change", &TfrmGeneCondition::cboSetDay_B2Change);
  r.Method("cboSetDay_E2Change", &TfrmGeneCondition::cboSetDay_E2Change);
  r.Method("cboSetDay2Change", &TfrmGeneCondition::cboSetDay2Change);
  r.Method("seSetDay_B1Change", &TfrmGeneCondition::seSetDay_B1Change);
  r.Method("seSetDay1Change", &TfrmGeneCondition::seSetDay1Change);
  r.Method("cboSetDay1Change", &TfrmGeneCondition::cboSetDay1Change);
  r.Method("seSetDay_B1Enter", &TfrmGeneCondition::seSetDay_B1Enter);
  r.Method("seSetDay1Enter", &TfrmGeneCondition::seSetDay1Enter);
  r.Method("seSetDay_B1Exit", &TfrmGeneCondition::seSetDay_B1Exit);
  r.Method("seSetDay1Exit", &TfrmGeneCondition::seSetDay1Exit);
}

namespace {

// The field becomes null when the form has no component of that name or it is of another class.
// The date code uses its fields without a test, so names and types must match the stored
// description.
template <class T>
void Bind(const TComponent* form, T*& field, const char* name) {
  field = dynamic_cast<T*>(form->FindComponent(name));
}


// The caption a date edit is offered under when no option caption names it: its own
// published Caption, else that of the owner's label attached to it, else its name.
AnsiString EditCaption(TfrmBaseGene* owner, TComponent* edit) {
  // An edit that publishes Caption returns it even when it is empty; the label search serves only
  // edits without that property.
  if (PPropInfo caption = GetPropInfo(edit, "Caption")) return GetStrProp(edit, caption);
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TDBLabel*>(owner->Components(i)); label && label->FocusControl() == edit)
      return label->Caption();
  return edit->Name();
}

}  // namespace

TfrmGeneCondition::TfrmGeneCondition(TComponent* AOwner, const AnsiString& DateFields, Integer Exclude)
    : TKVForm(AOwner), DateFieldList(DateFields), ExcludeCount(Exclude) {}

TfrmGeneCondition::~TfrmGeneCondition() = default;

TfrmGeneCondition* TfrmGeneCondition::CreateWithDates(TfrmBaseGene* Owner, const AnsiString& DateFields,
                                                      Integer ExcludeCount) {
  return NewForm<TfrmGeneCondition>(Owner, DateFields, ExcludeCount);
}

void TfrmGeneCondition::AfterConstruction() {
  TKVForm::AfterConstruction();
  // Binding has to come first, because SetDateEnv works on the bound controls at once. The owner's
  // caption is set after ConvertForm and so is not part of what that call converts.
  BindComponents();
  if (TCodeConverter* converter = KvConverter()) converter->ConvertForm(this);
  if (TfrmBaseGene* owner = OwnerForm()) SetCaption(owner->Caption());
  SetDateEnv();
  Replace = false;
}

void TfrmGeneCondition::BindComponents() {
  Bind(this, lblCondition, "lblCondition");
  Bind(this, edConName, "edConName");
  Bind(this, btnOk, "btnOk");
  Bind(this, btnCancel, "btnCancel");
  Bind(this, gbDateFields, "gbDateFields");
  Bind(this, lblPeriod13, "lblPeriod13");
  Bind(this, cbodatecondition, "cbodatecondition");
  Bind(this, pnSp, "pnSp");
  Bind(this, spDate_B, "spDate_B");
  Bind(this, spDate_E, "spDate_E");
  Bind(this, seSetDay_B1, "seSetDay_B1");
  Bind(this, seSetDay_E1, "seSetDay_E1");
  Bind(this, cboSetDay_B1, "cboSetDay_B1");
  Bind(this, cboSetDay_E1, "cboSetDay_E1");
  Bind(this, cboSetDay_B2, "cboSetDay_B2");
  Bind(this, cboSetDay_E2, "cboSetDay_E2");
  Bind(this, seSetDay_B2, "seSetDay_B2");
  Bind(this, seSetDay_E2, "seSetDay_E2");
  Bind(this, pnEdit, "pnEdit");
  Bind(this, edSetDate, "edSetDate");
  Bind(this, seSetDay1, "seSetDay1");
  Bind(this, cboSetDay1, "cboSetDay1");
  Bind(this, cboSetDay2, "cboSetDay2");
  Bind(this, seSetDay2, "seSetDay2");
}

// Null also when the owner is some other kind of component; the dialog then works without date
// conditions and without the check for an existing name.
TfrmBaseGene* TfrmGeneCondition::OwnerForm() const { return dynamic_cast<TfrmBaseGene*>(Owner()); }

// ---------------------------------------------------------------------------------------
// The date conditions and their records

AnsiString TfrmGeneCondition::EditorRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind) const {
  return KvDateRecord(Range, Name, DateKind, BeginRow(), EndRow(), SingleRow());
}

// Fills the condition list and the owner's DateVariables in step: entry i of the list belongs to
// record i, and SelectedRecord and StoreDateVariable rely on that. Whatever adds a caption must
// therefore add exactly one record.
void TfrmGeneCondition::SetDateEnv() {
  TfrmBaseGene* owner = OwnerForm();
  // Off during the rebuild, so that a combo change handler running meanwhile stores nothing.
  Editing = false;
  // The fresh records are read from the controls, so this reset is what makes them start with unit
  // 0 and mode 0.
  for (TComboBox* c : {cboSetDay_B1, cboSetDay_E1, cboSetDay_B2, cboSetDay_E2, cboSetDay1, cboSetDay2})
    c->SetItemIndex(0);
  cbodatecondition->Items()->Clear();
  if (!owner) {
    gbDateFields->SetEnabled(false);
    return;
  }
  TStringList& records = *owner->DateVariables;
  records.Clear();
  // The report's own option captions: [caption, control name] each.
  const Integer own = owner->OptionCount - owner->BaseOptionCount;
  // The upper bound is at least 1, so the array is valid even for an owner without options. With
  // OptionCount 9 and BaseOptionCount 6, own is 3 and only elements 1 to 3 are searched below.
  Variant captions = VarArrayCreate({1, std::max<Integer>(owner->OptionCount, 1)}, varVariant);
  try {
    // A refusal and an exception end alike: captions is no longer an array, the search below is
    // skipped and edits get their text from EditCaption.
    if (!owner->GetOptionCaptions(captions, own)) captions = Unassigned;
  } catch (const Exception&) {
    captions = Unassigned;
  }
  // For four names and ExcludeCount 1 the first three are offered; when the difference is zero or
  // less the loop does not run. The count comes from the list given to the dialog and the names
  // from the owner's DateFields, so positions must agree in both.
  const int offered = CountFields(DateFieldList, ",") - ExcludeCount;
  for (int k = 1; k <= offered; ++k) {
    const AnsiString name = Trim(ExtractField(owner->DateFields, ",", k));
    TComponent* c = name.empty() ? nullptr : owner->FindComponent(name);
    // A select panel stands for a begin and an end date and gets one range record. A name that
    // finds neither a panel nor an edit adds no caption and no record, which keeps the indexes
    // aligned.
    if (auto* panel = dynamic_cast<TSelectPanel*>(c)) {
      cbodatecondition->Items()->Add(panel->Caption());
      records.Add(EditorRecord(true, name, "D"));
    } else if (dynamic_cast<TCustomEdit*>(c)) {
      const AnsiString record = EditorRecord(false, name, "D");
      bool named = false;
      // The outer array counts from 1, each entry from 0. The search goes on after a match, so an
      // edit named by two captions is offered twice, with a record for each. An entry that cannot
      // be read is passed over.
      for (Integer j = 1; VarIsArray(captions) && j <= own; ++j) {
        try {
          const Variant entry = captions.GetElement({j});
          if (VarIsArray(entry) && VarToStr(entry.GetElement({1})) == name) {
            cbodatecondition->Items()->Add(VarToStr(entry.GetElement({0})));
            records.Add(record);
            named = true;
          }
        } catch (const Exception&) {
        }
      }
      if (!named) {
        cbodatecondition->Items()->Add(EditCaption(owner, c));
        records.Add(record);
      }
    }
  }
  if (cbodatecondition->Items()->Count() == 0) {
    gbDateFields->SetEnabled(false);
    return;
  }
  cbodatecondition->SetItemIndex(0);
  // Called directly so that the first condition's record is in the rows before the group is
  // enabled.
  cbodateconditionChange(cbodatecondition);
  gbDateFields->SetEnabled(true);
}

AnsiString TfrmGeneCondition::SelectedRecord() const {
  TfrmBaseGene* owner = OwnerForm();
  const Integer i = cbodatecondition->ItemIndex();
  // The index is negative when nothing is selected, and the list can be longer than the records
  // while it is being rebuilt.
  if (!owner || i < 0 || i >= owner->DateVariables->Count()) return "";
  return owner->DateVariables->Strings(i);
}

void TfrmGeneCondition::cbodateconditionChange(TObject* /*Sender*/) {
  // Loading changes the controls one after another. With Editing still set from the previous
  // condition, a change handler could store a mix of old and new values into the newly selected
  // record.
  Editing = false;
  try {
    const AnsiString record = SelectedRecord();
    const bool range = KvDateField(record, 1) == "0";
    pnSp->SetVisible(range);
    if (range) {
      // The begin row takes fields 3 to 7 and the end row fields 8 to 12. The click handlers get
      // the combo box as Sender, so these calls only adjust the enabled states and do not store.
      KvLoadDateRow(BeginRow(), record, 3, [&] { spDate_BClick(cbodatecondition); },
                    [&] { cboSetDay_B2Change(cboSetDay_B2); });
      KvLoadDateRow(EndRow(), record, 8, [&] { spDate_EClick(cbodatecondition); },
                    [&] { cboSetDay_E2Change(cboSetDay_E2); });
    } else {
      KvLoadDateRow(SingleRow(), record, 3, [&] { edSetDateClick(cbodatecondition); },
                    [&] { cboSetDay2Change(cboSetDay2); });
    }
    pnEdit->SetVisible(!pnSp->Visible());
    StoreDateVariable();
  } catch (const Exception&) {
    // A record that cannot be shown leaves the editor as far as it got.
  }
}

// Only the row values come from the controls. Shape, control name and date kind are carried over
// from the old record, since the editor does not show them.
void TfrmGeneCondition::StoreDateVariable() {
  TfrmBaseGene* owner = OwnerForm();
  const Integer i = cbodatecondition->ItemIndex();
  if (!owner || i < 0 || i >= owner->DateVariables->Count()) return;
  const AnsiString record = owner->DateVariables->Strings(i);
  const bool range = KvDateField(record, 1) == "0";
  pnSp->SetVisible(range);
  // The date kind comes last: after two leading fields and two rows of five it is field 13, after
  // a single row field 8.
  owner->DateVariables->Put(
      i, EditorRecord(range, KvDateField(record, 2), KvDateField(record, range ? 13 : 8)));
  pnEdit->SetVisible(!pnSp->Visible());
}

// ---------------------------------------------------------------------------------------
// Row switches

void TfrmGeneCondition::spDate_BClick(TObject* Sender) {
  KvFollowDateBox(BeginRow(), KvDateField(SelectedRecord(), 13));
  // Storing depends on the sender, not on Editing, so a click on the box counts even before
  // another control of the row was entered.
  if (Sender == spDate_B) StoreDateVariable();
}

void TfrmGeneCondition::spDate_EClick(TObject* Sender) {
  const AnsiString kind = KvDateField(SelectedRecord(), 13);
  KvFollowDateBox(EndRow(), kind);
  // A click on the box puts the unit at index 1 for a kind other than "D". During loading the
  // record's own unit is applied after this call and decides.
  if (kind != "D") cboSetDay_E1->SetItemIndex(1);
  if (Sender == spDate_E) StoreDateVariable();
}

void TfrmGeneCondition::edSetDateClick(TObject* Sender) {
  KvFollowDateBox(SingleRow(), KvDateField(SelectedRecord(), 8));
  if (Sender == edSetDate) StoreDateVariable();
}

void TfrmGeneCondition::cboSetDay_B2Change(TObject*) {
  // The number of days belongs to mode index 0; the other modes choose a fixed day of the week or
  // month, so the field is closed for them.
  seSetDay_B2->SetEnabled(cboSetDay_B2->ItemIndex() == 0);
  if (Editing) StoreDateVariable();
}

void TfrmGeneCondition::cboSetDay_E2Change(TObject*) {
  seSetDay_E2->SetEnabled(cboSetDay_E2->ItemIndex() == 0);
  if (Editing) StoreDateVariable();
}

void TfrmGeneCondition::cboSetDay2Change(TObject*) {
  seSetDay2->SetEnabled(cboSetDay2->ItemIndex() == 0);
  if (Editing) StoreDateVariable();
}

void TfrmGeneCondition::seSetDay_B1Change(TObject*) {
  if (Editing) StoreDateVariable();
}
void TfrmGeneCondition::seSetDay1Change(TObject*) {
  if (Editing) StoreDateVariable();
}
void TfrmGeneCondition::cboSetDay1Change(TObject*) {
  if (Editing) StoreDateVariable();
}
// Stays set when the control is left, until another condition is loaded or the list is rebuilt.
void TfrmGeneCondition::seSetDay_B1Enter(TObject*) { Editing = true; }
void TfrmGeneCondition::seSetDay1Enter(TObject*) { Editing = true; }

// Editing is still set at this point, so if replacing the text raises the change event, the "0"
// reaches the record too.
void TfrmGeneCondition::seSetDay_B1Exit(TObject* Sender) { KvNormalizeDateCount(Sender); }

void TfrmGeneCondition::seSetDay1Exit(TObject* Sender) { seSetDay_B1Exit(Sender); }

// ---------------------------------------------------------------------------------------
// Keys and the name

void TfrmGeneCondition::FormKeyPress(TObject*, char& Key) {
  // With both parameters zero the message moves the focus to the next control in tab order, so
  // Enter works like Tab.
  if (Key == '\r') Perform(WM_NEXTDLGCTL, 0, 0);
}

void TfrmGeneCondition::btnOkClick(TObject*) {
  auto focusName = [&] {
    if (edConName->CanFocus() && IsShowing()) edConName->SetFocus();
  };
  // Trimming serves the test only: a name typed with outer blanks is looked up and handed back
  // with them.
  if (Trim(edConName->Text()).empty()) {
    MessageDialog(GetLangText("TfrmGeneCondition", "sEmptyProjName", DesignText("方案名不可空白!"), true), mtError,
                  TMsgDlgButtons{mbOK});
    focusName();
    return;
  }
  TfrmBaseGene* owner = OwnerForm();
  Variant row;
  // The key includes user and program, so the same name under another user or report does not
  // count as existing. Without an owner there is no lookup and the name is accepted.
  const bool exists =
      owner && owner->LookupData("GENES", "01", VarArrayOf({edConName->Text(), owner->UserId, owner->ProgramId}), row,
                                 false);
  if (exists) {
    const AnsiString question = GetLangText("TfrmGeneCondition", "sReplaceProj",
                                            DesignText("此方案名已存在！是否将原来的方案替换为此方案?"), true);
    // Anything but OK returns without a modal result, so the dialog stays open for another name.
    if (MessageDialog(question, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}) != mrOk) {
      focusName();
      return;
    }
    Replace = true;
  }
  SetModalResult(mrOk);
}

// The rules are not part of Result; they stay in the owner's DateVariables, which is rebuilt even
// when the user cancels. btnOkClick refuses a blank name, so an empty first element tells the
// caller of a cancel.
void ShowSchemeDialog(const AnsiString& DateFields, TfrmBaseGene* Owner, Integer ExcludeCount, Variant& Result) {
  std::unique_ptr<TfrmGeneCondition> dialog(TfrmGeneCondition::CreateWithDates(Owner, DateFields, ExcludeCount));
  if (dialog->ShowModal() == mrCancel)
    Result = VarArrayOf({AnsiString(), AnsiString(), AnsiString()});
  else
    Result = VarArrayOf({dialog->edConName->Text(), dialog->DateFieldList, dialog->Replace});
}
