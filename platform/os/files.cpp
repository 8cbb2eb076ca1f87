/*
 * Carries out Windows-style file operations with POSIX calls. Names are first resolved to native
 * ones, and failed system calls have their errno translated into a Windows error. Whole-file work
 * is built on two routines, ReadFileBytes and WriteNative, which copying, appending and line
 * reading share. A search keeps its open directory in a heap object hung on the search record from
 * FindFirst until FindClose. File streams own a descriptor for their lifetime and report a failed
 * open by exception. The byte routines are also registered with the string lists during static
 * initialization.
 */
#include "platform/os/files.h"

#include "platform/classes/stringlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <memory>

#include "platform/os/osutil.h"
#include "platform/os/paths.h"
#include "platform/os/winerror.h"
#include "platform/rtl/exceptions.h"

namespace {

// The native name of a Windows name, or empty with the last error set.
std::string Native(const AnsiString& name) {
  std::string n = ResolveNativePath(name);
  // The error is set here, so callers that get an empty name just return and leave it standing.
  if (n.empty()) SetLastError(name.empty() ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
  return n;
}

// Must directly follow the failed call, before anything else can change errno. Answering false
// lets callers write "call == 0 || Fail()".
bool Fail() {
  kvos::SetLastErrorFromErrno(errno);
  return false;
}

bool WriteAll(int fd, std::string_view data) {
  // write may take only part of the data, so the rest is offered again; an interrupted call is
  // repeated with nothing removed.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Opens a native file with Flags, writes Data whole and closes it; false with the last error.
bool WriteNative(const std::string& name, int flags, std::string_view data) {
  if (name.empty()) return false;
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return Fail();
  const bool ok = WriteAll(fd, data);
  // Saved because close may overwrite the errno of a failed write. The result of close counts as
  // well, since some file systems report a write error only then.
  const int err = errno;
  if (::close(fd) != 0 || !ok) {
    kvos::SetLastErrorFromErrno(ok ? errno : err);
    return false;
  }
  return true;
}

// Packs local time into 7 bits of year from 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and
// 5 of half seconds. 2024-03-05 14:30:11 stores year 44 and half-second count 5, so it reads back
// as 14:30:10.
Integer DosDateTime(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  const int year = tm.tm_year + 1900;
  // Seven bits end at 1980 + 127 = 2107. From 2044 on the top bit is set and the result is
  // negative, so test for -1 and not for a value below zero; no real date packs to -1, as its
  // month field would be 15.
  if (year < 1980 || year > 2107) return -1;
  return static_cast<Integer>((static_cast<std::uint32_t>(year - 1980) << 25) |
                              (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
                              (static_cast<std::uint32_t>(tm.tm_mday) << 16) |
                              (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
                              (static_cast<std::uint32_t>(tm.tm_min) << 5) |
                              static_cast<std::uint32_t>(tm.tm_sec / 2));
}

Integer AttributesOf(const std::string& name, const struct stat& st) {
  Integer attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  // Sockets, devices, pipes and dangling links seen through lstat count as system files.
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) attr |= faSysFile;
  return attr;
}

// Windows wildcard match ignoring ASCII case: "*" any run, "?" any one byte; "*.*" is "*".
bool MatchMask(std::string_view mask, std::string_view name) {
  if (mask == "*.*" || mask == "*") return true;
  // star remembers the last "*" and mark the place in the name where its run ends. On a mismatch
  // the run grows by one byte and matching resumes after the star. With "*.txt" and "a.b.txt", the
  // first dot matches, "b" fails against "t", and the star ends up covering "a.b".
  std::size_t m = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto eq = [](char a, char b) { return kvos::SameTextAscii(std::string_view(&a, 1), std::string_view(&b, 1)); };
  while (n < name.size()) {
    // A "*" in the mask is kept out of the literal comparison, so a name that itself contains "*"
    // cannot use up the wildcard.
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && eq(mask[m], name[n])))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && (mask[m] == '*' || mask[m] == '.')) ++m;  // "a.*" matches "a"
  // Mask left over here means that the name was too short: "a?" does not match "a".
  return m == mask.size();
}

// Owned by TSearchRec::FindHandle as an untyped pointer; FindClose deletes it, which closes the
// directory.
struct FindState {
  std::string Folder;   // native
  std::string Mask;     // native
  DIR* Dir = nullptr;
  ~FindState() {
    if (Dir) closedir(Dir);
  }
};

// Goes on from where the directory stream stands, so results come in the system's order, unsorted.
// The record's result fields change only when a match is found.
Integer FindMatch(TSearchRec& rec) {
  auto* state = static_cast<FindState*>(rec.FindHandle);
  if (!state || !state->Dir) return static_cast<Integer>(ERROR_NO_MORE_FILES);
  while (dirent* e = readdir(state->Dir)) {
    const std::string name = e->d_name;
    if (!MatchMask(state->Mask, name)) continue;
    struct stat st;
    // The lstat fallback keeps a dangling link in the listing. An entry deleted since readdir
    // fails both calls and is skipped.
    if (stat((state->Folder + "/" + name).c_str(), &st) != 0 && lstat((state->Folder + "/" + name).c_str(), &st) != 0)
      continue;
    const Integer attr = AttributesOf(name, st);
    if ((attr & rec.ExcludeAttr) != 0) continue;
    rec.Attr = attr;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<Int64>(st.st_size);
    rec.Time = DosDateTime(st.st_mtime);
    rec.Name = kvos::NativeToAnsi(name);
    return 0;
  }
  return static_cast<Integer>(ERROR_NO_MORE_FILES);
}

}  // namespace

bool FileExists(const AnsiString& fileName) {
  const std::string n = Native(fileName);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0) return n.empty() ? false : Fail();
  // Whatever is not a folder counts as a file, devices included.
  return !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& directory) {
  const std::string n = Native(directory);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0) return n.empty() ? false : Fail();
  return S_ISDIR(st.st_mode);
}

bool CreateDir(const AnsiString& directory) {
  const std::string n = Native(directory);
  if (n.empty()) return false;
  return ::mkdir(n.c_str(), 0777) == 0 || Fail();
}

bool ForceDirectories(const AnsiString& directory) {
  if (kvos::TrimView(directory).empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  const std::string n = Native(directory);
  if (n.empty()) return false;
  std::string path;
  // Starts behind the leading "/" and rebuilds the path piece by piece: "/a/b/c" is checked as
  // "/a", "/a/b" and "/a/b/c". Doubled slashes give empty parts, which are skipped.
  std::size_t pos = 1;
  while (pos <= n.size()) {
    std::size_t end = n.find('/', pos);
    if (end == std::string::npos) end = n.size();
    const std::string part = n.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    path += "/" + part;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
      }
      continue;
    }
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return Fail();
  }
  return true;
}

bool RemoveDir(const AnsiString& directory) {
  const std::string n = Native(directory);
  return !n.empty() && (::rmdir(n.c_str()) == 0 || Fail());
}

bool DeleteFile(const AnsiString& fileName) {
  const std::string n = Native(fileName);
  if (n.empty()) return false;
  struct stat st;
  // lstat looks at the link itself, so a link to a folder can be deleted while a real folder is
  // refused.
  if (lstat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return ::unlink(n.c_str()) == 0 || Fail();
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
  const std::string from = Native(oldName), to = Native(newName);
  if (from.empty() || to.empty()) return false;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {  // Windows's MoveFile does not replace
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0 || Fail();
}

bool CopyFile(const AnsiString& existingName, const AnsiString& newName, bool failIfExists) {
  std::string content;
  // The source is read whole into memory before the target is opened, so an unreadable source
  // leaves an existing target untouched.
  if (!ReadFileBytes(existingName, content)) return false;
  // O_EXCL makes the existence check and the creation a single step, leaving no gap for another
  // process to create the file in between.
  return WriteNative(Native(newName), O_WRONLY | O_CREAT | O_TRUNC | (failIfExists ? O_EXCL : 0), content);
}

Integer FileGetAttr(const AnsiString& fileName) {
  const std::string n = Native(fileName);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0) {
    if (!n.empty()) Fail();
    return -1;
  }
  return AttributesOf(ExtractFileName(fileName), st);
}

Int64 FileSizeByName(const AnsiString& fileName) {
  const std::string n = Native(fileName);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<Int64>(st.st_size);
}

Integer FileAge(const AnsiString& fileName) {
  const std::string n = Native(fileName);
  struct stat st;
  // Folders answer -1 here as well, as does a time outside the DOS range.
  if (n.empty() || stat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return DosDateTime(st.st_mtime);
}

bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime) {
  const std::string n = Native(fileName);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  // Whole days plus the local time of day as a fraction: 18:00 is 64800 / 86400 = 0.75.
  // Nanoseconds are kept, so this is finer than the two-second DOS value.
  fileDateTime = kvos::DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
                 (tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + st.st_mtim.tv_nsec / 1e9) / 86400.0;
  return true;
}

TDateTime FileDateToDateTime(Integer fileDate) {
  // Unsigned, so that the shift for the year brings in zeros for the negative values of 2044 and
  // later.
  const auto v = static_cast<std::uint32_t>(fileDate);
  const int year = static_cast<int>(v >> 25) + 1980, month = (v >> 21) & 15, day = (v >> 16) & 31;
  const int hour = (v >> 11) & 31, minute = (v >> 5) & 63, second = (v & 31) * 2;
  // Catches the value 0, which DateTimeToFileDate answers for years it cannot pack; its month and
  // day are both 0.
  if (month < 1 || month > 12 || day < 1) return 0;
  return kvos::DaysFromCivil(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

Integer DateTimeToFileDate(TDateTime dateTime) {
  const double days = std::floor(dateTime);
  int year, month, day;
  kvos::CivilFromDays(static_cast<long long>(days), year, month, day);
  if (year < 1980 || year > 2107) return 0;
  // Rounds because a time stored as a binary fraction can fall just short of its whole second.
  const long secs = std::lround((dateTime - days) * 86400.0);
  const int hour = static_cast<int>(secs / 3600), minute = static_cast<int>(secs / 60 % 60), second = static_cast<int>(secs % 60);
  return static_cast<Integer>((static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(month) << 21) |
                              (static_cast<std::uint32_t>(day) << 16) | (static_cast<std::uint32_t>(hour) << 11) |
                              (static_cast<std::uint32_t>(minute) << 5) | static_cast<std::uint32_t>(second / 2));
}

bool ReadFileBytes(const AnsiString& fileName, std::string& content) {
  const std::string n = Native(fileName);
  if (n.empty()) return false;
  const int fd = ::open(n.c_str(), O_RDONLY);
  if (fd < 0) return Fail();
  struct stat st;
  // Opening a folder for reading succeeds on Linux, so it is refused here with the error Windows
  // gives.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string out;
  char buf[65536];
  // Reads until the end instead of trusting st_size, which is 0 for files such as those in /proc.
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      kvos::SetLastErrorFromErrno(err);
      return false;
    }
    if (r == 0) break;
    out.append(buf, static_cast<std::size_t>(r));
  }
  ::close(fd);
  // Assigned only after a complete read, so the caller's text is unchanged on failure.
  content = std::move(out);
  return true;
}

bool WriteFileBytes(const AnsiString& fileName, std::string_view content) {
  return WriteNative(Native(fileName), O_WRONLY | O_CREAT | O_TRUNC, content);
}

bool ReadTextFileLines(const AnsiString& fileName, std::vector<AnsiString>& lines) {
  std::string content;
  if (!ReadFileBytes(fileName, content)) return false;
  lines.clear();
  for (const auto line : kvos::SplitLines(content)) lines.emplace_back(line);
  return true;
}

bool AppendLineToFile(const AnsiString& fileName, std::string_view line) {
  std::string data(line);
  // Line and break share one buffer and normally one write. O_APPEND places each write at the
  // current end, so several appenders do not overwrite one another.
  data += "\r\n";
  return WriteNative(Native(fileName), O_WRONLY | O_APPEND | O_CREAT, data);
}

Integer FindFirst(const AnsiString& path, Integer attr, TSearchRec& rec) {
  // Ends a search still held by rec, so FindHandle must be null or come from an earlier FindFirst.
  FindClose(rec);
  const AnsiString folder = ExtractFilePath(path);
  AnsiString mask = ExtractFileName(path);
  if (mask.empty()) mask = "*";
  const std::string nativeFolder = Native(folder.empty() ? AnsiString(".") : folder);
  if (nativeFolder.empty()) return static_cast<Integer>(ERROR_PATH_NOT_FOUND);
  auto state = std::make_unique<FindState>();
  state->Folder = nativeFolder;
  state->Mask = kvos::AnsiToNative(mask);
  state->Dir = opendir(nativeFolder.c_str());
  if (!state->Dir) {
    kvos::SetLastErrorFromErrno(errno);
    return static_cast<Integer>(ERROR_PATH_NOT_FOUND);
  }
  // Collects the special attributes the caller did not ask for. With attr = faDirectory (0x10)
  // this is 0x0E, so hidden and system entries are dropped; read-only is not in the set and never
  // hides a file.
  rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  // Ownership passes to rec here; until this line an early return frees the state by itself.
  rec.FindHandle = state.release();
  const Integer r = FindMatch(rec);
  if (r != 0) {
    // Without a match nothing stays open, so the caller needs FindClose only after a success.
    FindClose(rec);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return static_cast<Integer>(ERROR_FILE_NOT_FOUND);
  }
  return 0;
}

Integer FindNext(TSearchRec& rec) { return FindMatch(rec); }

void FindClose(TSearchRec& rec) {
  // Closing twice is harmless, as the handle is cleared. Copies of a record share one handle,
  // though, so only one of them may be closed.
  delete static_cast<FindState*>(rec.FindHandle);
  rec.FindHandle = nullptr;
}

TFileStream::TFileStream(const AnsiString& fileName, Word mode) : FFileName(fileName) {
  const std::string n = ResolveNativePath(fileName);
  // Share bits may be added to fmCreate, so the high byte decides.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    FHandle = n.empty() ? -1 : ::open(n.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) {
      const DWORD err = n.empty() ? ERROR_PATH_NOT_FOUND : ErrnoToWinError(errno);
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(err));
    }
    return;
  }
  int flags = O_RDONLY;
  // The low two bits choose the access: fmOpenReadWrite with fmShareDenyNone is 0x42, and 0x42 & 3
  // = 2.
  if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
  else if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
  FHandle = n.empty() ? -1 : ::open(n.c_str(), flags | O_CLOEXEC);
  struct stat st;
  // A folder opens for reading without error, so it is turned into a failure here. The descriptor
  // is closed by hand because the destructor does not run when the constructor throws, and errno
  // is set after close, which could change it.
  if (FHandle >= 0 && fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    errno = EISDIR;
  }
  if (FHandle < 0) {
    const DWORD err = n.empty() ? ERROR_PATH_NOT_FOUND : ErrnoToWinError(errno);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(err));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

Longint TFileStream::Read(void* buffer, Longint count) {
  if (count <= 0) return 0;
  Longint done = 0;
  // Repeats short reads, so a result below count means the end of the file or an error: asking for
  // 16 bytes with 10 left answers 10.
  while (done < count) {
    const ssize_t r = ::read(FHandle, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<Longint>(r);
  }
  return done;
}

Longint TFileStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  Longint done = 0;
  while (done < count) {
    const ssize_t r = ::write(FHandle, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (r < 0 && errno == EINTR) continue;
    // An error ends the loop without an exception; the caller sees it only as a result below
    // count.
    if (r <= 0) break;
    done += static_cast<Longint>(r);
  }
  return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<Int64>(r);
}

void TFileStream::SetSize(Int64 newSize) {
  const Int64 pos = Seek(0, soCurrent);
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0)
    throw EStreamError("Stream write error");
  // ftruncate leaves the position alone. After cutting to 40 bytes a position of 100 moves to 40,
  // otherwise the next write would leave a gap of zeros.
  if (pos > newSize) Seek(newSize, soBeginning);
}

namespace {
// String lists load and save their files by Windows names through this layer.
const bool gStringsFileAccess = [] {
  // The constant exists only to run this call during static initialization, before main in a
  // program linked with this code.
  SetStringsFileAccess(&ReadFileBytes, &WriteFileBytes);
  return true;
}();
}  // namespace
