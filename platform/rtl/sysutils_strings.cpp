// Text routines: search, copy, trim, case, comparison, quoting, replacing, byte kinds.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/sysutils_internal.h"

using kv::rtl::AsciiLower;
using kv::rtl::AsciiUpper;
using kv::rtl::CharLen;
using kv::rtl::IsBlank;

namespace {

// First occurrence of Sub at or after byte From that starts on a character boundary of S
// (boundaries counted from the start of S); npos when none.
std::size_t FindOnBoundary(std::string_view sub, std::string_view s, std::size_t from) {
  // An empty pattern ends here as not found, since string_view::find would report a match for it
  // at once.
  if (sub.empty() || sub.size() > s.size()) return std::string_view::npos;
  std::size_t boundary = 0;  // the start of the character being looked at
  std::size_t at = from;
  for (;;) {
    // The search compares raw bytes, so a hit may start inside a double-byte character. boundary
    // only moves forward, so S is walked once however many hits are rejected.
    const std::size_t hit = s.find(sub, at);
    if (hit == std::string_view::npos) return hit;
    while (boundary < hit) boundary += CharLen(s, boundary);
    // With a double-byte character at bytes 0 and 1 and a hit at 1, boundary goes from 0 to 2, the
    // hit is passed over and the search resumes at 2.
    if (boundary == hit) return hit;
    at = hit + 1;  // the hit starts on a trail byte
  }
}

// The same with ASCII letters compared without case.
std::size_t FindOnBoundaryIgnoreCase(std::string_view sub, std::string_view s, std::size_t from) {
  if (sub.empty() || sub.size() > s.size()) return std::string_view::npos;
  // The walk begins at the start of S because boundaries cannot be told from the middle; when From
  // lies inside a character, the scan begins at the next one.
  std::size_t i = 0;
  while (i < from) i += CharLen(s, i);
  for (; i + sub.size() <= s.size(); i += CharLen(s, i)) {
    bool same = true;
    for (std::size_t k = 0; k < sub.size() && same; ++k) same = AsciiUpper(s[i + k]) == AsciiUpper(sub[k]);
    if (same) return i;
  }
  return std::string_view::npos;
}

// Index 0 becomes position 1, which leaves 0 free to mean not found.
int ToPosition(std::size_t index) {
  return index == std::string_view::npos ? 0 : static_cast<int>(index) + 1;
}

// Compares byte by byte; with FoldCase, ASCII letters of single-byte characters compare as
// upper case (trail bytes of double-byte characters are never folded when Mbcs is set).
int CompareBytes(std::string_view a, std::string_view b, bool foldCase, bool mbcs) {
  std::size_t i = 0;
  bool trail = false;  // the byte at i is the trail byte of a double-byte character in A
  const std::size_t n = std::min(a.size(), b.size());
  for (; i < n; ++i) {
    // Unsigned values make bytes from 128 up sort after ASCII, whether or not char is signed.
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    // Folding to upper case also settles the order against the signs between the two letter
    // ranges: 'a' counts as 65 and so sorts before '_' (95).
    if (foldCase && !trail) {
      ca = static_cast<unsigned char>(AsciiUpper(static_cast<char>(ca)));
      cb = static_cast<unsigned char>(AsciiUpper(static_cast<char>(cb)));
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    // Equal bytes so far: both texts share their character boundaries up to here.
    trail = mbcs && !trail && IsDBCSLeadByte(static_cast<Byte>(a[i])) && i + 1 < a.size();
  }
  // The common part is equal, so the shorter text sorts first: "ab" comes before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

AnsiString MapCase(std::string_view s, char (*map)(char), bool mbcs) {
  AnsiString r(s);
  for (std::size_t i = 0; i < r.size();) {
    // With Mbcs set, a double-byte character is stepped over whole, so a trail byte that has the
    // value of an ASCII letter keeps its value.
    const std::size_t len = mbcs ? CharLen(r, i) : 1;
    if (len == 1) r[i] = map(r[i]);
    i += len;
  }
  return r;
}

}  // namespace

int Pos(std::string_view sub, std::string_view s) {
  // The test for an empty Sub is needed because find would return index 0, that is position 1. The
  // match is by bytes and may start on a trail byte, unlike in AnsiPos.
  return sub.empty() ? 0 : ToPosition(s.find(sub));
}

int PosEx(std::string_view sub, std::string_view s, int offset) {
  // The result still counts from the start of S: PosEx("b", "abcb", 3) searches from index 2 and
  // returns 4.
  if (sub.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  return ToPosition(s.find(sub, static_cast<std::size_t>(offset - 1)));
}

int AnsiPos(std::string_view sub, std::string_view s) {
  return ToPosition(FindOnBoundary(sub, s, 0));
}

int AnsiPosEx(std::string_view sub, std::string_view s, int offset) {
  if (offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  return ToPosition(FindOnBoundary(sub, s, static_cast<std::size_t>(offset - 1)));
}

AnsiString Copy(std::string_view s, int index, int count) {
  // A low index is raised without shortening Count, so Copy("abcdef", -2, 3) gives "abc".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  // substr cuts a Count that runs past the end, but throws for a start beyond it, hence the test
  // above.
  return AnsiString(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

void Delete(AnsiString& s, int index, int count) {
  // Unlike in Copy, an index below 1 is not raised: the text stays as it is.
  if (index < 1 || count <= 0 || static_cast<std::size_t>(index) > s.size()) return;
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Insert(std::string_view sub, AnsiString& s, int index) {
  // An index below 1 inserts at the front and one past the end appends; std::string::insert would
  // throw for a start beyond the size.
  std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
  s.insert(std::min(at, s.size()), sub);
}

AnsiString StringOfChar(char c, int count) {
  // A negative count must not reach the cast, where it would become a huge size.
  return count > 0 ? AnsiString(static_cast<std::size_t>(count), c) : AnsiString();
}

AnsiString TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return AnsiString(s.substr(b));
}

AnsiString TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return AnsiString(s.substr(0, e));
}

AnsiString Trim(std::string_view s) {
  std::size_t b = 0;
  // Both loops stop where b and e meet, so a text of blanks alone gives an empty result.
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return AnsiString(s.substr(b, e - b));
}

AnsiString UpperCase(std::string_view s) { return MapCase(s, AsciiUpper, false); }
AnsiString LowerCase(std::string_view s) { return MapCase(s, AsciiLower, false); }
AnsiString AnsiUpperCase(std::string_view s) { return MapCase(s, AsciiUpper, true); }
AnsiString AnsiLowerCase(std::string_view s) { return MapCase(s, AsciiLower, true); }

int CompareStr(std::string_view s1, std::string_view s2) { return CompareBytes(s1, s2, false, false); }
int CompareText(std::string_view s1, std::string_view s2) { return CompareBytes(s1, s2, true, false); }
int AnsiCompareStr(std::string_view s1, std::string_view s2) { return CompareBytes(s1, s2, false, true); }
int AnsiCompareText(std::string_view s1, std::string_view s2) { return CompareBytes(s1, s2, true, true); }
bool SameText(std::string_view s1, std::string_view s2) { return CompareText(s1, s2) == 0; }
bool AnsiStartsText(std::string_view subText, std::string_view text) {
  // The sizes are compared first because substr would quietly return less than asked for. An empty
  // SubText matches any Text.
  return subText.size() <= text.size() && AnsiCompareText(text.substr(0, subText.size()), subText) == 0;
}
bool AnsiSameText(std::string_view s1, std::string_view s2) { return AnsiCompareText(s1, s2) == 0; }
bool AnsiSameStr(std::string_view s1, std::string_view s2) { return s1 == s2; }

AnsiString QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

AnsiString AnsiQuotedStr(std::string_view s, char quote) {
  AnsiString r(1, quote);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLen(s, i);
    // A quote inside the text is doubled, so it's becomes 'it''s'. A trail byte with the same
    // value is part of its character and is not doubled.
    if (len == 1 && s[i] == quote) r += quote;
    r.append(s.substr(i, len));
    i += len;
  }
  r += quote;
  return r;
}

AnsiString AnsiDequotedStr(std::string_view s, char quote) {
  AnsiString r;
  if (!s.empty() && s[0] == quote) {
    for (std::size_t i = 1; i < s.size();) {
      const std::size_t len = CharLen(s, i);
      if (len == 1 && s[i] == quote) {
        // Two quotes in a row stand for one and do not end the text; a single one does, and what
        // follows it is dropped.
        if (i + 1 < s.size() && s[i + 1] == quote) {
          r += quote;
          i += 2;
          continue;
        }
        break;  // the closing quote
      }
      r.append(s.substr(i, len));
      i += len;
    }
  }
  // S comes back unchanged when it does not start with the quote, and also when nothing was
  // collected, so a quoted empty text keeps its two quotes.
  return r.empty() ? AnsiString(s) : r;
}

AnsiString StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                         TReplaceFlags flags) {
  if (oldPattern.empty()) return AnsiString(s);
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  AnsiString r;
  std::size_t from = 0;
  for (;;) {
    // The search runs over S and never over the result, so replacing "a" by "aa" comes to an end.
    const std::size_t hit = ignoreCase ? FindOnBoundaryIgnoreCase(oldPattern, s, from)
                                       : FindOnBoundary(oldPattern, s, from);
    if (hit == std::string_view::npos) break;
    r.append(s.substr(from, hit - from));
    r.append(newPattern);
    from = hit + oldPattern.size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  r.append(s.substr(from));
  return r;
}

TMbcsByteType ByteType(std::string_view s, int index) {
  // An index outside the text counts as a single byte; IsDelimiter has to allow for this.
  if (index < 1 || static_cast<std::size_t>(index) > s.size()) return mbSingleByte;
  const std::size_t target = static_cast<std::size_t>(index - 1);
  std::size_t i = 0;
  for (;;) {
    const std::size_t len = CharLen(s, i);
    // The walk starts at the first byte because a byte alone does not show its kind. For a
    // double-byte character at bytes 0 and 1, index 2 gives target 1, a trail byte.
    if (target < i + len) {
      if (len == 1) return mbSingleByte;
      return target == i ? mbLeadByte : mbTrailByte;
    }
    i += len;
  }
}

AnsiString AnsiLastChar(std::string_view s) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size(); i += CharLen(s, i)) last = i;
  return AnsiString(s.substr(last));
}

int LastDelimiter(std::string_view delimiters, std::string_view s) {
  int found = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLen(s, i);
    // Only the first byte of a character is tested, so a trail byte equal to a delimiter is passed
    // over. The scan runs to the end because the last match counts.
    if (s[i] != '\0' && delimiters.find(s[i]) != std::string_view::npos) found = static_cast<int>(i) + 1;
    i += len;
  }
  return found;
}

bool IsDelimiter(std::string_view delimiters, std::string_view s, int index) {
  // The range is tested again because ByteType also answers mbSingleByte for an index outside S.
  if (ByteType(s, index) != mbSingleByte || index < 1 || static_cast<std::size_t>(index) > s.size())
    return false;
  const char c = s[static_cast<std::size_t>(index - 1)];
  return c != '\0' && delimiters.find(c) != std::string_view::npos;
}

AnsiString AdjustLineBreaks(std::string_view s) {
  AnsiString r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLen(s, i);
    if (len == 1 && (s[i] == '\r' || s[i] == '\n')) {
      r += "\r\n";
      // The extra step takes the line feed of a CR LF pair, which would otherwise give a second
      // break. A lone CR or LF becomes one full pair.
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    r.append(s.substr(i, len));
    i += len;
  }
  return r;
}
