// BaseGene: the base function form's start, life cycle, coded messages and host packages.
#include "framework/BaseGene.h"

#include "platform/classes/typinfo.h"

#include <algorithm>
#include <array>

#include "platform/com/comobj.h"
#include "platform/data/dbclient.h"
#include "platform/data/sconnect.h"
#include "support/CodeConverter.h"
#include "support/TrevaloINI.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/stdctrls.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmBaseGene) {
  r.Method("FormCreate", &TfrmBaseGene::FormCreate);
  r.Method("FormShow", &TfrmBaseGene::FormShow);
  r.Method("FormClose", &TfrmBaseGene::FormClose);
  r.Method("FormDestroy", &TfrmBaseGene::FormDestroy);
  r.Method("FormKeyDown", &TfrmBaseGene::FormKeyDown);
  r.Method("btnOkClick", &TfrmBaseGene::btnOkClick);
  r.Method("btnCancelClick", &TfrmBaseGene::btnCancelClick);
}

TfrmBaseGene::KvValueConversionFn TfrmBaseGene::KvValueConversion;

TfrmBaseGene::TfrmBaseGene(TComponent* AOwner) : TKVForm(AOwner), UICodePage(IntToStr(GetACP())) {}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---------------------------------------------------------------------------------------
// Creation and destruction

void TfrmBaseGene::FormCreate(TObject* Sender) {
  TKVForm::FormCreate(Sender);
  // Process-wide settings the module changes and does not restore.
  if (GetACP() == 950) {
    const AnsiString sep = GetThreadLocaleDateSeparator();
    DateSeparator = sep.empty() ? '/' : sep[0];
  }
  Application->SetHintHidePause(500000);
  VersionStamp = "870401-0.00.00";
  CompanyId.clear();
  ProgramId.clear();
  ProgramTitle.clear();
  ShowSubmitMessage = true;
  ConvertDataSets();
}

void TfrmBaseGene::FormShow(TObject* Sender) {
  TKVForm::FormShow(Sender);
  SetCaption(CaptionTitle + "[" + CompanyName + "]");
  ConvertFormOnce();
}

// Closing the form frees it; the controller hears of it through OnDestroy.
void TfrmBaseGene::FormClose(TObject* /*Sender*/, TCloseAction& Action) { Action = caFree; }

void TfrmBaseGene::FormDestroy(TObject* /*Sender*/) {
  SysInfoCache.reset();
  F2Window = Unassigned;
  Validator = Unassigned;
  Counter = Unassigned;
  if (!LocalServer) {
    if (TSocketConnection* c = MainMidas()) c->SetConnected(false);
  }
  AppServer = Unassigned;
  SystemObject = Unassigned;
}

void TfrmBaseGene::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  if (Key == VK_ESCAPE) Close();
}

void TfrmBaseGene::btnOkClick(TObject* /*Sender*/) {}

void TfrmBaseGene::btnCancelClick(TObject* /*Sender*/) { Close(); }

TButton* TfrmBaseGene::OkButton() const { return dynamic_cast<TButton*>(FindComponent("btnOk")); }

// ---------------------------------------------------------------------------------------
// Identity

void TfrmBaseGene::SetModuleFileName(const AnsiString& Path) {
  ModuleFileName = Path;
  // Built into a program of its own, the form starts itself with the test parameters.
  if (!IsDllMode()) Initialize(VarArrayOf({"796", "QaTest60", "QaTest60"}));
}

bool TfrmBaseGene::IsDllMode() const {
  return SameText(ExtractFileExt(ExtractFileName(ModuleFileName)), ".Dll");
}

AnsiString TfrmBaseGene::ModuleProgramId() const {
  const AnsiString name = ExtractFileName(ModuleFileName);
  const int n = static_cast<int>(name.size()) - static_cast<int>(ExtractFileExt(name).size()) -
                (IsDllMode() ? 1 : 2);
  return Copy(name, 1, std::max(n, 6));
}

void TfrmBaseGene::SetProgramId(const AnsiString& Id) {
  ProgramId = UpperCase(Id);
  ServerClass = ProgramId + "S.Class1";
  LoadProgramTitle();
}

void TfrmBaseGene::SetCompanyId(const AnsiString& Id) { CompanyId = Id; }

void TfrmBaseGene::ReadInitParams(const Variant& Params) {
  // A shorter array leaves the fields after the missing element as they were.
  try {
    UserId = VarToStr(Params.GetElement({0}));
    SetCompanyId(VarToStr(Params.GetElement({1})));
    DbName = VarToStr(Params.GetElement({2}));
  } catch (const Exception&) {
  }
}

void TfrmBaseGene::SetOptionCount(Integer Count) {
  OptionCount = Count + (BaseOptionCount < OptionCount ? 0 : BaseOptionCount);
}

void TfrmBaseGene::SetCaptionTitle(const AnsiString& Title) {
  AnsiString t = Title;
  if (!IsDllMode()) t += DesignText("[您现在运行的是Exe版本!]");
  CaptionTitle = t;
  SetCaption(CaptionTitle + "[" + CompanyName + "]");
}

// ---------------------------------------------------------------------------------------
// The start

void TfrmBaseGene::InitProgramSettings() {
  ReportKind = "R";
  EnvCount = 9;
  SetProgramId(ModuleProgramId());
  Features = 0;
  SetOptionCount(0);
}

void TfrmBaseGene::LoadSystemInfo() {
  CreateHelperObjects();
  VersionType = OlePropertyGet(SystemObject, "VersionType").AsInteger();
  try {
    ProductID = OlePropertyGet(SystemObject, "ProductID").AsInteger();
  } catch (const Exception&) {
    ProductID = 3;
  }
  InitProgramSettings();
  CreateF2Window();
}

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
    Counter = Unassigned;
    Validator = Unassigned;
    F2Window = Unassigned;
    BaseOptionCount = 1;
    AddErrorText("");
    if (auto* ed = dynamic_cast<TControl*>(FindComponent("edPrintDate"))) ed->SetText("");
    HostParams = Null;
    NamedValues = true;
    AutoRun = false;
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
      ReportMessage("E;000036");
      closeRequested = true;
      result = false;
    } else {
      // The connection to the application server.
      bool connected = false;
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

// ---------------------------------------------------------------------------------------
// Host parameter packages

bool TfrmBaseGene::ApplyHostValues(Variant /*Values*/) { return false; }

bool TfrmBaseGene::RunHostAction(Integer /*Mode*/) { return true; }

namespace {
bool IsFilledArray(const Variant& v) { return VarIsArray(v) && !VarIsNull(v) && !VarIsEmpty(v); }

// True when the class of obj or one of its ancestors has that name.
bool IsOfClassNamed(const TObject* obj, const char* className) {
  for (TClass c = obj->ClassType(); c; c = c->ClassParent())
    if (c->ClassNameIs(className)) return true;
  return false;
}
}  // namespace

void TfrmBaseGene::ApplyHostParams(const Variant& Wrapper) {
  const Variant p = Wrapper.GetElement({1});
  HostParams = p;
  if (!IsFilledArray(p)) return;
  const Variant mode = p.GetElement({0});
  ShowSubmitMessage = mode == Variant(0) || mode == Variant(1);
  AutoRun = false;
  bool accepted = false;
  const Variant values = p.GetElement({1});
  if (IsFilledArray(values)) {
    NamedValues = values.GetElement({0}).AsBoolean();
    const Variant v = values.GetElement({1});
    if (IsFilledArray(v)) accepted = NamedValues ? CheckNamedValues(v) : ApplyHostValues(v);
    AutoRun = accepted && mode != Variant(0);
  }
  if (mode > Variant(2) && accepted) {
    RunHostAction(mode.AsInteger());
  } else if (AutoRun) {
    if (TButton* ok = OkButton()) ok->Click();
  }
}

bool TfrmBaseGene::CheckNamedValues(const Variant& Values) {
  if (VarIsEmpty(Values) || VarIsNull(Values)) return false;
  bool ok = false;
  try {
    const Variant entries = Values.GetElement({0});
    const int low = VarArrayLowBound(entries, 1);
    const int high = VarArrayHighBound(entries, 1);
    ok = high >= low;
    for (int i = low; ok && i <= high; ++i) {
      const AnsiString name = VarToStr(entries.GetElement({i}).GetElement({1}));
      TComponent* c = FindComponent(name);
      ok = c && (IsOfClassNamed(c, "TSelectPanel") || IsOfClassNamed(c, "TCustomComboBox") ||
                 IsPublishedProp(c, "ItemIndex") || IsPublishedProp(c, "Checked") ||
                 IsPublishedProp(c, "Text") || IsPublishedProp(c, "Lines"));
    }
  } catch (const Exception&) {
    ok = false;
  }
  if (!ok) ReportMessage("W;000014");
  return ok;
}

// ---------------------------------------------------------------------------------------
// Coded messages

AnsiString TfrmBaseGene::GetMessageText(const AnsiString& Type, const AnsiString& Id) {
  if (VarIsEmpty(SystemObject))
    return Format("Can not Get Message\rType= %s, ID= %s ", {Type, Id});
  return VarToStr(OleFunction(SystemObject, "GetMessage", {Variant(Type), Variant(Id)}));
}

void TfrmBaseGene::AddErrorText(const AnsiString& Text) {
  const AnsiString t = Trim(Text);
  if (t.empty()) {
    MessageTexts.clear();
    return;
  }
  if (AnsiPos(t, MessageTexts) == 0) MessageTexts += t + "; ";
}

void TfrmBaseGene::ReportMessage(const AnsiString& MessageRef) {
  if (MessageRef.empty()) return;
  // Fields are split off one at a time at ";": the type letter, the id, then the parameters.
  auto nextField = [](AnsiString& rest) {
    const int p = AnsiPos(";", rest);
    AnsiString field = p ? Copy(rest, 1, p - 1) : rest;
    rest = p ? Copy(rest, p + 1, static_cast<int>(rest.size())) : AnsiString();
    return field;
  };
  AnsiString rest = MessageRef;
  const AnsiString type = nextField(rest);
  AnsiString id = nextField(rest);
  const bool shown = StrToIntDef(id, 0) > 0;
  std::array<AnsiString, 10> params;
  std::size_t count = 0;
  do {
    if (count == params.size()) throw EConvertError("Too many message parameters: " + MessageRef);
    params[count++] = nextField(rest);
  } while (!rest.empty());
  if (!shown && !id.empty()) id.erase(0, 1);

  AnsiString text = GetMessageText(type, id);
  try {
    std::vector<TVarRec> args(params.begin(), params.end());
    text = Format(text, std::span<const TVarRec>(args));
  } catch (const Exception&) {
    AnsiString listed = text + "\r";
    for (const AnsiString& p : params) listed += p + ";";
    text = listed;
  }
  if (AnsiPos(text, MessageTexts) == 0) MessageTexts += text + "; ";
  if (!shown) return;

  TMsgDlgType kind = mtCustom;
  if (type == "C" || type == "D" || type == "W") kind = mtWarning;
  else if (type == "E") kind = mtError;
  else if (type == "I") kind = mtInformation;
  else if (type == "Q") kind = mtConfirmation;
  std::unique_ptr<TForm> box(CreateMessageDialog(text, kind, TMsgDlgButtons{mbOK}));
  box->SetCaption(Caption());
  box->ShowModal();
}

// ---------------------------------------------------------------------------------------
// The application server and the host's helper objects

TSocketConnection* TfrmBaseGene::MainMidas() const {
  return dynamic_cast<TSocketConnection*>(FindComponent("MainMidas"));
}

void TfrmBaseGene::ConfigureConnection(TSocketConnection* /*Connection*/) {}

void TfrmBaseGene::AfterApplyRights() {}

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
    Connection->SetObjectBroker(nullptr);
    Connection->SetPort(StrToInt(VarToStr(profile.Servers.GetElement({1, 0}))));
    return true;
  } catch (const Exception& e) {
    AddErrorText(e.Message());
    return false;
  }
}

bool TfrmBaseGene::ConnectAppServer() {
  try {
    TSocketConnection* c = MainMidas();
    AppServer = Unassigned;
    if (c->Connected()) c->SetConnected(false);
    c->SetAppServer(Unassigned);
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
      for (int i = VarArrayLowBound(info, 2); i <= VarArrayHighBound(info, 2); ++i) {
        const AnsiString value = VarToStr(info.GetElement({1, i}));
        if (!value.empty()) SysInfoCache->Add(VarToStr(info.GetElement({0, i})) + "=" + value);
      }
    }
  }
  if (Value.empty()) {
    const AnsiString upper = UpperCase(Name);
    if (upper == "SYS007" || upper == "SYS008" || upper == "SYS009" || upper == "SYS010") {
      const int n = upper.back() == '0' ? 4 : upper.back() - '6';
      if (UICodePage == "437") {
        Value = n == 4 ? AnsiString("Inv.Cate.4") : Format("Inv.Cate.%d", {n});
      } else {
        static const char* const kChinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
        Value = DesignText(kChinese[n - 1]);
      }
      return;
    }
  }
  if (Converted && !Value.empty()) Value = VarToStr(ConvertFromDB(Value));
}

Integer TfrmBaseGene::GetDateType() {
  DateStyle = StrToIntDef(ReadSysInfo("Sys001"), 1);
  return DateStyle;
}

void TfrmBaseGene::GetDateSeparator(AnsiString& Sep) {
  Sep = ReadSysInfo("Sys002");
  if (Sep.empty()) Sep = "/";
}

bool TfrmBaseGene::LookupData(const AnsiString& Table, const AnsiString& QueryId, Variant Keys, Variant& Row,
                              bool Query) {
  bool result = false;
  try {
    Keys = ConvertToDB(Keys);
    if (!VarIsEmpty(Validator)) {
      try {
        OlePropertySet(Validator, "ProductID", ProductID);
      } catch (const Exception&) {
      }
      try {
        OlePropertySet(Validator, "BaseLimited", BaseLimited);
      } catch (const Exception&) {
      }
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

void TfrmBaseGene::CallCounter(const AnsiString& FuncName, Variant Keys, Variant& Result) {
  Result = Unassigned;
  if (VarIsEmpty(Counter)) return;
  Result = OleFunction(Counter, "GetCounter",
                       {Variant(UpperCase(FuncName)), VarByRef(Keys), VarArrayOf({CompanyId, DbName})});
  if (Converted) Result = ConvertFromDB(Result);
}

void TfrmBaseGene::LoadProgramTitle() {
  AnsiString title;
  try {
    Variant row;
    if (LookupData("ADMMB", "01", VarArrayOf({ProgramId}), row, false)) {
      title = VarToStr(row[0]);
      WantLog = VarToStr(row[4]) == "Y";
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
    const int comma = AnsiPos(",", tokens);
    const AnsiString token = comma ? Copy(tokens, 1, comma - 1) : tokens;
    tokens = comma ? Copy(tokens, comma + 1, static_cast<int>(tokens.size())) : AnsiString();
    if (t == 4) flags = token;
    if (!comma && t < 4) break;
  }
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
      if (!ds->OnGetText(field)) ds->SetOnGetText(field, TFieldGetTextEvent(this, &TfrmBaseGene::FieldGetText));
      if (!ds->OnSetText(field)) ds->SetOnSetText(field, TFieldSetTextEvent(this, &TfrmBaseGene::FieldSetText));
    }
    ds->EnableControls();
  }
}

void TfrmBaseGene::FieldGetText(TField* Sender, AnsiString& Text, bool /*DisplayText*/) {
  if (auto* ds = dynamic_cast<TClientDataSet*>(Sender->Owner()))
    Text = VarToStr(ConvertToUI(ds->FieldAsString(Sender)));
}

void TfrmBaseGene::FieldSetText(TField* Sender, const AnsiString& Text) {
  if (auto* ds = dynamic_cast<TClientDataSet*>(Sender->Owner()))
    ds->SetFieldAsString(Sender, VarToStr(ConvertFromUI(Text)));
}

namespace {
// The form's code converter converts; a conversion installed in its place (tests observe the
// calls that way) takes precedence.
Variant Convert(TfrmBaseGene& form, TfrmBaseGene::KvConversion kind, const Variant& value) {
  if (TfrmBaseGene::KvValueConversion) return TfrmBaseGene::KvValueConversion(form, kind, value);
  const TCodeConverter* converter = form.KvConverter();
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

Variant TfrmBaseGene::ConvertToUI(const Variant& Value) { return Convert(*this, KvConversion::ToUI, Value); }
Variant TfrmBaseGene::ConvertFromDB(const Variant& Value) { return Convert(*this, KvConversion::FromDB, Value); }
Variant TfrmBaseGene::ConvertToDB(const Variant& Value) { return Convert(*this, KvConversion::ToDB, Value); }
Variant TfrmBaseGene::ConvertFromUI(const Variant& Value) { return Convert(*this, KvConversion::FromUI, Value); }
