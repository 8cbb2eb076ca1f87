// BaseOpt: TfrmBaseOpt, the options form of the report chain (run modes, rights and the
// submission of the job). It derives from TfrmBaseGene and is never shown on its own.
//
// It adds the generation time on the system-options page (queue, real time, at a given date
// and time), the periodic toggle and its page, the completion-notification switch, the
// user's rights read once at start, the list of control properties that condition schemes
// keep, and the submission of the request to the application server's job queue with the
// OK drop-down that decides whether the form closes afterwards. It shares the required-field
// list with the report form: entries on the option pages are its own, all others the
// report's (SetRequiredFields).
//
// Virtual operations introduced here, in slot order after TfrmBaseGene's:
//   LoadUserRights, InitPeriodTab, BuildPeriodDefinition, StoreDynamicField,
//   CollectSchemeProperties.
#pragma once

#include <initializer_list>
#include <memory>

#include "KvBuild.h"
#include "framework/BaseGene.h"
#include "framework/DateRows.h"

class TBitBtn;
class TBitCheckBox;
class TComboBox;
class TDBLabel;
class TF2Button;
class TGroupBox;
class TKvRadioButton;
class TKvSpinEdit;
class TSpinEdit;

// The every-N-hours cycle of the periodic page (the 7.0 build has none).
#if KV_BUILD == 90
inline constexpr bool kHasHourlyCycle = true;
#else
inline constexpr bool kHasHourlyCycle = false;
#endif

class KV_API TfrmBaseOpt : public TfrmBaseGene {
  KV_CLASS(TfrmBaseOpt, TfrmBaseGene)

 public:
  explicit TfrmBaseOpt(TComponent* AOwner);
  ~TfrmBaseOpt() override;

  // ---- Components of the stored description ----
  TGroupBox* grpGenTime = nullptr;
  TKvRadioButton* rdoRealTime = nullptr;
  TKvRadioButton* rdoQueue = nullptr;
  TKvRadioButton* rdoExceptTime = nullptr;
  TPanel* pnlTime = nullptr;
  TMaskEdit* edDate = nullptr;
  TF2Button* btnDate = nullptr;
  TSpinEdit* edHour = nullptr;
  TSpinEdit* edMin = nullptr;
  TSpinEdit* edSec = nullptr;
  TLabel* lalHour = nullptr;
  TLabel* lblMin = nullptr;
  TLabel* lblSec = nullptr;
#if KV_BUILD == 90
  // The completion notification (the 7.0 build has none).
  TBitCheckBox* chkNotify = nullptr;
  TF2Button* btnNotify = nullptr;
#endif
  TGroupBox* grpAlarm = nullptr;
  TBitCheckBox* chkAlarm = nullptr;    // the alarm kinds of the 7.0 build
  TBitCheckBox* chkKvPager = nullptr;
  TTabSheet* tsPeriodOption = nullptr;
  // The periodic page: the run time of day, the cycle and the range.
  TLabel* lblPeriod1 = nullptr;
  TSpinEdit* sePeriodHour = nullptr;
  TSpinEdit* sePeriodMin = nullptr;
  TGroupBox* gbCycleStyle = nullptr;
  TKvRadioButton* rdoEveryday = nullptr;
  TKvRadioButton* rdoEveryWeek = nullptr;
  TKvRadioButton* rdoEveryMonth = nullptr;
#if KV_BUILD == 90
  TKvRadioButton* rbEveryHour = nullptr;  // the hourly cycle (the 7.0 build has none)
#endif
  TPanel* pnDay = nullptr;
  TKvSpinEdit* meDay = nullptr;
  TPanel* pnWeek = nullptr;
  TKvSpinEdit* meWeek = nullptr;
  TComboBox* cboDayofWeek = nullptr;
  TPanel* pnMonth = nullptr;
  TKvRadioButton* rdomonth_1 = nullptr;
  TKvSpinEdit* meMonth_M1 = nullptr;
  TKvSpinEdit* meMonth_D = nullptr;
  TKvRadioButton* rdomonth_2 = nullptr;
  TKvSpinEdit* meMonth_M2 = nullptr;
  TComboBox* cbo1Month_M2 = nullptr;
  TComboBox* cbo2Month_M2 = nullptr;
#if KV_BUILD == 90
  TPanel* pnEveryHour = nullptr;
  TCustomEdit* edEveryHour = nullptr;
#endif
  TGroupBox* gbCycleRang = nullptr;
  TLabel* lblPeriod11 = nullptr;
  TMaskEdit* meStartDate = nullptr;
  TKvRadioButton* rbCycleRang_1 = nullptr;
  TKvRadioButton* rbCycleRang_2 = nullptr;
  TKvSpinEdit* meCycleRang_2 = nullptr;
  TKvRadioButton* rbCycleRang_3 = nullptr;
  TMaskEdit* meEndDate = nullptr;
  // The dynamic date fields' editor.
  TGroupBox* gbDynamicFields = nullptr;
  TComboBox* cbocondition = nullptr;
  TPanel* pnSp = nullptr;
  TBitCheckBox* spChangeDate_B = nullptr;
  TSpinEdit* seDay_B1 = nullptr;
  TComboBox* cboDay_B1 = nullptr;
  TComboBox* cboDay_B2 = nullptr;
  TSpinEdit* seDay_B2 = nullptr;
  TBitCheckBox* spChangeDate_E = nullptr;
  TSpinEdit* seDay_E1 = nullptr;
  TComboBox* cboDay_E1 = nullptr;
  TComboBox* cboDay_E2 = nullptr;
  TSpinEdit* seDay_E2 = nullptr;
  TPanel* pnEdit = nullptr;
  TBitCheckBox* edChangeDate = nullptr;
  TSpinEdit* seDay1 = nullptr;
  TComboBox* cboDay1 = nullptr;
  TComboBox* cboDay2 = nullptr;
  TSpinEdit* seDay2 = nullptr;
  TSpeedButton* btnPeriod = nullptr;
  TSpeedButton* btnSpd = nullptr;
  TBitBtn* btnOK01 = nullptr;  // holds the glyph of "stay open after OK"
  TBitBtn* btnOK02 = nullptr;  // holds the glyph of "close after OK"
  TPopupMenu* pmOKExit = nullptr;
  TMenuItem* miOKExit = nullptr;
  TMenuItem* miOKNoExit = nullptr;

  // ---- Fields ----
  Byte ServerSQLType = 0;
  std::unique_ptr<TStringList> DynamicFields;
  AnsiString BaseRequiredFields;
  AnsiString TimeRequiredFields;
  AnsiString CycleRequiredFields;
  AnsiString RangeRequiredFields;
  Variant PeriodDefinition;
  bool EditorEntered = false;
  bool SettingOwnRequirements = false;
  bool PeriodPagePending = false;
  AnsiString FirstRunDate;
  bool CloseAfterOk = true;
#if KV_BUILD == 90
  // The recipients of the completion notification (RecipientsXml).
  AnsiString NotifyXml;
  // The suite's portal settings as the last choice of recipients read them: "Y" when the
  // recipients are portal users, and the portal web service's address.
  AnsiString StartupPortal;
  AnsiString PortalWsUrl;
#endif

  // ---- Virtual operations introduced here, in slot order ----
  // GetPower for this user and program, handed to ApplyRights.
  virtual void LoadUserRights();
  // Prepares the periodic page when btnPeriod goes down.
  virtual void InitPeriodTab();
  // Rebuilds PeriodDefinition from the periodic page; False when it cannot be built (an
  // hour count that is no number), the elements written before the failure kept.
  virtual bool BuildPeriodDefinition();
  // Writes the dynamic date-field editor back into its record.
  virtual void StoreDynamicField();
  // Appends the scheme properties of the option pages to SchemeProperties.
  virtual void CollectSchemeProperties();

  // ---- Overrides ----
  void LayoutSystemOptions() override;
  // A periodic job's request grows by the period information and the dynamic date fields,
  // its date conditions moved to the first run.
  bool BuildRequest() override;
  void InitProgramSettings() override;
  void SetRequiredFields(const AnsiString& Fields) override;
  bool Initialize(Variant Params) override;
  bool GetEnvironment(Variant& Env, Integer Count) override;
  void AfterApplyRights() override;
  // The application server object: "TalvikS.dmTalvik".
  void ConfigureConnection(TSocketConnection* Connection) override;
  void F2Action(Word Key, TWinControl* Control) override;

  // The computer's name ("Unknown" when the system gives none).
  static void GetClientComputerName(AnsiString& Name);
  // True when the periodic toggle is down.
  bool PeriodicJob() const;
  // The period information of a periodic job: ["Y", "HH:MM", the period definition, the
  // range] (PeriodDefinition as last built).
  Variant PeriodInformation();
  // The dynamic date field records as sent: [count, record...], each record of a control
  // among Captions (the request's option captions) followed by #3 and its option index.
  // DynamicFields itself is not changed.
  Variant DynamicFieldsToSend(const Variant& Captions) const;

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void btnOkClick(TObject* Sender);
  // Cancel closes the form and records the cancellation for the host.
  void btnCancelClick(TObject* Sender);
  void btnInsertClick(TObject* Sender);
  void btnSpdClick(TObject* Sender);
  void miOKExitClick(TObject* Sender);
  void miOKNoExitClick(TObject* Sender);
  void rdoQueueClick(TObject* Sender);
  void rdoExceptTimeClick(TObject* Sender);
  void edDateEnter(TObject* Sender);
  void edDateExit(TObject* Sender);
  void btnPeriodClick(TObject* Sender);
  void tsPeriodOptionShow(TObject* Sender);
  // The page control's OnChange: with btnPeriod down, the system options show the first run.
  void pgOptionChange(TObject* Sender);
  // The periodic page.
  void rdoEverydayClick(TObject* Sender);
  void rdoEveryWeekClick(TObject* Sender);
  void rdoEveryMonthClick(TObject* Sender);
  void rdomonth_1Click(TObject* Sender);
  void rdomonth_2Click(TObject* Sender);
#if KV_BUILD == 90
  void rbEveryHourClick(TObject* Sender);
#endif
  void rbCycleRang_1Click(TObject* Sender);
  void rbCycleRang_2Click(TObject* Sender);
  void rbCycleRang_3Click(TObject* Sender);
  void meCycleRang_2Change(TObject* Sender);
  void meEndDateChange(TObject* Sender);
  void meEndDateExit(TObject* Sender);
  void sePeriodHourExit(TObject* Sender);
  void meDayExit(TObject* Sender);
  void meMonth_DExit(TObject* Sender);
#if KV_BUILD == 90
  void edEveryHourExit(TObject* Sender);
  void edEveryHourKeyPress(TObject* Sender, char& Key);
#endif
  // The dynamic date fields' editor.
  void cboconditionChange(TObject* Sender);
  void spChangeDate_BClick(TObject* Sender);
  void spChangeDate_EClick(TObject* Sender);
  void edChangeDateClick(TObject* Sender);
  void cboDay_B2Change(TObject* Sender);
  void cboDay_E2Change(TObject* Sender);
  void cboDay2Change(TObject* Sender);
  void seDay_B1Change(TObject* Sender);
  void seDay1Change(TObject* Sender);
  void seDay_B1Enter(TObject* Sender);
  void seDay1Enter(TObject* Sender);
  void seDay_B1Exit(TObject* Sender);
#if KV_BUILD == 90
  void chkNotifyClick(TObject* Sender);
  void btnNotifyClick(TObject* Sender);
#endif

 protected:
  // The hourly cycle's panel; none in the 7.0 build.
  TControl* HourlyPanel() const;
  // One control's place on the system-options page: -1 leaves a value as it is.
  struct KvPlacement {
    TControl* Control;
    int Left, Top, Width = -1, Height = -1, TabOrder = -1;
  };
  static void ApplyPlacements(std::initializer_list<KvPlacement> Placements);
  // The form's component of that name and class, or nullptr.
  template <class T>
  void BindComponent(T*& Field, const char* Name) const {
    Field = dynamic_cast<T*>(FindComponent(Name));
  }
  // SetRequiredFields with this class's own share: the option pages' entries.
  void SetOwnRequiredFields(const AnsiString& Fields);
  // A failed run time: "E;000005" with the texts of messages I 000009 and I 000010.
  void ReportInvalidRunTime();
  // btnOk shows the glyph of the OK choice of the menu item (GlyphHolder: its button).
  void ShowOkChoice(TMenuItem* Item, TBitBtn* GlyphHolder);
  // A periodic job whose conditions' dates cannot be moved to its first run.
  void ReportUnmovedDates();

  // SetOwnRequiredFields of the base, cycle, range and time shares joined.
  void ApplyPeriodRequirements();
  // The periodic page's start date as "YYYYMMDD" (its text when it cannot be read).
  AnsiString PeriodStartDate();
  // The date text of a compact date in the user's date style and separator.
  AnsiString UserDateText(const AnsiString& CompactDate);
  // Builds DynamicFields and the condition list from the report's date and year-month
  // fields (Captions: the report's own option captions).
  void BuildDynamicFields(const Variant& Captions);
  // The rows of the dynamic date fields' editor.
  KvDateRow BeginRow() const { return {spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2}; }
  KvDateRow EndRow() const { return {spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2}; }
  KvDateRow SingleRow() const { return {edChangeDate, seDay1, cboDay1, cboDay2, seDay2}; }
  // The editor as a record of the shape, control name and date kind given.
  AnsiString EditorRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind) const;
  // The record of the condition selected in cbocondition ("" when none).
  AnsiString SelectedDynamicField() const;

 private:
  void BindOptionComponents();
  void BindPeriodComponents();
};
