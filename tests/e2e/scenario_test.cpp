// The host shell's scenario reader: literals, quoting, and the errors a broken scenario gives.
#include <gtest/gtest.h>

#include "peers/host/Scenario.h"

using kvhost::ParseScenario;
using kvhost::ParseValue;
using kvhost::ScenarioError;
using Kind = kvhost::ScenarioValue::Kind;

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
  ASSERT_EQ(v.items.size(), 2u);
  const auto& hostParams = v.items[1];
  ASSERT_EQ(hostParams.items.size(), 2u);
  EXPECT_EQ(hostParams.items[0].integer, 2);
  EXPECT_EQ(hostParams.items[1].items[1].items[0].items[1].text, "ed01");
}

TEST(ScenarioValue, BrokenLiteralsAreRefused) {
  for (const char* text : {"[1, 2", "[1 2]", "\"open", "12abc", "[,]", "", "1 2", "\"\\q\"",
                           "\"\\x4\"", "1e999"})
    EXPECT_THROW(ParseValue(text), ScenarioError) << text;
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
      "end\n");
  ASSERT_EQ(actions.size(), 10u);
  EXPECT_EQ(actions[0].verb, "controller");
  EXPECT_EQ(actions[0].line, 5);
  EXPECT_EQ(actions[0].args, std::vector<std::string>{"first"});
  ASSERT_TRUE(actions[1].value);
  EXPECT_EQ(actions[1].value->items.size(), 5u);
  EXPECT_EQ(actions[2].args, (std::vector<std::string>{"rc", "0"}));
  EXPECT_EQ(actions[3].args[1], "A 1");
  EXPECT_EQ(actions[4].args, (std::vector<std::string>{"Ctrl+Tab", "Esc"}));
  ASSERT_TRUE(actions[5].value);
  EXPECT_EQ(actions[5].args[0], "5");
  EXPECT_EQ(actions[5].value->ToString(), "[1, [\"a\", \"b\"]]");
  ASSERT_TRUE(actions[6].value);
  EXPECT_EQ(actions[6].value->text, "job");
}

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
  };
  for (const Case& c : cases) {
    try {
      ParseScenario(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScenarioError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text << ": " << e.what();
    }
  }
}
