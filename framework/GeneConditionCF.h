// GeneConditionCF: TfrmGeneCondition, the scheme dialog.
//
// Before a condition scheme is saved, the modal dialog asks for the scheme's name and lets
// the user attach a date variable to each of the report's date conditions: a rule that
// moves the date by weeks or months from the date entered, then by a number of days, or to
// the first or last day of that week or month. The rules are dynamic date field records
// (#3-separated: a range record "0", name, ChangeBegin, BeginCount, BeginUnit, BeginMode,
// BeginDays, ChangeEnd, EndCount, EndUnit, EndMode, EndDays, DateKind; a single-date record
// "1", name, Change, Count, Unit, Mode, Days, DateKind), one per offered condition, kept in
// the owner form's DateVariables in the order of the condition list; the owner's SaveScheme
// reads them right afterwards. The dialog also asks whether an existing scheme of the name
// typed is to be replaced.
//
// The owner is the report form (a base function form); the dialog reads its DateFields,
// OptionCount, BaseOptionCount, user and program, its option captions and its validator.
#pragma once

#include "framework/DateRows.h"
#include "controls/KVForm.h"
#include "platform/rtl/variant.h"

class TBitBtn;
class TBitCheckBox;
class TComboBox;
class TDBLabel;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TSpinEdit;
class TfrmBaseGene;

class KV_API TfrmGeneCondition : public TKVForm {
  KV_CLASS(TfrmGeneCondition, TKVForm)

 public:
  // Use CreateWithDates (or NewForm with the same arguments).
  TfrmGeneCondition(TComponent* AOwner, const AnsiString& DateFields, Integer ExcludeCount);
  ~TfrmGeneCondition() override;
  // A dialog for the owner's date fields DateFields, of which the last ExcludeCount names
  // are not offered; its texts are converted for display and the owner's DateVariables is
  // built afresh (SetDateEnv).
  static TfrmGeneCondition* CreateWithDates(TfrmBaseGene* Owner, const AnsiString& DateFields, Integer ExcludeCount);

  // ---- Components of the stored description ----
  TDBLabel* lblCondition = nullptr;
  TEdit* edConName = nullptr;
  TBitBtn* btnOk = nullptr;
  TBitBtn* btnCancel = nullptr;
  TGroupBox* gbDateFields = nullptr;
  TLabel* lblPeriod13 = nullptr;
  TComboBox* cbodatecondition = nullptr;
  TPanel* pnSp = nullptr;
  TBitCheckBox* spDate_B = nullptr;
  TBitCheckBox* spDate_E = nullptr;
  TSpinEdit* seSetDay_B1 = nullptr;
  TSpinEdit* seSetDay_E1 = nullptr;
  TComboBox* cboSetDay_B1 = nullptr;
  TComboBox* cboSetDay_E1 = nullptr;
  TComboBox* cboSetDay_B2 = nullptr;
  TComboBox* cboSetDay_E2 = nullptr;
  TSpinEdit* seSetDay_B2 = nullptr;
  TSpinEdit* seSetDay_E2 = nullptr;
  TPanel* pnEdit = nullptr;
  TBitCheckBox* edSetDate = nullptr;
  TSpinEdit* seSetDay1 = nullptr;
  TComboBox* cboSetDay1 = nullptr;
  TComboBox* cboSetDay2 = nullptr;
  TSpinEdit* seSetDay2 = nullptr;

  // ---- Fields ----
  // The user has entered an editor control since the last record was loaded; the editor's
  // changes are stored only while it is set.
  bool Editing = false;
  // The date field names given; handed back with the result.
  AnsiString DateFieldList;
  // How many names at the end of the list are not offered.
  Integer ExcludeCount = 0;
  // The user agreed to replace the existing scheme of the name typed.
  bool Replace = false;

  // The owner form (nullptr when the dialog has none).
  TfrmBaseGene* OwnerForm() const;
  // Offers the date conditions and builds a fresh record for each in the owner's
  // DateVariables.
  void SetDateEnv();
  // Writes the editor back into the selected condition's record.
  void StoreDateVariable();

  void AfterConstruction() override;

  // ---- Handlers bound in the stored description ----
  void FormKeyPress(TObject* Sender, char& Key);
  void btnOkClick(TObject* Sender);
  void cbodateconditionChange(TObject* Sender);
  void spDate_BClick(TObject* Sender);
  void spDate_EClick(TObject* Sender);
  void edSetDateClick(TObject* Sender);
  void cboSetDay_B2Change(TObject* Sender);
  void cboSetDay_E2Change(TObject* Sender);
  void cboSetDay2Change(TObject* Sender);
  void seSetDay_B1Change(TObject* Sender);
  void seSetDay1Change(TObject* Sender);
  void cboSetDay1Change(TObject* Sender);
  void seSetDay_B1Enter(TObject* Sender);
  void seSetDay1Enter(TObject* Sender);
  void seSetDay_B1Exit(TObject* Sender);
  void seSetDay1Exit(TObject* Sender);

 private:
  KvDateRow BeginRow() const { return {spDate_B, seSetDay_B1, cboSetDay_B1, cboSetDay_B2, seSetDay_B2}; }
  KvDateRow EndRow() const { return {spDate_E, seSetDay_E1, cboSetDay_E1, cboSetDay_E2, seSetDay_E2}; }
  KvDateRow SingleRow() const { return {edSetDate, seSetDay1, cboSetDay1, cboSetDay2, seSetDay2}; }
  void BindComponents();
  // The selected condition's record (empty when none is selected).
  AnsiString SelectedRecord() const;
  // The editor's current state as a record of the shape, control name and date kind given.
  AnsiString EditorRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind) const;
};

// Shows the scheme dialog for the owner's date fields (the last ExcludeCount names left
// out) and frees it. Result: [the name as typed, DateFields, Replace]; three empty texts
// when the user cancelled.
KV_API void ShowSchemeDialog(const AnsiString& DateFields, TfrmBaseGene* Owner, Integer ExcludeCount, Variant& Result);
