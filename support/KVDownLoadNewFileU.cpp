// KVDownLoadNewFileU: the module upgrader (see KVDownLoadNewFileU.h).
#include "support/KVDownLoadNewFileU.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/os/dynlib.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "support/LibStrsFields.h"
#include "support/LibStrsLog.h"

namespace {

// Replaces a local program file by the server's copy when the download library says that copy must
// be fetched. UpdateFromDescriptor parses the stamp and remote folder and passes them to
// DownloadNewFile, which checks the registry switch, compares, downloads a zip into a temporary
// folder and unpacks it beside the local file. TKVDownLoad wraps the library's function pointers,
// and RunStep turns a failed download or unpack into a Retry question or an exception.
// DownloadNewFile catches these exceptions and returns false with their text.
constexpr const char* kUpgraderKey = "Software\\HNOV\\Tolvenor";
constexpr const char* kLogName = "KVDownLoadNewFileU";

// The text between Open and the next Close (searched multi-byte aware): Found tells whether
// Open is present; without Close the item is empty.
AnsiString ItemBetween(const AnsiString& S, const AnsiString& Open, const AnsiString& Close, bool& Found) {
  // AnsiPos counts from 1 and gives 0 for no match. With Open "<Path>" found at 1, rest starts at
  // offset 1 - 1 + 6 = 6, just behind the tag.
  const int open = AnsiPos(Open, S);
  Found = open > 0;
  if (!Found) return {};
  const AnsiString rest = S.substr(open - 1 + Open.size());
  const int close = AnsiPos(Close, rest);
  return close > 0 ? rest.substr(0, close - 1) : AnsiString();
}

AnsiString DescriptorItem(const AnsiString& S, const AnsiString& Name) {
  bool found = false;
  const AnsiString tagged = ItemBetween(S, "<" + Name + ">", "</" + Name + ">", found);
  if (found) return tagged;
  // Reached only without an opening tag; an opened but unclosed tag has already returned an empty
  // item. The single blanks around the equals sign must match exactly.
  return ItemBetween(S, Name + " = '", "'", found);
}

// The text the library wrote into its error buffer: up to its first zero byte.
AnsiString BufferText(const char* buffer) {
  // strnlen stops at the buffer's size, so a text that fills it without a zero byte is not read
  // past its end.
  return AnsiString(buffer, strnlen(buffer, TKVDownLoad::ErrorBufferSize));
}

// One step of the update (download or unpack), repeated while the user chooses Retry.
template <typename Step>
void RunStep(Step step, const char* failureFormat, const AnsiString& LocalFile, bool ShowDialogs) {
  // Each round starts with an empty error text, so a message does not carry over from an earlier
  // try. Without dialogs the first failure throws; with them, every answer but Retry does.
  for (;;) {
    AnsiString error;
    if (step(error)) return;
    const AnsiString text = Format(failureFormat, {LocalFile, error});
    if (!ShowDialogs || MessageDlg(text, mtError, TMsgDlgButtons{mbAbort, mbRetry}, 0) != mrRetry)
      throw Exception(text);
  }
}

// A folder of the user's own for one update, below the temporary folder: made new with
// owner-only rights under a name no one can plant beforehand (an existing file, folder or
// link of any name is never used), removed with what it holds when the update ends.
class TKvDownloadFolder {
 public:
  TKvDownloadFolder() {
    const AnsiString temp = NormalizeFolder(GetLongTempPath());
    const std::string native = ResolveNativePath(ExcludeTrailingBackslash(temp));
    // mkdtemp writes the six final characters into this string in place, so it must be writable
    // and end in XXXXXX.
    std::string name = native + "/KVDownLoad-XXXXXX";
    if (native.empty() || !mkdtemp(name.data()))
      throw Exception(Format("Cannot make a download folder in [%s]: %s", {temp, AnsiString(std::strerror(errno))}));
    FNative = name;
  }
  ~TKvDownloadFolder() {
    // The error_code form reports trouble instead of throwing, which a destructor must not do; a
    // folder that cannot be removed stays behind without notice.
    std::error_code ec;
    std::filesystem::remove_all(FNative, ec);
  }
  TKvDownloadFolder(const TKvDownloadFolder&) = delete;
  TKvDownloadFolder& operator=(const TKvDownloadFolder&) = delete;

  // The folder's Windows name, with a "\" at its end.
  AnsiString Name() const { return IncludeTrailingBackslash(NativeToWindowsPath(FNative)); }

 private:
  std::string FNative;
};

}  // namespace

KvUpdateDescriptor ParseUpdateDescriptor(const AnsiString& Descriptor) {
  KvUpdateDescriptor d;
  d.Modify = DescriptorItem(Descriptor, "Modify");
  d.Path = DescriptorItem(Descriptor, "Path");
  d.RemoteDir = ExtractFilePath(d.Path);
  return d;
}

AnsiString NormalizeFolder(const AnsiString& Folder) {
  AnsiString f = Trim(Folder);
  // The position is counted from 1, so the size stands for the last character: C:\Temp becomes
  // C:\Temp\, and an empty text stays empty.
  if (!f.empty() && !IsPathDelimiter(f, static_cast<int>(f.size()))) f += "\\";
  return f;
}

AnsiString UpgraderLogFileName() {
  return AlertLogFileName(ExcludeTrailingBackslash(ExtractFilePath(GetModuleFileName(nullptr))), kLogName, "D",
                          Now());
}

bool WriteUpgraderLog(const AnsiString& Msg) {
  try {
    // Read once, so the line's stamp and the day in the file name agree even around midnight.
    const TDateTime now = Now();
    const AnsiString root = ExcludeTrailingBackslash(ExtractFilePath(GetModuleFileName(nullptr)));
    ForceDirectories(root + "\\Log");
    const AnsiString line = "[" + FormatDateTime("YYYY/MM/DD hh:nn:ss:zzz", now) + "] " + EscapeLogMessage(Msg);
    return AppendLineToFile(AlertLogFileName(root, kLogName, "D", now), line);
  } catch (...) {
    return false;
  }
}

bool IsUpgradeEnabled() {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKeyReadOnly(kUpgraderKey)) {
    WriteUpgraderLog("Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH");
    return false;
  }
  return Trim(reg.ReadString("GoAhead")) == "1";
}

bool UpdateFromDescriptor(const AnsiString& Descriptor, const AnsiString& LocalFile, AnsiString& ErrorText,
                          bool ShowDialogs) {
  const KvUpdateDescriptor d = ParseUpdateDescriptor(Descriptor);
  return DownloadNewFile(d.Modify, d.RemoteDir, LocalFile, ShowDialogs, ErrorText);
}

bool DownloadNewFile(const AnsiString& Modify, const AnsiString& RemoteDir, const AnsiString& LocalFile,
                     bool ShowDialogs, AnsiString& ErrorText) {
  if (!IsUpgradeEnabled()) return true;
  TKVDownLoad loader;
  try {
    // A missing library or entry raises here and ends in the handler below, without a Retry
    // question.
    if (!loader.CompareFileToDown(Modify, LocalFile)) return true;
    // Two backslashes in a row are refused anywhere in the name, not just at its start. The test
    // follows the comparison, so a current file on a network path still gives true.
    if (LocalFile.find("\\\\") != AnsiString::npos) throw Exception(Format("Net File can't update![%s]", {LocalFile}));
    const AnsiString fileName = ExtractFileName(LocalFile);
    // RemoteDir \Bin and local file C:\Work\Foo.DLL give \bin\foo.dll.zip; the local zip name
    // keeps its case.
    const AnsiString remote = AnsiLowerCase(NormalizeFolder(RemoteDir) + fileName) + ".zip";
    // Declared before both steps because the unpack reads what the download left there; leaving
    // the block, by return or exception, removes it.
    const TKvDownloadFolder folder;
    const AnsiString temp = folder.Name() + fileName + ".zip";
    RunStep([&](AnsiString& error) { return loader.KVDownLoadFile(loader.ServerText(), remote, temp, error); },
            "DownLoad new file[%s] failed. %s", LocalFile, ShowDialogs);
    RunStep([&](AnsiString& error) { return loader.UnZipFilesOrDir(temp, ExtractFilePath(LocalFile), error); },
            "Unzip new file[%s] failed. %s", LocalFile, ShowDialogs);
    return true;
  } catch (const std::exception& e) {
    ErrorText = e.what();
    WriteUpgraderLog(ErrorText);
    return false;
  }
}

TKVDownLoad::TKVDownLoad() {
  FHandle = LoadLibrary(LibraryName);
  if (!FHandle) return;
  auto entry = [this](const char* name) { return GetProcAddress(FHandle, name); };
  FKVDownLoadFileEx = reinterpret_cast<TKVDownLoadFileEx>(entry("KVDownLoadFileEx"));
  FUnZipFilesOrDir = reinterpret_cast<TUnZipFilesOrDir>(entry("UnZipFilesOrDir"));
  FCompareFileToDown = reinterpret_cast<TCompareFileToDown>(entry("CompareFileToDown"));
  FCompareFileToDownEx = reinterpret_cast<TUnusedEntry>(entry("CompareFileToDownEx"));
  FNeedDownLoad = reinterpret_cast<TUnusedEntry>(entry("NeedDownLoad"));
  FUnZipFilesList = reinterpret_cast<TUnusedEntry>(entry("UnZipFilesList"));
  FUnZipFilesXML = reinterpret_cast<TUnusedEntry>(entry("UnZipFilesXML"));
  FGetFileList = reinterpret_cast<TUnusedEntry>(entry("GetFileList"));
}

TKVDownLoad::~TKVDownLoad() {
  if (FHandle) FreeLibrary(FHandle);
}

bool TKVDownLoad::HasUnusedEntries() const {
  return FCompareFileToDownEx && FNeedDownLoad && FUnZipFilesList && FUnZipFilesXML && FGetFileList;
}

bool TKVDownLoad::CompareFileToDown(const AnsiString& Modify, const AnsiString& LocalFile) {
  // The result is the answer itself, so a missing entry can only be told by an exception; the
  // other two calls return false with a text.
  if (!FCompareFileToDown) throw Exception("function KvDownLoad.CompareFileToDown not found!");
  return FCompareFileToDown(Modify.c_str(), LocalFile.c_str()) != 0;
}

bool TKVDownLoad::KVDownLoadFile(const AnsiString& ServerText, const AnsiString& RemoteFile,
                                 const AnsiString& LocalFile, AnsiString& ErrorText) {
  if (!FKVDownLoadFileEx) {
    ErrorText = "function KvDownLoad.KVDownLoadFile not found!";
    return false;
  }
  std::int32_t size = 0;
  std::int32_t status = 0;
  char error[ErrorBufferSize] = {};
  const bool ok = FKVDownLoadFileEx(0, ServerText.c_str(), "HNOV", "60", RemoteFile.c_str(), LocalFile.c_str(),
                                    &size, error, &status, 0) != 0;
  if (!ok) ErrorText = BufferText(error);
  return ok;
}

bool TKVDownLoad::UnZipFilesOrDir(const AnsiString& ZipFile, const AnsiString& Folder, AnsiString& ErrorText) {
  if (!FUnZipFilesOrDir) {
    ErrorText = "function KvDownLoad.UnZipFilesOrDir not found!";
    return false;
  }
  std::int32_t count = 0;
  char error[ErrorBufferSize] = {};
  const bool ok = FUnZipFilesOrDir(ZipFile.c_str(), Folder.c_str(), error, &count) != 0;
  if (!ok) ErrorText = BufferText(error);
  return ok;
}
