// End to end through the host shell: the report window's Cancel from a field whose check
// shows a box, and the date picker's start.
#include <ctime>

#include "KvHostTest.h"

namespace {

class ReportWindowTest : public HostTest {};

const std::string kStart = "controller\ninit\nexpect rc 0\nshow\npump\n";

// Leaving ed01 with a code that does not exist towards Cancel: the 7.0 form checks the code
// and shows its box, which gives the release of the mouse to Cancel, and Cancel closes the
// form while its own press is still being handled. The 9.0 form checks nothing towards
// Cancel. Either way the form goes, once, and the host lives on.
TEST_F(ReportWindowTest, CancelFromAFieldWithABadCodeClosesTheFormOnce) {
  const bool checks = HostModuleBuild() == "70";
  const std::string box = checks ? "expect box \"(E;000001)\"\n" : "expect no-box\n";
  struct Case {
    const char* name;
    std::string steps;
  };
  const Case cases[] = {
      {"a click on Cancel", "type ed01 \"T01\"\nclick btnCancel\n" + box},
      {"the focus moved to Cancel after the box",
       "type ed01 \"T01\"\nkey Tab\nexpect box \"(E;000001)\"\nfocus btnCancel\n" + box +
           "click btnCancel\n"},
      {"a click on Cancel after the box",
       "type ed01 \"T01\"\nkey Tab\nexpect box \"(E;000001)\"\nclick btnCancel\n" + box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun r = Run(kStart + c.steps +
                          "wait-closed\n"
                          "expect event 0x130 1\n"
                          "expect event-result 0x130 2 empty\n"
                          "destroy\n");
    EXPECT_PASSES(r);
  }
}

// The print date shows its date with separators: F2 starts the date picker at today, not
// at the field's date (the picker starts at a field's text only when it is a compact date
// of exactly eight characters).
TEST_F(ReportWindowTest, ThePrintDatesPickerStartsAtToday) {
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y/%m/%d", std::localtime(&now));
  const HostRun r = Run(kStart +
                        "key Ctrl+Tab Ctrl+Tab\n"
                        "focus edPrintDate\n"
                        "key Home Shift+End Delete\n"
                        "type edPrintDate \"20240315\"\n"
                        "expect control edPrintDate Text \"2024/03/15\"\n"
                        "pickdate cancel\n"
                        "key F2\n"
                        "expect control edPrintDate Text \"2024/03/15\"\n"
                        "closeform\n"
                        "destroy\n");
  EXPECT_PASSES(r);
  EXPECT_TRUE(r.Has("pickdate cancel (shown " + std::string(today) + ")")) << r.transcript;
}

}  // namespace
