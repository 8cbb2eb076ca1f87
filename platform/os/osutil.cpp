/*
 * Text, number, date and file helpers that keep no state between calls, apart from the counter
 * that numbers temporary files. Failure is told by the return value, and the whole-file read and
 * replace also set the last error from errno. The two date functions are inverses and must keep
 * the same day offsets.
 */
#include "platform/os/osutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/os/winerror.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

namespace kvos {

// Bytes are compared unsigned: as a signed char, one from 0x80 up would be negative and be cut off
// like a blank. The result points into s and lives no longer than its bytes.
std::string_view TrimView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::string UpperAnsi(std::string_view s) { return AnsiUpperCase(s); }

bool SameTextAnsi(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperAnsi(a) == UpperAnsi(b);
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool StampOf(const std::string& nativeName, bool folder, KvFileStamp& stamp) {
  struct stat st;
  if (::stat(nativeName.c_str(), &st) != 0 || !(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) return false;
  stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

namespace {
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

std::string AnsiToNative(std::string_view ansi) {
  return IsAscii(ansi) ? std::string(ansi) : CodePageToUtf8(ansi, CP_ACP);
}

AnsiString NativeToAnsi(std::string_view native) {
  return IsAscii(native) ? AnsiString(native) : Utf8ToCodePage(native, CP_ACP);
}

// The whole rest of the text must be digits, so a trailing blank fails, as does a sign or prefix
// with nothing after it. On failure value is left untouched.
bool TryParseInteger(std::string_view s, Integer& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    // Tested after each digit, which keeps v below 2^32, so the next multiplication cannot
    // overflow 64 bits however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (base == 10) {
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return false;
    value = negative ? static_cast<Integer>(-static_cast<std::int64_t>(v)) : static_cast<Integer>(v);
  } else {
    // Hex texts name the 32 bits, as the class library reads them ($FFFFFFFF is -1).
    const auto bits = static_cast<std::uint32_t>(v);
    // The negation is done unsigned, where it wraps: "-$1" gives the bits FFFFFFFF, which is -1.
    value = static_cast<Integer>(negative ? 0u - bits : bits);
  }
  return true;
}

// The lines are views into content, which must outlive them. Empty lines inside are kept:
// "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back(content.substr(pos));
      break;
    }
    lines.push_back(content.substr(pos, end - pos));
    pos = end + ((content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

void SetLastErrorFromErrno(int err) { SetLastError(ErrnoToWinError(err)); }

double DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so that a leap day falls at the end of its year and shifts no
  // later month. 2000-03-01 gives era 5 and day 0 of it: 5 * 146097 - 719468 = 11017 days after
  // 1970-01-01, and 36586 in the result.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long unixDays = era * 146097 + static_cast<long long>(doe) - 719468;
  return static_cast<double>(unixDays + 25569);  // 1970-01-01 is day 25569
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
  long long z = days - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of an
  // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

KvReadResult ReadWholeFile(const std::string& nativeName, std::string& content) {
  content.clear();
  const int fd = ::open(nativeName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Kept at once, as the calls that follow may change errno before it is compared.
    const int err = errno;
    SetLastErrorFromErrno(err);
    return err == ENOENT || err == ENOTDIR ? KvReadResult::Missing : KvReadResult::Failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastErrorFromErrno(S_ISDIR(st.st_mode) ? EISDIR : errno);
    ::close(fd);
    return KvReadResult::Failed;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastErrorFromErrno(errno);
      ::close(fd);
      // Bytes read before the error are not handed out as if they were the file.
      content.clear();
      return KvReadResult::Failed;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return KvReadResult::Read;
}

bool ReplaceFileContent(const std::string& nativeName, std::string_view content) {
  static std::atomic<unsigned> counter{0};
  // The process id and the counter keep concurrent writers, in this process or another, off each
  // other's temporary file. It lies beside the target because rename cannot cross file systems.
  const std::string temp = nativeName + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  struct stat old;
  const bool hadOld = ::stat(nativeName.c_str(), &old) == 0;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadOld ? (old.st_mode & 07777) : 0666);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  int err = 0;
  for (std::size_t done = 0; done < content.size() && err == 0;) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a full disk, or the loop would never end.
    if (n <= 0) err = n < 0 ? errno : ENOSPC;
    else done += static_cast<std::size_t>(n);
  }
  // The mode given to open is reduced by the umask, so the old permissions are set again in full.
  if (err == 0 && hadOld) (void)::fchmod(fd, old.st_mode & 07777);
  // Flushed before the rename, so that a crash cannot leave the name on a file whose bytes never
  // reached the disk.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // Closed even after an error, but the first error is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), nativeName.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    SetLastErrorFromErrno(err);
    return false;
  }
  return true;
}

}  // namespace kvos
