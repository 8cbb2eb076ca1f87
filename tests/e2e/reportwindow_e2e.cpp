// End to end through the host shell: the report window's Cancel from a field whose check
// shows a box, the date picker's start, and the scheme list's renames that are refused.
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

// Saves the filled conditions as a scheme through the scheme dialog.
std::string SaveScheme(const std::string& name) {
  return "dialog TfrmGeneCondition\n"
         "type edConName \"" + name + "\"\n"
         "click btnOk\n"
         "end\n"
         "click btnInsert\n"
         "expect no-box\n";
}

// A scheme renamed in the list to a name that is refused (over 20 bytes, blank, the name
// of another scheme) shows its one message and keeps its name; a later rename to a free
// name goes through.
TEST_F(ReportWindowTest, ARefusedRenameShowsItsOneMessageAndKeepsTheName) {
  struct Case {
    const char* name;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"too long", "ABCDEFGHIJKLMNOPQRSTU", "方案名长度不可大于20!"},
      {"blank", "   ", "方案名不可空白!"},
      {"listed", "乙乙", "此方案名称已经存在！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "appserver.db");
    // The list is sorted by the names' bytes: 甲甲, the scheme renamed, comes first. Its
    // name is taken back character by character before the new one is typed.
    const std::string rename = "focus lstCondition\nkey Home F2\nkey Backspace Backspace\n"
                               "type lstCondition \"";
    const HostRun r = Run(kStart + "type ed01 \"R01\"\nkey Tab\n" + SaveScheme("甲甲") + SaveScheme("乙乙") +
                          rename + c.typed + "\"\nkey Enter\n"
                          "expect box \"" + c.message + "\"\n"
                          "expect no-box\n" +
                          rename + "丙丙\"\nkey Enter\n"
                          "expect no-box\n"
                          "closeform\n"
                          "destroy\n");
    EXPECT_PASSES(r);
    const std::string stored = CommandOutput("'" + BinaryDir() + "/out/bin/kvappserver' --db '" +
                                             (dir_ / "appserver.db").string() + "' --list 2>&1");
    EXPECT_NE(stored.find("丙丙"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("甲甲"), std::string::npos) << stored;
  }
}

}  // namespace
