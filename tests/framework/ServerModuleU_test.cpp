// Running the companion server module GLDP41S.DLL from the report form: finding it in the
// server's work folders (fetched by the upgrader when it is missing), the job parameters it
// is handed, its result text, and its release.
#include "framework/ServerModuleU.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BaseGeneFixture.h"
#include "platform/os/dynlib.h"
#include "platform/os/registry.h"
#include "support/KvSigningKey.h"
#include "support/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

class ServerModuleTest : public BaseGeneFixture {
 protected:
  void SetUp() override {
    BaseGeneFixture::SetUp();
    bed.Config.LibraryFolders = {KvAppTestbed::BinDir()};
    SetPlatformConfig(bed.Config);
    Set("Software\\KVT\\Trevalo", "ServerPath", "C:\\Trevalo\\Server\\");
    Set("Software\\KVT\\Companion", "ReportFolder", "C:\\Reports");
    Set("Software\\KVT\\Companion", "CallRecord", "C:\\companion.txt");
    Set("Software\\HNOV\\KVDownLoad", "FileServer", "C:\\FileServer");
    Set("Software\\HNOV\\KVDownLoad", "PublicKey", key.PublicKey());
    Set("Software\\HNOV\\Tolvenor", "GoAhead", "0");
    fs::create_directories(bed.Root + "/c/Reports");
    Write("c/Trevalo/Server/TrevaloS.ini", "[WorkDLLPath]\r\nPath1=C_PKG\\\r\nPath2=Work\\S_PKG\\\r\n");
    fs::create_directories(bed.Root + "/c/Trevalo/Server/C_PKG");
    fs::create_directories(bed.Root + "/c/Trevalo/Server/Work/S_PKG");
    // The suite's update descriptor of the module.
    sys = kvsys::KvSysObject::FromSeed(KvBaseGeneSeed() +
                                       "table FILELIST NAME MODIFY PATH\n"
                                       "gldp41s.dll\t20261201120000\t\\\\\\\\DEMOSRV\\\\Pkg\\\\gldp41s.dll\n");
    form.reset(Start<TfrmGldFixture>());
    form->ProductID = 9;
    form->UICodePage = "936";
    form->MessageTexts.clear();
    Desktop().ClearRecords();
  }

  void Set(const std::string& key, const std::string& name, const std::string& value) const {
    RegistryStore store = RegistryStore::Load(bed.Root + "/registry.txt");
    store.SetString(HKEY_LOCAL_MACHINE, key, name, value);
    store.Save(bed.Root + "/registry.txt");
  }
  void Write(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(bed.Root + "/" + relative).parent_path());
    std::ofstream(bed.Root + "/" + relative, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(bed.Root + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string CompanionFile() { return std::string(KV_TEST_BINARY_DIR) + "/out/companion/GLDP41S.DLL"; }
  void Install(const std::string& folder, const std::string& library = CompanionFile()) const {
    fs::copy_file(library, bed.Root + "/c/Trevalo/Server/" + folder + "/GLDP41S.DLL",
                  fs::copy_options::overwrite_existing);
  }
  bool Run(const AnsiString& kind = "R") {
    return form->RunServerModule("20240501000123", "GLDP41", "", "C01", "U01", kind, "DB01",
                                 VarArrayOf({Variant(AnsiString("A01")), Variant(AnsiString("Y"))}), 1,
                                 "202405010001");
  }
  std::vector<std::string> Executed() const {
    std::istringstream in(Read("c/companion.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<AnsiString> SysCalls(const char* prefix) const {
    std::vector<AnsiString> calls;
    for (const AnsiString& c : kvsys::KvSysObject::Of(sys)->Calls())
      if (c.rfind(prefix, 0) == 0) calls.push_back(c);
    return calls;
  }
  // The companion module's archive put on the file server where its descriptor points;
  // its native file name.
  std::string PublishModule() const {
    std::ifstream in(CompanionFile(), std::ios::binary);
    const std::string module((std::istreambuf_iterator<char>(in)), {});
    Write("c/FileServer/demosrv/pkg/gldp41s.dll.zip", ZipWriter().Add("GLDP41S.DLL", module).Bytes());
    return bed.Root + "/c/FileServer/demosrv/pkg/gldp41s.dll.zip";
  }
  // The file server operator's key, made for the test.
  KvSigningKey key{bed.Root + "/operator"};
};

TEST_F(ServerModuleTest, ACurrentModuleInTheFirstFolderRunsTheJobWithItsParameters) {
  Install("C_PKG");
  Install("Work/S_PKG");
  form->DirectQuery = true;
  EXPECT_TRUE(Run());
  EXPECT_EQ(form->MessageTexts, "");
  ASSERT_EQ(Executed().size(), 1u);
  EXPECT_EQ(Executed()[0], "Execute\t20240501000123\t\tC01\tU01\tDB01\t[A01, Y]\t1\tR\t202405010001\t9\t1\t936");
  EXPECT_EQ(Read("c/Reports/202405010001.txt").substr(0, 19), "0=20240501000123\r\n1");
  // The descriptor was asked for by the file's name in lower case, once: the first folder won.
  EXPECT_EQ(SysCalls("GetFileList"), (std::vector<AnsiString>{"GetFileList(gldp41s.dll)"}));
  // Released after the run.
  EXPECT_EQ(GetModuleHandle("C:\\Trevalo\\Server\\C_PKG\\GLDP41S.DLL"), nullptr);

  // A design or web run sends 0; report kind "b" sends the short form.
  form->DirectQuery = false;
  EXPECT_TRUE(Run("cr"));
  EXPECT_EQ(Executed()[1], "Execute\t20240501000123\t\tC01\tU01\tDB01\t[A01, Y]\t1\tCR\t202405010001\t9\t0\t936");
  EXPECT_TRUE(Run("b"));
  EXPECT_EQ(Executed()[2], "Execute\t20240501000123\tC01\tU01\t[A01, Y]\tDB01\t202405010001\t9");
}

TEST_F(ServerModuleTest, AModuleInNoFolderIsFetchedIntoTheServerPackageFolder) {
  Set("Software\\HNOV\\Tolvenor", "GoAhead", "1");
  key.Sign(PublishModule());
  EXPECT_TRUE(Run());
  EXPECT_TRUE(fs::exists(bed.Root + "/c/Trevalo/Server/Work/S_PKG/GLDP41S.DLL"));
  EXPECT_FALSE(fs::exists(bed.Root + "/c/Trevalo/Server/C_PKG/GLDP41S.DLL"));
  EXPECT_EQ(Executed().size(), 1u);
  EXPECT_TRUE(Desktop().Records().empty());
}

TEST_F(ServerModuleTest, AFailedFetchAsksTheUserAndRunsNothing) {
  const struct {
    const char* Name;
    std::function<void()> Publish;
    const char* Reason;
  } cases[] = {
      {"not on the file server", [] {}, "the file server has no \\\\demosrv\\pkg\\gldp41s.dll.zip"},
      // Signed, but not with the operator's key: never installed, never loaded.
      {"signed with another key",
       [this] { KvSigningKey(bed.Root + "/another").Sign(PublishModule()); },
       "the signature of \\\\demosrv\\pkg\\gldp41s.dll.zip does not match"},
  };
  Set("Software\\HNOV\\Tolvenor", "GoAhead", "1");
  Desktop().Press(KvResponderMatch{"MessageDlg", "", "", ""}, "Abort", -1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Desktop().ClearRecords();
    c.Publish();
    EXPECT_FALSE(Run());
    ASSERT_EQ(Desktop().Records().size(), 1u);
    EXPECT_EQ(Desktop().Records()[0].Text,
              std::string("DownLoad new file[C:\\Trevalo\\Server\\Work\\S_PKG\\GLDP41S.DLL] failed. ") + c.Reason);
    EXPECT_FALSE(fs::exists(bed.Root + "/c/Trevalo/Server/Work/S_PKG/GLDP41S.DLL"));
    EXPECT_TRUE(Executed().empty());
    // The upgrader's error text is its own: the form records nothing.
    EXPECT_EQ(form->MessageTexts, "");
  }
}

TEST_F(ServerModuleTest, TheModulesResultTextEndsInMessageTexts) {
  Install("C_PKG");
  // A text after a job that ran.
  Set("Software\\KVT\\Companion", "ResultText", "3 pages");
  form->AddErrorText("earlier");
  EXPECT_TRUE(Run());
  EXPECT_EQ(form->MessageTexts, "earlier; 3 pages; ");
  // An empty result text empties the list.
  Set("Software\\KVT\\Companion", "ResultText", "");
  EXPECT_TRUE(Run());
  EXPECT_EQ(form->MessageTexts, "");
  // A job that fails: False, and the module's own error text.
  Set("Software\\KVT\\Companion", "ReportFolder", "");
  EXPECT_FALSE(Run());
  EXPECT_EQ(form->MessageTexts, "No report folder is configured; ");
}

TEST_F(ServerModuleTest, NoModuleOrNoControllerGivesFalseWithoutAMessage) {
  // Upgrader off and no module anywhere: the search answers the preferred path, which fails to load.
  EXPECT_FALSE(Run());
  // A library without GetSvrController.
  Install("C_PKG", KvAppTestbed::BinDir() + "/Pelrune.dll");
  EXPECT_FALSE(Run());
  EXPECT_EQ(form->MessageTexts, "");
  EXPECT_TRUE(Executed().empty());
  EXPECT_TRUE(Desktop().Records().empty());
}

TEST_F(ServerModuleTest, OnePlatformVersionKeepsTheModuleLoaded) {
  Install("C_PKG");
  bed.Config.MajorVersion = 4;
  bed.Config.MinorVersion = 90;
  bed.Config.BuildNumber = 73010104;
  SetPlatformConfig(bed.Config);
  EXPECT_TRUE(Run());
  const HMODULE kept = GetModuleHandle("C:\\Trevalo\\Server\\C_PKG\\GLDP41S.DLL");
  EXPECT_NE(kept, nullptr);
  // The next run loads it again by path and gets the same module.
  EXPECT_TRUE(Run());
  EXPECT_EQ(GetModuleHandle("C:\\Trevalo\\Server\\C_PKG\\GLDP41S.DLL"), kept);
  EXPECT_EQ(Executed().size(), 2u);
}

}  // namespace
