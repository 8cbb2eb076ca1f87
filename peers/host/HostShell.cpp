// The host shell: runs a scenario against a module library (see HostShell.h, Scenario.h).
#include "peers/host/HostShell.h"

#include <cstdio>
#include <cstdlib>

#include "peers/sysobj/SysObject.h"
#include "platform/com/comobj.h"
#include "platform/data/sconnect.h"
#include "platform/os/inifiles.h"
#include "platform/os/registry.h"
#include "platform/classes/stringlist.h"
#include "platform/classes/typinfo.h"
#include "platform/os/dynlib.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/display/display.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace kvhost {

namespace {

// Module strings are in the process's ANSI code page while the transcript is UTF-8. Scenario text
// goes the other way through Utf8ToCodePage with the same GetACP().
std::string Utf8(const AnsiString& s) { return CodePageToUtf8(s, GetACP()); }

// The cast to unsigned prints a negative code as its bit pattern, so -1 gives "0xFFFFFFFF" and 272
// gives "0x110".
std::string Hex(Integer code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(code));
  return buf;
}

// The message of whatever a call raised.
std::string CurrentExceptionText() {
  // Rethrows the exception being handled to find its type, so this may run only inside a catch
  // handler; with no active exception, "throw;" ends the process.
  try {
    throw;
  } catch (const Exception& e) {
    // The class name is part of the text, so "expect error" can match on the class as well as on
    // the message.
    return std::string(e.ClassName()) + ": " + Utf8(e.Message());
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Base 0 takes the notation from the prefix: "0x110" is 272, "272" is the same number and "010" is
// 8. Text that does not start with a number gives 0.
std::int64_t ToInteger(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 0); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Values

std::string Quote(const std::string& utf8) {
  // Going through ScenarioValue gives quoted texts in the transcript the same form as texts
  // written out as scenario values.
  ScenarioValue v;
  v.kind = ScenarioValue::Kind::Text;
  v.text = utf8;
  return v.ToString();
}

Variant ToVariant(const ScenarioValue& value) {
  using K = ScenarioValue::Kind;
  switch (value.kind) {
    case K::Empty: return Unassigned;
    case K::Null: return Null;
    case K::Boolean: return Variant(value.boolean);
    case K::Integer:
      // The module sees an ordinary 32-bit integer whenever the value fits; 2147483648 is the
      // first positive value passed as a 64-bit one.
      if (value.integer >= INT32_MIN && value.integer <= INT32_MAX)
        return Variant(static_cast<int>(value.integer));
      return Variant(static_cast<long long>(value.integer));
    case K::Float: return Variant(value.number);
    case K::Text: return Variant(Utf8ToCodePage(value.text, GetACP()));
    case K::Array: {
      std::vector<Variant> items;
      // Nested arrays convert recursively, giving an array whose elements are themselves array
      // variants.
      for (const ScenarioValue& item : value.items) items.push_back(ToVariant(item));
      return VarArrayOf(items);
    }
  }
  return Unassigned;
}

namespace {
// Writes one dimension and recurses for the next; index holds the position in the outer
// dimensions, so each push needs its pop before the loop goes on. A 2 by 2 array comes out as
// "[[1, 2], [3, 4]]", the same text as an array of two arrays, and an empty dimension as "[]".
void AppendVariant(std::string& out, const Variant& value, int dim, std::vector<int>& index) {
  const int low = value.LowBound(dim);
  const int high = value.HighBound(dim);
  out += '[';
  for (int i = low; i <= high; ++i) {
    if (i > low) out += ", ";
    index.push_back(i);
    if (dim < value.DimCount())
      AppendVariant(out, value, dim + 1, index);
    else
      out += VariantText(value.GetElement(index));
    index.pop_back();
  }
  out += ']';
}
}  // namespace

// The canonical text of a value. Expectations compare these texts and not the variants, so the
// integer type does not matter: a 32-bit 5 and a 64-bit 5 are both "5", and so is the double 5.0.
std::string VariantText(const Variant& v0) {
  const Variant& v = v0.Deref();
  if (v.IsArray()) {
    std::string out;
    std::vector<int> index;
    AppendVariant(out, v, 1, index);
    return out;
  }
  switch (v.VType() & varTypeMask) {
    case varEmpty: return "empty";
    case varNull: return "null";
    case varBoolean: return v.AsBoolean() ? "true" : "false";
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64: return std::to_string(v.AsInt64());
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: {
      char buf[64];
      // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3. Dates and
      // currency values are written as plain numbers too.
      std::snprintf(buf, sizeof buf, "%.15g", v.AsDouble());
      return buf;
    }
    // Wide and ANSI strings end in the same UTF-8 quoting, so a module may return either and still
    // match the same expected text.
    case varOleStr: return Quote(Utf16ToUtf8(v.AsWideString()));
    case varString: return Quote(Utf8(v.AsString()));
    case varDispatch: return "(dispatch)";
    default: return "(variant of type " + std::to_string(v.VType()) + ")";
  }
}

// A code without a name gives an empty text, never null, because HostEvent appends the result to a
// string.
const char* EventName(Integer code) {
  switch (code) {
    case ceFormCreated: return "ceFormCreated";
    case ceFormShown: return "ceFormShown";
    case ceFormHidden: return "ceFormHidden";
    case ceFormDestroyed: return "ceFormDestroyed";
    case ceReserved: return "ceReserved";
    default: return "";
  }
}

// ---------------------------------------------------------------------------------------
// The schemes the application server keeps

namespace {

// Whether the application server that the client profile names keeps a condition scheme
// (name, user, program): in the suite the schemes and the validator's table of them are one
// database, so the validator's question "does this scheme exist" is put to the server, which
// is reached as the module reaches it (created in process when the profile's address is
// 127.0.0.1, otherwise over its socket). No profile, no server or a failed call: no scheme.
constexpr const char* kServerProgId = "TalvikS.dmTalvik";

bool SchemeKeptByServer(const AnsiString& name, const AnsiString& user, const AnsiString& program) {
  try {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    if (!registry.OpenKeyReadOnly("Software\\KVT\\Trevalo") || !registry.ValueExists("ClientPath")) return false;
    AnsiString folder = registry.ReadString("ClientPath");
    // The file name is appended directly below, so the folder must end in a backslash.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const TIniFile profile(folder + "TrevaloC.ini");
    AnsiString address = Trim(profile.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    // Only the part before the first ";" is used: "hostA;hostB" gives "hostA". Without a ";" find
    // returns npos and substr keeps the whole text.
    address = address.substr(0, address.find(';'));
    // Declared outside the branch that uses it, because the server obtained from it is called
    // further down. The variant is declared after it and so is released before the connection is
    // destroyed.
    TSocketConnection connection(nullptr);
    connection.SetServerName(kServerProgId);
    Variant server;
    if (address == "127.0.0.1") {
      server = CreateOleObject(kServerProgId);
    } else {
      connection.SetAddress(address);
      connection.SetPort(profile.ReadInteger("Server Information", "ServerPort", 211));
      connection.SetConnected(true);
      server = connection.AppServer();
    }
    // The user and program go in one array argument, not as two arguments. This call comes before
    // the fetch of "pvdConSave", whose result holds the rows in element 1.
    OleFunction(server, "LoadTable", {VarArrayOf({user, program})});
    const Variant rows = OleFunction(server, "AS_GetRecords", {Variant("pvdConSave")})[1];
    // The first column of each row is compared with the name exactly, including case.
    for (int i = VarArrayLowBound(rows, 1); i <= VarArrayHighBound(rows, 1); ++i)
      if (VarToStr(rows[i][0]) == name) return true;
  } catch (const Exception&) {
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The shell

KvHostShell::KvHostShell(std::ostream& out) : FOut(out) {
  // One system object serves every controller this shell makes. The lookup is attached here,
  // before NewController can hand the object to a module.
  FSystemObject = kvsys::KvSysObject::Create();
  kvsys::KvSysObject::Of(FSystemObject)->SetSchemeLookup(&SchemeKeptByServer);
}

// Repeating Unload after an explicit call finds no slots and no library, so nothing is destroyed
// or reported twice.
KvHostShell::~KvHostShell() { Unload(); }

// Nothing reaches the terminal raw: control bytes are written as escapes, as in values.
void KvHostShell::Print(const std::string& line) { FOut << EscapeControls(line) << '\n' << std::flush; }

// Returns true only with both the library and its GetController export at hand. After a failure
// FLibrary is null, so Unload has nothing to free and prints no "unload" line.
bool KvHostShell::Load(const std::string& libraryPath) {
  FLibraryPath = libraryPath;
  FLibrary = LoadLibrary(libraryPath);
  if (!FLibrary) {
    Print("load " + libraryPath + " failed: " + Utf8(SysErrorMessage(GetLastError())));
    return false;
  }
  FGetController = reinterpret_cast<TGetControllerProc>(GetProcAddress(FLibrary, "GetController"));
  if (!FGetController) {
    Print("load " + libraryPath + " failed: no export GetController");
    FreeLibrary(FLibrary);
    FLibrary = nullptr;
    return false;
  }
  Print("load " + libraryPath);
  return true;
}

// The order matters: controllers are deleted while the library is still loaded, since their code,
// destructors included, lives in it. They go in reverse order of creation.
void KvHostShell::Unload() {
  while (!FSlots.empty()) {
    // DestroyCurrent works on FCurrent, so each slot is made current first. A slot whose
    // controller the scenario already destroyed is only removed.
    FCurrent = FSlots.back().get();
    if (FCurrent->Controller) DestroyCurrent();
    FSlots.pop_back();
  }
  FCurrent = nullptr;
  RemoveDesktop();
  if (FLibrary) {
    FreeLibrary(FLibrary);
    FLibrary = nullptr;
    Print("unload " + FLibraryPath);
  }
}

// A slot outlives its controller, so both the slot and its Controller pointer are checked before a
// caller may use them.
KvHostShell::Slot& KvHostShell::Current() {
  if (!FCurrent || !FCurrent->Controller) throw Failure("no controller (use \"controller\" first)");
  return *FCurrent;
}

KvHostShell::Slot* KvHostShell::FindSlot(const TObject* controller) {
  for (auto& s : FSlots)
    if (s->Controller == controller) return s.get();
  return nullptr;
}

// Controllers call this through OnHostEvent, often in the middle of an action. The result fields
// are copied at once because the module may change them later; "expect event-result" reads the
// copies. An event from an unknown sender is printed as "?" but not recorded.
void KvHostShell::HostEvent(Integer EventCode, TObject* Sender) {
  Slot* slot = FindSlot(Sender);
  EventRecord r;
  r.Code = EventCode;
  // Ties the event to the action running now, which is how "expect last-events" picks out the
  // events of one action.
  r.Action = FActionIndex;
  std::string who = "?";
  if (slot) {
    r.ResultCode = slot->Controller->ResultCode;
    r.ResultValue = VariantText(slot->Controller->ResultValue);
    who = slot->Name;
  }
  Print("event " + Hex(EventCode) + " " + EventName(EventCode) + " " + who +
        " ResultCode=" + std::to_string(r.ResultCode) + " ResultValue=" + r.ResultValue);
  if (slot && EventCode == 0x110) PrintLanguageFiles(slot->Controller);
  if (slot) slot->Events.push_back(std::move(r));
}

void KvHostShell::NewController(const std::string& name0) {
  // The number advances for named controllers too: starting from 1, an unnamed, a named and
  // another unnamed controller use 1, 2 and 3, so the unnamed ones become c1 and c3.
  const std::string name = name0.empty() ? "c" + std::to_string(FNextNumber) : name0;
  ++FNextNumber;
  // Slots stay until Unload, so the name of a destroyed controller cannot be used again.
  for (auto& s : FSlots)
    if (s->Name == name) throw Failure("controller " + name + " exists already");
  TDLLBaseController* c = FGetController();
  auto slot = std::make_unique<Slot>();
  slot->Name = name;
  slot->Controller = c;
  // The system object and the event handler are in place before any scenario action can call the
  // controller.
  c->SystemObject = FSystemObject;
  c->OnHostEvent = TControllerEvent(this, &KvHostShell::HostEvent);
  // Slots are held by unique_ptr, so this pointer stays valid when FSlots grows and moves its
  // elements.
  FCurrent = slot.get();
  FSlots.push_back(std::move(slot));
  Print("controller " + name);
}

void KvHostShell::DestroyCurrent() {
  Slot& s = Current();
  const std::string name = s.Name;
  // The events of the destruction still reach the slot; forget the controller afterwards.
  delete s.Controller;
  // The null pointer marks the slot as destroyed. The slot remains current, so its recorded events
  // can still be checked, while Current() refuses further calls.
  s.Controller = nullptr;
  Print("destroyed " + name);
}

// The language files the shown window applied, as its language controller lists them.
void KvHostShell::PrintLanguageFiles(TDLLBaseController* controller) {
  // Each step may find nothing: no window for the handle, no such component, or no published
  // property of that name. All of these lead to the silent return below.
  auto* form = dynamic_cast<TCustomForm*>(FindControl(controller->GetFormHandle()));
  TComponent* lang = form ? form->FindComponent("LangController") : nullptr;
  auto* files = lang && IsPublishedProp(lang, "AppliedFiles")
                    ? dynamic_cast<TStrings*>(GetObjectProp(lang, "AppliedFiles"))
                    : nullptr;
  if (!files || files->Count() == 0) return;
  std::string line = "language files:";
  for (int i = 0; i < files->Count(); ++i) line += " " + Utf8(files->Get(i));
  Print(line);
}

TCustomForm* KvHostShell::CurrentForm() {
  // While a dialog of the module is open, names refer to the most recently opened one and not to
  // the controller's window.
  if (!FDialogForms.empty()) return FDialogForms.back();
  const HWND h = Current().Controller->GetFormHandle();
  auto* form = dynamic_cast<TCustomForm*>(FindControl(h));
  if (!form) throw Failure("the controller holds no form");
  return form;
}

TComponent* KvHostShell::NamedControl(const std::string& name) {
  TCustomForm* form = CurrentForm();
  // NAME>N: the N-th field shown inside the named control, in tab order (the parts of a
  // composite control, which carry no names of their own).
  const std::size_t mark = name.find('>');
  const std::string own = mark == std::string::npos ? name : name.substr(0, mark);
  TComponent* c = form->FindComponent(Utf8ToCodePage(own, GetACP()));
  if (!c) throw Failure("no component named " + own + " on " + Utf8(form->Name()));
  if (mark == std::string::npos) return c;
  auto* parent = dynamic_cast<TWinControl*>(c);
  // atoi gives 0 for text that is not a number, so "Period>x" is refused below together with
  // "Period>0".
  const int n = std::atoi(name.c_str() + mark + 1);
  if (!parent || n < 1) throw Failure("no field " + name.substr(mark + 1) + " inside " + own);
  std::vector<TWinControl*> all;
  parent->GetTabOrderList(all);
  int seen = 0;
  for (TWinControl* w : all) {
    // A control with windowed children is a container and does not count; only the innermost
    // fields are numbered.
    if (!w->WinControls().empty()) continue;
    bool showing = true;
    // A field counts only if it and every control between it and the named parent are visible and
    // enabled. With the first of three fields hidden, "Period>2" therefore means the third one.
    for (TControl* up = w; up && up != parent; up = up->Parent())
      if (!up->Visible() || !up->Enabled()) showing = false;
    if (showing && ++seen == n) return w;
  }
  throw Failure("no field " + name.substr(mark + 1) + " inside " + own);
}

void KvHostShell::Pump() {
  if (Application) Application->PumpUntilIdle();
}

void KvHostShell::SetRc(Integer rc) {
  FHaveRc = true;
  FRc = rc;
}

void KvHostShell::SetValue(const Variant& v) {
  FHaveValue = true;
  // Kept as text, so a later "expect value" needs nothing from the module and sees the value as it
  // was at the call.
  FValue = VariantText(v);
}

int KvHostShell::Run(const std::vector<Action>& actions) {
  InstallDesktop();
  const bool ok = RunRange(actions, 0, actions.size());
  // An error is normally reported when the next action starts. The last action has no successor,
  // so one still pending is reported here.
  if (ok && FPendingError) {
    Print("FAIL: unexpected error: " + Quote(FErrorText));
    return kExitFailed;
  }
  if (ok) Print("passed");
  return ok ? kExitOk : kExitFailed;
}

// Finds the "end" that matches the block opened at open. For "modal, dialog, end, end" starting at
// 0 the depth goes 1, 2, 1, 0 and the result is 3. With no matching "end" the result is
// actions.size().
std::size_t KvHostShell::BlockEnd(const std::vector<Action>& actions, std::size_t open) {
  std::size_t end = open + 1;
  for (int depth = 1; end < actions.size(); ++end) {
    if (actions[end].verb == "modal" || actions[end].verb == "dialog") ++depth;
    if (actions[end].verb == "end" && --depth == 0) break;
  }
  return end;
}

// Runs the actions from first up to but not including last. RunAction receives i by reference and
// moves it to the "end" of a block, so the loop does not run that block's actions a second time.
bool KvHostShell::RunRange(const std::vector<Action>& actions, std::size_t first,
                          std::size_t last) {
  for (std::size_t i = first; i < last; ++i) {
    const Action& a = actions[i];
    // A raised error must be claimed by the very next action; anything but "expect error", even an
    // "echo", fails the scenario.
    if (FPendingError && !(a.verb == "expect" && a.args[0] == "error")) {
      Print("FAIL line " + std::to_string(a.line) + ": unexpected error: " + Quote(FErrorText));
      return false;
    }
    try {
      const bool go_on = RunAction(actions, i);
      PrintNewBoxes();
      // FDialogFailed stops the outer scenario as well when the actions of a dialog block have
      // failed.
      if (!go_on || FDialogFailed) return false;
    } catch (const Failure& f) {
      // Boxes shown before the failure are printed first, so the transcript keeps the order of
      // events.
      PrintNewBoxes();
      Print("FAIL line " + std::to_string(a.line) + ": " + f.what());
      return false;
    }
  }
  return true;
}

bool KvHostShell::IsPasswordControl(const TComponent* control) {
  const auto* edit = dynamic_cast<const TCustomEdit*>(control);
  return edit && edit->PasswordChar() != '\0';
}

std::string KvHostShell::Echo(const Action& a) {
  // What is typed into a password control is not shown: one "*" a character.
  bool masked = false;
  try {
    // The lookup needs a window, so before one exists the action is echoed unmasked.
    if (a.verb == "type" && !a.args.empty() && FCurrent && FCurrent->Controller && FCurrent->Controller->GetFormHandle())
      masked = IsPasswordControl(NamedControl(a.args[0]));
    // Keys go to whatever control has the focus, so that control decides about masking, not an
    // argument.
    if (a.verb == "key" && FCurrent && FCurrent->Controller && FCurrent->Controller->GetFormHandle())
      masked = IsPasswordControl(FindControl(GetFocus()));
  } catch (const Failure&) {
    // the action itself reports what is wrong
  }
  return EchoAction(a, masked);
}

// Carries out one action and may move index past a block. It returns false when a modal body
// failed, throws Failure when the scenario cannot go on, and turns any other exception into a
// pending error for the next action.
bool KvHostShell::RunAction(const std::vector<Action>& actions, std::size_t& index) {
  const Action& a = actions[index];
  FActionIndex = index;
  Print(Echo(a));
  if (a.verb == "expect") {
    Expect(a);
    return true;
  }
  if (a.verb == "echo") return true;
  // Set after "expect" and "echo" have returned, so several expectations in a row all refer to the
  // same earlier action.
  FLastCallIndex = index;
  try {
    if (a.verb == "controller") {
      NewController(a.args.empty() ? std::string() : a.args[0]);
    } else if (a.verb == "use") {
      // Cleared first, so an unknown name leaves no controller current.
      FCurrent = nullptr;
      for (auto& s : FSlots)
        if (s->Name == a.args[0]) FCurrent = s.get();
      if (!FCurrent) throw Failure("no controller named " + a.args[0]);
    } else if (a.verb == "destroy") {
      DestroyCurrent();
    } else if (a.verb == "init") {
      const Variant params = a.value ? ToVariant(*a.value) : FDefaultInitParams;
      Print("Initialize(" + VariantText(params) + ")");
      const Integer rc = Current().Controller->Initialize(params);
      SetRc(rc);
      Print("Initialize -> " + std::to_string(rc));
    } else if (a.verb == "show" || a.verb == "hide") {
      Current().Controller->SetFormVisible(a.verb == "show");
    } else if (a.verb == "modal") {
      // The actions up to the matching "end" run while the window is modal.
      const std::size_t end = BlockEnd(actions, index);
      ModalBody body{&actions, index + 1, end};
      // Registered before the call, because ShowFormModal returns only when the window has closed
      // and the body has to run in the meantime. Ran and Ok on the stack entry tell afterwards
      // what happened.
      FModalBodies.push_back(body);
      Variant result;
      try {
        result = Current().Controller->ShowFormModal();
      } catch (...) {
        // The entry must go on an exception as well, or an enclosing modal window would find the
        // wrong body on top.
        FModalBodies.pop_back();
        throw;
      }
      const bool ran = FModalBodies.back().Ran;
      const bool ok = FModalBodies.back().Ok;
      FModalBodies.pop_back();
      index = end;  // continue after "end"
      // If the call returned without the body having run, its actions run now, so their
      // expectations are still checked.
      if (!ran && !RunRange(actions, body.First, body.Last)) return false;
      if (ran && !ok) return false;
      SetValue(result);
      PrintNewBoxes();  // the modal window's end comes before the call's result
      Print("ShowFormModal -> " + VariantText(result));
    } else if (a.verb == "dialog") {
      // The actions up to the matching "end" run when the module shows the dialog.
      const std::size_t end = BlockEnd(actions, index);
      // Only stored here; moving index to the "end" keeps the actions from running before the
      // dialog appears.
      FDialogBodies.push_back({&actions, index + 1, end, a.args[0]});
      index = end;
    } else if (a.verb == "end") {
      // reached only inside a modal body: nothing to do
    } else if (a.verb == "apply") {
      const Integer rc = Current().Controller->ApplyParams(ToVariant(*a.value));
      SetRc(rc);
      Print("ApplyParams -> " + std::to_string(rc));
    } else if (a.verb == "hostevent") {
      const Integer rc = Current().Controller->HandleHostEvent(
          static_cast<Integer>(ToInteger(a.args[0])), 0, ToVariant(*a.value));
      SetRc(rc);
      Print("HandleHostEvent -> " + std::to_string(rc));
    } else if (a.verb == "info") {
      // The preset text shows up in the result when the module leaves the parameter untouched.
      Variant info = Variant(AnsiString("(unset)"));
      const Integer rc = Current().Controller->GetFormInfo(info);
      SetRc(rc);
      SetValue(info);
      Print("GetFormInfo -> " + std::to_string(rc) + " " + FValue);
    } else if (a.verb == "version") {
      SetValue(Variant(Current().Controller->GetVersion()));
      Print("GetVersion -> " + FValue);
    } else if (a.verb == "visible") {
      SetValue(Variant(Current().Controller->GetFormVisible()));
      Print("GetFormVisible -> " + FValue);
    } else if (a.verb == "handle") {
      const HWND h = Current().Controller->GetFormHandle();
      // The handle itself can differ from run to run, so only whether there is one is reported.
      SetValue(Variant(AnsiString(h ? "nonzero" : "0")));
      Print("GetFormHandle -> " + FValue);
    } else if (a.verb == "closed") {
      SetValue(Variant(Current().Controller->IsFormClosed()));
      Print("IsFormClosed -> " + FValue);
    } else if (a.verb == "closeform") {
      Current().Controller->CloseForm();
    } else if (a.verb == "pump") {
      Pump();
    } else if (a.verb == "wait-closed") {
      Pump();
      // On a display the person closes the window: its messages run until then.
      if (CurrentDisplay()) RunDisplayLoop([this] { return Current().Controller->IsFormClosed(); });
      if (!Current().Controller->IsFormClosed()) throw Failure("the form is still open");
    } else if (a.verb == "type") {
      auto* target = dynamic_cast<TWinControl*>(NamedControl(a.args[0]));
      if (!target) throw Failure(a.args[0] + " is not a windowed control");
      TypeText(target, Utf8ToCodePage(a.args[1], GetACP()));
    } else if (a.verb == "key") {
      for (const std::string& k : a.args) PressKey(k);
    } else if (a.verb == "focus") {
      auto* target = dynamic_cast<TWinControl*>(NamedControl(a.args[0]));
      if (!target) throw Failure(a.args[0] + " is not a windowed control");
      CurrentForm()->FocusControl(target);
    } else if (a.verb == "click") {
      ClickControl(NamedControl(a.args[0]));
    } else if (a.verb == "snapshot") {
      SaveSnapshot(a.args[0]);
    } else if (a.verb == "answer") {
      // Queued in advance: an answer has to be in the scenario before the action that makes the
      // module ask.
      FAnswers.push_back({a.args[0], a.args[1]});
    } else if (a.verb == "lookup") {
      FLookupAnswers.push_back(a);  // the host's lookup windows (HostLookup.cpp)
    } else if (a.verb == "pickdate") {
      FDateAnswers.push_back(a);
    }
  } catch (const Failure&) {
    // A Failure is a fault of the scenario and ends the run, so it must not reach the handler
    // below, where "expect error" could claim it.
    throw;
  } catch (...) {
    FPendingError = true;
    FErrorText = CurrentExceptionText();
    Print("error: " + Quote(FErrorText));
  }
  return true;
}

void KvHostShell::Expect(const Action& a) {
  const std::string& what = a.args[0];
  auto fail = [&](const std::string& why) { throw Failure("expect " + what + ": " + why); };
  if (what == "error") {
    if (!FPendingError) fail("the previous action raised nothing");
    // The expected text may be any part of the message. Without one, any error will do.
    if (a.args.size() > 1 && FErrorText.find(a.args[1]) == std::string::npos)
      fail("the error was " + Quote(FErrorText));
    // Clearing the flag is what lets the next action run.
    FPendingError = false;
    return;
  }
  if (what == "rc") {
    if (!FHaveRc) fail("no call gave a result yet");
    if (FRc != ToInteger(a.args[1])) fail("rc is " + std::to_string(FRc));
    return;
  }
  if (what == "value") {
    if (!FHaveValue) fail("no call gave a value yet");
    const std::string want = VariantText(ToVariant(*a.value));
    if (FValue != want) fail("the value is " + FValue + ", not " + want);
    return;
  }
  if (what == "box") {
    // Boxes are claimed in the order shown. Only the first unclaimed one is compared, so a
    // mismatch fails even if a later box would fit.
    for (BoxRecord& b : FBoxes) {
      if (b.Expected) continue;
      if (a.args.size() > 1 && b.Text.find(a.args[1]) == std::string::npos)
        fail("the next box says " + Quote(b.Text));
      b.Expected = true;
      return;
    }
    fail("no message box was shown");
  }
  if (what == "no-box") {
    // Boxes already claimed by "expect box" do not count.
    for (const BoxRecord& b : FBoxes)
      if (!b.Expected) fail("a box was shown: " + Quote(b.Text));
    return;
  }
  // The events stay readable after the controller was destroyed.
  if (!FCurrent) throw Failure("no controller (use \"controller\" first)");
  Slot& s = *FCurrent;
  if (what == "event") {
    const Integer code = static_cast<Integer>(ToInteger(a.args[1]));
    std::size_t n = 0;
    for (const EventRecord& e : s.Events) n += e.Code == code;
    // Without a count the event must have arrived at least once; with one the number must be
    // exact, so 0 demands that it never came.
    if (a.args.size() > 2 ? n != static_cast<std::size_t>(ToInteger(a.args[2])) : n == 0)
      fail(Hex(code) + " arrived " + std::to_string(n) + " times");
    return;
  }
  if (what == "last-events") {
    std::vector<Integer> got, want;
    for (const EventRecord& e : s.Events)
      if (e.Action == FLastCallIndex) got.push_back(e.Code);
    for (std::size_t i = 1; i < a.args.size(); ++i)
      want.push_back(static_cast<Integer>(ToInteger(a.args[i])));
    // Codes, order and number must all agree. With no codes given, the action must have raised no
    // event.
    if (got != want) {
      std::string list;
      for (Integer c : got) list += " " + Hex(c);
      fail("the action before raised [" + list + " ]");
    }
    return;
  }
  if (what == "event-result") {
    const Integer code = static_cast<Integer>(ToInteger(a.args[1]));
    // When the code arrived several times, the latest record counts.
    const EventRecord* last = nullptr;
    for (const EventRecord& e : s.Events)
      if (e.Code == code) last = &e;
    if (!last) fail(Hex(code) + " never arrived");
    if (last->ResultCode != ToInteger(a.args[2]))
      fail("ResultCode was " + std::to_string(last->ResultCode));
    if (a.value && last->ResultValue != VariantText(ToVariant(*a.value)))
      fail("ResultValue was " + last->ResultValue);
    return;
  }
  Current();  // the expectations below need a live controller
  if (what == "result") {
    if (s.Controller->ResultCode != ToInteger(a.args[1]))
      fail("ResultCode is " + std::to_string(s.Controller->ResultCode));
    if (a.value && VariantText(s.Controller->ResultValue) != VariantText(ToVariant(*a.value)))
      fail("ResultValue is " + VariantText(s.Controller->ResultValue));
    return;
  }
  if (what == "closed" || what == "open") {
    const bool closed = s.Controller->IsFormClosed();
    if (closed != (what == "closed")) fail(closed ? "the form is closed" : "the form is open");
    return;
  }
  if (what == "focused") {
    auto* c = dynamic_cast<TWinControl*>(NamedControl(a.args[1]));
    // The handle is checked for existence first, so asking for it does not create a window just
    // for the comparison.
    if (!c || !c->HandleAllocated() || GetFocus() != c->Handle()) {
      TWinControl* f = FindControl(GetFocus());
      fail("the focus is on " + (f ? Utf8(f->Name()) : std::string("no control of the form")));
    }
    return;
  }
  if (what == "control") {
    TComponent* c = NamedControl(a.args[1]);
    const AnsiString prop = Utf8ToCodePage(a.args[2], GetACP());
    if (!IsPublishedProp(c, prop)) fail(a.args[1] + " has no property " + a.args[2]);
    // The false asks for the property's own value instead of a text form, so numbers are compared
    // with numbers in the scenario.
    const std::string got = VariantText(GetPropValue(c, prop, false));
    const std::string want = VariantText(ToVariant(*a.value));
    if (got != want) fail(a.args[1] + "." + a.args[2] + " is " + got + ", not " + want);
    return;
  }
}

}  // namespace kvhost
