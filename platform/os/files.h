// Files and folders, by Windows path texts (mapped through paths.h).
//
// Every routine maps its names with ResolveNativePath, so names ignore case as on Windows.
// Failures are answered (false, -1, an empty result) with GetLastError set, never raised,
// except by TFileStream, which raises EFOpenError / EFCreateError as the class library does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

// File attributes, as the class library has them.
constexpr Integer faReadOnly = 0x01;
constexpr Integer faHidden = 0x02;
constexpr Integer faSysFile = 0x04;
constexpr Integer faVolumeID = 0x08;
constexpr Integer faDirectory = 0x10;
constexpr Integer faArchive = 0x20;
constexpr Integer faAnyFile = 0x3F;

KV_API bool FileExists(const AnsiString& fileName);
KV_API bool DirectoryExists(const AnsiString& directory);
// Creates a folder whose parent exists.
KV_API bool CreateDir(const AnsiString& directory);
// Creates a folder and every missing parent; true when the folder exists afterwards.
KV_API bool ForceDirectories(const AnsiString& directory);
KV_API bool RemoveDir(const AnsiString& directory);
KV_API bool DeleteFile(const AnsiString& fileName);
KV_API bool RenameFile(const AnsiString& oldName, const AnsiString& newName);
// Copies a file; with FailIfExists an existing target makes it fail.
KV_API bool CopyFile(const AnsiString& existingName, const AnsiString& newName, bool failIfExists);
// Attributes (faDirectory, faReadOnly when the owner may not write, faHidden for a name
// starting with "."), or -1 when the file does not exist.
KV_API Integer FileGetAttr(const AnsiString& fileName);
// Size in bytes, or -1.
KV_API Int64 FileSizeByName(const AnsiString& fileName);
// Last modification time as a DOS date-time value, or -1 when the file does not exist.
KV_API Integer FileAge(const AnsiString& fileName);
// Last modification time; false when the file does not exist.
KV_API bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime);
KV_API TDateTime FileDateToDateTime(Integer fileDate);
KV_API Integer DateTimeToFileDate(TDateTime dateTime);

// The whole content of a file as bytes; false when it cannot be read.
KV_API bool ReadFileBytes(const AnsiString& fileName, std::string& content);
// Writes (replaces) a file's content; false when it cannot be written.
KV_API bool WriteFileBytes(const AnsiString& fileName, std::string_view content);
// The lines of a text file, split at CR LF, LF or CR (a final line break ends the last line
// and adds no empty one); false when it cannot be read.
KV_API bool ReadTextFileLines(const AnsiString& fileName, std::vector<AnsiString>& lines);
// Opens the file for appending (creating it when missing), writes Line and CR LF, closes it:
// what AssignFile, Append (or Rewrite), Writeln and CloseFile do together. False when the
// file cannot be opened, written or closed; nothing is raised and nothing stays open.
KV_API bool AppendLineToFile(const AnsiString& fileName, std::string_view line);

// A file search (FindFirst / FindNext / FindClose). The pattern's name part may hold "*" and
// "?", matched ignoring case; "*.*" matches every name. Name is the found name alone.
struct TSearchRec {
  Integer Time = 0;   // DOS date-time
  Int64 Size = 0;
  Integer Attr = 0;
  AnsiString Name;
  Integer ExcludeAttr = 0;
  void* FindHandle = nullptr;
};
// 0 when a first match was found (Rec filled), else an error code (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND). Entries whose attributes hold faDirectory, faHidden or faSysFile are
// returned only when Attr asks for them; "." and ".." are returned with faDirectory.
KV_API Integer FindFirst(const AnsiString& path, Integer attr, TSearchRec& rec);
// 0 for the next match, ERROR_NO_MORE_FILES at the end.
KV_API Integer FindNext(TSearchRec& rec);
KV_API void FindClose(TSearchRec& rec);

// TFileStream: a stream on a file, with the class library's open modes.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

#include "platform/classes/streams.h"

// Opens (fmOpenRead, fmOpenWrite, fmOpenReadWrite, each with a share mode) or creates
// (fmCreate: created or truncated, opened for reading and writing) a file. A file that cannot
// be opened raises EFOpenError, one that cannot be created EFCreateError, with the class
// library's texts ("Cannot open file \"%s\". %s", "Cannot create file \"%s\". %s").
// Share modes are accepted and not enforced (the native system has no mandatory locks).
class KV_API TFileStream : public TStream {
 public:
  TFileStream(const AnsiString& fileName, Word mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const AnsiString& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  void SetSize(Int64 newSize) override;

 private:
  AnsiString FFileName;
  int FHandle = -1;
};
