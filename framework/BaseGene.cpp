// BaseGene: the base function form's start and life cycle, its keys and page changes.
#include "framework/BaseGene.h"
#include "framework/ServerModuleU.h"

#include <algorithm>

#include "platform/classes/typinfo.h"
#include "platform/com/comobj.h"
#include "platform/graphics/imglist.h"
#include "platform/data/dbclient.h"
#include "platform/data/sconnect.h"
#include "support/CodeConverter.h"
#include "support/TrevaloINI.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/grids.h"
#include "platform/ui/keys.h"
#include "platform/ui/mask.h"
#include "platform/ui/menus.h"
#include "platform/ui/messages.h"
#include "platform/ui/shellapi.h"
#include "platform/ui/stdctrls.h"

#include "controls/KvSpin.h"
#include "controls/SelectPnl.h"

// Ties names given as strings to members of the class: the event properties and WantLog through
// Prop, the handlers through Method. The string and the member pointer are separate, so renaming
// one leaves the other as it was; a new handler that is to be found by name needs its own line
// here.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseGene) {
  r.Prop("OnDateFieldEnter", &TfrmBaseGene::OnDateFieldEnter);
  r.Prop("OnDateFieldExit", &TfrmBaseGene::OnDateFieldExit);
  r.Prop("OnRequiredExit", &TfrmBaseGene::OnRequiredExit);
  r.Prop("WantLog", &TfrmBaseGene::WantLog);
  r.Method("FormCreate", &TfrmBaseGene::FormCreate);
  r.Method("FormShow", &TfrmBaseGene::FormShow);
  r.Method("FormClose", &TfrmBaseGene::FormClose);
  r.Method("FormDestroy", &TfrmBaseGene::FormDestroy);
  r.Method("FormKeyDown", &TfrmBaseGene::FormKeyDown);
  r.Method("FormKeyPress", &TfrmBaseGene::FormKeyPress);
  r.Method("FormResize", &TfrmBaseGene::FormResize);
  r.Method("btnOkClick", &TfrmBaseGene::btnOkClick);
  r.Method("btnCancelClick", &TfrmBaseGene::btnCancelClick);
  r.Method("pgOptionChange", &TfrmBaseGene::pgOptionChange);
  r.Method("pgOptionChanging", &TfrmBaseGene::pgOptionChanging);
  r.Method("tsOption2Show", &TfrmBaseGene::tsOption2Show);
  r.Method("btnInsertClick", &TfrmBaseGene::btnInsertClick);
  r.Method("btnOpenClick", &TfrmBaseGene::btnOpenClick);
  r.Method("btnDeleteClick", &TfrmBaseGene::btnDeleteClick);
  r.Method("ToolButton1Click", &TfrmBaseGene::ToolButton1Click);
  r.Method("lstConditionEdited", &TfrmBaseGene::lstConditionEdited);
  r.Method("lstConditionKeyDown", &TfrmBaseGene::lstConditionKeyDown);
  r.Method("ViewIconExecute", &TfrmBaseGene::ViewIconExecute);
  r.Method("ViewSmallIconExecute", &TfrmBaseGene::ViewSmallIconExecute);
  r.Method("ViewListExecute", &TfrmBaseGene::ViewListExecute);
  r.Method("ViewReportExecute", &TfrmBaseGene::ViewReportExecute);
  r.Method("DateFieldEnter", &TfrmBaseGene::DateFieldEnter);
  r.Method("DateFieldExit", &TfrmBaseGene::DateFieldExit);
  r.Method("RequiredExit", &TfrmBaseGene::RequiredExit);
}

// Starts empty and is shared by every form of the process. Convert tests it at each call, so a
// function installed or removed later takes effect at once.
TfrmBaseGene::KvValueConversionFn TfrmBaseGene::KvValueConversion;

// The system's ANSI code page is kept as text, for example "950", which is why later tests compare
// it with the string "437" and not with a number.
TfrmBaseGene::TfrmBaseGene(TComponent* AOwner) : TKVForm(AOwner), UICodePage(IntToStr(GetACP())) {}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---------------------------------------------------------------------------------------
// Creation and destruction

namespace {
// The cast gives null both when the form has no component of that name and when it has one of
// another type. A form may therefore lack a component, and code using the fields tests them first.
template <class T>
void Bind(const TComponent* form, T*& field, const char* name) {
  field = dynamic_cast<T*>(form->FindComponent(name));
}
}  // namespace

// The fields are plain pointers to components found by name on this form. They stay null until
// this has run, so FormCreate calls it before anything else.
void TfrmBaseGene::BindComponents() {
  Bind(this, pnlCondition, "pnlCondition");
  Bind(this, lblCondition, "lblCondition");
  Bind(this, ToolBar1, "ToolBar1");
  Bind(this, btnInsert, "btnInsert");
  Bind(this, btnOpen, "btnOpen");
  Bind(this, btnDelete, "btnDelete");
  Bind(this, ToolButton1, "ToolButton1");
  Bind(this, lstCondition, "lstCondition");
  Bind(this, muOperation, "muOperation");
  Bind(this, N2, "N2");
  Bind(this, N3, "N3");
  Bind(this, mnList, "mnList");
  Bind(this, N7, "N7");
  Bind(this, N8, "N8");
  Bind(this, N9, "N9");
  Bind(this, N10, "N10");
  Bind(this, Splitter1, "Splitter1");
  Bind(this, pgOption, "pgOption");
  Bind(this, tsOption1, "tsOption1");
  Bind(this, tsOption2, "tsOption2");
  Bind(this, lblToday, "lblToday");
  Bind(this, edPrintDate, "edPrintDate");
  Bind(this, btnPrintDate, "btnPrintDate");
  Bind(this, Panel1, "Panel1");
  Bind(this, btnOk, "btnOk");
  Bind(this, btnCancel, "btnCancel");
  Bind(this, ImageList1, "ImageList1");
  Bind(this, ImageList2, "ImageList2");
  Bind(this, ClientDataSet1, "ClientDataSet1");
}

// The component fields are bound before the inherited step, so whatever that step reaches finds
// them filled in. The values set below it overwrite anything stored in these members earlier.
void TfrmBaseGene::FormCreate(TObject* Sender) {
  BindComponents();
  TKVForm::FormCreate(Sender);
  // Process-wide settings the module changes and does not restore.
  if (GetACP() == 950) {
    // One character is kept of the locale's separator, so "-" gives '-' and a longer text gives
    // its first byte. An empty text gives '/', since there would be no first character to take.
    const AnsiString sep = GetThreadLocaleDateSeparator();
    DateSeparator = sep.empty() ? '/' : sep[0];
  }
  // The pause is counted in milliseconds: 500000 is 500 seconds, a little over eight minutes.
  Application->SetHintHidePause(500000);
  VersionStamp = "870401-0.00.00";
  CompanyId.clear();
  ProgramId.clear();
  ProgramTitle.clear();
  RequiredFieldList.clear();
  DateFields.clear();
  YearMonthFields.clear();
  // The three event properties start out at the form's own methods. A handler assigned before this
  // point is lost; one assigned afterwards replaces the default.
  OnDateFieldEnter = TNotifyEvent(this, &TfrmBaseGene::DateFieldEnter);
  OnDateFieldExit = TNotifyEvent(this, &TfrmBaseGene::DateFieldExit);
  OnRequiredExit = TNotifyEvent(this, &TfrmBaseGene::RequiredExit);
  CheckFailed = false;
  // False makes the first tsOption2Show lay the page out.
  SystemOptionsReady = false;
  // Until the first focus change arrives, the form itself stands in as the last focused control.
  LastFocused = this;
  SuppressMessages = false;
  ShowSubmitMessage = true;
#if KV_BUILD == 90
  ConvertDataSets();
#endif
  DateVariables = std::make_unique<TStringList>();
  // The input-method names are cleared by TKVForm's creation step.
}

void TfrmBaseGene::AfterConstruction() {
  TKVForm::AfterConstruction();
  MakeF2ButtonsFlat();
}

// Looks at each component's class and its ancestors by name, so descendants of TF2Button are found
// too and the property is set without a cast to that class. The break leaves the ancestor walk,
// not the loop over the components.
void TfrmBaseGene::MakeF2ButtonsFlat() {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    for (TClass k = c->ClassType(); k; k = k->ClassParent()) {
      if (k->ClassNameIs("TF2Button")) {
        SetOrdProp(c, "Flat", 1);
        break;
      }
    }
  }
}

// The inherited call fills Params, so the parent must be cleared after it; in the other order the
// inherited value could come back.
void TfrmBaseGene::CreateParams(TCreateParams& Params) {
  TKVForm::CreateParams(Params);
  // The desktop is the parent window (the form has no owner window of the host).
  Params.WndParent = 0;
}

// Builds the caption from CaptionTitle in a local copy, not from the caption on screen, so showing
// the form again does not append the suffix or the company twice. Title "Orders" and company "ABC"
// give "Orders[ABC]"; with product 5 the edition text stands between the two.
void TfrmBaseGene::FormShow(TObject* Sender) {
  TKVForm::FormShow(Sender);
  AnsiString caption = CaptionTitle;
  if (ProductID == 5) caption += LangText("sPublicVer", DesignText("-普及版"));
  SetCaption(caption + "[" + CompanyName + "]");
  if (pgOption && pgOption->PageCount() > 0) {
    // Setting the active page in code does not raise the change event in the VCL, so the handler
    // is called by hand to put the focus on the first page's first control.
    pgOption->SetActivePage(pgOption->Pages(0));
    pgOptionChange(pgOption);
  }
  ConvertFormOnce();
  SetupSchemeColumns();
  RefreshSchemeList();
}

// Closing the form frees it; the controller hears of it through OnDestroy.
void TfrmBaseGene::FormClose(TObject* /*Sender*/, TCloseAction& Action) { Action = caFree; }

// Gives up what the start built. The objects fetched from SystemObject are dropped before
// SystemObject itself, and the socket is closed before the reference to the server behind it goes.
// After this the caches and the saved handlers are null.
void TfrmBaseGene::FormDestroy(TObject* /*Sender*/) {
  PageAdvanceControls.clear();
  SysInfoCache.reset();
  SavedColors.reset();
  SavedButtonHandlers.reset();
  SavedDateHandlers.reset();
  F2Window = Unassigned;
  Validator = Unassigned;
  Counter = Unassigned;
  // A local server was created directly, with no socket opened, so there is no connection to close
  // in that case.
  if (!LocalServer) {
    if (TSocketConnection* c = MainMidas()) c->SetConnected(false);
  }
  AppServer = Unassigned;
  SystemObject = Unassigned;
  DateVariables.reset();
}

// FindControl gives null when HostWindow is zero or is not the window of a control it knows;
// nothing is repainted then.
void TfrmBaseGene::FormResize(TObject* /*Sender*/) {
  if (TWinControl* host = FindControl(HostWindow)) host->Update();
}

// ---------------------------------------------------------------------------------------
// Messages

void TfrmBaseGene::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_USER + 10: WMF2Lookup(Message); return;
    case WM_MOVE: WMMove(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    default: TKVForm::Dispatch(Message);
  }
}

// LParam carries a TWinControl pointer, so the message has meaning only inside this process and
// while that control exists. The lookup then runs as if F2 had been pressed in that control.
void TfrmBaseGene::WMF2Lookup(TMessage& Message) {
  F2Action(VK_F2, reinterpret_cast<TWinControl*>(Message.LParam));
}

void TfrmBaseGene::WMMove(TMessage& Message) {
  TKVForm::Dispatch(Message);
  if (TWinControl* host = FindControl(HostWindow)) host->Update();
}

// The new control is recorded before the inherited handling, so code run from there already sees
// it. LastFocused may become null, when no control is active.
void TfrmBaseGene::CMFocusChanged(TMessage& Message) {
  LastFocused = ActiveControl();
  TKVForm::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------
// Identity

void TfrmBaseGene::SetModuleFileName(const AnsiString& Path) {
  // Stored first, because IsDllMode reads it and the start that may follow derives the program id
  // from it.
  ModuleFileName = Path;
  // Built into a program of its own, the form starts itself with the test parameters.
  if (!IsDllMode()) Initialize(VarArrayOf({"796", "QaTest60", "QaTest60"}));
}

// Compares the extension without regard to case. Before a module name is set the extension is
// empty, and the form counts as a program of its own.
bool TfrmBaseGene::IsDllMode() const {
  return SameText(ExtractFileExt(ExtractFileName(ModuleFileName)), ".Dll");
}

// Cuts the extension and a trailing part off the module's name: one character for a library, two
// for a program. "ABCR01X.dll" gives 11 - 4 - 1 = 6 characters, "ABCR01"; "ABCR01XY.exe" gives 12
// - 4 - 2 = 6, the same id.
AnsiString TfrmBaseGene::ModuleProgramId() const {
  const AnsiString name = ExtractFileName(ModuleFileName);
  // The sizes are turned into int before subtracting, so a very short name gives a negative number
  // and not a huge unsigned one. The lower bound of 6 then applies: "ABCR01.dll" would give 5 but
  // still yields "ABCR01".
  const int n = static_cast<int>(name.size()) - static_cast<int>(ExtractFileExt(name).size()) -
                (IsDllMode() ? 1 : 2);
  return Copy(name, 1, std::max(n, 6));
}

// The id is put in upper case before the server class is made from it: "abcr01" gives
// "ABCR01S.Class1". Reading the title goes through Validator, so the helper objects must exist by
// now for a title to be found.
void TfrmBaseGene::SetProgramId(const AnsiString& Id) {
  ProgramId = UpperCase(Id);
  ServerClass = ProgramId + "S.Class1";
  LoadProgramTitle();
}

void TfrmBaseGene::SetCompanyId(const AnsiString& Id) { CompanyId = Id; }

// Elements 0, 1 and 2 are the user, the company and the database, read in that order. An array of
// two therefore sets the user and the company and keeps the old database name.
void TfrmBaseGene::ReadInitParams(const Variant& Params) {
  // A shorter array leaves the fields after the missing element as they were.
  try {
    UserId = VarToStr(Params.GetElement({0}));
    SetCompanyId(VarToStr(Params.GetElement({1})));
    DbName = VarToStr(Params.GetElement({2}));
  } catch (const Exception&) {
  }
}

// The base count is added only while OptionCount is not above it, so the result depends on the
// count already held. With a base of 1 and OptionCount still 0, a Count of 3 gives 4; a following
// call with 2 gives 2.
void TfrmBaseGene::SetOptionCount(Integer Count) {
  OptionCount = Count + (BaseOptionCount < OptionCount ? 0 : BaseOptionCount);
}

// The program suffix becomes part of CaptionTitle itself, so the caption that FormShow rebuilds
// from it carries the suffix as well.
void TfrmBaseGene::SetCaptionTitle(const AnsiString& Title) {
  AnsiString t = Title;
  if (!IsDllMode()) t += LangText("sExeVer", DesignText("[您现在运行的是Exe版本!]"), true);
  CaptionTitle = t;
  SetCaption(CaptionTitle + "[" + CompanyName + "]");
}

// ---------------------------------------------------------------------------------------
// The start

void TfrmBaseGene::InitProgramSettings() {
  SetDateFields("edPrintDate");
  ReportKind = "R";
  EnvCount = 9;
  // This already asks the validator for the title, which is why LoadSystemInfo creates the helper
  // objects before it calls this method.
  SetProgramId(ModuleProgramId());
  // CreateF2Window runs straight after this method and tests the bit of value 4 in Features; with
  // zero it fetches nothing.
  Features = 0;
  SetOptionCount(0);
}

// The order matters: the colours are saved first, the helper objects must exist before their
// properties are read and the program's title is looked up, and the F2 window comes last because
// it depends on the Features set in between.
void TfrmBaseGene::LoadSystemInfo() {
  SaveColors(this);
  CreateHelperObjects();
  // Not guarded, unlike ProductID below: a failure here leaves the method and ends the start in
  // the handler of Initialize, while a missing ProductID is replaced by 3.
  VersionType = OlePropertyGet(SystemObject, "VersionType").AsInteger();
  try {
    ProductID = OlePropertyGet(SystemObject, "ProductID").AsInteger();
  } catch (const Exception&) {
    ProductID = 3;
  }
  InitProgramSettings();
  CreateF2Window();
}

// Takes the user, company, database, host window and one extra value as elements 0 to 4 of Params,
// and runs from the caches over the helper objects to the server connection. False means a failed
// start, but also a repeated call. An exception is recorded as error text and does not by itself
// ask for the form to be closed.
bool TfrmBaseGene::Initialize(Variant Params) {
  // A form starts once. The flag is set before anything else, so that neither an empty
  // company code nor a start that failed half-way lets a second call run the start again.
  if (Started) return false;
  Started = true;
  bool result = true;
  // A failed start asks for the form to be closed. The request is posted when the start
  // is over, so that the message loop of a later message box of the same start cannot
  // deliver it and free the form while it is still starting; the host's loop delivers it
  // after Initialize has returned.
  bool closeRequested = false;
  try {
    SysInfoCache = std::make_unique<TStringList>();
    // Emptied before LoadSystemInfo, so controls that InitProgramSettings adds to the list
    // survive, while entries made before the start are lost.
    PageAdvanceControls.clear();
    SavedColors = std::make_unique<TStringList>();
    SavedButtonHandlers = std::make_unique<KvSavedHandlers>();
    SavedDateHandlers = std::make_unique<KvSavedHandlers>();
    Counter = Unassigned;
    Validator = Unassigned;
    F2Window = Unassigned;
    BaseOptionCount = 1;
    AddErrorText("");
    if (edPrintDate) edPrintDate->SetText("");
    HostParams = Null;
    NamedValues = true;
    AutoRun = false;
    // A value that is no array gives -1 and so takes the same path as a short array. Four elements
    // give 3: the host window is read, but the extra value is missing and the start is reported as
    // failed. Five elements give 4 and pass.
    const int high = VarIsArray(Params) ? VarArrayHighBound(Params, 1) : -1;
    HostWindow = high >= 3 ? static_cast<HWND>(Params.GetElement({3}).AsInt64()) : 0;
    if (high > 3) {
      InitExtra = Params.GetElement({4});
    } else {
      // The start goes on, but it has failed: the host hears -1.
      ReportMessage("E;000038");
      closeRequested = true;
      result = false;
    }
    SetVisible(false);
    ReadInitParams(Params);
    LoadSystemInfo();
    // The form's name carries the program: characters 4 to 6 of the name are the first three
    // of the program id.
    if (!SameText(Copy(Name(), 4, 3), Copy(ProgramId, 1, 3))) {
      // For program "ABCR01" a form named "frmABC" passes, since its characters 4 to 6 are "ABC";
      // case does not count. On a mismatch no connection is tried.
      ReportMessage("E;000036");
      closeRequested = true;
      result = false;
    } else {
      // The connection to the application server.
      bool connected = false;
      // A form without MainMidas counts as not connected. ConfigureConnection is called between
      // setting the address and testing the server name, so a name it sets is seen here; with an
      // empty name no connection is tried.
      if (TSocketConnection* c = MainMidas()) {
        c->SetConnected(false);
        if (SetupConnection(c, c->ObjectBroker())) {
          ConfigureConnection(c);
          if (!c->ServerName().empty()) connected = ConnectAppServer();
        }
      }
      if (!connected) {
        ReportMessage("E;000006");
        closeRequested = true;
        result = false;
      }
    }
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    result = false;
  }
  if (closeRequested) PostMessage(Handle(), WM_CLOSE, 0, 0);
  return result;
}

void TfrmBaseGene::ReservedHook() {}

// The section name is fixed, so derived forms find the base form's texts under the same keys.
AnsiString TfrmBaseGene::LangText(const AnsiString& Key, const AnsiString& Default, bool ConvertDefault) {
  return GetLangText("TfrmBaseGene", Key, Default, ConvertDefault);
}

void TfrmBaseGene::ToggleDirectPrint() {}

// ---------------------------------------------------------------------------------------
// Keys, pages and help

void TfrmBaseGene::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState Shift) {
  const TShiftState keys = ShiftKeys(Shift);
  const bool ctrl = keys.Contains(ssCtrl);
  switch (Key) {
    case VK_ESCAPE: Close(); return;
    case VK_F1: ShowHelp(); return;
    case VK_F2: F2Action(VK_F2, ActiveControl()); return;
    default: break;
  }
  // The sets must be equal, so Ctrl+Alt+Shift+V does not count. The virtual key code of a letter
  // is its capital, whatever the Caps Lock state.
  if (Key == 'V' && keys == TShiftState{ssCtrl, ssAlt}) {
    ShowFileProperties(ModuleFileName);
    return;
  }
  if (!pgOption || !ctrl) return;
  // With Ctrl held, Tab and Page Down go forward, Shift+Tab and Page Up go back. For the Page keys
  // Shift makes no difference.
  const bool previous = (Key == VK_TAB && keys.Contains(ssShift)) || Key == VK_PRIOR;
  const bool next = (Key == VK_TAB && !keys.Contains(ssShift)) || Key == VK_NEXT;
  if (previous || next) {
    pgOption->SelectNextPage(next);
    // Clearing the key keeps the focused control from acting on it as well.
    Key = 0;
  }
}

namespace {
bool IsMemo(TWinControl* c) { return dynamic_cast<TCustomMemo*>(c) != nullptr; }

// The grid of the draw-grid family that has the keys: the active control itself, or the
// grid whose cell its in-place editor edits.
TDrawGrid* GridOf(TWinControl* c) {
  // Null for a grid of another family, even when its editor has the focus. FormKeyPress then
  // handles such a grid with the remaining controls.
  if (auto* grid = dynamic_cast<TDrawGrid*>(c)) return grid;
  if (auto* editor = dynamic_cast<TInplaceEdit*>(c)) return dynamic_cast<TDrawGrid*>(editor->Grid());
  return nullptr;
}

// Enter in a grid: the next cell of the row; after its last column the first column that
// is not fixed of the next row, a row appended first when the row is the last.
void NextGridCell(TDrawGrid& grid) {
  // With 5 columns, one of them fixed, and 3 rows, Enter in column 4 of row 2 makes the row count
  // 4 and moves to row 3, column 1.
  if (grid.Col() < grid.ColCount() - 1) {
    grid.SetCol(grid.Col() + 1);
    return;
  }
  // The row must be added before it is selected, since a row index outside the grid is not valid.
  if (grid.Row() >= grid.RowCount() - 1) grid.SetRowCount(grid.RowCount() + 1);
  grid.SetRow(grid.Row() + 1);
  grid.SetCol(grid.FixedCols());
}
}  // namespace

void TfrmBaseGene::FormKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key != '\r') return;
  TWinControl* active = ActiveControl();
  if (!active) return;
  // The caret of a memo is on line 3 or later.
  bool thirdLine = false;
  if (IsMemo(active)) {
    auto* memo = static_cast<TCustomMemo*>(active);
    // The message answers with a line index counted from 0, hence the + 1: with the caret on the
    // third line it gives 2, and 2 + 1 >= 3 holds.
    thirdLine = memo->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(memo->SelStart()), 0) + 1 >= 3;
  }
  // Clears the key so the control does not receive the Enter, then asks the form for the next
  // control in tab order, which is what two zero parameters mean for this message.
  auto passOn = [&] {
    Key = 0;
    Perform(WM_NEXTDLGCTL, 0, 0);
  };
  // Tested before the page list, so a draw grid keeps Enter for its cells even when it is listed
  // as a page-advance control.
  if (TDrawGrid* grid = GridOf(active)) {
    Key = 0;
    NextGridCell(*grid);
    return;
  }
  if (!IsPageAdvanceControl(active)) {
    if (IsMemo(active) && !thirdLine) return;
    passOn();
    return;
  }
  if (IsMemo(active) && !thirdLine) return;
  // A listed grid outside the draw-grid family passes the focus on and does not turn the page.
  if (dynamic_cast<TCustomGrid*>(active)) {
    passOn();
    return;
  }
  Key = 0;
  // On the last page, or without a page control, the key is swallowed and nothing else happens.
  if (pgOption && pgOption->ActivePageIndex() < pgOption->PageCount() - 1) pgOption->SelectNextPage(true);
}

// A control counts when it is listed itself, or when its owner is listed and is one of two
// composite kinds. The focus sits on an inner control there, while the list holds the composite.
bool TfrmBaseGene::IsPageAdvanceControl(TWinControl* Control) const {
  if (!Control) return false;
  auto listed = [&](const TComponent* c) {
    return std::find(PageAdvanceControls.begin(), PageAdvanceControls.end(), c) != PageAdvanceControls.end();
  };
  if (listed(Control)) return true;
  TComponent* owner = Control->Owner();
  if (!owner || !listed(owner)) return false;
  // Of a listed select panel just these two inner controls turn the page; the others behave as
  // ordinary controls. The radio group test below is not reached for a panel.
  if (auto* panel = dynamic_cast<TSelectPanel*>(owner))
    return Control == panel->FinalMaskEdit || Control == panel->ListView;
  // Compared by class name along the ancestors, so descendants of the radio group count too. Any
  // control owned by such a group qualifies.
  for (TClass c = owner->ClassType(); c; c = c->ClassParent())
    if (c->ClassNameIs("TKvRadioGroup")) return true;
  return false;
}

void TfrmBaseGene::pgOptionChange(TObject* /*Sender*/) {
  TTabSheet* page = pgOption ? pgOption->ActivePage() : nullptr;
  if (!page) return;
  // The first enabled child in tab order: tab order 0, or 1 when that one is disabled ...
  TWinControl* found = nullptr;
  // The search ends at the first tab order that no child has. With order 0 disabled and 1 enabled,
  // the child with order 1 is taken; if all are disabled, nothing is focused.
  for (int order = 0;; ++order) {
    TWinControl* withOrder = nullptr;
    for (TWinControl* c : page->WinControls())
      if (c->TabOrder() == order) withOrder = c;
    if (!withOrder) break;
    if (withOrder->Enabled()) {
      found = withOrder;
      break;
    }
  }
  if (!found) return;
  TWinControl* target = found;
  // The panel is a container, so the focus goes to an inner control: the first edit of a range,
  // otherwise the list.
  if (auto* panel = dynamic_cast<TSelectPanel*>(found))
    target = IsRangePanel(panel) ? static_cast<TWinControl*>(panel->BeginMaskEdit) : panel->ListView;
  // FormShow also comes here, possibly before the form is on screen, and focusing a control that
  // cannot take the focus raises an exception. Moving the focus is a convenience, so a failure is
  // ignored and the page change stands.
  if (target->CanFocus() && IsShowing()) {
    try {
      target->SetFocus();
    } catch (const Exception&) {
    }
  }
}

// Runs the active control's saved exit handler before the page is left, so its check can stop the
// change by setting CheckFailed. Messages are suppressed for the time of that call.
void TfrmBaseGene::pgOptionChanging(TObject* /*Sender*/, bool& AllowChange) {
  SuppressMessages = true;
  if (TWinControl* active = ActiveControl()) {
    CheckFailed = false;
    CallSavedHandler(active, "OnExit");
  }
  SuppressMessages = false;
  AllowChange = !CheckFailed;
}

// Lays the page out at its first showing; later showings leave sizes and places as they are.
void TfrmBaseGene::tsOption2Show(TObject* /*Sender*/) {
  if (SystemOptionsReady) return;
  LayoutSystemOptions();
  SystemOptionsReady = true;
}

void TfrmBaseGene::LayoutSystemOptions() {
  if (tsOption2) {
    // Assign copies the values, so setting the size on the next line does not touch the parent's
    // font.
    if (TWinControl* parent = tsOption2->Parent()) tsOption2->Font()->Assign(parent->Font());
    tsOption2->Font()->SetSize(9);
  }
  // The form is enlarged to these minimums but never made smaller, which leaves room for the fixed
  // places below: the edit ends at 60 + 85 = 145.
  if (Height() < 110) SetHeight(110);
  if (Width() < 315) SetWidth(315);
  if (lblToday) {
    lblToday->SetLeft(8);
    lblToday->SetTop(12);
    lblToday->SetAutoSize(true);
  }
  if (edPrintDate) {
    edPrintDate->SetLeft(60);
    edPrintDate->SetTop(8);
    edPrintDate->SetWidth(85);
  }
  // Switching the lookup button's automatic alignment off and on moves it beside the edit.
  if (btnPrintDate && IsPublishedProp(btnPrintDate, "AutoAlign")) {
    // Comes after the edit has been moved, or the button would be aligned to its old place.
    SetOrdProp(btnPrintDate, "AutoAlign", 0);
    SetOrdProp(btnPrintDate, "AutoAlign", 1);
  }
}

// Builds an eight-character id from a prefix digit, 3 for type B or 2 for type R, the last two
// characters and "0000". "ABCR01" gives "12010000". An A or M in fourth place changes the prefix
// and moves the type letter one place on, so "ABCAB05" gives "63050000". Any other type letter
// gives an empty id.
AnsiString TfrmBaseGene::HelpId(const AnsiString& ProgramId) {
  const AnsiString id = UpperCase(ProgramId);
  if (id.size() < 4) return "";
  const char c = id[3];
  char prefix = '1';
  std::size_t tAt = 3;
  if (c == 'A') {
    prefix = '6';
    tAt = 4;
  } else if (c == 'M') {
    prefix = '8';
    tAt = 4;
  }
  // An id of just four characters that ends in A or M has no type letter left to read.
  if (id.size() <= tAt) return "";
  const char t = id[tAt];
  if (t != 'B' && t != 'R') return "";
  return AnsiString(1, prefix) + (t == 'B' ? "3" : "2") + id.substr(id.size() - 2) + "0000";
}

// False means that the program id yields no help id. A call that fails is swallowed and still
// returns true.
bool TfrmBaseGene::ShowHelp() {
  const AnsiString help = HelpId(ProgramId);
  if (help.empty()) return false;
  try {
    OleFunction(SystemObject, "CallHelp", {VarArrayOf({Copy(ProgramId, 1, 3), help})});
  } catch (const Exception&) {
  }
  return true;
}

void TfrmBaseGene::ShowFileProperties(const AnsiString& FileName) {
  TShellExecuteInfo info;
  // "properties" is a verb of the shell's context menu and not one registered for the file type,
  // so the call needs this flag to find it.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = Handle();
  info.lpVerb = "properties";
  info.lpFile = FileName;
  ShellExecuteEx(info);
}

void TfrmBaseGene::btnOkClick(TObject* /*Sender*/) {}

void TfrmBaseGene::btnCancelClick(TObject* /*Sender*/) { Close(); }

TButton* TfrmBaseGene::OkButton() const { return btnOk; }

// ---------------------------------------------------------------------------------------
// The companion server module: its work lies in its own subject; the base form's slot
// answers for a form that has none.

bool TfrmBaseGene::RunServerModule(const AnsiString& JobId, const AnsiString& ProgramId, const AnsiString& ExtName,
                                   const AnsiString& CompanyId, const AnsiString& UserId,
                                   const AnsiString& ReportKind, const AnsiString& DbName, Variant Values,
                                   Integer Mode, const AnsiString& JobName) {
  return RunServerModuleFor(JobId, ProgramId, ExtName, CompanyId, UserId, ReportKind, DbName, Values, Mode, JobName,
                            this);
}

// ---------------------------------------------------------------------------------------
// The application server and the host's helper objects

TSocketConnection* TfrmBaseGene::MainMidas() const {
  // Looked up by name at each call; null when the component is absent or of another type.
  return dynamic_cast<TSocketConnection*>(FindComponent("MainMidas"));
}

void TfrmBaseGene::ConfigureConnection(TSocketConnection* /*Connection*/) {}

// Called at the very end of ApplyRights, when both rights flags and BaseLimited already have their
// new values.
void TfrmBaseGene::AfterApplyRights() {}

// Takes the host and port from the profile but does not connect. Any failure, such as a port that
// is not a number, returns false with the reason left as error text or already reported.
bool TfrmBaseGene::SetupConnection(TSocketConnection* Connection, TComponent* /*Broker*/) {
  try {
    Connection->SetConnected(false);
    TTrevaloIniC profile;
    if (!profile.ErrorCode.empty()) {
      ReportMessage(profile.ErrorCode);
      return false;
    }
    // Row 0 of the server list holds the hosts, row 1 their port; the first host serves.
    Connection->SetAddress(VarToStr(profile.Servers.GetElement({0, 0})));
    // An object broker can supply the server for a connection, so it is detached to let the
    // address set above count.
    Connection->SetObjectBroker(nullptr);
    Connection->SetPort(StrToInt(VarToStr(profile.Servers.GetElement({1, 0}))));
    return true;
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    return false;
  }
}

// Needs MainMidas to be present, which Initialize has tested, and its address to be set by
// SetupConnection. The old server reference is dropped first, so a failed attempt does not leave
// it behind.
bool TfrmBaseGene::ConnectAppServer() {
  try {
    TSocketConnection* c = MainMidas();
    AppServer = Unassigned;
    if (c->Connected()) c->SetConnected(false);
    c->SetAppServer(Unassigned);
    // A comparison of text: "localhost" is not recognised and goes through the socket. FormDestroy
    // reads this flag again to know whether there is a socket to close.
    LocalServer = c->Address() == "127.0.0.1";
    if (LocalServer) {
      // The server runs on this machine: created here, no socket.
      const Variant server = CreateOleObject(c->ServerName());
      c->SetAppServer(server);
      AppServer = server;
    } else {
      c->SetConnected(true);
      if (c->Connected()) AppServer = c->AppServer();
    }
    return true;
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    return false;
  }
}

// A program of its own creates SystemObject; as a library the form uses the one it already holds.
// Counter and Validator are fetched under separate handlers, so the lack of one does not cost the
// other.
void TfrmBaseGene::CreateHelperObjects() {
  if (!IsDllMode()) {
    try {
      SystemObject = CreateOleObject("ProwenWorkCenter.Manager");
    } catch (const Exception&) {
      SystemObject = Unassigned;
    }
  }
  try {
    Counter = OlePropertyGet(SystemObject, "Com_Counter");
    AnsiString none;
    // The empty name loads the whole table into the cache, through Counter, so it must stand
    // between fetching Counter and the first read by name. CompanyId must be known by then as
    // well.
    ReadSysInfo("", none);
    CompanyName = ReadSysInfo("KVT002");
  } catch (const Exception&) {
    Counter = Unassigned;
  }
  try {
    Validator = OlePropertyGet(SystemObject, "Com_Validator");
  } catch (const Exception&) {
    Validator = Unassigned;
  }
}

void TfrmBaseGene::CreateF2Window() {
  if (!(Features & 4)) return;
  try {
    F2Window = OlePropertyGet(SystemObject, "Com_F2Window");
  } catch (const Exception&) {
    F2Window = Unassigned;
  }
}

AnsiString TfrmBaseGene::ReadSysInfo(const AnsiString& Name) {
  AnsiString v;
  ReadSysInfo(Name, v);
  return v;
}

// Works in two ways: a name is answered from the cache, with no call to the server, and an empty
// name fills the cache from Counter. A name that is not cached gives an empty value.
void TfrmBaseGene::ReadSysInfo(const AnsiString& Name, AnsiString& Value) {
  Value.clear();
  if (!Name.empty()) {
    try {
      if (SysInfoCache) Value = SysInfoCache->Values(Name);
    } catch (const Exception&) {
      Value.clear();
    }
  } else if (!VarIsEmpty(Counter)) {
    Variant company = CompanyId;
    const Variant info = OleFunction(Counter, "GetSysInfo", {VarByRef(company)});
    if (!VarIsEmpty(info) && !VarIsNull(info) && VarIsArray(info)) {
      if (!SysInfoCache) SysInfoCache = std::make_unique<TStringList>();
      // The second dimension runs over the entries; the first picks the name at 0 or the value at
      // 1. "KVT002" with value "ABC" is stored as "KVT002=ABC". Empty values are left out, since a
      // missing name reads as empty anyway.
      for (int i = VarArrayLowBound(info, 2); i <= VarArrayHighBound(info, 2); ++i) {
        const AnsiString value = VarToStr(info.GetElement({1, i}));
        if (!value.empty()) SysInfoCache->Add(VarToStr(info.GetElement({0, i})) + "=" + value);
      }
    }
  }
#if KV_BUILD == 90
  // The four goods-classification captions have built-in names; the 7.0 build leaves an
  // empty value empty.
  if (Value.empty()) {
    const AnsiString upper = UpperCase(Name);
    if (upper == "SYS007" || upper == "SYS008" || upper == "SYS009" || upper == "SYS010") {
      // The last digit gives the number: '7' - '6' = 1 for SYS007, up to 3 for SYS009, while
      // SYS010 ends in '0' and is set to 4.
      const int n = upper.back() == '0' ? 4 : upper.back() - '6';
      if (UICodePage == "437") {
        Value = n == 4 ? AnsiString("Inv.Cate.4") : Format("Inv.Cate.%d", {n});
      } else {
        static const char* const kChinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
        Value = DesignText(kChinese[n - 1]);
      }
      // Leaves before the conversion below, because a built-in caption is not text from the
      // database.
      return;
    }
  }
#endif
  if (Converted && !Value.empty()) Value = VarToStr(ConvertFromDB(Value));
}

// Also stores the result in DateStyle. A missing or non-numeric setting gives 1.
Integer TfrmBaseGene::GetDateType() {
  DateStyle = StrToIntDef(ReadSysInfo("Sys001"), 1);
  return DateStyle;
}

void TfrmBaseGene::GetDateSeparator(AnsiString& Sep) {
  Sep = ReadSysInfo("Sys002");
  if (Sep.empty()) Sep = "/";
}

// Row is filled by the validator through a reference, while Keys is a copy, so converting it does
// not change the caller's value. Query chooses between QueryData and CheckValue. Without a
// validator, or when the call throws, the answer is false.
bool TfrmBaseGene::LookupData(const AnsiString& Table, const AnsiString& QueryId, Variant Keys, Variant& Row,
                              bool Query) {
  bool result = false;
  try {
    Keys = ConvertToDB(Keys);
    if (!VarIsEmpty(Validator)) {
      try {
        // This property and the next are set under separate handlers, so a validator that refuses
        // one of them is still asked.
        OlePropertySet(Validator, "ProductID", ProductID);
      } catch (const Exception&) {
      }
      try {
        OlePropertySet(Validator, "BaseLimited", BaseLimited);
      } catch (const Exception&) {
      }
      // The call passes references, so the constant strings are first copied into variants that
      // can be referred to.
      Variant table = Table, query = QueryId, db = DbName;
      result = OleFunction(Validator, Query ? "QueryData" : "CheckValue",
                           {VarByRef(table), VarByRef(query), VarByRef(db), VarByRef(Keys), VarByRef(Row)})
                   .AsBoolean();
    }
  } catch (const Exception&) {
    result = false;
  }
  if (Converted) Row = ConvertFromDB(Row);
  return result;
}

// Without Counter the result stays Unassigned. Unlike LookupData, this lets an exception from the
// call reach the caller.
void TfrmBaseGene::CallCounter(const AnsiString& FuncName, Variant Keys, Variant& Result) {
  Result = Unassigned;
  if (VarIsEmpty(Counter)) return;
  Result = OleFunction(Counter, "GetCounter",
                       {Variant(UpperCase(FuncName)), VarByRef(Keys), VarArrayOf({CompanyId, DbName})});
  if (Converted) Result = ConvertFromDB(Result);
}

// Element 0 of the row is the title and element 4 the log switch, on for "Y" alone. A program that
// is not found gets an empty title; if reading the row throws, the program id serves as the title.
void TfrmBaseGene::LoadProgramTitle() {
  AnsiString title;
  try {
    Variant row;
    if (LookupData("ADMMB", "01", VarArrayOf({ProgramId}), row, false)) {
      title = VarToStr(row[0]);
      WantLog = VarToStr(row[4]) == "Y";
      // More than 7 elements means that index 7 exists in an array counted from 0; it holds the
      // title used under code page 437.
      if (VarArrayHighBound(row, 1) - VarArrayLowBound(row, 1) + 1 > 7 && UICodePage == "437")
        title = VarToStr(row[7]);
    } else {
      WantLog = false;
    }
  } catch (const Exception&) {
    title = ProgramId;
    WantLog = false;
  }
  ProgramTitle = title;
  CaptionTitle = title;
}

// Missing elements of Rights read as Unassigned, so a short array gives default rights and no
// exception.
void TfrmBaseGene::ApplyRights(const Variant& Rights) {
  auto element = [&](int i) -> Variant {
    try {
      return Rights.GetElement({i});
    } catch (const Exception&) {
      return Unassigned;
    }
  };
  // Token 4 of [1] is a string of Y/N flags.
  AnsiString tokens = VarToStr(element(1));
  AnsiString flags;
  for (int t = 1; t <= 4; ++t) {
    // Takes one token off the front at each pass. For "a,b,c,YYYYYYN" the fourth is "YYYYYYN";
    // with fewer than four tokens the loop stops and the flags stay empty.
    const int comma = AnsiPos(",", tokens);
    const AnsiString token = comma ? Copy(tokens, 1, comma - 1) : tokens;
    tokens = comma ? Copy(tokens, comma + 1, static_cast<int>(tokens.size())) : AnsiString();
    if (t == 4) flags = token;
    if (!comma && t < 4) break;
  }
  // An explicit N in place 7 or 8 withdraws the right; a string too short to have that place
  // grants it. "YYYYYYN" clears RightsFlag7 and leaves RightsFlag8 set.
  RightsFlag7 = flags.size() < 7 || flags[6] != 'N';
  RightsFlag8 = flags.size() < 8 || flags[7] != 'N';
  WideString limited = VarToWideStr(element(4)) + u"\x03";
  const Variant items = element(5);
  if (VarIsArray(items)) {
    int n = 0;
    try {
      n = items.GetElement({0}).AsInteger();
    } catch (const Exception&) {
    }
    // Item 0 holds the index of the last item and is itself written as the first entry. Items {2,
    // "A", "B"} add "2", "A" and "B", each followed by the separator. An unreadable item still
    // adds its separator, so later entries keep their position.
    for (int i = 0; i <= n; ++i) {
      try {
        limited += VarToWideStr(items.GetElement({i}));
      } catch (const Exception&) {
      }
      limited += u"\x03";
    }
  }
  BaseLimited = limited;
  AfterApplyRights();
}

#if KV_BUILD == 90
// Changes the labels in place, so a second run would convert them twice; FormCreate calls it once.
// The controls are disabled while a data set is being changed.
void TfrmBaseGene::ConvertDataSets() {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* ds = dynamic_cast<TClientDataSet*>(Components(i));
    if (!ds) continue;
    ds->DisableControls();
    for (int f = 0; f < ds->FieldCount(); ++f) {
      TField* field = ds->Fields(f);
      field->FDisplayLabel = VarToStr(ConvertToUI(field->FDisplayLabel));
      const TFieldType type = ds->FieldDataType(field);
      if (type != ftString && type != ftMemo) continue;
      // A handler that the field already has is kept, and such a field is then not converted by
      // the form.
      if (!ds->OnGetText(field)) ds->SetOnGetText(field, TFieldGetTextEvent(this, &TfrmBaseGene::FieldGetText));
      if (!ds->OnSetText(field)) ds->SetOnSetText(field, TFieldSetTextEvent(this, &TfrmBaseGene::FieldSetText));
    }
    ds->EnableControls();
  }
}

// Works when the field's owner is the client data set; for another owner Text stays as it was
// passed in.
void TfrmBaseGene::FieldGetText(TField* Sender, AnsiString& Text, bool /*DisplayText*/) {
  if (auto* ds = dynamic_cast<TClientDataSet*>(Sender->Owner()))
    Text = VarToStr(ConvertToUI(ds->FieldAsString(Sender)));
}

// The counterpart of FieldGetText: what the user typed is converted back before it is stored, so
// the data set keeps its own encoding.
void TfrmBaseGene::FieldSetText(TField* Sender, const AnsiString& Text) {
  if (auto* ds = dynamic_cast<TClientDataSet*>(Sender->Owner()))
    ds->SetFieldAsString(Sender, VarToStr(ConvertFromUI(Text)));
}
#endif

namespace {
// The form's code converter converts; a conversion installed in its place (tests observe the
// calls that way) takes precedence.
Variant Convert(TfrmBaseGene& form, TfrmBaseGene::KvConversion kind, const Variant& value) {
  if (TfrmBaseGene::KvValueConversion) return TfrmBaseGene::KvValueConversion(form, kind, value);
  const TCodeConverter* converter = form.KvConverter();
  // Without a converter the value goes through unchanged, so callers need not test for one.
  if (!converter) return value;
  switch (kind) {
    case TfrmBaseGene::KvConversion::ToUI: return converter->ConvertToUI(value);
    case TfrmBaseGene::KvConversion::FromUI: return converter->ConvertFromUI(value);
    case TfrmBaseGene::KvConversion::ToDB: return converter->ConvertToDB(value);
    case TfrmBaseGene::KvConversion::FromDB: return converter->ConvertFromDB(value);
  }
  return value;
}
}  // namespace

// These four go through the same function, so an installed replacement sees conversions in every
// direction.
Variant TfrmBaseGene::ConvertToUI(const Variant& Value) { return Convert(*this, KvConversion::ToUI, Value); }
Variant TfrmBaseGene::ConvertFromDB(const Variant& Value) { return Convert(*this, KvConversion::FromDB, Value); }
Variant TfrmBaseGene::ConvertToDB(const Variant& Value) { return Convert(*this, KvConversion::ToDB, Value); }
Variant TfrmBaseGene::ConvertFromUI(const Variant& Value) { return Convert(*this, KvConversion::FromUI, Value); }
