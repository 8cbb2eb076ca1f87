// The module upgrader against the real KVDownLoad.dll and a file server folder whose files the
// operator signed: the switch, the descriptor, fetching and unpacking a newer file in a
// download folder of the user's own, the Abort/Retry loop, files refused for their
// signatures (another file's, an older one, one swapped after the download), archives that
// try to write outside the folder, and archives put in place whole or not at all.
#include "support/KVDownLoadNewFileU.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "os/TempInstall.h"
#include "platform/os/paths.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "support/KvSigningKey.h"
#include "support/LibStrsFields.h"
#include "support/ZipWriter.h"

namespace {

// The expected messages and call records quote this Windows path exactly as written. The same file
// is reached natively as c/Server/S_PKG/GLDP41S.DLL below Inst.Root, so both spellings have to
// change together.
const char* const kModule = "C:\\Server\\S_PKG\\GLDP41S.DLL";
// Mixed case on purpose: the expected remote name, \\demosrv\trevalo\s_pkg\gldp41s.dll.zip, is
// this folder plus the module's file name plus .zip, all in lower case. The module's file name is
// appended directly, so the trailing separator belongs here.
const char* const kRemoteDir = "\\\\DEMOSRV\\Trevalo\\S_PKG\\";
// Must not be later than the time an unpacked module gets from its archive, because one test
// repeats this stamp after an update and expects no second download. Tests that start with a local
// file in place pass 29991231000000 instead, so that the server's file counts as newer.
const char* const kStamp = "20261201120000";
// Where the server keeps the module's archive: the remote name in lower case, below the
// file server's folder.
const char* const kServerArchive = "c/FileServer/demosrv/trevalo/s_pkg/gldp41s.dll.zip";
// Holds the download library's own settings. The upgrade switch lives under a different key, so a
// test can remove the switch and leave these settings alone.
const char* const kDownloadKey = "Software\\HNOV\\KVDownLoad";

class Upgrader : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    // Changes to Inst.Config take effect through Inst.Apply(), so the folder is set first. Tests
    // that swap the library folder later repeat the same pair of steps.
    Inst.Config.LibraryFolders = {std::string(KV_TEST_BINARY_DIR) + "/out/bin"};
    Inst.Apply();
    Switch("1");
    Inst.SetMachineString(kDownloadKey, "FileServer", "C:\\FileServer");
    // Makes the library record its calls in the file that Calls() reads back as c/calls.txt.
    Inst.SetMachineString(kDownloadKey, "CallRecord", "C:\\calls.txt");
    // Key is a member and so is built before SetUp runs; its public half is already available
    // here.
    Inst.SetMachineString(kDownloadKey, "PublicKey", Key.PublicKey());
    // A neighbour in the module's folder: it shows that unpacking leaves other files alone, and it
    // is one of the two files counted in the test of refused archives.
    Inst.Write("c/Server/S_PKG/other.txt", "kept");
  }
  // Responders and records are not part of the fixture object. A responder added with -1 would
  // still be in place for whatever runs next.
  void TearDown() override { Desktop().Reset(); }

  void Switch(const std::string& value) const { Inst.SetMachineString("Software\\HNOV\\Tolvenor", "GoAhead", value); }
  // The operator puts a file on the server and signs it.
  void Publish(const std::string& bytes) const { Key.Sign(Inst.Write(kServerArchive, bytes)); }
  void Publish(const ZipWriter& zip) const { Publish(zip.Bytes()); }
  void PublishModule(const std::string& content) const { Publish(ZipWriter().Add("GLDP41S.DLL", content)); }
  // An installed file of the work folder (the module unless named), last changed at the local
  // time When (YYYYMMDDhhmm), before the archives the tests publish (20261201120000) unless
  // told otherwise.
  void Installed(const std::string& content, const char* when = "202001010000",
                 const std::string& name = "GLDP41S.DLL") const {
    const std::string file = Inst.Write("c/Server/S_PKG/" + name, content);
    std::tm tm{};
    std::sscanf(when, "%4d%2d%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ::utime(file.c_str(), &times);
  }

  // The calls the library recorded, one line each, the name of each update's own download
  // folder written as "KVDownLoad-XXXXXX".
  std::vector<std::string> Calls(const std::string& entry = "") const {
    std::istringstream in(Inst.Read("c/calls.txt"));
    std::vector<std::string> calls;
    const std::regex folder(R"(\\KVDownLoad-[A-Za-z0-9]{6}\\)");
    for (std::string line; std::getline(in, line);)
      if (entry.empty() || line.rfind(entry + "\t", 0) == 0)
        calls.push_back(std::regex_replace(line, folder, "\\KVDownLoad-XXXXXX\\"));
    return calls;
  }
  // Where an update downloads the archive, as the calls show it.
  static std::string DownloadedArchive() { return GetLongTempPath() + "KVDownLoad-XXXXXX\\GLDP41S.DLL.zip"; }
  bool Download(const std::string& modify, bool showDialogs, AnsiString& error) const {
    return DownloadNewFile(modify, kRemoteDir, kModule, showDialogs, error);
  }
  static std::string UpgraderLog() {
    std::ifstream in(ResolveNativePath(UpgraderLogFileName()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Has to stay declared before Key: members are initialised in declaration order, and Key's
  // folder is built from Inst.Root.
  TempInstall Inst;
  KvSigningKey Key{Inst.Root + "/operator"};
};

// The value is compared as text after trimming, not as a number: "01" would equal 1 numerically,
// yet it leaves the switch off.
TEST_F(Upgrader, TheSwitchIsOnOnlyForOneWithBlanksAround) {
  const struct {
    const char* Value;
    bool On;
  } cases[] = {{"1", true}, {" 1 ", true}, {"\t1", true}, {"01", false}, {"yes", false}, {"", false}, {"11", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    Switch(c.Value);
    EXPECT_EQ(IsUpgradeEnabled(), c.On);
  }
}

TEST_F(Upgrader, AMissingSwitchKeyIsOffAndLogged) {
  // The store is a loaded copy of the registry file, so the deletion reaches the upgrader only
  // once the copy is saved back.
  RegistryStore store = RegistryStore::Load(Inst.Registry);
  store.DeleteKey(HKEY_LOCAL_MACHINE, "Software\\HNOV\\Tolvenor");
  store.Save(Inst.Registry);
  const std::size_t before = UpgraderLog().size();
  EXPECT_FALSE(IsUpgradeEnabled());
  const std::string added = UpgraderLog().substr(before);
  EXPECT_NE(added.find("] Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH\r\n"), std::string::npos) << added;
  // Switched off, a file is used as it is and the library is never asked.
  AnsiString error = "untouched";
  // Nothing has been published, so true here means "carry on with the local file", not "a file was
  // fetched".
  EXPECT_TRUE(Download(kStamp, true, error));
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Upgrader, DescriptorsInBothForms) {
  const struct {
    const char* Descriptor;
    const char* Modify;
    const char* Path;
    const char* RemoteDir;
  } cases[] = {
      {"<Modify>20261201120000</Modify><Path>\\\\SRV\\Pkg\\S_PKG\\gldp41s.dll</Path>", "20261201120000",
       "\\\\SRV\\Pkg\\S_PKG\\gldp41s.dll", "\\\\SRV\\Pkg\\S_PKG\\"},
      {"Modify = '2026' Path = 'C:\\Pkg\\a.dll'", "2026", "C:\\Pkg\\a.dll", "C:\\Pkg\\"},
      // The tagged form wins, for each item on its own.
      {"Modify = 'old' <Modify>new</Modify> Path = 'C:\\P\\x.dll'", "new", "C:\\P\\x.dll", "C:\\P\\"},
      // An opening tag without its closing tag gives an empty item, whatever else is there.
      {"<Modify>2026 Modify = '2025'", "", "", ""},
      {"Modify = '2026", "", "", ""},
      {"nothing here", "", "", ""},
      {"<Path>a.dll</Path>", "", "a.dll", ""},
      {"", "", "", ""},
  };
  // RemoteDir is cut from Path up to and including its last separator: C:\Pkg\a.dll gives C:\Pkg\,
  // while a.dll has no separator and gives an empty folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Descriptor);
    const KvUpdateDescriptor d = ParseUpdateDescriptor(c.Descriptor);
    EXPECT_EQ(d.Modify, c.Modify);
    EXPECT_EQ(d.Path, c.Path);
    EXPECT_EQ(d.RemoteDir, c.RemoteDir);
  }
  // Blanks are trimmed before the separator is added, and an empty result stays empty; otherwise a
  // blank setting would turn into the root folder "\".
  EXPECT_EQ(NormalizeFolder("  C:\\Pkg "), "C:\\Pkg\\");
  EXPECT_EQ(NormalizeFolder("C:\\Pkg\\"), "C:\\Pkg\\");
  EXPECT_EQ(NormalizeFolder("   "), "");
}

TEST_F(Upgrader, ANewerFileIsFetchedInLowerCaseAndUnpackedOverTheLocalFolder) {
  PublishModule("new module");
  AnsiString error;
  ASSERT_TRUE(UpdateFromDescriptor("<Modify>20261201120000</Modify><Path>\\\\DEMOSRV\\Trevalo\\S_PKG\\gldp41s.dll</Path>",
                                   kModule, error, true))
      << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "new module");
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/other.txt"), "kept");
  // The archive went into a download folder of the update's own under the local name, case
  // kept, which is gone afterwards.
  const std::vector<std::string> downloads = Calls("KVDownLoadFileEx");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0], "KVDownLoadFileEx\tHNOV\t60\t\\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip\t" +
                              DownloadedArchive() + "\tok");
  EXPECT_EQ(Calls("UnZipFilesOrDir").at(0), "UnZipFilesOrDir\t" + DownloadedArchive() + "\tC:\\Server\\S_PKG\\\tok");
  EXPECT_TRUE(std::filesystem::is_empty(Inst.Temp));
  EXPECT_TRUE(Desktop().Records().empty());

  // The unpacked file carries the archive's time, so the same stamp finds it current.
  EXPECT_TRUE(Download(kStamp, true, error));
  EXPECT_EQ(Calls("KVDownLoadFileEx").size(), 1u);
  EXPECT_EQ(Calls("CompareFileToDown").back(), std::string("CompareFileToDown\t") + kStamp + "\t" + kModule + "\tno");
  // A later stamp fetches it again.
  PublishModule("newer module");
  EXPECT_TRUE(Download("2026-12-02 08:00:00", false, error));
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "newer module");
}

TEST_F(Upgrader, AFileWithoutTheOperatorsGoodSignatureIsRefusedAndNothingChanges) {
  const std::string remote = "\\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip";
  const std::string server = Inst.Root + "/" + kServerArchive;
  const KvSigningKey other(Inst.Root + "/another");
  const struct {
    const char* Name;
    std::function<void()> Prepare;
    std::string Reason;
  } cases[] = {
      {"unsigned", [&] { std::filesystem::remove(server + ".sig"); }, "the file server has no signature of " + remote},
      {"tampered after signing",
       [&] { Inst.Write(kServerArchive, ZipWriter().Add("GLDP41S.DLL", "evil module").Bytes()); },
       "the signature of " + remote + " does not match"},
      {"signed with another key", [&] { other.Sign(server); }, "the signature of " + remote + " does not match"},
      {"truncated signature",
       [&] { Inst.Write(std::string(kServerArchive) + ".sig", Inst.Read(std::string(kServerArchive) + ".sig").substr(0, 40)); },
       "the signature of " + remote + " is malformed"},
      {"no signature text", [&] { Inst.Write(std::string(kServerArchive) + ".sig", "not a signature\n"); },
       "the signature of " + remote + " is malformed"},
      {"a folder for a signature",
       [&] {
         std::filesystem::remove(server + ".sig");
         std::filesystem::create_directory(server + ".sig");
       },
       "the file server has no signature of " + remote},
      {"no key configured", [&] { Inst.SetMachineString(kDownloadKey, "PublicKey", ""); },
       "no public key is configured to check " + remote},
      {"a key that is none", [&] { Inst.SetMachineString(kDownloadKey, "PublicKey", "c2hvcnQ="); },
       "the configured public key is malformed; cannot check " + remote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Installed("old module");
    std::filesystem::remove_all(server + ".sig");
    Inst.SetMachineString(kDownloadKey, "PublicKey", Key.PublicKey());
    PublishModule("new module");
    c.Prepare();
    const std::size_t before = UpgraderLog().size();
    AnsiString error;
    EXPECT_FALSE(Download("29991231000000", false, error));
    const std::string expected = std::string("DownLoad new file[") + kModule + "] failed. " + c.Reason;
    EXPECT_EQ(error, expected);
    // Logged with the file's name; the local file, the temporary folder and the work folder
    // are as they were.
    EXPECT_NE(UpgraderLog().substr(before).find(expected), std::string::npos);
    EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "old module");
    EXPECT_TRUE(std::filesystem::is_empty(Inst.Temp));
    EXPECT_EQ(Calls("KVDownLoadFileEx").back(),
              "KVDownLoadFileEx\tHNOV\t60\t" + remote + "\t" + DownloadedArchive() + "\t" + c.Reason);
  }
  EXPECT_TRUE(Calls("UnZipFilesOrDir").empty());
}

TEST_F(Upgrader, AfterARefusedSignatureRetryFetchesTheFileOnceTheOperatorSignsIt) {
  Installed("old module");
  Inst.Write(kServerArchive, ZipWriter().Add("GLDP41S.DLL", "new module").Bytes());
  int shown = 0;
  Desktop().AddResponder(KvResponderMatch{"MessageDlg", "", "", ""}, [&](TCustomForm& form, KvDesktopRecord&) {
    if (++shown == 2) Key.Sign(Inst.Root + "/" + kServerArchive);
    PressButton(form, "Retry");
  }, -1);
  AnsiString error;
  EXPECT_TRUE(Download("29991231000000", true, error)) << error;
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Desktop().Records().at(0).Text, std::string("DownLoad new file[") + kModule +
                                                "] failed. the file server has no signature of "
                                                "\\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip");
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "new module");
  EXPECT_EQ(Calls("KVDownLoadFileEx").size(), 3u);
}

// These failures come before the download loop, so the Abort/Retry dialog stays away even though
// dialogs are allowed. With the library missing, the message names CompareFileToDown because the
// comparison is the first entry needed.
TEST_F(Upgrader, WhatFailsBeforeAnyDownloadIsReturnedAndLoggedWithoutADialog) {
  const struct {
    const char* Name;
    std::string LibraryFolder;
    const char* LocalFile;
    const char* Expected;
  } cases[] = {
      {"library missing", "/nonexistent-folder", kModule, "function KvDownLoad.CompareFileToDown not found!"},
      {"network path", std::string(KV_TEST_BINARY_DIR) + "/out/bin", "\\\\SRV\\Pkg\\ABCS.DLL",
       "Net File can't update![\\\\SRV\\Pkg\\ABCS.DLL]"},
      // A doubled separator anywhere reads as a network path: such a file is never written over.
      {"doubled separator", std::string(KV_TEST_BINARY_DIR) + "/out/bin", "C:\\Server\\\\S_PKG\\GLDP41S.DLL",
       "Net File can't update![C:\\Server\\\\S_PKG\\GLDP41S.DLL]"},
  };
  PublishModule("new module");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Inst.Config.LibraryFolders = {c.LibraryFolder};
    Inst.Apply();
    const std::size_t before = UpgraderLog().size();
    AnsiString error;
    EXPECT_FALSE(DownloadNewFile(kStamp, kRemoteDir, c.LocalFile, true, error));
    EXPECT_EQ(error, c.Expected);
    EXPECT_NE(UpgraderLog().substr(before).find(std::string("] ") + c.Expected + "\r\n"), std::string::npos);
    EXPECT_TRUE(Desktop().Records().empty());
    EXPECT_TRUE(Calls("KVDownLoadFileEx").empty());
  }
  // A good archive was on the server throughout, so the missing local file shows that each case
  // stopped early, not that there was nothing to fetch.
  EXPECT_FALSE(Inst.Exists("c/Server/S_PKG/GLDP41S.DLL"));
}

TEST_F(Upgrader, RetryRepeatsTheDownloadUntilTheUserAborts) {
  int shown = 0;
  Desktop().AddResponder(KvResponderMatch{"MessageDlg", "", "", ""}, [&](TCustomForm& form, KvDesktopRecord&) {
    // The counter rises before the comparison: dialogs 1 and 2 answer Retry and dialog 3 answers
    // Abort, which makes three downloads and three dialogs.
    PressButton(form, ++shown < 3 ? "Retry" : "Abort");
  }, -1);
  AnsiString error;
  EXPECT_FALSE(Download(kStamp, true, error));
  const std::string expected = std::string("DownLoad new file[") + kModule +
                               "] failed. the file server has no \\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip";
  EXPECT_EQ(error, expected);
  EXPECT_EQ(Calls("KVDownLoadFileEx").size(), 3u);
  ASSERT_EQ(Desktop().Records().size(), 3u);
  const KvDesktopRecord& box = Desktop().Records()[0];
  EXPECT_EQ(box.Text, expected);
  EXPECT_EQ(box.Buttons, (std::vector<AnsiString>{"Abort", "Retry"}));
  EXPECT_NE(UpgraderLog().find(expected), std::string::npos);

  // Without dialogs the first failure ends it.
  Desktop().Reset();
  EXPECT_FALSE(Download(kStamp, false, error));
  EXPECT_EQ(error, expected);
  // The call record runs on through the whole test, so this is the three attempts above plus one.
  EXPECT_EQ(Calls("KVDownLoadFileEx").size(), 4u);
  EXPECT_TRUE(Desktop().Records().empty());

  // A retry after the server has the file succeeds.
  Desktop().AddResponder(KvResponderMatch{"MessageDlg", "", "", ""}, [&](TCustomForm& form, KvDesktopRecord&) {
    // The file appears on the server while the dialog is open, that is, between the failed attempt
    // and its retry.
    PublishModule("late module");
    PressButton(form, "Retry");
  });
  // Drops the text of the earlier failure, so that a message printed by the next check belongs to
  // this call.
  error.clear();
  EXPECT_TRUE(Download(kStamp, true, error)) << error;
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "late module");
  // The earlier four, one failed attempt and the successful retry.
  EXPECT_EQ(Calls("KVDownLoadFileEx").size(), 6u);
}

TEST_F(Upgrader, AnArchiveThatWouldWriteOutsideTheFolderOrIsDamagedChangesNothing) {
  Installed("old module");
  struct Case {
    const char* Name;
    ZipWriter::Entry Bad;
    const char* Reason;
  };
  ZipWriter::Entry link{"GLDP41S.LNK", "/etc/passwd"};
  link.ExternalAttributes = 0120777u << 16;
  ZipWriter::Entry encrypted{"GLDP41S.DAT", "x"};
  encrypted.Flags = 1;
  ZipWriter::Entry damaged{"GLDP41S.DAT", "payload"};
  damaged.WrongChecksum = true;
  const Case cases[] = {
      {"parent step", {"../evil.dll", "x"}, "the entry [../evil.dll] steps out of the folder"},
      {"parent step, Windows separators", {"sub\\..\\..\\evil.dll", "x"},
       "the entry [sub\\..\\..\\evil.dll] steps out of the folder"},
      {"absolute", {"/tmp/evil.dll", "x"}, "the entry [/tmp/evil.dll] names an absolute path"},
      {"absolute, Windows", {"\\evil.dll", "x"}, "the entry [\\evil.dll] names an absolute path"},
      {"drive letter", {"C:evil.dll", "x"}, "the entry [C:evil.dll] names a drive"},
      {"drive path", {"D:\\evil.dll", "x"}, "the entry [D:\\evil.dll] names a drive"},
      {"link", link, "the entry [GLDP41S.LNK] is a link"},
      {"encrypted", encrypted, "the entry [GLDP41S.DAT] is encrypted"},
      {"checksum", damaged, "the entry [GLDP41S.DAT]: the entry is damaged (checksum)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The good entry comes first: it must not replace the local file either.
    Publish(ZipWriter().Add("GLDP41S.DLL", "new module").Add(c.Bad));
    AnsiString error;
    EXPECT_FALSE(Download("29991231000000", false, error));
    EXPECT_EQ(error, std::string("Unzip new file[") + kModule + "] failed. " + c.Reason);
    EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "old module");
    EXPECT_FALSE(Inst.Exists("c/Server/evil.dll"));
    EXPECT_FALSE(Inst.Exists("c/evil.dll"));
    // No staging file is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Inst.Root + "/c/Server/S_PKG")) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
  }
  // What is not an archive at all.
  Publish("not a zip archive");
  AnsiString error;
  EXPECT_FALSE(Download("29991231000000", false, error));
  EXPECT_EQ(error, std::string("Unzip new file[") + kModule + "] failed. the archive cannot be read");
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "old module");
}

// A signature names its file and version: a validly signed archive of another module under
// this module's name, and an archive older than the installed file, are refused with the
// upgrader's error box and logged; the installed file stays.
TEST_F(Upgrader, AnotherFilesOrAnOlderArchiveIsRefusedWithTheErrorBox) {
  const std::string folder = Inst.Root + "/c/FileServer/demosrv/trevalo/s_pkg/";
  const struct {
    const char* Name;
    const char* InstalledAt;
    std::function<void()> Publish;
    std::string Text;
  } cases[] = {
      {"another module's archive", "202001010000",
       [&] {
         Inst.Write("c/FileServer/demosrv/trevalo/s_pkg/other.dll.zip", ZipWriter().Add("GLDP41S.DLL", "other").Bytes());
         Key.Sign(folder + "other.dll.zip");
         std::filesystem::rename(folder + "other.dll.zip", folder + "gldp41s.dll.zip");
         std::filesystem::rename(folder + "other.dll.zip.sig", folder + "gldp41s.dll.zip.sig");
       },
       std::string("DownLoad new file[") + kModule +
           "] failed. the signature of \\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip was made for another file, "
           "other.dll.zip"},
      {"an older archive", "202612051000", [&] { PublishModule("older module"); },
       std::string("Unzip new file[") + kModule +
           "] failed. the archive (version 20261201120000) is older than the installed file " + kModule},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Desktop().Reset();
    Desktop().Press(KvResponderMatch{"MessageDlg", "", "", ""}, "Abort", -1);
    Installed("installed module", c.InstalledAt);
    c.Publish();
    const std::size_t before = UpgraderLog().size();
    AnsiString error;
    EXPECT_FALSE(Download("29991231000000", true, error));
    EXPECT_EQ(error, c.Text);
    ASSERT_EQ(Desktop().Records().size(), 1u);
    EXPECT_EQ(Desktop().Records()[0].Text, c.Text);
    EXPECT_NE(UpgraderLog().substr(before).find(c.Text), std::string::npos);
    EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "installed module");
  }
  // The archive of the installed file's own time is installed again.
  Installed("installed module", "202612011200");
  PublishModule("same module");
  AnsiString error;
  EXPECT_TRUE(Download("29991231000000", false, error)) << error;
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "same module");
}

// Unpacking checks the very bytes it unpacks: an archive swapped in after the download (a
// signed one of other content, or one whose signature is gone) is refused and nothing changes.
TEST_F(Upgrader, AnArchiveSwappedAfterTheDownloadIsRefused) {
  const std::string evil = ZipWriter().Add("GLDP41S.DLL", "swapped module").Bytes();
  const struct {
    const char* Name;
    std::function<void(const std::string& archive)> Swap;
    std::string Reason;
  } cases[] = {
      {"other content", [&](const std::string& archive) { Inst.Write(archive, evil); }, "does not match"},
      {"another signed archive",
       [&](const std::string& archive) {
         Inst.Write(archive, evil);
         KvSigningKey(Inst.Root + "/another").Sign(Inst.Root + "/" + archive);
       },
       "does not match"},
      {"no signature beside it",
       [&](const std::string& archive) {
         Inst.Write(archive, evil);
         std::filesystem::remove(Inst.Root + "/" + archive + ".sig");
       },
       "has no signature beside it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Installed("old module");
    PublishModule("new module");
    std::filesystem::create_directories(Inst.Temp + "/own");
    const std::string zip = GetLongTempPath() + "own\\GLDP41S.DLL.zip";
    TKVDownLoad loader;
    AnsiString error;
    ASSERT_TRUE(loader.KVDownLoadFile("", "\\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip", zip, error)) << error;
    c.Swap("temp/own/GLDP41S.DLL.zip");
    EXPECT_FALSE(loader.UnZipFilesOrDir(zip, "C:\\Server\\S_PKG\\", error));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    EXPECT_NE(error.find(zip), std::string::npos) << error;
    EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "old module");
    // Unswapped, the same download unpacks.
    ASSERT_TRUE(loader.KVDownLoadFile("", "\\\\demosrv\\trevalo\\s_pkg\\gldp41s.dll.zip", zip, error)) << error;
    EXPECT_TRUE(loader.UnZipFilesOrDir(zip, "C:\\Server\\S_PKG\\", error)) << error;
    EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "new module");
  }
}

// The download goes into a folder of the user's own, made new for the update: what another
// user plants in the temporary folder under the archive's name (a folder, a link) is never
// used, and the folder is owner-only while the update runs.
TEST_F(Upgrader, TheDownloadFolderIsTheUpdatesOwn) {
  std::filesystem::create_directory(Inst.Temp + "/GLDP41S.DLL.zip");
  std::filesystem::create_symlink(Inst.Root + "/elsewhere", Inst.Temp + "/KVDownLoad-planted");
  Installed("old module");
  // Unpacking fails (a folder where the archive's second file goes) so that the box shows
  // while the update's folder exists.
  Publish(ZipWriter().Add("GLDP41S.DLL", "new module").Add("GLDP41S.DAT", "data"));
  std::filesystem::create_directory(Inst.Root + "/c/Server/S_PKG/GLDP41S.DAT");
  int seen = 0;
  Desktop().AddResponder(KvResponderMatch{"MessageDlg", "", "", ""}, [&](TCustomForm& form, KvDesktopRecord&) {
    for (const auto& e : std::filesystem::directory_iterator(Inst.Temp)) {
      const std::string name = e.path().filename().string();
      if (name == "GLDP41S.DLL.zip" || name == "KVDownLoad-planted") continue;
      ++seen;
      EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(e.path())));
      struct stat st{};
      ::lstat(e.path().c_str(), &st);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_EQ(st.st_uid, ::getuid());
      EXPECT_TRUE(std::filesystem::exists(e.path() / "GLDP41S.DLL.zip"));
    }
    PressButton(form, "Abort");
  });
  AnsiString error;
  EXPECT_FALSE(Download("29991231000000", true, error));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(error.rfind(std::string("Unzip new file[") + kModule + "] failed. cannot replace ", 0), 0u) << error;
  // The planted names are as they were, nothing reached the link's target, and the update's
  // folder is gone.
  EXPECT_TRUE(std::filesystem::is_empty(Inst.Temp + "/GLDP41S.DLL.zip"));
  EXPECT_FALSE(std::filesystem::exists(Inst.Root + "/elsewhere"));
  int left = 0;
  for (const auto& e : std::filesystem::directory_iterator(Inst.Temp)) left += e.path().filename() != "GLDP41S.DLL.zip" && e.path().filename() != "KVDownLoad-planted";
  EXPECT_EQ(left, 0);
}

// Every file of an archive is put in place or none: when a later one cannot replace what is
// there, the earlier ones are put back; the texts name the files by their drive-letter names.
TEST_F(Upgrader, AnArchiveIsPutInPlaceWholeOrNotAtAll) {
  Installed("old module");
  Installed("old settings", "202001010000", "GLDP41S.INI");
  Publish(ZipWriter().Add("GLDP41S.DLL", "new module").Add("GLDP41S.INI", "new settings").Add("GLDP41S.DAT", "data"));
  std::filesystem::create_directory(Inst.Root + "/c/Server/S_PKG/GLDP41S.DAT");
  AnsiString error;
  EXPECT_FALSE(Download("29991231000000", false, error));
  EXPECT_EQ(error, std::string("Unzip new file[") + kModule + "] failed. cannot replace C:\\Server\\S_PKG\\GLDP41S.DAT: " +
                       std::strerror(EISDIR));
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.DLL"), "old module");
  EXPECT_EQ(Inst.Read("c/Server/S_PKG/GLDP41S.INI"), "old settings");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Inst.Root + "/c/Server/S_PKG"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GLDP41S.DAT", "GLDP41S.DLL", "GLDP41S.INI", "other.txt"}));

  // A work folder that is not there is named as the installation names it.
  Publish(ZipWriter().Add("GLDP41S.DLL", "new module"));
  EXPECT_FALSE(DownloadNewFile(kStamp, kRemoteDir, "C:\\Missing\\GLDP41S.DLL", false, error));
  EXPECT_EQ(error, "Unzip new file[C:\\Missing\\GLDP41S.DLL] failed. no folder C:\\Missing");
}

TEST_F(Upgrader, TheBindingFindsEveryEntryOfTheRealLibrary) {
  TKVDownLoad loader;
  ASSERT_NE(loader.LibraryHandle(), nullptr);
  EXPECT_TRUE(loader.HasUnusedEntries());
  EXPECT_EQ(loader.ServerText(), "");
  Inst.Config.LibraryFolders = {"/nonexistent-folder"};
  Inst.Apply();
  // Created after Apply so that it looks in the new folder. Construction succeeds without a
  // library; the failure shows in the handle and in each later call.
  TKVDownLoad missing;
  EXPECT_EQ(missing.LibraryHandle(), nullptr);
  AnsiString error;
  EXPECT_FALSE(missing.KVDownLoadFile("", "a", "b", error));
  EXPECT_EQ(error, "function KvDownLoad.KVDownLoadFile not found!");
  EXPECT_FALSE(missing.UnZipFilesOrDir("a", "b", error));
  EXPECT_EQ(error, "function KvDownLoad.UnZipFilesOrDir not found!");
  // This entry has no error parameter, so a missing function is raised as an exception, where the
  // two calls above return false and fill in the text.
  EXPECT_THROW(missing.CompareFileToDown("", "a"), Exception);
}

}  // namespace
