// The host shell's scenario reader.
//
// A scenario drives one run of the host shell: which controllers it gets from the module,
// how it starts, shows and closes the module's window, what a user does in that window, and
// what the run must show. It is a UTF-8 text file with one action a line:
//
//   # a comment; blank lines are ignored
//   verb argument argument ...
//
// Arguments are separated by blanks. A text with blanks goes in double quotes, with the
// escapes \" \\ \n \r \t and \xHH (one byte). A value (for start parameters, host parameter
// packages and expected values) is written as a literal:
//   12  -3  0x100         integers
//   1.5                   a floating-point number
//   "text"  or  word      a text (a bare word that is not a number or a keyword)
//   true  false           Booleans
//   null  empty           Null and Unassigned
//   [v, v, ...]           an array indexed from 0, nested as needed ([] is an empty array)
// Texts reach the module in the system ANSI code page.
//
// Controllers
//   controller [NAME]       GetController: a new controller, which becomes the current one
//                           (named NAME, else c1, c2 ...); the host sets its SystemObject and
//                           OnHostEvent at once. Every action below works on the current one.
//   use NAME                makes another controller current
//   destroy                 deletes the current controller (the host's own destruction)
//
// Calls of the contract (each prints its result; "rc" is the last integer result)
//   init [VALUE]            Initialize; without VALUE the start parameters of the command line
//   show | hide             SetFormVisible(true | false)
//   modal                   ShowFormModal: the actions after it, up to "end", run while the
//                           window is shown modally; the modal result becomes the last value
//   end                     ends the actions of a "modal"
//   apply VALUE             ApplyParams(VALUE)
//   hostevent TYPE VALUE    HandleHostEvent(TYPE, 0, VALUE)
//   info                    GetFormInfo; the last value is the info array (a host text
//                           "(unset)" stays when the module leaves it untouched)
//   version                 GetVersion (the last value)
//   visible                 GetFormVisible (the last value)
//   handle                  GetFormHandle (the last value: "0" or "nonzero")
//   closed                  IsFormClosed (the last value)
//   closeform               CloseForm
//
// The user in the window
//   type CONTROL TEXT       focuses the named control and types the text as key presses
//   key KEY [KEY ...]       presses keys in the focused control of the form: a character, or
//                           a name (Enter, Esc, Tab, Space, Backspace, Delete, Insert, Home,
//                           End, PageUp, PageDown, Up, Down, Left, Right, F1 ... F12), each
//                           with optional prefixes Ctrl+ Shift+ Alt+ (as in Ctrl+Shift+Tab)
//   focus CONTROL           gives the named control the focus
//   click CONTROL           clicks the named control with the mouse
//   answer MATCH BUTTON     the next message box or dialog whose caption or text contains
//                           MATCH ("*" for any) is answered with BUTTON (OK, Cancel, Yes,
//                           No, Abort, Retry, Ignore, All, NoToAll, YesToAll)
//   pump                    delivers the queued messages until the queue is empty
//   wait-closed             pumps until the current controller's form is gone; fails when it
//                           is still there after the queue ran dry
//
// What the run must show (a failed expectation ends the run with exit code 1)
//   expect rc N             the last integer result
//   expect value VALUE      the last value (compared as the transcript prints it)
//   expect error [TEXT]     the previous action raised an exception (whose message contains
//                           TEXT); without this line right after it, an exception fails the run
//   expect event CODE [N]   the current controller received event CODE (exactly N times)
//   expect last-events [CODE ...]  exactly these events, in this order, were received during
//                           the action before (none when no CODE is given)
//   expect event-result CODE RESULTCODE [VALUE]  when event CODE last arrived, the
//                           controller's ResultCode and ResultValue were these
//   expect result CODE [VALUE]  the current controller's ResultCode (and ResultValue)
//   expect box [TEXT]       a message box not yet expected was shown (its text containing
//                           TEXT); takes the oldest such box
//   expect no-box           no message box is left that was not expected
//   expect closed | open    IsFormClosed is true | false
//   echo TEXT               prints a line into the transcript
//
// The host's lookup windows (the system object's Com_F2Window), each answer taken by the
// next window of its kind that the module opens
//   lookup choose CODE ...  chooses the rows whose first column is CODE, then OK (Cancel,
//                           and the run fails, when one is not in the list)
//   lookup filter TEXT      types TEXT into the window's filter, then OK on the first row
//                           left (Cancel, and the run fails, when none is left)
//   lookup cancel           Cancel
//   pickdate YYYYMMDD       types the date into the date picker, then OK
//   pickdate cancel         Cancel
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvhost {

// A value literal of a scenario.
struct ScenarioValue {
  enum class Kind { Empty, Null, Boolean, Integer, Float, Text, Array };
  Kind kind = Kind::Empty;
  bool boolean = false;
  std::int64_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<ScenarioValue> items;

  // The literal's text as a scenario would write it ("[1, \"a\", null]").
  std::string ToString() const;
};

// One action: the verb and its arguments as written (quotes removed, escapes resolved), and
// the value literal where the verb takes one.
struct Action {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::optional<ScenarioValue> value;
};

// A scenario that cannot be read: the line and the reason.
class ScenarioError : public std::runtime_error {
 public:
  // A scenario that cannot be had at all (its file), named by the reason alone.
  explicit ScenarioError(const std::string& reason) : std::runtime_error(reason), line_(0) {}
  ScenarioError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The limits of what a scenario may hold: arrays nested at most this deep in one value, and
// a scenario text (file) of at most this many bytes.
constexpr int kMaxValueDepth = 200;
constexpr std::size_t kMaxScenarioSize = 4 * 1024 * 1024;

// The text of the scenario file at path ("-": standard input); raises ScenarioError naming
// the file when it is a folder, cannot be read or is larger than kMaxScenarioSize.
std::string ReadScenarioFile(const std::string& path);
// Reads a scenario text; raises ScenarioError for the first line that cannot be read (an
// unknown verb, a wrong number of arguments, a broken literal or quote, a value nested deeper
// than kMaxValueDepth), and ScenarioError (line 0) for a text larger than kMaxScenarioSize.
std::vector<Action> ParseScenario(const std::string& text);
// Reads one value literal (the whole text); raises ScenarioError (line 0) when it is broken.
ScenarioValue ParseValue(const std::string& text);
// The text with every control byte written as an escape (\n, \r, \t, \xHH), as values are
// printed, so that nothing a scenario or the module holds reaches a terminal raw or cuts a
// message short (a NUL byte).
std::string EscapeControls(const std::string& text);
// The transcript line of an action, "> verb arguments", control bytes escaped. With secret
// (the action types into a password control) the typed text shows one "*" a byte.
std::string EchoAction(const Action& a, bool secret);

}  // namespace kvhost
