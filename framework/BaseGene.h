// BaseGene: TfrmBaseGene, the generic base of the module's report form.
//
// The controller (DLLRPCtrller) creates one form of the concrete report class, hands it the
// module's file name and the host's system object, and starts it with the host's start
// parameters (Initialize). The form turns them into its identity (user, company, database,
// program), reads the edition from the system object and lets each class of the chain set
// up its program settings. It closes itself on Esc and on Cancel and is freed on close; the
// controller learns of that through the form's OnDestroy.
#pragma once

#include <functional>
#include <memory>

#include "controls/KVForm.h"
#include "platform/classes/stringlist.h"
#include "platform/rtl/variant.h"
#include "platform/ui/forms.h"

class TButton;
class TField;
class TSocketConnection;

class KV_API TfrmBaseGene : public TKVForm {
  KV_CLASS(TfrmBaseGene, TKVForm)

 public:
  explicit TfrmBaseGene(TComponent* AOwner);
  ~TfrmBaseGene() override;

  // The host's system object (copied in by the controller).
  Variant SystemObject;
  // The start parameters: InitParams [0], [1], [2], [3] (0 when absent) and [4] (kept).
  AnsiString UserId;
  AnsiString CompanyId;
  AnsiString DbName;
  HWND HostWindow = 0;
  Variant InitExtra;
  // Full path of the module file, and what is derived from it.
  AnsiString ModuleFileName;
  AnsiString ProgramId;      // upper-case program id
  AnsiString ServerClass;    // ProgramId + "S.Class1"
  AnsiString ProgramTitle;   // from the suite's program table
  AnsiString CaptionTitle;   // the title part of the caption
  AnsiString CompanyName;    // the company caption, shown in brackets in the caption
  // The revision stamp GetVersion hands to the host; each report form sets its own.
  AnsiString VersionStamp;
  Integer VersionType = 0;
  Integer ProductID = 0;
  AnsiString ReportKind;
  Integer EnvCount = 0;
  Integer OptionCount = 0;
  Integer BaseOptionCount = 0;
  Byte Features = 0;
  // Texts of the messages reported and free-text errors recorded ("; "-separated).
  AnsiString MessageTexts;
  // Host parameter state.
  Variant HostParams;
  bool NamedValues = true;
  bool AutoRun = false;
  bool ShowSubmitMessage = true;
  // The result handed to the controller when the form is destroyed: 1 run, 2 cancelled.
  Integer ResultCode = 0;
  Variant ResultValue;
  // Set once Initialize has begun the start: a second Initialize is refused by it.
  bool Started = false;

  // The host's helper objects (Unassigned when unavailable) and the application server.
  Variant Counter;
  Variant Validator;
  Variant F2Window;
  Variant AppServer;
  // True when the application server runs in this process (address exactly "127.0.0.1").
  bool LocalServer = false;
  // The system parameters, Name=Value lines, names compared ignoring case.
  std::unique_ptr<TStringList> SysInfoCache;
  Integer DateStyle = 1;
  // The program table's log flag: a direct query registers its run with the server.
  bool WantLog = false;
  // The user's rights (ApplyRights).
  bool RightsFlag7 = true;
  bool RightsFlag8 = true;
  WideString BaseLimited;
  // The display code page ("936", "950" or "437"); the form's converter sets it.
  AnsiString UICodePage;

  // Virtual operations, in slot order.
  // The program settings of this class of the chain.
  virtual void InitProgramSettings();
  // Reads the edition from the system object and sets up the program.
  virtual void LoadSystemInfo();
  // The start; True when the form started. A second call is refused (False).
  virtual bool Initialize(Variant Params);
  // Does nothing; no caller.
  virtual void ReservedHook();
  // Positional host values: never accepted here.
  virtual bool ApplyHostValues(Variant Values);
  // A host action of mode 3 or above; the base does nothing.
  virtual bool RunHostAction(Integer Mode);
  // Gives the connection its server object name; the base names none.
  virtual void ConfigureConnection(TSocketConnection* Connection);
  // Attaches the code-page handlers to the fields of the form's client datasets.
  virtual void ConvertDataSets();
  // Runs after ApplyRights; the base does nothing.
  virtual void AfterApplyRights();
  // The helper objects from the system object (CreateF2Window: only with the flag 4).
  virtual void CreateHelperObjects();
  virtual void CreateF2Window();

  // The application server connection.
  TSocketConnection* MainMidas() const;
  // Address and port of the application server from the client profile.
  bool SetupConnection(TSocketConnection* Connection, TComponent* Broker);
  // Opens the connection, or creates the server in process for "127.0.0.1".
  bool ConnectAppServer();

  // A system parameter from the cache; an empty Name (re)loads the cache.
  void ReadSysInfo(const AnsiString& Name, AnsiString& Value);
  AnsiString ReadSysInfo(const AnsiString& Name);
  Integer GetDateType();
  void GetDateSeparator(AnsiString& Sep);
  // A look-up through the validator: QueryData (Query) or CheckValue.
  bool LookupData(const AnsiString& Table, const AnsiString& QueryId, Variant Keys, Variant& Row, bool Query);
  // A named function of the counter.
  void CallCounter(const AnsiString& FuncName, Variant Keys, Variant& Result);
  // ProgramTitle, CaptionTitle and WantLog from the program table.
  void LoadProgramTitle();
  // Applies the rights record the application server's GetPower answers.
  void ApplyRights(const Variant& Rights);
  void FieldGetText(TField* Sender, AnsiString& Text, bool DisplayText);
  void FieldSetText(TField* Sender, const AnsiString& Text);

  // Value conversion between the display and the database code pages, through the form's
  // KvConverter; a process-wide KvValueConversion, when installed, is used in its place
  // (tests observe the conversions through it).
  Variant ConvertToUI(const Variant& Value);
  Variant ConvertFromDB(const Variant& Value);
  Variant ConvertToDB(const Variant& Value);
  Variant ConvertFromUI(const Variant& Value);
  enum class KvConversion { ToUI, FromUI, ToDB, FromDB };
  using KvValueConversionFn = std::function<Variant(TfrmBaseGene& Form, KvConversion Kind, const Variant& Value)>;
  static KvValueConversionFn KvValueConversion;

  // Called by the controller right after creation: stores the module's file name; in EXE
  // mode also starts the form with the built-in test parameters.
  void SetModuleFileName(const AnsiString& Path);
  // True when the module file's extension is ".Dll" (ignoring case).
  bool IsDllMode() const;
  // The program id derived from the module file name (ABCD12C.Dll gives ABCD12).
  AnsiString ModuleProgramId() const;
  void SetProgramId(const AnsiString& Id);
  void ReadInitParams(const Variant& Params);
  void SetCompanyId(const AnsiString& Id);
  void SetOptionCount(Integer Count);
  void SetCaptionTitle(const AnsiString& Title);

  // The host's parameter package (Wrapper[1] is the package; Wrapper[0] is not read).
  void ApplyHostParams(const Variant& Wrapper);
  bool CheckNamedValues(const Variant& Values);

  // Coded messages: "T;id;p1;p2..." fetched from the system object and shown by type.
  void ReportMessage(const AnsiString& MessageRef);
  AnsiString GetMessageText(const AnsiString& Type, const AnsiString& Id);
  // Records a text in MessageTexts; a blank text empties it.
  void AddErrorText(const AnsiString& Text);

  // Handlers bound in the stored description.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void btnOkClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);

 protected:
  // The button bar's OK button, when the description has one.
  TButton* OkButton() const;
};

using TfrmBaseGeneClass = TClass;
