// BaseGene: TfrmBaseGene, the generic base of the module's report form.
//
// The controller (DLLRPCtrller) creates one form of the concrete report class, hands it the
// module's file name and the host's system object, and starts it with the host's start
// parameters (Initialize). The form turns them into its identity (user, company, database,
// program), connects to the application server, obtains the host's helper objects, reads
// the program title and lets each class of the chain prepare its conditions. It owns the
// common window behaviour: the scheme pane, the option pages, OK and Cancel, the caption,
// the keys, help, coded messages, lookups, host parameter packages, the request, and the
// required and date fields. It is freed on close; the controller learns of that through the
// form's OnDestroy.
//
// Virtual operations introduced here, in slot order (they follow TKVForm's two slots):
//   LayoutSystemOptions, BuildRequest, InitProgramSettings, PickPhrase, SetRequiredFields,
//   RunServerModule, ConvertDataSets (9.0 build only), LoadSystemInfo, Initialize, ReservedHook,
//   GetOptionValues, ApplyHostValues, ToggleDirectPrint, GetEnvironment, GetOptionCaptions,
//   AfterApplyRights, OpenLookup, ConfigureConnection, SaveScheme, LoadScheme,
//   RefreshSchemeList, AfterLoadScheme, RunHostAction, BeforeLoadSchemeValue,
//   AfterLoadSchemeValue.
// Then the dynamic methods F2Action, CreateHelperObjects and CreateF2Window.
//
// The unit's implementation is split by subject: BaseGene.cpp (start, life cycle, keys and
// the application server), BaseGeneMessages.cpp (coded messages), BaseGeneLookup.cpp
// (lookups and code validation), BaseGeneHost.cpp (host parameter packages),
// BaseGeneRequest.cpp (the request), BaseGeneFields.cpp (required and date fields) and
// BaseGeneSchemes.cpp (condition schemes and the scheme pane).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "KvBuild.h"
#include "controls/KVForm.h"
#include "platform/classes/stringlist.h"
#include "platform/rtl/variant.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

class TButton;
class TClientDataSet;
class TField;
class TLabel;
class TListItem;
class TListItems;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSelectPanel;
class TSocketConnection;
class TSpeedButton;
class TSplitter;
class TTabSheet;
class TToolBar;
class TToolButton;
class TImageList;

// Event handlers saved before the form replaced them, keyed by "<control name>.<event>".
// The first handler saved under a key is the one kept: a later save under the same key never
// shadows it, so the control's own handler from before the first hooking is the one run
// and restored.
class KV_API KvSavedHandlers {
 public:
  void Save(const AnsiString& Key, const TMethod& Handler);
  // The handler saved under Key; an empty method when none was.
  TMethod Find(const AnsiString& Key) const;
  std::size_t Count() const { return FItems.size(); }

 private:
  std::vector<std::pair<AnsiString, TMethod>> FItems;
};

class KV_API TfrmBaseGene : public TKVForm {
  KV_CLASS(TfrmBaseGene, TKVForm)

 public:
  explicit TfrmBaseGene(TComponent* AOwner);
  ~TfrmBaseGene() override;

  // ---- Components of the stored description (bound after it has been read) ----
  TPanel* pnlCondition = nullptr;
  TLabel* lblCondition = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolButton* btnInsert = nullptr;
  TToolButton* btnOpen = nullptr;
  TToolButton* btnDelete = nullptr;
  TToolButton* ToolButton1 = nullptr;
  TListView* lstCondition = nullptr;
  TPopupMenu* muOperation = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* N3 = nullptr;
  TPopupMenu* mnList = nullptr;
  TMenuItem* N7 = nullptr;
  TMenuItem* N8 = nullptr;
  TMenuItem* N9 = nullptr;
  TMenuItem* N10 = nullptr;
  TSplitter* Splitter1 = nullptr;
  TPageControl* pgOption = nullptr;  // the suite's page control
  TTabSheet* tsOption1 = nullptr;
  TTabSheet* tsOption2 = nullptr;
  TLabel* lblToday = nullptr;           // attached label of edPrintDate
  TMaskEdit* edPrintDate = nullptr;
  TSpeedButton* btnPrintDate = nullptr;  // lookup button of edPrintDate
  TPanel* Panel1 = nullptr;
  TButton* btnOk = nullptr;
  TButton* btnCancel = nullptr;
  TImageList* ImageList1 = nullptr;
  TImageList* ImageList2 = nullptr;
  // The scheme rows of the user and program (provider "pvdConSave").
  TClientDataSet* ClientDataSet1 = nullptr;
  // The application server connection (component MainMidas).
  TSocketConnection* MainMidas() const;

  // ---- Fields ----
  // The host's system object (copied in by the controller; in EXE mode created here).
  Variant SystemObject;
  // The host's helper objects; Unassigned when unavailable.
  Variant Counter;
  Variant Validator;
  Variant F2Window;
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
  // Sizes of the request's parts.
  Integer EnvCount = 0;
  Integer OptionCount = 0;
  Integer BaseOptionCount = 0;
  // Program features; the flag of value 4 makes LoadSystemInfo obtain the lookup window.
  Byte Features = 0;
  // The date style last read by GetDateType.
  Integer DateStyle = 1;
  // The system parameters, Name=Value lines, names compared ignoring case.
  std::unique_ptr<TStringList> SysInfoCache;
  // Controls on which Enter moves to the next page (filled by the report forms).
  std::vector<TControl*> PageAdvanceControls;
  // Texts of the messages reported and free-text errors recorded ("; "-separated).
  AnsiString MessageTexts;
  // Host parameter state.
  Variant HostParams;
  bool NamedValues = true;
  bool AutoRun = false;
  // The application server object, and whether it runs in this process.
  Variant AppServer;
  bool LocalServer = false;
  // The user's rights (ApplyRights).
  bool RightsFlag7 = true;
  bool RightsFlag8 = true;
  WideString BaseLimited;
  // The control that has the focus, kept by CM_FOCUSCHANGED; starts as the form itself.
  TWinControl* LastFocused = nullptr;
  // While set, only error messages are shown.
  bool SuppressMessages = false;
  // The last date, code or required-field check failed.
  bool CheckFailed = false;
  // tsOption2 has been laid out.
  bool SystemOptionsReady = false;
  // The result handed to the controller when the form is destroyed: 1 run, 2 cancelled.
  Integer ResultCode = 0;
  Variant ResultValue;
  bool ShowSubmitMessage = true;
  // Set when the option captions are built; sent to the companion server module.
  bool DirectQuery = false;
  // The request: [environment, option captions, option values] (+ periodic parts).
  Variant Request;
  // The required-field list and the date and year-month field lists (comma lists of names).
  AnsiString RequiredFieldList;
  AnsiString DateFields;
  AnsiString YearMonthFields;
  AnsiString SchemeProperties;
  // The colour snapshot (Name=colour) and the handlers replaced by the hooks.
  std::unique_ptr<TStringList> SavedColors;
  std::unique_ptr<KvSavedHandlers> SavedButtonHandlers;
  std::unique_ptr<KvSavedHandlers> SavedDateHandlers;
  // Dynamic date-field records.
  std::unique_ptr<TStringList> DateVariables;
  // The program table's log flag: a direct query registers its run with the server.
  bool WantLog = false;
  // The display code page ("936", "950" or "437").
  AnsiString UICodePage;
  // Set once Initialize has begun the start: a second Initialize is refused by it.
  bool Started = false;

  // Published callbacks: the hooks install whatever these hold (the form's own
  // DateFieldEnter, DateFieldExit and RequiredExit at creation).
  TNotifyEvent OnDateFieldEnter;
  TNotifyEvent OnDateFieldExit;
  TNotifyEvent OnRequiredExit;

  // ---- Virtual operations, in slot order ----
  // 1. Lays out tsOption2 (the print date).
  virtual void LayoutSystemOptions();
  // 2. Builds Request; False (with its message) when a part is missing.
  virtual bool BuildRequest();
  // 3. The program settings of this class of the chain.
  virtual void InitProgramSettings();
  // 4. The host's phrase picker into Control.
  virtual void PickPhrase(TWinControl* Control);
  // 5. The required-field list (Name[;Flag[;Part]] items).
  virtual void SetRequiredFields(const AnsiString& Fields);
  // 6. Runs the companion server module; True when its Execute returned normally.
  virtual bool RunServerModule(const AnsiString& JobId, const AnsiString& ProgramId, const AnsiString& ExtName,
                               const AnsiString& CompanyId, const AnsiString& UserId,
                               const AnsiString& ReportKind, const AnsiString& DbName, Variant Values,
                               Integer Mode, const AnsiString& JobName);
#if KV_BUILD == 90
  // 7. Attaches the code-page handlers to the fields of the form's client datasets. The 7.0
  // build has neither this operation nor the handlers: its virtual operations after
  // RunServerModule each sit one place earlier.
  virtual void ConvertDataSets();
#endif
  // 8. Helper objects, edition and the program settings of the chain.
  virtual void LoadSystemInfo();
  // 9. The start; True when the form started. A second call is refused (False).
  virtual bool Initialize(Variant Params);
  // 10. Does nothing; no caller.
  virtual void ReservedHook();
  // 11. The option values (the base: the report date).
  virtual bool GetOptionValues(Variant& Values, Integer Count);
  // 12. Positional host values: never accepted here.
  virtual bool ApplyHostValues(Variant Values);
  // 13. Does nothing in the base.
  virtual void ToggleDirectPrint();
  // 14. The environment part of the request (the base: elements 1 to 9).
  virtual bool GetEnvironment(Variant& Env, Integer Count);
  // 15. The option captions (the base: the report date's caption).
  virtual bool GetOptionCaptions(Variant& Captions, Integer Count);
  // 16. Runs after ApplyRights; the base does nothing.
  virtual void AfterApplyRights();
  // 17. The host's lookup window; Unassigned when cancelled or unavailable.
  virtual Variant OpenLookup(const AnsiString& Table, const AnsiString& QueryId, Variant Keys,
                             const AnsiString& Text, bool Flag);
  // 18. Gives the connection its server object name; the base names none.
  virtual void ConfigureConnection(TSocketConnection* Connection);
  // 19-22. Condition schemes.
  virtual bool SaveScheme(const AnsiString& Fields, const AnsiString& SchemeName, bool Replace);
  virtual bool LoadScheme(const AnsiString& Fields, const AnsiString& Values);
  virtual bool RefreshSchemeList();
  virtual bool AfterLoadScheme();
  // 23. A host action of mode 3 or above; the base does nothing.
  virtual bool RunHostAction(Integer Mode);
  // 24-25. Around loading one saved value into a component; the base does nothing.
  virtual void BeforeLoadSchemeValue(TComponent* Component, const AnsiString& Value);
  virtual void AfterLoadSchemeValue(TComponent* Component, const AnsiString& Value);

  // ---- Dynamic methods ----
  // The lookup of one control (F2, a lookup button); the base focuses it and picks the
  // print date.
  virtual void F2Action(Word Key, TWinControl* Control);
  // The helper objects from the system object (CreateF2Window: only with the flag 4).
  virtual void CreateHelperObjects();
  virtual void CreateF2Window();

  // ---- Platform operations ----
  void AfterConstruction() override;
  void Dispatch(TMessage& Message) override;

  // ---- Identity and start ----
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
  // Every lookup button of the form drawn flat.
  void MakeF2ButtonsFlat();
  // F1: the help of the program through the system object; false when it has no help id.
  bool ShowHelp();
  // The help id of a program id ("" when it has none): XYZR26 gives 12260000.
  static AnsiString HelpId(const AnsiString& ProgramId);
  // Ctrl+Alt+V: the file-properties window of the module file.
  void ShowFileProperties(const AnsiString& FileName);
  // Enter moves to the next page from this control.
  bool IsPageAdvanceControl(TWinControl* Control) const;

  // ---- Coded messages ----
  // "T;id;p1;p2..." fetched from the system object, recorded, shown by type.
  void ReportMessage(const AnsiString& MessageRef);
  // A reference whose last parameter is a free text (a server's error text, a lookup's
  // text): the text is passed whole, whatever it holds.
  void ReportMessage(const AnsiString& MessageRef, const AnsiString& FreeText);
  AnsiString GetMessageText(const AnsiString& Type, const AnsiString& Id);
  void GetMessageText(const AnsiString& MsgType, const AnsiString& MsgId, AnsiString& Text);
  // Records a text in MessageTexts; a blank text empties it.
  void AddErrorText(const AnsiString& Text);
  // The form's message box: the modal result, 0 when suppressed.
  Integer ShowMessageBox(const AnsiString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
  // A message by type and id, formatted with Args; empty Buttons: the type's defaults.
  Integer ShowMessageById(const AnsiString& MsgType, const AnsiString& MsgId, const std::vector<Variant>& Args,
                          TMsgDlgButtons Buttons = {});

  // ---- The application server and the host's helper objects ----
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
#if KV_BUILD == 90
  void FieldGetText(TField* Sender, AnsiString& Text, bool DisplayText);
  void FieldSetText(TField* Sender, const AnsiString& Text);
#endif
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

  // ---- Lookups and code validation ----
  // A lookup for a part of a condition panel, put into it.
  void FillPanelFromLookup(TWinControl* Control, const AnsiString& Table, const AnsiString& QueryId, Variant Keys,
                           const AnsiString& Text, bool AllColumns);
  // One row as one text, the panel's Discard between the columns (UseDiscard only).
  AnsiString ListRowText(TSelectPanel* Panel, const Variant& Row, bool AllColumns);
  // Checks a code through the validator and reports a failure (Kind "E" or "W").
  bool ValidateCode(const Variant& Table, const Variant& QueryId, Variant Keys, Variant& Result, Integer Mode,
                    const AnsiString& Kind);
  // The host's date picker, started at the date of Current; Date in the user's style.
  void PickDate(const AnsiString& Current, AnsiString& Date);
  AnsiString PickDate(const AnsiString& Current);

  // ---- Host parameter packages ----
  // The host's parameter package (Wrapper[1] is the package; Wrapper[0] is not read).
  void ApplyHostParams(const Variant& Wrapper);
  bool CheckNamedValues(const Variant& Values);

  // ---- The request ----
  void PutRangeValue(const AnsiString& BeginText, const AnsiString& EndText, Integer Index, Variant& Values);
  bool IsRangePanel(TControl* Control) const;
  void PutPanelValue(TSelectPanel* Panel, Variant& Values, Integer Index);
  void ListItemsToVariant(TListItems* Items, Variant& Values, Integer Index, const AnsiString& Marker);
  // The request as the application server receives it: every string, at any depth, read
  // as code page 936 and turned into wide text.
  Variant RequestForServer() const;

  // ---- Required fields ----
  bool CheckRequired(const AnsiString& List);
  void HookActionButtons(const AnsiString& Names);
  void RestoreButtonHandlers(const AnsiString& Names);
  void SaveColors(TWinControl* Control);
  void RestoreColors(TWinControl* Control);
  void RequiredExit(TObject* Sender);
  void RequiredCheckEvent(TObject* Sender, const AnsiString& EventName);
  // True when the component shows its empty text (computed from its mask; the component
  // is not touched).
  bool IsBlankMasked(TComponent* Component);

  // ---- Date fields ----
  void SetDateFields(const AnsiString& Names);
  void HookDateFields(const AnsiString& Names);
  void UnhookDateFields(const AnsiString& Names);
  void DateFieldEnter(TObject* Sender);
  void DateFieldExit(TObject* Sender);
  void DateFieldEvent(TObject* Sender, const AnsiString& EventName);
  bool CheckDateField(TControl* Control, bool Entering);
  bool CheckYearMonthField(TControl* Control, bool Entering);
  AnsiString GetDateMask();
  AnsiString GetYearMonthMask();
  AnsiString GetDateBlankText();
  AnsiString GetYearMonthBlankText();
  // Date texts of the user's style in the compact forms "YYYYMMDD" and "YYYYMM".
  AnsiString NormalizeDate(const AnsiString& Text);
  AnsiString NormalizeYearMonth(const AnsiString& Text);
  // The component's current handler of a published event (empty when it has none).
  TMethod GetEventHandler(TComponent* Component, const AnsiString& EventName) const;
  TMethod FindSavedHandler(const KvSavedHandlers* List, TComponent* Component, const AnsiString& EventName) const;
  // Runs the control's current handler of the event (a panel's part: the panel's).
  void CallSavedHandler(TControl* Control, const AnsiString& EventName);

  // ---- Condition schemes ----
  // The value a date control is saved with: its date (a range: begin #3 end) moved by the
  // control's date variable; empty when DateVariables holds no record of the control.
  AnsiString DateVariableValue(TControl* Control);
  // The scheme list's two columns: the scheme name and its creation date.
  void SetupSchemeColumns();
  // Runs the form's published method Name (a notification handler) with Sender.
  void CallPublishedMethod(const AnsiString& Name, TObject* Sender);

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormResize(TObject* Sender);
  void btnOkClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);
  void pgOptionChange(TObject* Sender);
  void pgOptionChanging(TObject* Sender, bool& AllowChange);
  void tsOption2Show(TObject* Sender);
  // The scheme pane.
  void btnInsertClick(TObject* Sender);
  void btnOpenClick(TObject* Sender);
  void btnDeleteClick(TObject* Sender);
  void ToolButton1Click(TObject* Sender);
  void lstConditionEdited(TObject* Sender, TListItem* Item, AnsiString& S);
  void lstConditionKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void ViewIconExecute(TObject* Sender);
  void ViewSmallIconExecute(TObject* Sender);
  void ViewListExecute(TObject* Sender);
  void ViewReportExecute(TObject* Sender);

 protected:
  void CreateParams(TCreateParams& Params) override;
  // Message handlers.
  void WMF2Lookup(TMessage& Message);
  void WMMove(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  // The button bar's OK button, when the description has one.
  TButton* OkButton() const;

 private:
  void BindComponents();
  // The language text Key of section "TfrmBaseGene"; Default (converted for display first
  // when ConvertDefault is set) when the language files have none.
  AnsiString LangText(const AnsiString& Key, const AnsiString& Default, bool ConvertDefault = false);
  // The part T of a request (captions, values, environment) checked against its size.
  bool CheckRequestPart(const Variant& Part, Integer Size, const AnsiString& Title);
  // The date or year-month check of CheckDateField and CheckYearMonthField.
  bool CheckDateKind(TControl* Control, bool Entering, bool YearMonth);
  // Looks up, formats, records and (unless the id carries a leading "-") shows a message.
  void ReportParsedMessage(const AnsiString& Type, AnsiString Id, const std::vector<AnsiString>& Params);
};

using TfrmBaseGeneClass = TClass;

// A scheme's property list entry "Component.property": the texts before and after the first
// ".", both trimmed; false when either is empty.
KV_API bool SplitComponentProperty(const AnsiString& Entry, AnsiString& Component, AnsiString& Property);
// The rows of a condition panel's list as a scheme stores them: each row's caption and
// sub-items joined by #1, the row ended by #4; no rows give an empty text.
KV_API AnsiString PanelListText(TSelectPanel* Panel);
// Replaces the panel's rows by those of field FieldIndex (#3-separated) of Value, written
// as PanelListText writes them; false when adding a row failed.
KV_API bool LoadPanelList(const AnsiString& Value, TSelectPanel* Panel, Integer FieldIndex);
