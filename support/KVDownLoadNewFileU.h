// KVDownLoadNewFileU: the module upgrader. Before a program file of the suite is loaded from
// a work folder, the upgrader lets the suite's download library KVDownLoad.dll replace it by
// a newer copy from the file server.
//
// The upgrader is switched on per machine: HKEY_LOCAL_MACHINE "Software\HNOV\Tolvenor",
// value "GoAhead", exactly "1" once blanks are trimmed. Switched off, every file is used as
// it is. Switched on, the library is asked whether the server's copy is newer than the local
// file; when it is, the compressed copy is downloaded as "<file name>.zip" into a folder of
// the user's own made new for the update below the temporary folder ("KVDownLoad-" and six
// characters, owner-only, removed when the update ends), and unpacked over the local file's
// folder. Failures are shown with an
// Abort/Retry choice (Retry repeats the step) or returned silently, and written to the
// upgrader's log: "<host program folder>\Log\Alert_KVDownLoadNewFileU_YYYYMMDD.log".
//
// An update descriptor, as the host's system object supplies it for a file, holds the
// server's modification stamp and the file's path on the server, each either tagged
// ("<Modify>...</Modify>", "<Path>...</Path>") or assigned ("Modify = '...'",
// "Path = '...'"); the tagged form wins where its opening tag is present.
#pragma once

#include <cstdint>

#include "platform/classes/object.h"
#include "platform/rtl/types.h"

// The two items of an update descriptor, and the remote folder its path gives.
struct KvUpdateDescriptor {
  AnsiString Modify;     // the server's modification stamp, passed on unchanged
  AnsiString Path;       // the file's path on the server
  AnsiString RemoteDir;  // Path's folder part, up to and including its last "\"
};

// Reads the two items. A missing closing tag or quote gives an empty item; an item in
// neither form is empty.
KvUpdateDescriptor ParseUpdateDescriptor(const AnsiString& Descriptor);

// The text with blanks trimmed and a "\" appended when it is not empty and lacks one.
AnsiString NormalizeFolder(const AnsiString& Folder);

// Whether the registry switch is on. A key that cannot be opened is logged and reads as off.
bool IsUpgradeEnabled();

// Updates LocalFile from the descriptor's stamp and remote folder (DownloadNewFile).
// ErrorText is written only on failure.
bool UpdateFromDescriptor(const AnsiString& Descriptor, const AnsiString& LocalFile, AnsiString& ErrorText,
                          bool ShowDialogs);

// True when the local file is current, was replaced, or the upgrader is switched off; false
// (with ErrorText, also logged) on any failure: the library or one of its entries missing, a
// network path as LocalFile, a download or unpack that failed and was not retried.
bool DownloadNewFile(const AnsiString& Modify, const AnsiString& RemoteDir, const AnsiString& LocalFile,
                     bool ShowDialogs, AnsiString& ErrorText);

// The upgrader's log: the alert log "KVDownLoadNewFileU" with a file per day, always below
// the host program's folder (its Log folder is made when missing). Never raises.
AnsiString UpgraderLogFileName();
bool WriteUpgraderLog(const AnsiString& Msg);

// The binding of KVDownLoad.dll. The library is loaded by its plain name when the object is
// made and freed when it goes; a missing library or entry is no error until it is called.
class TKVDownLoad : public TObject {
 public:
  // The library's entries: zero-terminated ANSI texts, Boolean bytes (non-zero: yes).
  using TCompareFileToDown = std::uint8_t (*)(const char* Modify, const char* LocalFile);
  using TKVDownLoadFileEx = std::uint8_t (*)(std::int32_t Mode, const char* Server, const char* Product,
                                             const char* Timeout, const char* RemoteFile,
                                             const char* LocalFile, std::int32_t* Size, char* ErrorText,
                                             std::int32_t* Status, std::uint8_t Quiet);
  using TUnZipFilesOrDir = std::uint8_t (*)(const char* ZipFile, const char* Folder, char* ErrorText,
                                            std::int32_t* Count);
  using TUnusedEntry = void (*)();

  static constexpr const char* LibraryName = "KVDownLoad.dll";
  // The size of the error buffer the library writes into.
  static constexpr int ErrorBufferSize = 256;

  TKVDownLoad();
  ~TKVDownLoad() override;

  // Whether the server's file must be fetched. Raises Exception
  // "function KvDownLoad.CompareFileToDown not found!" when the entry is missing.
  bool CompareFileToDown(const AnsiString& Modify, const AnsiString& LocalFile);
  // Downloads RemoteFile into LocalFile; false with the library's error text on failure.
  bool KVDownLoadFile(const AnsiString& ServerText, const AnsiString& RemoteFile, const AnsiString& LocalFile,
                      AnsiString& ErrorText);
  // Unpacks ZipFile into Folder; false with the library's error text on failure.
  bool UnZipFilesOrDir(const AnsiString& ZipFile, const AnsiString& Folder, AnsiString& ErrorText);

  HMODULE LibraryHandle() const { return FHandle; }
  // The server text handed to every download: empty, never changed.
  const AnsiString& ServerText() const { return FServerText; }
  // Whether the entries that are looked up and never called were found.
  bool HasUnusedEntries() const;

 private:
  HMODULE FHandle = nullptr;
  TKVDownLoadFileEx FKVDownLoadFileEx = nullptr;
  TUnZipFilesOrDir FUnZipFilesOrDir = nullptr;
  TCompareFileToDown FCompareFileToDown = nullptr;
  TUnusedEntry FCompareFileToDownEx = nullptr;
  TUnusedEntry FNeedDownLoad = nullptr;
  TUnusedEntry FUnZipFilesList = nullptr;
  TUnusedEntry FUnZipFilesXML = nullptr;
  TUnusedEntry FGetFileList = nullptr;
  AnsiString FServerText;
};
