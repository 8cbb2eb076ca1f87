// Small helpers shared by the operating-system layer's sources (not for the module; the module
// sees only the types that platform/os/keptfiles.h uses).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

namespace kvos {

// Bytes up to and including #32 removed at both ends (the class library's Trim).
std::string_view TrimView(std::string_view s);
inline std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
// ASCII upper case, leaving the trail bytes of double-byte characters (system code page) alone.
std::string UpperAnsi(std::string_view s);
// Equal ignoring ASCII case (double-byte characters compare as bytes).
bool SameTextAnsi(std::string_view a, std::string_view b);
// Equal ignoring ASCII case, byte by byte (native UTF-8 names).
bool SameTextAscii(std::string_view a, std::string_view b);
// Windows text (system code page) to native UTF-8 and back; ASCII passes unchanged.
std::string AnsiToNative(std::string_view ansi);
AnsiString NativeToAnsi(std::string_view native);
// The class library's integer reading: optional blanks and sign, decimal or "$"/"0x" hex.
bool TryParseInteger(std::string_view s, Integer& value);
// Splits bytes into lines at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view content);
// The last error from errno.
void SetLastErrorFromErrno(int err);
// Reads a whole file (native name). Missing: the file (or a folder on its way) does not
// exist; Failed: it exists but could not be read (a folder, no permission, an I/O error).
enum class KvReadResult { Read, Missing, Failed };
KvReadResult ReadWholeFile(const std::string& nativeName, std::string& content);
// Replaces a file's content in one step: writes a new file in the same folder, flushes it to
// the disk and renames it over the old one, keeping the old file's permissions. On any
// failure (a full disk, no permission) the old file stays as it was, the new one is removed,
// and the result is false with the last error set.
bool ReplaceFileContent(const std::string& nativeName, std::string_view content);
// What tells that a file or folder is unchanged since it was looked at: its identity (device
// and inode), size and modification time.
struct KvFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const KvFileStamp& o) const {
    return Device == o.Device && Inode == o.Inode && Size == o.Size && Modified.tv_sec == o.Modified.tv_sec &&
           Modified.tv_nsec == o.Modified.tv_nsec;
  }
};
// The stamp of the regular file (Folder false) or the folder (Folder true) at a native name,
// links followed; false when there is none such.
bool StampOf(const std::string& nativeName, bool folder, KvFileStamp& stamp);
// Whether a copy read at ReadAt of what has Stamp may be kept on the stamp alone: read more
// than two seconds (FAT keeps times to 2 seconds) after the modification time, as a change
// within the file system's time resolution may leave the stamp as it was.
inline bool SettledAt(const KvFileStamp& stamp, const timespec& readAt) {
  return stamp.Modified.tv_sec + 2 < readAt.tv_sec;
}
// Days since 1899-12-30 for a civil date (proleptic Gregorian).
double DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int& year, int& month, int& day);

}  // namespace kvos
