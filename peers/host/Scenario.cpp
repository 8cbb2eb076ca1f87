// The host shell's scenario reader (the format is described in Scenario.h).
#include "peers/host/Scenario.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace kvhost {
namespace {

// One argument of a line as written: its text (quotes removed, escapes resolved) and how it
// was written.
struct Token {
  std::string text;
  // Decides how the token becomes a value: "12" in quotes stays a text, while a bare 12 goes
  // through the literal parser and becomes an integer.
  bool quoted = false;
};

// Returns 0 to 15, or -1 for a character that is no hex digit; ReadQuoted relies on the negative
// value to refuse an escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at s[i] == '"'; leaves i after the closing quote.
std::string ReadQuoted(const std::string& s, size_t& i, int line) {
  std::string out;
  ++i;
  while (i < s.size()) {
    char c = s[i++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape, so it leaves the loop and is
    // reported as an unterminated quote.
    if (i >= s.size()) break;
    char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        // Both digits are looked up before i moves, and one past the end counts as -1. So \x41
        // gives 4 * 16 + 1 = 65, the byte 'A', and \x4 before the closing quote is refused.
        int hi = i < s.size() ? HexDigit(s[i]) : -1;
        int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0) throw ScenarioError(line, "\\x needs two hex digits");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        throw ScenarioError(line, "unknown escape \\" + EscapeControls(std::string(1, e)));
    }
  }
  throw ScenarioError(line, "unterminated quote");
}

// Cuts a line into tokens by their first character: a quote, a bracket or anything else. A quoted
// or bracketed token ends at its closing mark, with no blank needed after it; a bare one runs to
// the next blank, so a quote inside it is an ordinary character.
std::vector<Token> Split(const std::string& s, int line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == '"') {
      out.push_back({ReadQuoted(s, i, line), true});
      continue;
    }
    if (s[i] == '[') {
      // A bracketed literal, kept whole (quotes inside may hold brackets).
      size_t start = i;
      int depth = 0;
      while (i < s.size()) {
        if (s[i] == '"') {
          // The returned text is dropped, as the call serves only to move i past the quotes. The
          // token keeps its raw text, and the value reader resolves the escapes later; resolving
          // them here as well would apply them twice.
          ReadQuoted(s, i, line);
          continue;
        }
        if (s[i] == '[') ++depth;
        // The depth is lowered only at a closing bracket, and the one that brings it to 0 ends the
        // token. In [1, [2]] the depth goes 1, 2, 1, 0, so the inner bracket does not cut the
        // literal short.
        if (s[i] == ']' && --depth == 0) {
          ++i;
          break;
        }
        ++i;
      }
      if (depth != 0) throw ScenarioError(line, "unterminated [");
      out.push_back({s.substr(start, i - start), false});
      continue;
    }
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    out.push_back({s.substr(start, i - start), false});
  }
  return out;
}

// The literal parser.
class ValueReader {
 public:
  // Keeps a reference to the text, not a copy, so the text must outlive the reader. A reader
  // serves for one ReadAll, since the position is not reset.
  ValueReader(const std::string& s, int line) : s_(s), line_(line) {}

  ScenarioValue ReadAll() {
    ScenarioValue v = Read();
    SkipBlanks();
    if (pos_ != s_.size()) Fail("unexpected text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    // A long value is named by its start.
    const std::string shown = s_.size() > 60 ? s_.substr(0, 60) + "..." : s_;
    throw ScenarioError(line_, why + " in value '" + EscapeControls(shown) + "'");
  }
  void SkipBlanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  // Reads one value at pos_ and leaves pos_ just behind it, calling itself for the items of an
  // array. What may follow the value is for the caller to check: a comma or bracket inside an
  // array, the end of the text in ReadAll.
  ScenarioValue Read() {
    SkipBlanks();
    if (pos_ >= s_.size()) Fail("missing value");
    ScenarioValue v;
    if (s_[pos_] == '"') {
      v.kind = ScenarioValue::Kind::Text;
      v.text = ReadQuoted(s_, pos_, line_);
      return v;
    }
    if (s_[pos_] == '[') {
      // Tested before the depth is raised, so 200 open arrays pass and the 201st is refused. This
      // bounds the recursion here, and that of ToString on a parsed value.
      if (depth_ >= kMaxValueDepth)
        Fail("arrays nested deeper than " + std::to_string(kMaxValueDepth));
      ++pos_;
      ++depth_;
      v.kind = ScenarioValue::Kind::Array;
      SkipBlanks();
      // The empty array needs its own case, because the loop below expects a value first. That is
      // also why [1,] fails: after the comma, Read finds the bracket and reports a missing value.
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        --depth_;
        return v;
      }
      for (;;) {
        v.items.push_back(Read());
        SkipBlanks();
        if (pos_ >= s_.size()) Fail("unterminated [");
        if (s_[pos_] == ',') {
          ++pos_;
          continue;
        }
        if (s_[pos_] == ']') {
          ++pos_;
          --depth_;
          return v;
        }
        Fail("expected , or ]");
      }
    }
    // A bare word ends at a comma or closing bracket even outside an array. As a whole argument,
    // a,b is therefore read as a and then refused by ReadAll for the rest; it needs quotes to be a
    // text.
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != ']' &&
           !std::isspace(static_cast<unsigned char>(s_[pos_])))
      ++pos_;
    return Word(s_.substr(start, pos_ - start));
  }

  // Sorts a bare word: keywords first, then numbers, and what is left is a text. The keywords are
  // matched in lower case only, so True is a text.
  ScenarioValue Word(const std::string& w) {
    ScenarioValue v;
    if (w.empty()) Fail("missing value");
    if (w == "true" || w == "false") {
      v.kind = ScenarioValue::Kind::Boolean;
      v.boolean = w == "true";
      return v;
    }
    if (w == "null") {
      v.kind = ScenarioValue::Kind::Null;
      return v;
    }
    // A new ScenarioValue already has the kind Empty.
    if (w == "empty") return v;
    const char* b = w.c_str();
    char* end = nullptr;
    // A word counts as a number when a digit comes first, or right after a sign. Such a word must
    // then be a number to its end: 12ab is an error, while -x, .5 and inf are texts.
    bool numeric = std::isdigit(static_cast<unsigned char>(w[0])) ||
                   ((w[0] == '-' || w[0] == '+') && w.size() > 1 &&
                    std::isdigit(static_cast<unsigned char>(w[1])));
    if (numeric) {
      // strtoll reports overflow through errno but does not clear it on success, so an older error
      // would otherwise be taken for its own.
      errno = 0;
      // Base 0 takes the base from the prefix: 0x100 is 256, and a leading 0 means octal, so 010
      // is 8. A whole number too large for 64 bits sets errno and is tried as a float below.
      long long n = std::strtoll(b, &end, 0);
      const char* whole = b + w.size();  // a NUL inside the word is no end of it
      if (end == whole && errno == 0) {
        v.kind = ScenarioValue::Kind::Integer;
        v.integer = n;
        return v;
      }
      double d = std::strtod(b, &end);
      // A number beyond the range of a double, such as 1e400, comes back as infinity and is
      // refused here.
      if (end == whole && std::isfinite(d)) {
        v.kind = ScenarioValue::Kind::Float;
        v.number = d;
        return v;
      }
      Fail("not a number: " + EscapeControls(w));
    }
    v.kind = ScenarioValue::Kind::Text;
    v.text = w;
    return v;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int depth_ = 0;  // the arrays open at pos_
  int line_;
};

ScenarioValue TokenValue(const Token& t, int line) {
  if (t.quoted) {
    ScenarioValue v;
    v.kind = ScenarioValue::Kind::Text;
    v.text = t.text;
    return v;
  }
  return ValueReader(t.text, line).ReadAll();
}

// How many arguments a verb takes and which of them is a value literal.
struct VerbShape {
  int min = 0;
  int max = 0;       // -1: any number
  int valueAt = -1;  // the argument that is a value literal, or -1
};

// Built on the first call and kept until the program ends, so ReadAction may hold a pointer to an
// entry. Each entry lists min, max and valueAt; where the last is left out, it stays -1 and no
// argument is parsed as a value.
const std::map<std::string, VerbShape>& Verbs() {
  static const std::map<std::string, VerbShape> verbs = {
      {"controller", {0, 1}}, {"use", {1, 1}},     {"destroy", {0, 0}},
      {"init", {0, 1, 0}},    {"show", {0, 0}},    {"hide", {0, 0}},
      {"modal", {0, 0}},      {"end", {0, 0}},     {"apply", {1, 1, 0}},
      {"dialog", {1, 1}},
      {"hostevent", {2, 2, 1}}, {"info", {0, 0}},  {"version", {0, 0}},
      {"visible", {0, 0}},    {"handle", {0, 0}},  {"closed", {0, 0}},
      {"closeform", {0, 0}},  {"type", {2, 2}},    {"key", {1, -1}},
      {"focus", {1, 1}},      {"click", {1, 1}},   {"answer", {2, 2}},
      {"pump", {0, 0}},       {"wait-closed", {0, 0}}, {"echo", {0, -1}},
      // The host's lookup windows (peers/sysobj).
      {"lookup", {1, -1}},    {"pickdate", {1, 1}},
      {"snapshot", {1, 1}},
  };
  return verbs;
}

// The expectations, by the word after "expect" (their argument counts exclude that word).
const std::map<std::string, VerbShape>& Expectations() {
  static const std::map<std::string, VerbShape> expectations = {
      {"rc", {1, 1}},          {"value", {1, 1, 0}},  {"error", {0, 1}},
      {"event", {1, 2}},       {"last-events", {0, -1}}, {"event-result", {2, 3, 2}},
      {"result", {1, 2, 1}},   {"box", {0, 1}},       {"no-box", {0, 0}},
      {"closed", {0, 0}},      {"open", {0, 0}},      {"control", {3, 3, 2}},  {"focused", {1, 1}},
  };
  return expectations;
}

bool IsInteger(const std::string& s) {
  // Without this test an empty text would pass, since strtoll would stop at its start, which is
  // also its end.
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  std::strtoll(s.c_str(), &end, 0);
  // Unlike a value literal, a number outside the 64-bit range is refused here and does not become
  // a float.
  return end == s.c_str() + s.size() && errno == 0;
}

void CheckCount(const VerbShape& shape, size_t count, int line, const std::string& what) {
  if (static_cast<int>(count) < shape.min || (shape.max >= 0 && static_cast<int>(count) > shape.max))
    throw ScenarioError(line, "wrong number of arguments for " + what);
}

// Needs at least one token, which ParseScenario ensures by skipping blank lines. The number of
// arguments is checked first, and the later checks that read args[0] depend on that.
Action ReadAction(const std::vector<Token>& tokens, int line) {
  Action a;
  a.line = line;
  a.verb = tokens[0].text;
  std::vector<Token> rest(tokens.begin() + 1, tokens.end());
  const VerbShape* shape = nullptr;
  size_t offset = 0;  // arguments before the shaped ones (the word after "expect")
  if (a.verb == "expect") {
    if (rest.empty()) throw ScenarioError(line, "expect what?");
    auto it = Expectations().find(rest[0].text);
    if (it == Expectations().end())
      throw ScenarioError(line, "unknown expectation: " + EscapeControls(rest[0].text));
    shape = &it->second;
    offset = 1;
    CheckCount(*shape, rest.size() - 1, line, "expect " + rest[0].text);
  } else {
    auto it = Verbs().find(a.verb);
    if (it == Verbs().end()) throw ScenarioError(line, "unknown action: " + EscapeControls(a.verb));
    shape = &it->second;
    CheckCount(*shape, rest.size(), line, a.verb);
  }
  // Every argument is kept as text, the value literal too, and that one is also parsed into
  // a.value. In expect event-result 5 0 [1, 2] the value sits at offset 1 + valueAt 2 = 3,
  // counting event-result as 0. When an optional value is left out, a.value stays unset.
  for (size_t i = 0; i < rest.size(); ++i) {
    a.args.push_back(rest[i].text);
    if (shape->valueAt >= 0 && i == offset + static_cast<size_t>(shape->valueAt))
      a.value = TokenValue(rest[i], line);
  }
  // Arguments that must be integers.
  auto mustBeInteger = [&](size_t i) {
    // An optional argument that was left out is passed over, so the callers can name its position
    // without checking the count.
    if (i < a.args.size() && !IsInteger(a.args[i]))
      throw ScenarioError(line, "not an integer: " + EscapeControls(a.args[i]));
  };
  if (a.verb == "hostevent") mustBeInteger(0);
  if (a.verb == "expect") {
    const std::string& what = a.args[0];
    if (what == "rc") mustBeInteger(1);
    if (what == "event") {
      mustBeInteger(1);
      mustBeInteger(2);
    }
    if (what == "event-result") {
      mustBeInteger(1);
      mustBeInteger(2);
    }
    if (what == "result") mustBeInteger(1);
    if (what == "last-events")
      for (size_t i = 1; i < a.args.size(); ++i) mustBeInteger(i);
  }
  // The host's lookup windows.
  if (a.verb == "lookup") {
    const std::string& how = a.args[0];
    const size_t n = a.args.size();
    if (!((how == "choose" && n >= 2) || (how == "filter" && n == 2) || (how == "cancel" && n == 1)))
      throw ScenarioError(line, "lookup takes: choose CODE ..., filter TEXT or cancel");
  }
  if (a.verb == "pickdate") {
    const std::string& d = a.args[0];
    if (d != "cancel" && (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos))
      throw ScenarioError(line, "pickdate takes a date YYYYMMDD or cancel");
  }
  return a;
}

void AppendEscaped(std::string& out, const std::string& s, bool quoted) {
  // Taken as unsigned, bytes from 0x80 up are not below 0x20, so UTF-8 letters pass through
  // unchanged even where char is signed.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        // Quotes and backslashes are escaped only for a text that goes between quotes, where
        // ReadQuoted must be able to read it back.
        out += quoted ? "\\\"" : "\"";
        break;
      case '\\':
        out += quoted ? "\\\\" : "\\";
        break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

void AppendQuoted(std::string& out, const std::string& s) {
  out += '"';
  AppendEscaped(out, s, true);
  out += '"';
}

}  // namespace

std::string ScenarioValue::ToString() const {
  switch (kind) {
    case Kind::Empty: return "empty";
    case Kind::Null: return "null";
    case Kind::Boolean: return boolean ? "true" : "false";
    case Kind::Integer: return std::to_string(integer);
    case Kind::Float: {
      char buf[64];
      // Fifteen digits hide the rounding of binary fractions: the sum of 0.1 and 0.2 prints as
      // 0.3. A large number such as 1e20 prints with an exponent and gets no point added.
      std::snprintf(buf, sizeof buf, "%.15g", number);
      std::string out = buf;
      // A float keeps a point, so that it reads back as a float ("2.0", "-0.0").
      if (out.find_first_of(".e") == std::string::npos) out += ".0";
      return out;
    }
    case Kind::Text: {
      std::string out;
      AppendQuoted(out, text);
      return out;
    }
    case Kind::Array: {
      std::string out = "[";
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i].ToString();
      }
      return out + "]";
    }
  }
  return {};
}

std::string EscapeControls(const std::string& text) {
  std::string out;
  AppendEscaped(out, text, false);
  return out;
}

std::string ReadScenarioFile(const std::string& path) {
  const std::string name = path == "-" ? "standard input" : path;
  // Only builds the error; the throw stays with the caller. It uses the constructor without a
  // line, as the whole file is at fault.
  auto refuse = [&](const std::string& why) -> ScenarioError {
    return ScenarioError(name + ": " + why);
  };
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    std::error_code ec;
    // With ec, a path that cannot be examined gives false, not an exception, and the open below
    // then reports the reason.
    if (std::filesystem::is_directory(path, ec)) throw refuse("a folder, not a scenario file");
    file.open(path, std::ios::binary);
    if (!file) throw refuse(std::string("cannot read it: ") + std::strerror(errno));
    in = &file;
  }
  // Read in pieces, so that a huge file is refused without being read whole.
  std::string text;
  char buffer[65536];
  for (;;) {
    in->read(buffer, sizeof buffer);
    // The last piece is usually short, which puts the stream in a failed state although bytes
    // arrived, so the count decides and not the state. A file of 70000 bytes comes as 65536, then
    // 4464, then 0.
    const std::streamsize got = in->gcount();
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxScenarioSize)
      throw refuse("larger than " + std::to_string(kMaxScenarioSize) + " bytes");
  }
  // The end of the file also sets the fail bit, so only bad() tells a real read error from it.
  if (in->bad()) throw refuse("cannot read it");
  return text;
}

std::string EchoAction(const Action& a, bool secret) {
  std::string echo = "> " + a.verb;
  for (std::size_t i = 0; i < a.args.size(); ++i) {
    const std::string& arg = a.args[i];
    // A typed text, or a key that types one character.
    const bool hide = secret && ((a.verb == "type" && i == 1) || (a.verb == "key" && arg.size() == 1));
    echo += " " + (hide ? std::string(arg.size(), '*') : arg);
  }
  // Escaping comes last, over the whole line, so a line break inside an argument cannot split the
  // transcript line.
  return EscapeControls(echo);
}

ScenarioValue ParseValue(const std::string& text) { return ValueReader(text, 0).ReadAll(); }

std::vector<Action> ParseScenario(const std::string& text) {
  // Checked here too, since the text need not have come from ReadScenarioFile.
  if (text.size() > kMaxScenarioSize)
    throw ScenarioError(0, "the scenario is larger than " + std::to_string(kMaxScenarioSize) + " bytes");
  std::vector<Action> actions;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int modalDepth = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines as well, so an error names the line as an editor shows it.
    ++number;
    // getline removes only the line feed, so the carriage return of a Windows line ending is taken
    // off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    // A # starts a comment only as the first character that is not blank; later in a line it
    // belongs to the arguments.
    if (first == line.size() || line[first] == '#') continue;
    std::vector<Token> tokens = Split(line, number);
    Action a = ReadAction(tokens, number);
    // Counts the open modal and dialog blocks, which may be nested and share the same end. Modal,
    // dialog, end, end goes 1, 2, 1, 0; one more end would give -1 and is refused at its own line.
    if (a.verb == "modal" || a.verb == "dialog") ++modalDepth;
    if (a.verb == "end" && --modalDepth < 0) throw ScenarioError(number, "end without modal or dialog");
    actions.push_back(std::move(a));
  }
  // A block left open is only known once the text is used up, so the error names the last line and
  // not the one that opened it.
  if (modalDepth > 0) throw ScenarioError(number, "modal or dialog without end");
  return actions;
}

}  // namespace kvhost
