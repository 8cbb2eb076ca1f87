// The host shell: plays the suite's host for a module library.
//
// It loads the library by path, gets controllers from its GetController export, hands each
// the host's system object and its event callback, and runs a scenario (Scenario.h) against
// them: the calls of the host contract, what a user does in the module's window, and the
// expectations the run must meet. Everything that happens is printed as a transcript: each
// action, each host event with its code, each message box shown, each result.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/DLLBaseCtrller.h"
#include "peers/host/Scenario.h"
#include "platform/rtl/variant.h"

class TCustomForm;
class TWinControl;
class TComponent;

namespace kvhost {

// The exit codes of the host shell.
enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitLoad = 3 };

// A scenario value as a Variant: texts in the system ANSI code page, arrays from 0.
Variant ToVariant(const ScenarioValue& value);
// A Variant as the transcript prints it (the scenario literal syntax, texts in UTF-8).
std::string VariantText(const Variant& value);
// A text as a scenario literal ("a \"b\"").
std::string Quote(const std::string& utf8);
// The name of an event code ("ceFormCreated"), or "" for an unknown code.
const char* EventName(Integer code);

// One message box or dialog the module showed.
struct BoxRecord {
  std::string Kind;     // "error", "warning", "information", "confirmation", "plain"
  std::string Caption;  // UTF-8
  std::string Text;     // UTF-8
  std::string Buttons;  // "OK,Cancel"
  std::string Answer;   // the button that answered it
  bool Expected = false;
};

class KvHostShell : public TObject {
 public:
  explicit KvHostShell(std::ostream& out);
  ~KvHostShell() override;

  // Loads the module library and finds its GetController; false (with a transcript line)
  // when it cannot.
  bool Load(const std::string& libraryPath);
  // Destroys the controllers still held and unloads the library.
  void Unload();

  // The start parameters "init" uses when the scenario gives none.
  void SetDefaultInitParams(Variant params) { FDefaultInitParams = std::move(params); }

  // Runs the actions; answers an ExitCode.
  int Run(const std::vector<Action>& actions);

  // The controllers' event callback (bound as OnHostEvent).
  void HostEvent(Integer EventCode, TObject* Sender);
  // Prints the language files the controller's window applied when it was shown.
  void PrintLanguageFiles(TDLLBaseController* controller);

  const std::vector<BoxRecord>& Boxes() const { return FBoxes; }

 private:
  struct EventRecord {
    Integer Code = 0;
    Integer ResultCode = 0;
    std::string ResultValue;
    std::size_t Action = 0;  // the index of the action during which it arrived
  };
  struct Slot {
    std::string Name;
    TDLLBaseController* Controller = nullptr;
    std::vector<EventRecord> Events;
  };
  struct Answer {
    std::string Match;   // UTF-8, "*" for any
    std::string Button;  // "OK", "Cancel" ...
  };
  // An expectation that failed, or an action that could not be carried out.
  class Failure : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // The actions of a "modal" block, run while the module's window is modal.
  struct ModalBody {
    const std::vector<Action>* Actions = nullptr;
    std::size_t First = 0;
    std::size_t Last = 0;
    bool Ran = false;
    bool Ok = true;
  };

  // The actions of a "dialog" block, run when the module shows a modal window of the class.
  struct DialogBody {
    const std::vector<Action>* Actions = nullptr;
    std::size_t First = 0;
    std::size_t Last = 0;
    std::string Class;
  };

  // The index of the "end" that closes the block opened at index open.
  static std::size_t BlockEnd(const std::vector<Action>& actions, std::size_t open);
  // Runs actions [first, last); returns false when the run has to stop.
  bool RunRange(const std::vector<Action>& actions, std::size_t first, std::size_t last);
  bool RunAction(const std::vector<Action>& actions, std::size_t& index);
  void Expect(const Action& a);
  Slot& Current();
  Slot* FindSlot(const TObject* controller);
  TCustomForm* CurrentForm();
  TComponent* NamedControl(const std::string& name);
  void NewController(const std::string& name);
  void DestroyCurrent();
  void Pump();
  void Print(const std::string& line);
  // The transcript line of an action: "> verb arguments", text typed into a password control
  // masked.
  std::string Echo(const Action& a);
  static bool IsPasswordControl(const TComponent* control);
  void SetRc(Integer rc);
  void SetValue(const Variant& v);

  // The desktop: message boxes and dialogs answered by the scenario and recorded.
  void InstallDesktop();
  void RemoveDesktop();
  // Prints (and keeps for "expect box") the boxes shown since the last call.
  void PrintNewBoxes();
  void TypeText(TWinControl* target, const AnsiString& text);
  void PressKey(const std::string& spec);
  void ClickControl(TComponent* control);
  // The current form painted and written as a PNG picture.
  void SaveSnapshot(const std::string& file);

  std::ostream& FOut;
  std::string FLibraryPath;
  HMODULE FLibrary = nullptr;
  TGetControllerProc FGetController = nullptr;
  Variant FSystemObject;
  Variant FDefaultInitParams;
  std::vector<std::unique_ptr<Slot>> FSlots;
  Slot* FCurrent = nullptr;
  int FNextNumber = 1;
  std::size_t FActionIndex = 0;
  std::size_t FLastCallIndex = static_cast<std::size_t>(-1);  // the last action not an expect
  // The last results, for "expect rc" and "expect value".
  bool FHaveRc = false;
  Integer FRc = 0;
  bool FHaveValue = false;
  std::string FValue;
  // An exception the last action raised, until an "expect error" takes it.
  bool FPendingError = false;
  std::string FErrorText;
  std::vector<BoxRecord> FBoxes;
  std::vector<Answer> FAnswers;
  std::vector<ModalBody> FModalBodies;
  // "dialog" blocks waiting for their window, the windows whose block runs now (the
  // innermost is the form the actions name controls of), and whether a block failed.
  std::vector<DialogBody> FDialogBodies;
  std::vector<TCustomForm*> FDialogForms;
  bool FDialogFailed = false;
  bool FDesktopInstalled = false;
  int FResponderId = 0;
  std::size_t FPrintedRecords = 0;
  std::map<std::size_t, std::string> FBoxKinds;  // desktop record -> the box's kind
  // Modal forms printed as shown whose loop had not ended yet (desktop record indexes).
  std::vector<std::size_t> FOpenModals;

  // The host's lookup windows (peers/sysobj), answered by "lookup" and "pickdate" actions in
  // the order they were given (HostLookup.cpp).
  std::vector<Action> FLookupAnswers;
  std::vector<Action> FDateAnswers;
  // Answers form when it is a lookup window or date picker; false for any other form.
  bool AnswerLookupWindow(TCustomForm& form);
};

}  // namespace kvhost
