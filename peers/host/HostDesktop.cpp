// The host shell's side of the desktop: message boxes answered by the scenario and printed,
// the module's modal window driven by the actions of a "modal" block, the module's own
// dialogs by those of a "dialog" block, and the user's keys and clicks.
#include <cctype>
#include <map>

#include "peers/host/HostShell.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/graphics/png.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menus.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace kvhost {

namespace {

// Plays the user's part at the desktop. InstallDesktop registers a responder that receives each
// form shown and either answers it from the scenario's queues or runs the block of actions meant
// for it. PrintNewBoxes later walks the desktop's records and prints what happened, joining its
// lines to the responder's notes by record index. The remaining methods turn scenario actions into
// typed text, key presses, clicks and snapshots.
std::string Utf8(const AnsiString& s) { return CodePageToUtf8(s, GetACP()); }

const char* DialogKind(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "confirmation";
    default: return "plain";
  }
}

// Key names of the scenario format.
const std::map<std::string, Word>& KeyNames() {
  static const std::map<std::string, Word> names = {
      {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},   {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},
      {"SPACE", VK_SPACE},  {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT},
      {"HOME", VK_HOME},    {"END", VK_END}, {"PAGEUP", VK_PRIOR}, {"PAGEDOWN", VK_NEXT},
      {"LEFT", VK_LEFT},    {"UP", VK_UP},   {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN},
  };
  return names;
}

}  // namespace

// The flag makes a repeated call harmless, so only one responder is registered at a time. The
// order of tests in the callback matters: message boxes first, then lookup windows, then "dialog"
// blocks, and the "modal" block last, because that one accepts a form of any class.
void KvHostShell::InstallDesktop() {
  if (FDesktopInstalled) return;
  FDesktopInstalled = true;
  FResponderId = Desktop().AddResponder(
      KvResponderMatch{},
      [this](TCustomForm& form, KvDesktopRecord& record) {
        if (auto* box = dynamic_cast<TMessageForm*>(&form)) {
          // The box's record is the desktop's newest: the one given here is a copy.
          (void)record;
          // Stored under the record's index, since PrintNewBoxes looks the kind up by that same
          // index.
          FBoxKinds[Desktop().Records().size() - 1] = DialogKind(box->DlgType);
          // The first answer whose text occurs in the message or caption wins and is used up, so
          // order counts: with "Save" before "*", a box saying "Save changes?" takes "Save" and
          // leaves "*" for a later box.
          for (std::size_t i = 0; i < FAnswers.size(); ++i) {
            const AnsiString match = Utf8ToCodePage(FAnswers[i].Match, GetACP());
            if (FAnswers[i].Match == "*" || AnsiPos(match, box->MessageText) > 0 ||
                AnsiPos(match, box->Caption()) > 0) {
              const std::string button = FAnswers[i].Button;
              FAnswers.erase(FAnswers.begin() + static_cast<std::ptrdiff_t>(i));
              PressButton(form, button);
              return;
            }
          }
          return;  // nothing answers it: the box takes its default button
        }
        if (AnswerLookupWindow(form)) return;
        // A window of the module's own shown modally: the actions of its "dialog" block.
        if (!FDialogBodies.empty() && Utf8(form.ClassName()) == FDialogBodies.front().Class) {
          // Copied and taken off the queue before its actions run, because those actions may open
          // another window and re-enter this callback, which must then see the next block at the
          // front.
          const DialogBody body = FDialogBodies.front();
          FDialogBodies.erase(FDialogBodies.begin());
          FDialogForms.push_back(&form);
          const bool ok = RunRange(*body.Actions, body.First, body.Last);
          FDialogForms.pop_back();
          // Only a failure is noted, so a later block that succeeds doesn't hide it.
          if (!ok) FDialogFailed = true;
          return;
        }
        // The module's window shown modally: the actions of the "modal" block run now.
        if (!FModalBodies.empty() && !FModalBodies.back().Ran) {
          ModalBody& body = FModalBodies.back();
          // Set before the actions run: a window they open comes back through this callback and
          // would otherwise start the same block again.
          body.Ran = true;
          body.Ok = RunRange(*body.Actions, body.First, body.Last);
        }
      },
      -1);
}

// The callback holds this object's pointer, so it has to be unregistered before the shell is
// destroyed. Clearing the flag lets InstallDesktop register again.
void KvHostShell::RemoveDesktop() {
  if (!FDesktopInstalled) return;
  FDesktopInstalled = false;
  Desktop().RemoveResponder(FResponderId);
}

// Can be called repeatedly: FPrintedRecords marks how far the records have been printed, and
// FOpenModals keeps the indexes of modal forms announced as shown but not yet ended. A form still
// open at one call prints "shown", then its result at a later call; one already ended when first
// seen prints only the result.
void KvHostShell::PrintNewBoxes() {
  const auto& records = Desktop().Records();
  // A modal loop has ended once it has a result or failed.
  auto ended = [](const KvDesktopRecord& r) { return r.Result != mrNone || r.Failed; };
  auto printModal = [&](const KvDesktopRecord& r) {
    Print("modal " + Utf8(r.FormClass) + (r.Failed ? " failed" : " result=" + std::to_string(r.Result)));
  };
  for (auto it = FOpenModals.begin(); it != FOpenModals.end();) {
    // Endings of earlier forms are printed before any new record.
    if (*it < records.size() && ended(records[*it])) {
      printModal(records[*it]);
      it = FOpenModals.erase(it);
    } else {
      ++it;
    }
  }
  for (; FPrintedRecords < records.size(); ++FPrintedRecords) {
    const KvDesktopRecord& r = records[FPrintedRecords];
    if (r.Kind == "ModalForm") {
      if (ended(r)) {
        printModal(r);
      } else {
        Print("modal " + Utf8(r.FormClass) + " shown");
        FOpenModals.push_back(FPrintedRecords);
      }
      continue;
    }
    BoxRecord b;
    auto kind = FBoxKinds.find(FPrintedRecords);
    // Boxes the responder did not classify fall back to the record's own kind.
    b.Kind = kind != FBoxKinds.end() ? kind->second : Utf8(r.Kind);
    b.Caption = Utf8(r.Caption);
    b.Text = Utf8(r.Text);
    for (const AnsiString& name : r.Buttons) b.Buttons += (b.Buttons.empty() ? "" : ",") + Utf8(name);
    b.Answer = Utf8(r.Pressed);
    Print("box " + b.Kind + " caption=" + Quote(b.Caption) + " text=" + Quote(b.Text) +
          " buttons=" + b.Buttons + " answer=" + (b.Answer.empty() ? "none" : b.Answer) +
          (r.ByDefault ? " (default)" : ""));
    FBoxes.push_back(std::move(b));
  }
}

// The global TypeText takes no target, so focus has to move first.
void KvHostShell::TypeText(TWinControl* target, const AnsiString& text) {
  CurrentForm()->FocusControl(target);
  ::TypeText(text);
  Pump();
}

// Strips modifiers from the left, in any letter case, then resolves what remains as a named key, a
// function key, or a single character. "Ctrl+Shift+F5" collects two modifiers, leaves "F5" and
// gives VK_F1 + 4.
void KvHostShell::PressKey(const std::string& spec) {
  TShiftState shift;
  std::string rest = spec;
  for (;;) {
    const std::size_t plus = rest.find('+');
    // A plus sign at the very end is the key itself, not a separator, so "+" alone reaches the
    // single-character case.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    const std::string mod = UpperCase(rest.substr(0, plus));
    if (mod == "CTRL") shift.Include(ssCtrl);
    else if (mod == "SHIFT") shift.Include(ssShift);
    else if (mod == "ALT") shift.Include(ssAlt);
    else throw Failure("unknown key prefix " + rest.substr(0, plus) + " in " + spec);
    rest = rest.substr(plus + 1);
  }
  Word key = 0;
  const std::string name = UpperCase(rest);
  if (auto it = KeyNames().find(name); it != KeyNames().end()) {
    // Named keys are tried before the one-character case; a lone "F" fails the length test below
    // and is treated as a letter.
    key = it->second;
  } else if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    const int n = std::atoi(name.c_str() + 1);
    if (n < 1 || n > 12) throw Failure("unknown key " + spec);
    key = static_cast<Word>(VK_F1 + n - 1);
  } else if (rest.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (std::isalpha(c)) {
      key = static_cast<Word>(std::toupper(c));
      // Virtual key codes for letters have no case, so "A" is sent as the A key with Shift and "a"
      // as the same key without it.
      if (std::isupper(c)) shift.Include(ssShift);
    } else if (std::isdigit(c)) {
      key = c;
    } else {
      // Other characters are typed as they are.
      ::TypeText(rest);
      Pump();
      return;
    }
  } else {
    throw Failure("unknown key " + spec);
  }
  ::PressKey(key, shift);
  Pump();
}

void KvHostShell::ClickControl(TComponent* control) {
  // A menu item is picked as from its open menu.
  if (auto* item = dynamic_cast<TMenuItem*>(control)) {
    item->Click();
    Pump();
    return;
  }
  auto* c = dynamic_cast<TControl*>(control);
  // Components that are neither menu items nor controls have nothing to click and fail the action.
  if (!c) throw Failure(Utf8(control->Name()) + " is not a control");
  ::ClickControl(c);
}

void KvHostShell::SaveSnapshot(const std::string& file) {
  TCustomForm* form = CurrentForm();
  TBitmap bitmap;
  // The bitmap needs the form's size before painting, as it starts out empty.
  bitmap.SetSize(form->Width(), form->Height());
  form->PaintTo(bitmap.Canvas(), 0, 0);
  SavePngToFile(bitmap, AnsiString(file));
  Print("snapshot " + Utf8(form->Name()) + " " + std::to_string(form->Width()) + "x" +
        std::to_string(form->Height()));
}

}  // namespace kvhost
