// The programs' command lines: --help prints the usage on the standard output and exits 0;
// an option a program does not know prints the usage on the standard error and exits 2.
#include <gtest/gtest.h>

#include <string>

#include "KvHostTest.h"

namespace {

struct Outcome {
  int Code = -1;
  std::string Out, Err;
};

Outcome RunProgram(const std::string& program, const std::string& args) {
  const std::string cmd = "'" + BinaryDir() + "/out/bin/" + program + "' " + args;
  Outcome o;
  o.Out = CommandOutput(cmd + " 2>/dev/null", &o.Code);
  int again = -1;
  o.Err = CommandOutput(cmd + " 2>&1 >/dev/null", &again);
  EXPECT_EQ(again, o.Code) << cmd;
  return o;
}

}  // namespace

TEST(CommandLine, EveryProgramAnswersHelpAndRefusesAnUnknownOption) {
  for (const char* program : {"kvhost", "kvappserver", "kvsuitedb", "kvsign", "kvlangconvert", "kvformbin"}) {
    SCOPED_TRACE(program);
    const std::string usage = std::string("usage: ") + program;
    const Outcome help = RunProgram(program, "--help");
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Out.rfind(usage, 0), 0u) << help.Out;
    EXPECT_EQ(help.Err, "");
    const Outcome wrong = RunProgram(program, "--no-such-option");
    EXPECT_EQ(wrong.Code, 2);
    EXPECT_EQ(wrong.Out, "");
    EXPECT_NE(wrong.Err.find("unknown option --no-such-option"), std::string::npos) << wrong.Err;
    EXPECT_NE(wrong.Err.find(usage), std::string::npos) << wrong.Err;
  }
}

// The application server's option errors are told as every program tells them: the reason
// and the usage on the standard error, exit status 2, nothing done.
TEST(CommandLine, TheApplicationServersOptionErrorsGiveTheReasonAndTheUsage) {
  const struct {
    const char* Args;
    const char* Reason;
  } cases[] = {
      {"--db", "kvappserver: --db needs a value\n"},
      {"--port 0 --key-file", "kvappserver: --key-file needs a value\n"},
      {"--idle-timeout soon", "kvappserver: --idle-timeout takes a number of seconds (0: never)\n"},
      {"--db /nonexistent-kv/db --set-rights U01 GLDP41", "kvappserver: --set-rights takes USER PROGRAM FLAGS [LIMITED]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    const Outcome o = RunProgram("kvappserver", c.Args);
    EXPECT_EQ(o.Code, 2);
    EXPECT_EQ(o.Out, "");
    EXPECT_EQ(o.Err.rfind(c.Reason, 0), 0u) << o.Err;
    EXPECT_NE(o.Err.find("usage: kvappserver"), std::string::npos) << o.Err;
  }
}
