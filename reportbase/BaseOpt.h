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

#include "framework/BaseGene.h"

class TBitBtn;
class TBitCheckBox;
class TF2Button;
class TGroupBox;
class TKvRadioButton;
class TSpinEdit;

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
  TBitCheckBox* chkNotify = nullptr;
  TF2Button* btnNotify = nullptr;
  TGroupBox* grpAlarm = nullptr;
  TTabSheet* tsPeriodOption = nullptr;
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
  AnsiString NotifyXml;
  // The suite's portal settings as the last choice of recipients read them: "Y" when the
  // recipients are portal users, and the portal web service's address.
  AnsiString StartupPortal;
  AnsiString PortalWsUrl;
  // The glyph btnOk shows: btnOK02's (close after OK) or btnOK01's (stay open). btnOk is
  // the base form's plain button, so the choice is kept here and its picture drawn from it.
  TBitBtn* OkGlyphSource = nullptr;

  // ---- Virtual operations introduced here, in slot order ----
  // GetPower for this user and program, handed to ApplyRights.
  virtual void LoadUserRights();
  // Prepares the periodic page when btnPeriod goes down.
  virtual void InitPeriodTab();
  // The period definition of the periodic page; False when it cannot be built.
  virtual bool BuildPeriodDefinition();
  // Writes the dynamic date-field editor back into its record.
  virtual void StoreDynamicField();
  // Appends the scheme properties of the option pages to SchemeProperties.
  virtual void CollectSchemeProperties();

  // ---- Overrides ----
  void LayoutSystemOptions() override;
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
  void chkNotifyClick(TObject* Sender);
  void btnNotifyClick(TObject* Sender);

 protected:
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

 private:
  void BindOptionComponents();
};
