// The host shell's side of its lookup windows: the scenario's "lookup" and "pickdate"
// answers acted out in the windows of the system object's Com_F2Window.
#include "peers/host/HostShell.h"
#include "peers/sysobj/LookupWindow.h"
#include "platform/rtl/codepage.h"

namespace kvhost {

// Answers the two kinds of lookup window from separate queues, one entry per window in the order
// they open. The result tells the desktop responder whether the form was one of these: true stops
// it from trying its dialog and modal blocks, even when no answer was left, and false passes the
// form on.
bool KvHostShell::AnswerLookupWindow(TCustomForm& form) {
  auto ui = [](const std::string& utf8) { return Utf8ToCodePage(utf8, GetACP()); };
  if (auto* list = dynamic_cast<kvsys::KvLookupForm*>(&form)) {
    const std::string caption = CodePageToUtf8(list->Caption(), GetACP());
    if (FLookupAnswers.empty()) {
      Print("lookup " + caption + ": no answer given");
      return true;  // left open: the module's call fails, the run does not hang
    }
    // A copy, so the action and the reference to its first argument stay valid after the queue
    // entry is erased.
    const Action a = FLookupAnswers.front();
    FLookupAnswers.erase(FLookupAnswers.begin());
    const std::string& how = a.args[0];
    bool ok = true;
    if (how == "choose" && a.args.size() > 1) {
      std::vector<AnsiString> codes;
      for (size_t i = 1; i < a.args.size(); ++i) codes.push_back(ui(a.args[i]));
      ok = kvsys::ChooseLookupRows(*list, codes);
    } else if (how == "filter" && a.args.size() == 2) {
      kvsys::FilterLookup(*list, ui(a.args[1]));
      // Filtering alone leaves the window open; the first remaining row is then chosen, and that
      // fails the answer if it can't be done.
      ok = kvsys::ChooseFirstLookupRow(*list);
    } else if (how == "cancel" && a.args.size() == 1) {
      kvsys::CancelLookup(*list);
    } else {
      // An unknown word or a wrong argument count, such as "choose" without codes, still closes
      // the window by cancelling but counts as failed.
      kvsys::CancelLookup(*list);
      ok = false;
    }
    Print("lookup " + caption + " rows=" + std::to_string(list->lvRows->Items()->Count()) +
          " " + how + (ok ? "" : " failed"));
    if (!ok) {
      // The failure is stored rather than thrown, because this runs inside the desktop's callback.
      FPendingError = true;
      FErrorText = "lookup (line " + std::to_string(a.line) + "): cannot " + how + " in " + caption;
    }
    return true;
  }
  if (auto* picker = dynamic_cast<kvsys::KvDatePickerForm*>(&form)) {
    if (FDateAnswers.empty()) {
      Print("pickdate: no answer given");
      return true;
    }
    const Action a = FDateAnswers.front();
    FDateAnswers.erase(FDateAnswers.begin());
    // Printed before acting, so the line shows the date the window offered, not the one picked.
    Print("pickdate " + a.args[0] + " (shown " +
          CodePageToUtf8(picker->edDate->Text(), GetACP()) + ")");
    if (a.args[0] == "cancel")
      kvsys::CancelLookup(*picker);
    else
      kvsys::PickDateIn(*picker, ui(a.args[0]));
    return true;
  }
  return false;
}

}  // namespace kvhost
