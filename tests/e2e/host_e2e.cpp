// End to end: the host shell kvhost loads the built module library GLDP41C.Dll and drives
// its controller through scenarios, as the suite's host does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KvHostTest.h"

TEST_F(HostTest, ALibraryWithoutARegisteredControllerClassRefusesGetController) {
  const HostRun r = Run(
      "controller\n"
      "expect error \"KVT DLL Internal Error :\\rNot Assign \\\"DLLControllerClass\\\" varible\"\n",
      BinaryDir() + "/out/e2e/NOCTRLC.Dll");
  EXPECT_PASSES(r);
  // Without the expectation the refusal fails the run.
  EXPECT_EQ(Run("controller\n", BinaryDir() + "/out/e2e/NOCTRLC.Dll").exitCode, 1);
}

TEST_F(HostTest, StartShowAndCloseByEscape) {
  const HostRun r = Run(
      "controller\n"
      "version\n"
      "expect value \"\"\n"
      "init\n"
      "expect rc 0\n"
      "expect last-events 0x100\n"
      "version\n"
      "expect value \"900221\"\n"
      "show\n"
      "expect last-events 0x110\n"
      "visible\n"
      "expect value true\n"
      // Esc is a dialog key: the Cancel button takes it, so the host hears of a cancel.
      "key Esc\n"
      "wait-closed\n"
      "expect event 0x130 1\n"
      "expect event-result 0x130 2 empty\n"
      "expect closed\n"
      "expect no-box\n"
      "destroy\n");
  EXPECT_PASSES(r);
  // The host hears of the form's creation while Initialize is still running.
  EXPECT_LT(r.Where("event 0x100 ceFormCreated"), r.Where("Initialize -> 0"));
}

TEST_F(HostTest, TwoControllersAreIndependent) {
  const HostRun r = Run(
      "controller a\n"
      "controller b\n"
      "use a\n"
      "init [\"UA\", \"CA\", \"DA\", 0, \"\"]\n"
      "expect rc 0\n"
      "use b\n"
      "expect closed\n"
      "expect event 0x100 0\n"
      "init [\"UB\", \"CB\", \"DB\", 0, \"\"]\n"
      "info\n"
      "expect value [\"UB\", \"CB\", \"GLDP41\", \"部门别自定义报表\"]\n"
      "use a\n"
      "info\n"
      "expect value [\"UA\", \"CA\", \"GLDP41\", \"部门别自定义报表\"]\n"
      "closeform\n"
      "expect closed\n"
      "use b\n"
      "expect open\n"
      "expect event 0x130 0\n"
      "destroy\n"
      "expect event 0x130 1\n"
      "use a\n"
      "destroy\n");
  EXPECT_PASSES(r);
}

TEST_F(HostTest, FourElementStartParametersFailTheStartAndTheFormClosesItself) {
  // The 9.0 form asks to be closed and goes when the host's loop delivers that; the 7.0
  // form's start ends at the error box and nothing closes it: it stays until the host
  // destroys the controller.
  const bool closesItself = HostModuleBuild() != "70";
  const HostRun r = Run(std::string(
      "controller\n"
      "answer 000038 OK\n"
      "init [\"U01\", \"C01\", \"DB01\", 0]\n"
      "expect rc -1\n"
      "expect last-events 0x100\n"
      "expect box 000038\n"
      "expect open\n"
      "pump\n") +
      (closesItself ? "expect closed\n"
                      "expect event 0x130 1\n"
                      "destroy\n"
                    : "expect open\n"
                      "expect event 0x130 0\n"
                      "info\n"
                      "expect value [\"\", \"\", \"\", \"\"]\n"  // the start ended before the identity
                      "destroy\n"
                      "expect event 0x130 1\n"));
  EXPECT_PASSES(r);
  // The scenario's answer took the box, not its default.
  EXPECT_TRUE(r.Has("buttons=OK answer=OK\n")) << r.transcript;
}

TEST_F(HostTest, TheUsersKeysAndClicksReachTheWindow) {
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "show\n"
      "focus btnOk\n"
      "key Tab Shift+Tab F1 a\n"
      "click btnOk\n"
      "expect open\n"
      // The click reached OK: its required-field check refuses the empty conditions.
      "expect box 000037\n"
      // The report date lies on a page that is not shown: the platform refuses the focus.
      "type edPrintDate \"20240131\"\n"
      "expect error \"Cannot focus\"\n"
      "type NoSuchControl x\n");
  EXPECT_EQ(r.exitCode, 1) << r.transcript;
  EXPECT_TRUE(r.Has("FAIL line 11: no component named NoSuchControl")) << r.transcript;
}

TEST_F(HostTest, AFormNameThatDoesNotMatchTheProgramFailsTheStart) {
  // The module's program id comes from its file name: another name, another program.
  const fs::path renamed = dir_ / "ABCDEFC.Dll";
  fs::copy_file(ModuleLibrary(), renamed);
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "expect rc -1\n"
      "expect box 000036\n"
      "info\n"
      "expect value [\"U01\", \"C01\", \"ABCDEF\", \"\"]\n"
      "pump\n" +
          std::string(HostModuleBuild() == "70" ? "expect open\ndestroy\n" : "expect closed\n"),
      renamed.string());
  EXPECT_PASSES(r);
}

TEST_F(HostTest, ASecondInitializeIsRefusedAndShowingStillRaisesOneEventPerShow) {
  const char* scenario =
      "controller\n"
      "init %s\n"
      "expect rc 0\n"
      "init %s\n"
      "expect rc -1\n"
      "expect last-events\n"
      "expect event 0x100 1\n"
      "show\n"
      "expect event 0x110 1\n"
      "hide\n"
      "expect event 0x120 1\n"
      "show\n"
      "expect event 0x110 2\n"
      "closeform\n"
      "expect event 0x130 1\n";
  // An empty company code must not let the second call run the start again.
  for (const char* params : {"[\"U01\", \"C01\", \"DB01\", 0, \"\"]",
                             "[\"U01\", \"\", \"DB01\", 0, \"\"]"}) {
    char text[1024];
    std::snprintf(text, sizeof text, scenario, params, params);
    const HostRun r = Run(text);
    EXPECT_PASSES(r) << params;
  }
}

TEST_F(HostTest, HostParameterPackagesAndHostEvents) {
  const std::string named = "[0, [true, [[[\"Caption\", \"edPrintDate\"]], null]]]";
  const HostRun r = Run(
      "controller\n"
      // Without a form nothing is accepted.
      "apply [0, " + named + "]\n"
      "expect rc -1\n"
      "hostevent 5 " + named + "\n"
      "expect rc -1\n"
      "init\n"
      "apply null\n"
      "expect rc -1\n"
      "apply 7\n"
      "expect rc -1\n"
      "apply \"text\"\n"
      "expect rc -1\n"
      "apply [0]\n"
      "expect rc -1\n"
      "apply [0, " + named + "]\n"
      "expect rc 0\n"
      "apply [0, [0, [true, [[[\"Caption\", \"NoSuchControl\"]], null]]]]\n"
      "expect rc 0\n"
      "expect box 000014\n"
      "hostevent 4 " + named + "\n"
      "expect rc -1\n"
      "hostevent 5 " + named + "\n"
      "expect rc 0\n"
      "hostevent 9 " + named + "\n"
      "expect rc 0\n"
      "hostevent 9 null\n"
      "expect rc 0\n"
      "expect no-box\n"
      "closeform\n");
  EXPECT_PASSES(r);
}

TEST_F(HostTest, TheResultsAreCopiedBeforeTheHostHearsOfTheDestruction) {
  // Cancel in the modal window ends the modal loop with ResultCode 2 recorded; the close
  // is still queued when the host destroys the controller at once.
  HostRun r = Run(
      "controller\n"
      "init\n"
      "modal\n"
      "click btnCancel\n"
      "end\n"
      "expect value 2\n"
      "expect open\n"
      "destroy\n"
      "expect event 0x130 1\n"
      "expect event-result 0x130 2 empty\n");
  EXPECT_PASSES(r);
  // Modeless: the click closes the form through the message loop.
  r = Run(
      "controller\n"
      "init\n"
      "show\n"
      "click btnCancel\n"
      "pump\n"
      "expect closed\n"
      "expect event-result 0x130 2 empty\n"
      "expect result 2 empty\n");
  EXPECT_PASSES(r);
}

TEST_F(HostTest, GetFormInfoWithoutAFormLeavesTheHostsValue) {
  const HostRun r = Run(
      "controller\n"
      "info\n"
      "expect rc -1\n"
      "expect value \"(unset)\"\n"
      "handle\n"
      "expect value \"0\"\n"
      "visible\n"
      "expect value false\n"
      "closeform\n"
      "modal\n"
      "end\n"
      "expect value 2\n"
      "init\n"
      "closeform\n"
      "info\n"
      "expect rc -1\n"
      "expect value \"(unset)\"\n");
  EXPECT_PASSES(r);
}

TEST_F(HostTest, AFailedExpectationEndsTheRunWithExitCodeOne) {
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "expect rc 5\n"
      "echo never\n");
  EXPECT_EQ(r.exitCode, 1) << r.transcript;
  EXPECT_TRUE(r.Has("FAIL line 3")) << r.transcript;
  EXPECT_FALSE(r.Has("> echo never")) << r.transcript;
  EXPECT_EQ(Run("fly\n").exitCode, 2);
  EXPECT_EQ(Run("controller\n", (dir_ / "missing.Dll").string()).exitCode, 3);
}

// The transcript tells what happened: each box by its kind, a modal window's result only once
// its loop has ended, and no control byte of a scenario raw.
TEST_F(HostTest, TheTranscriptIsTrue) {
  HostRun r = Run(
      "controller\n"
      "init [\"U01\", \"C01\", \"DB01\", 0]\n"
      "expect box 000038\n"
      "echo \"clear\\x1b[2J\\x07\"\n");
  EXPECT_PASSES(r);
  EXPECT_TRUE(r.Has("box error caption=")) << r.transcript;
  EXPECT_FALSE(r.Has("box MessageDlg")) << r.transcript;
  EXPECT_TRUE(r.Has("> echo clear\\x1B[2J\\x07")) << r.transcript;
  for (unsigned char c : r.transcript) EXPECT_TRUE(c >= 0x20 || c == '\n') << static_cast<int>(c);
  r = Run(
      "controller\n"
      "init\n"
      "modal\n"
      "visible\n"
      "click btnCancel\n"
      "end\n"
      "expect value 2\n");
  EXPECT_PASSES(r);
  EXPECT_FALSE(r.Has("result=0")) << r.transcript;
  const std::size_t shown = r.Where("modal TfrmGldp41 shown");
  const std::size_t ended = r.Where("modal TfrmGldp41 result=2");
  const std::size_t returned = r.Where("ShowFormModal -> 2");
  ASSERT_NE(shown, std::string::npos) << r.transcript;
  ASSERT_NE(ended, std::string::npos) << r.transcript;
  EXPECT_LT(shown, r.Where("> click btnCancel"));
  EXPECT_LT(ended, returned);
}

// A host closing the form while it is shown modally: the loop ends, then the form goes.
// CloseForm while the window is shown modally: the window is closed as CloseForm returns
// (the controller holds no form), the modal call comes back with Cancel, and the form is
// destroyed once, after its loop.
TEST_F(HostTest, CloseFormWhileModal) {
  const HostRun r = Run(
      "controller\n"
      "init\n"
      "modal\n"
      "closed\n"
      "expect value false\n"
      "closeform\n"
      "closed\n"
      "expect value true\n"
      "visible\n"
      "expect value false\n"
      "end\n"
      "expect value 2\n"
      "expect closed\n"
      "expect event 0x130 1\n");
  EXPECT_PASSES(r);
}

// A scenario that is a folder, or a broken platform configuration, starts nothing.
TEST_F(HostTest, AFolderOrABrokenConfigurationIsRefused) {
  const std::string cmd = "'" + BinaryDir() + "/out/bin/kvhost' '" + ModuleLibrary() + "' '" + dir_.string() + "' 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system((cmd + " >/dev/null").c_str())), 2);
  std::ofstream(dir_ / "platform.conf") << "code-page = 4711\n";
  const HostRun r = Run("controller\n");
  EXPECT_EQ(r.exitCode, 2) << r.transcript;
  EXPECT_TRUE(r.Has("code-page = 4711: no such code page")) << r.transcript;
  EXPECT_FALSE(r.Has("passed")) << r.transcript;
}

// The host starts without the platform's system libraries for code pages, XML, HTTP, fonts,
// PNG and the display: the loader's own account of the run shows none of them loaded before
// the host's main, and the code-page library loaded while the window starts, which then
// starts, shows and closes as ever.
TEST_F(HostTest, ThePlatformsSystemLibrariesAreLoadedOnFirstUseNotAtStart) {
  const fs::path account = dir_ / "loader";
  setenv("LD_DEBUG", "files", 1);
  setenv("LD_DEBUG_OUTPUT", account.c_str(), 1);
  const HostRun r = Run("controller\ninit\nexpect rc 0\nshow\npump\ncloseform\ndestroy\n");
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  EXPECT_PASSES(r);
  // One account per process: the host's is the one that hands control to kvhost.
  std::string text;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind("loader.", 0) != 0) continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find("transferring control: " + BinaryDir() + "/out/bin/kvhost") != std::string::npos) text = s.str();
  }
  const std::size_t handover = text.find("transferring control: ");
  ASSERT_NE(handover, std::string::npos) << "no loader account of the host";
  const std::string start = text.substr(0, handover), run = text.substr(handover);
  for (const char* library : {"libicuuc.so", "libxml2.so", "libcurl.so", "libfontconfig.so", "libfreetype.so",
                              "libpng16.so", "libxcb.so"})
    EXPECT_EQ(start.find(std::string("file=") + library), std::string::npos) << library << " is loaded at start";
  EXPECT_NE(run.find("file=libicuuc.so"), std::string::npos) << "the code pages' library was never loaded";
}
