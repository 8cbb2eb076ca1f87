// The host shell's scenario reader: literals, quoting, and the errors a broken scenario gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "peers/host/Scenario.h"

using kvhost::ParseScenario;
using kvhost::ParseValue;
using kvhost::ScenarioError;
using Kind = kvhost::ScenarioValue::Kind;

// Each literal is parsed and printed again, which pins the printed form as well as the reading.
// Numbers come out in decimal, so 0x100 prints as 256; a bare word gains quotes; blanks around
// list items shrink to a comma and one space. Commas and brackets inside quotes stay text, as
// "a,b]" shows.
TEST(ScenarioValue, LiteralsReadAndPrintBack) {
  struct Case {
    const char* text;
    const char* printed;
  };
  const Case cases[] = {
      {"12", "12"},
      {"-3", "-3"},
      {"0x100", "256"},
      {"1.5", "1.5"},
      {"true", "true"},
      {"null", "null"},
      {"empty", "empty"},
      {"word", "\"word\""},
      {"\"two words\"", "\"two words\""},
      {"[]", "[]"},
      {"[1, \"a,b]\", [null, false], 2.5]", "[1, \"a,b]\", [null, false], 2.5]"},
      {"[ \"U01\" ,\"C01\",\"DB01\" , 0 , \"\" ]", "[\"U01\", \"C01\", \"DB01\", 0, \"\"]"},
      {"\"a\\\"b\\\\c\\r\\x01\"", "\"a\\\"b\\\\c\\r\\x01\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseValue(c.text).ToString(), c.printed) << c.text;
}

TEST(ScenarioValue, NestedArrayKeepsItsShape) {
  const auto v = ParseValue("[0, [2, [true, [[\"Caption\", \"ed01\"], null]]]]");
  ASSERT_EQ(v.kind, Kind::Array);
  // The size checks are ASSERTs because the lines after them index into the items and would read
  // past the end if the shape were wrong.
  ASSERT_EQ(v.items.size(), 2u);
  const auto& hostParams = v.items[1];
  ASSERT_EQ(hostParams.items.size(), 2u);
  EXPECT_EQ(hostParams.items[0].integer, 2);
  // From [2, [true, [["Caption", "ed01"], null]]] the steps pick the list starting with true, then
  // its second item, then the pair, then the pair's second text, ed01.
  EXPECT_EQ(hostParams.items[1].items[1].items[0].items[1].text, "ed01");
}

TEST(ScenarioValue, BrokenLiteralsAreRefused) {
  // Besides unclosed brackets and quotes, the list covers text left over after a value (1 2), a
  // word starting with digits, an unknown escape, \x with one hex digit, and a number too large
  // for a double (1e999).
  for (const char* text : {"[1, 2", "[1 2]", "\"open", "12abc", "[,]", "", "1 2", "\"\\q\"",
                           "\"\\x4\"", "1e999"})
    EXPECT_THROW(ParseValue(text), ScenarioError) << text;
  // The length is given explicitly because a plain C string would end at the NUL and pass as a
  // valid 1.
  EXPECT_THROW(ParseValue(std::string("1\0", 2)), ScenarioError);  // a NUL ends no number
}

TEST(Scenario, ReadsActionsWithTheirArgumentsAndValues) {
  const auto actions = ParseScenario(
      "# start and close\n"
      "\n"
      " \v\f \n"
      "\t# an indented comment\n"
      "controller first\r\n"
      "init [\"U01\", \"C01\", \"DB01\", 0, \"x\"]\n"
      "  expect rc 0\n"
      "type ed01 \"A 1\"\n"
      "key Ctrl+Tab Esc\n"
      "hostevent 5 [1, [\"a\", \"b\"]]\n"
      "expect event-result 0x130 2 \"job\"\n"
      "modal\n"
      "answer * OK\n"
      "end\n"
      "dialog TfrmGeneCondition\n"
      "type edConName Plan\n"
      "end\n");
  // Blank and comment lines yield no action, but end does, so both blocks add their closing line
  // to the count of 13.
  ASSERT_EQ(actions.size(), 13u);
  EXPECT_EQ(actions[10].args, std::vector<std::string>{"TfrmGeneCondition"});
  EXPECT_EQ(actions[0].verb, "controller");
  // The four skipped lines still count, which keeps the number equal to what an editor shows for
  // the file.
  EXPECT_EQ(actions[0].line, 5);
  // The line ends in CR LF; the CR must not become part of the argument.
  EXPECT_EQ(actions[0].args, std::vector<std::string>{"first"});
  ASSERT_TRUE(actions[1].value);
  EXPECT_EQ(actions[1].value->items.size(), 5u);
  EXPECT_EQ(actions[2].args, (std::vector<std::string>{"rc", "0"}));
  EXPECT_EQ(actions[3].args[1], "A 1");
  EXPECT_EQ(actions[4].args, (std::vector<std::string>{"Ctrl+Tab", "Esc"}));
  ASSERT_TRUE(actions[5].value);
  // The event number stays an argument and the bracketed rest of the line becomes the value.
  EXPECT_EQ(actions[5].args[0], "5");
  EXPECT_EQ(actions[5].value->ToString(), "[1, [\"a\", \"b\"]]");
  ASSERT_TRUE(actions[6].value);
  EXPECT_EQ(actions[6].value->text, "job");
}

// Quotes decide the kind: "12" is text and 12 is an integer, so an expectation can tell the two
// apart.
TEST(Scenario, QuotedTextStaysTextWhereAValueIsExpected) {
  const auto actions = ParseScenario("expect value \"12\"\nexpect value 12\n");
  EXPECT_EQ(actions[0].value->kind, Kind::Text);
  EXPECT_EQ(actions[1].value->kind, Kind::Integer);
}

TEST(Scenario, BrokenLinesNameTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"show\nfly away\n", 2},              // unknown action
      {"show\nshow now\n", 2},              // too many arguments
      {"apply\n", 1},                       // missing value
      {"type ed01\n", 1},                   // missing text
      {"expect\n", 1},                      // expect what
      {"expect sunshine\n", 1},             // unknown expectation
      {"expect rc zero\n", 1},              // not an integer
      {"hostevent five [1]\n", 1},          // not an integer
      {"echo \"open\n", 1},                 // unterminated quote
      {"init [1, 2\n", 1},                  // unterminated bracket
      {"modal\nshow\n", 2},                 // modal without end
      {"show\nend\n", 2},                   // end without modal
      {"dialog\nend\n", 1},                 // dialog of what
      {"dialog TfrmX\nmodal\nend\n", 3},     // dialog without end
  };
  for (const Case& c : cases) {
    try {
      ParseScenario(c.text);
      // Reached when the parser threw nothing, so an accepted broken line fails instead of passing
      // silently.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScenarioError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text << ": " << e.what();
    }
  }
}

// A value nested tens of thousands deep (a 100 KB line) is refused with its line instead of
// running the reader out of stack; the same bound holds for a value given on its own.
TEST(Scenario, DeepNestingIsRefusedWithTheLine) {
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  try {
    ParseScenario("controller\ninit " + deep + "\n");
    ADD_FAILURE() << "accepted";
  } catch (const ScenarioError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    // The message must not quote the whole 100,000-byte value back.
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
  EXPECT_THROW(ParseValue(deep), ScenarioError);
  // Nesting up to the bound reads.
  const int n = kvhost::kMaxValueDepth;
  auto v = ParseValue(std::string(n, '[') + "1" + std::string(n, ']'));
  for (int i = 0; i < n; ++i) v = v.items.at(0);
  EXPECT_EQ(v.integer, 1);
}

// The messages keep every byte of a broken line, escaped: a NUL cuts nothing short.
TEST(Scenario, ControlBytesInABrokenLineAreEscapedInTheMessage) {
  // Explicit lengths carry the bytes after the embedded NUL into the string; without them each
  // case would be cut at the NUL.
  const std::string cases[] = {std::string("fly\0away\x1b[2J", 13), std::string("init [1, x\0y z]", 15),
                               std::string("expect rc 1\0x", 13)};
  const char* shown[] = {"unknown action: fly\\x00away\\x1B[2J", "in value '[1, x\\x00y z]'", "not an integer: 1\\x00x"};
  for (int i = 0; i < 3; ++i) {
    try {
      ParseScenario(cases[i]);
      ADD_FAILURE() << "accepted: " << i;
    } catch (const ScenarioError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(shown[i]), std::string::npos) << kvhost::EscapeControls(what);
      // Reading the bytes as unsigned keeps those from 0x80 up from counting as negative and
      // failing the check.
      for (unsigned char c : what) EXPECT_GE(c, 0x20) << what;
    }
  }
}

// What cannot be a scenario file is refused by name: a folder, a file over the size bound.
TEST(Scenario, FoldersAndOversizedFilesAreNoScenario) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("kvscenario_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // This check proves that a folder is refused. The try block below looks at the wording and would
  // pass unnoticed if nothing were thrown.
  EXPECT_THROW(kvhost::ReadScenarioFile(dir.string()), ScenarioError);
  try {
    kvhost::ReadScenarioFile(dir.string());
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
  }
  EXPECT_THROW(kvhost::ReadScenarioFile((dir / "missing.txt").string()), ScenarioError);
  const fs::path big = dir / "big.txt";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string line = "echo 0123456789012345678901234567890123456789\n";
    // Writes until the total is past the bound. Each line is a valid echo action, so size is the
    // one reason left to refuse the file.
    for (std::size_t n = 0; n <= kvhost::kMaxScenarioSize; n += line.size()) out << line;
  }
  EXPECT_THROW(kvhost::ReadScenarioFile(big.string()), ScenarioError);
  // A single long comment, one byte over the bound, shows that the limit holds for text passed
  // directly too.
  EXPECT_THROW(ParseScenario(std::string(kvhost::kMaxScenarioSize + 1, '#')), ScenarioError);
  const fs::path small = dir / "small.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read back.
  std::ofstream(small) << "controller\n";
  EXPECT_EQ(kvhost::ReadScenarioFile(small.string()), "controller\n");
  fs::remove_all(dir);
}

// The transcript's echo of an action: control bytes escaped, typed secrets masked.
TEST(Scenario, EchoEscapesControlBytesAndMasksSecrets) {
  const auto actions = ParseScenario("echo \"a\\x1b[2Jb\\x00\"\ntype edPass \"s3 cret\"\nkey x Enter\n");
  ASSERT_EQ(actions.size(), 3u);
  // The flag decides about masking, not the control's name: the same edPass action prints in clear
  // with false and as stars with true. The seven characters of "s3 cret", blank included, become
  // seven stars.
  EXPECT_EQ(kvhost::EchoAction(actions[0], false), "> echo a\\x1B[2Jb\\x00");
  EXPECT_EQ(kvhost::EchoAction(actions[1], false), "> type edPass s3 cret");
  EXPECT_EQ(kvhost::EchoAction(actions[1], true), "> type edPass *******");
  // A single typed character is masked, while a named key such as Enter gives nothing away and
  // stays readable.
  EXPECT_EQ(kvhost::EchoAction(actions[2], true), "> key * Enter");
}
