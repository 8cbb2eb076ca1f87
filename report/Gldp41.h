// Gldp41: TfrmGldp41 (unit Gldp41CF), this module's report form: a user-defined report
// structure printed by department level over a date range. The library start-up binds it as
// the form class the controller creates.
//
// Its nine conditions, in the order the request carries them: the report structure (ed01),
// the department levels (sp02), the date range (sp03), the amount unit (cbo04), unposted
// vouchers included (chk08), account names or aliases (rgp06), the print kind (rg07), the
// deepest account level (ed07) and last-level accounts only (chk07).
#pragma once

#include "reportbase/BaseRpt.h"

class TKvRadioGroup;

class KV_API TfrmGldp41 : public TfrmBaseRpt {
  KV_CLASS(TfrmGldp41, TfrmBaseRpt)

 public:
  explicit TfrmGldp41(TComponent* AOwner);
  ~TfrmGldp41() override;

  // ---- Components of the stored description ----
  TLabel* lbl01 = nullptr;
  TEdit* ed01 = nullptr;
  TF2Button* F2Button1 = nullptr;
  TLabel* lblTE002 = nullptr;
  TSelectPanel* sp02 = nullptr;
  TSelectPanel* sp03 = nullptr;
  TKvRadioGroup* rg07 = nullptr;
  TDBLabel* lbl07 = nullptr;
  TEdit* ed07 = nullptr;
  TBitCheckBox* chk07 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TKvRadioGroup* rgp06 = nullptr;
  TLabel* lbl04 = nullptr;
  TComboBox* cbo04 = nullptr;
  TBitCheckBox* chk08 = nullptr;

  // ---- Fields ----
  // The highest account level of the chart of accounts, read at start.
  Integer MaxAccountLevel = 0;
  // False when the highest level could not be read: levels then have no upper bound.
  bool MaxAccountLevelRead = false;

  // ---- Overrides ----
  void InitProgramSettings() override;
  bool Initialize(Variant Params) override;
  bool GetOptionValues(Variant& Values, Integer Count) override;
  bool GetOptionCaptions(Variant& Captions, Integer Count) override;
  void AfterLoadSchemeValue(TComponent* Component, const AnsiString& Value) override;
  void F2Action(Word Key, TWinControl* Control) override;

  // Reads the highest account level through the counter.
  void ReadMaxAccountLevel();

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void ed01Exit(TObject* Sender);
  void sp03Exit(TObject* Sender);
  void ed07Exit(TObject* Sender);
  void ed07KeyPress(TObject* Sender, char& Key);
  void chk07Click(TObject* Sender);
  void rg07Click(TObject* Sender);
  void btnOkClick(TObject* Sender);

 private:
  void BindReportFormComponents();
};
