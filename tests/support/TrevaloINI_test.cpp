/*
 * Loads client and server profiles from ini files in a temporary installation and checks the
 * resulting fields. Each test first prepares the registry and the ini file and then constructs
 * TTrevaloIniC or TTrevaloIniS. All reading happens during construction, so a changed file or
 * registry value is seen only by a new object. Loaded tells whether the profile can be used;
 * ErrorCode names some failures but not all. KV_BUILD decides which members exist, and checks on
 * those members sit behind #if.
 */
#include "support/TrevaloINI.h"

#include <gtest/gtest.h>

#include "KvBuild.h"

#include "common/ScopedCodePage.h"
#include "os/TempInstall.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/rtl/codepage.h"
#include "support/ZentuGeneratorU.h"

namespace {

const char* const kKey = "Software\\KVT\\Trevalo";

// A temporary installation with the client root C:\Suite and the server root C:\Server.
class Profiles : public ::testing::Test {
 protected:
  // Runs before each test body. The client root is stored without a final backslash and the server
  // root with one, so both spellings are exercised.
  void SetUp() override {
    Inst.SetMachineString(kKey, "ClientPath", "C:\\Suite");
    Inst.SetMachineString(kKey, "ServerPath", "C:\\Server\\");
  }
  TempInstall Inst;
  // Fixes the system code page at 936, on which the default code pages and conversion modes
  // depend.
  KvScopedCodePage Cp{936};
};

// The 7.0 build's profiles end at Version (client) and DBKind (server).
template <class T>
concept KvHasTaskCenter = requires(T t) { t.CreateGifBeforeSendEF; t.AutoCheckNewMsg; t.LoginCheck; };
template <class T>
concept KvHasControlAddresses = requires(T t) { t.SystemControlAddress; t.OtherSystemControlAddress; };
// A concept is simply false when a member is missing, so this compiles in both builds and demands
// that the members exist exactly when KV_BUILD is 90.
static_assert(KvHasTaskCenter<TTrevaloIniC> == (KV_BUILD == 90));
static_assert(KvHasControlAddresses<TTrevaloIniS> == (KV_BUILD == 90));

// Copies the list into a vector so that one comparison covers both its length and its order.
std::vector<AnsiString> Lines(const TStrings& s) {
  std::vector<AnsiString> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
  return out;
}

// A missing file is no failure: the root from the registry is enough, and every key takes its
// default.
TEST_F(Profiles, ClientDefaultsWhenTheFileIsMissing) {
  TTrevaloIniC ini;
  EXPECT_TRUE(ini.Loaded);
  EXPECT_EQ(ini.ErrorCode, "");
  // The profile adds the final backslash that the registry value lacks, so file names can be
  // appended directly.
  EXPECT_EQ(ini.ClientPath, "C:\\Suite\\");
  EXPECT_EQ(ini.ProfilePath, "C:\\Suite\\");
  EXPECT_EQ(ini.IniFileName, "C:\\Suite\\TrevaloC.ini");
  EXPECT_EQ(ini.ProfileType, "");
  EXPECT_EQ(ini.UserName, "Default");
  EXPECT_EQ(ini.LangType, "ENG");
  EXPECT_EQ(ini.Version, "");
#if KV_BUILD == 90
  EXPECT_EQ(ini.CreateGifBeforeSendEF, "Y");
#endif
  EXPECT_EQ(ini.UICodePage, "936");
  EXPECT_EQ(ini.DBCodePage, "936");
  EXPECT_EQ(ini.SystemCodePage, "936");
  EXPECT_EQ(ini.UIConvertMode, 0);
  EXPECT_EQ(ini.DBConvertMode, 0);
  EXPECT_FALSE(ini.SupportCallBack);
#if KV_BUILD == 90
  EXPECT_EQ(ini.AutoCheckNewMsg, "1");
  EXPECT_EQ(ini.CheckInterval, "1");
  EXPECT_EQ(ini.PopupMsg, "1");
  EXPECT_EQ(ini.LoginCheck, "0");
#endif
  ASSERT_EQ(ini.Servers.DimCount(), 2);
  // The first dimension selects host (0) or port (1), the second the server. Bounds are inclusive,
  // so a high bound of 0 in the second dimension means one server.
  EXPECT_EQ(ini.Servers.HighBound(1), 1);
  EXPECT_EQ(ini.Servers.HighBound(2), 0);
  EXPECT_EQ(ini.Servers.GetElement({0, 0}).AsString(), "127.0.0.1");
  EXPECT_EQ(ini.Servers.GetElement({1, 0}).AsInteger(), 211);
  EXPECT_EQ(Lines(*ini.WorkDLLPaths), std::vector<AnsiString>{"C:\\Suite\\C_PKG\\"});
}

TEST_F(Profiles, ClientKeysServerListAndWorkFolders) {
  Inst.Write("c/Suite/TrevaloC.ini",
             "[Client Components]\nLangType=BIG5\n"
             "[ProductVersion]\nVersion=9.0\n"
             "[UserDefine]\nCreateGifBeforeSendEF=N\n"
             "[CodePage]\nUICodePage=950\nDBCodePage=936\n"
             "[Server Information]\nSupportCallBack=yes\nComputerName= 10.0.0.1;;10.0.0.2; \nServerPort=2000\n"
             "[WorkDLLPath]\nA=\\PKG\nB=PKG\nC=D:\\X\nD=\\\\srv\\share\\pkg\\\nA=ignored\n"
             "[TaskMessageCenter Setting]\nAutoCheckNewMsg=0\nCheckInterval=5\nPopupMsg=0\nLoginCheck=1\n");
  TTrevaloIniC ini;
  EXPECT_TRUE(ini.Loaded);
  EXPECT_EQ(ini.LangType, "BIG5");
  EXPECT_EQ(ini.Version, "9.0");
#if KV_BUILD == 90
  EXPECT_EQ(ini.CreateGifBeforeSendEF, "N");
#endif
  EXPECT_TRUE(ini.SupportCallBack);
  // The system page is 936 here. A UI page of 950 with a database page of 936 gives mode 2 for
  // both, where 936 throughout gave 0.
  EXPECT_EQ(ini.UIConvertMode, 2);
  EXPECT_EQ(ini.DBConvertMode, 2);
#if KV_BUILD == 90
  EXPECT_EQ(ini.CheckInterval, "5");
  EXPECT_EQ(ini.LoginCheck, "1");
#endif
  // One trailing ";" dropped; entries neither trimmed nor skipped; one port for all.
  ASSERT_EQ(ini.Servers.HighBound(2), 2);
  EXPECT_EQ(ini.Servers.GetElement({0, 0}).AsString(), "10.0.0.1");
  EXPECT_EQ(ini.Servers.GetElement({0, 1}).AsString(), "");
  EXPECT_EQ(ini.Servers.GetElement({0, 2}).AsString(), "10.0.0.2");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ini.Servers.GetElement({1, i}).AsInteger(), 2000);
  // Five lines give five folders, each ending in a backslash. The repeated key A yields the first
  // A's value again, so the text "ignored" never appears.
  EXPECT_EQ(Lines(*ini.WorkDLLPaths),
            (std::vector<AnsiString>{"C:\\Suite\\PKG\\", "C:\\Suite\\PKG\\", "D:\\X\\", "\\\\srv\\share\\pkg\\",
                                     "C:\\Suite\\PKG\\"}));
}

// The final ";" adds no third server: the second dimension runs from 0 to 1.
TEST_F(Profiles, TwoHostsWithATrailingSeparator) {
  Inst.Write("c/Suite/TrevaloC.ini", "[Server Information]\nComputerName=h1;h2;\nServerPort=2000\n");
  TTrevaloIniC ini;
  ASSERT_EQ(ini.Servers.DimCount(), 2);
  EXPECT_EQ(ini.Servers.LowBound(1), 0);
  EXPECT_EQ(ini.Servers.HighBound(1), 1);
  EXPECT_EQ(ini.Servers.LowBound(2), 0);
  EXPECT_EQ(ini.Servers.HighBound(2), 1);
  EXPECT_EQ(ini.Servers.GetElement({0, 1}).AsString(), "h2");
  EXPECT_EQ(ini.Servers.GetElement({1, 1}).AsInteger(), 2000);
}

// The user-defined and task-message-centre sections change nothing else of the loading: the
// same file with and without them gives the same profile, in either build (the 7.0 build does
// not read them at all).
TEST_F(Profiles, TaskMessageCenterSectionsLoadAlike) {
  const std::string base =
      "[Client Components]\nLangType=BIG5\n[ProductVersion]\nVersion=7.0\n"
      "[Server Information]\nComputerName=h1;h2\nServerPort=2100\nSupportCallBack=1\n";
  const std::string extra =
      "[UserDefine]\nCreateGifBeforeSendEF=N\n"
      "[TaskMessageCenter Setting]\nAutoCheckNewMsg=0\nCheckInterval=9\nPopupMsg=0\nLoginCheck=1\n";
  // Holds copies of the loaded values, because the profile they come from is destroyed when load
  // returns. The defaulted comparison takes in every member, so a field added here is compared
  // without further code.
  struct Seen {
    bool Loaded;
    AnsiString ErrorCode, LangType, Version, UICodePage;
    bool SupportCallBack;
    std::vector<AnsiString> Servers, Work;
    bool operator==(const Seen&) const = default;
  };
  // Rewrites the file before constructing the profile, so each call reads only the text it was
  // given.
  auto load = [&](const std::string& text) {
    Inst.Write("c/Suite/TrevaloC.ini", text);
    TTrevaloIniC ini;
    Seen seen{ini.Loaded, ini.ErrorCode, ini.LangType, ini.Version, ini.UICodePage, ini.SupportCallBack, {},
              Lines(*ini.WorkDLLPaths)};
    // Joins host and port into one text such as "h1:2100", so a difference in either shows up in
    // the comparison.
    for (int i = 0; i <= ini.Servers.HighBound(2); ++i)
      seen.Servers.push_back(ini.Servers.GetElement({0, i}).AsString() + ":" +
                             ini.Servers.GetElement({1, i}).AsString());
    return seen;
  };
  const Seen without = load(base);
  EXPECT_TRUE(without.Loaded);
  EXPECT_EQ(without.Servers, (std::vector<AnsiString>{"h1:2100", "h2:2100"}));
  // The sections between the others and after them.
  EXPECT_EQ(load(extra + base), without);
  EXPECT_EQ(load(base + extra), without);
}

// The value " ; " shrinks to nothing once the blanks and the final ";" are dropped, which leaves
// an empty address.
TEST_F(Profiles, AnEmptyServerAddressIsE000016) {
  Inst.Write("c/Suite/TrevaloC.ini",
             "[Server Information]\nComputerName= ; \n[CodePage]\nUICodePage=950\n[WorkDLLPath]\nA=\\PKG\n");
  TTrevaloIniC ini;
  EXPECT_FALSE(ini.Loaded);
  EXPECT_EQ(ini.ErrorCode, "E;000016");
  EXPECT_EQ(ini.UICodePage, "950");  // the file was read
  EXPECT_EQ(ini.UIConvertMode, 2);
  // Servers is never filled and the folder lines are still key=value text, so neither can be used
  // unless Loaded is true.
  EXPECT_EQ(ini.Servers.VType(), varEmpty);
  EXPECT_EQ(Lines(*ini.WorkDLLPaths), std::vector<AnsiString>{"A=\\PKG"});  // left raw
}

TEST_F(Profiles, AMissingKeyIsE000015AndAnEmptyRootIsNoCode) {
  // Saving an empty store over the registry file removes the whole key that SetUp wrote, not just
  // its values.
  RegistryStore().Save(Inst.Registry);
  {
    TTrevaloIniC client;
    EXPECT_FALSE(client.Loaded);
    EXPECT_EQ(client.ErrorCode, "E;000015");
    EXPECT_EQ(client.ClientPath, "");
    // Without the key the type is "0"; when the key exists but lacks this value, as in the
    // defaults test, it is "".
    EXPECT_EQ(client.ProfileType, "0");
    EXPECT_EQ(client.UICodePage, "936");
    EXPECT_EQ(client.Servers.VType(), varEmpty);
    EXPECT_EQ(client.WorkDLLPaths->Count(), 0);
    TTrevaloIniS server;
    EXPECT_FALSE(server.Loaded);
    EXPECT_EQ(server.ErrorCode, "E;000015");
    EXPECT_EQ(server.DBSettings.VType(), varEmpty);
  }
  // This creates the key again with an empty ClientPath and no ServerPath. Both profiles then fail
  // with an empty ErrorCode, so an empty code does not prove success.
  Inst.SetMachineString(kKey, "ClientPath", "");
  TTrevaloIniC client;
  EXPECT_FALSE(client.Loaded);
  EXPECT_EQ(client.ErrorCode, "");
  EXPECT_EQ(client.ClientPath, "");
  TTrevaloIniS server;
  EXPECT_FALSE(server.Loaded);
  EXPECT_EQ(server.ErrorCode, "");
}

// With ProfileType "1" the user's own folder is tried first and the root serves as the fallback.
TEST_F(Profiles, PerUserProfileFolder) {
  Inst.SetMachineString(kKey, "ProfileType", "1");
  const AnsiString user = GetUserName();
  // An empty name would turn the user's folder path below into the Profile folder itself.
  ASSERT_FALSE(user.empty());
  {
    // No file in the user's folder: the root's file is read; the user name is kept.
    Inst.Write("c/Suite/TrevaloC.ini", "[Client Components]\nLangType=ROOT\n");
    TTrevaloIniC ini;
    EXPECT_EQ(ini.ProfilePath, "C:\\Suite\\");
    EXPECT_EQ(ini.UserName, user);
    EXPECT_EQ(ini.LangType, "ROOT");
  }
  // From here both files exist, so LangType shows which one was read.
  Inst.Write("c/Suite/Profile/" + user + "/TrevaloC.ini", "[Client Components]\nLangType=USER\n");
  TTrevaloIniC ini;
  EXPECT_EQ(ini.ProfileType, "1");
  EXPECT_EQ(ini.ProfilePath, "C:\\Suite\\Profile\\" + user + "\\");
  EXPECT_EQ(ini.IniFileName, "C:\\Suite\\Profile\\" + user + "\\TrevaloC.ini");
  EXPECT_EQ(ini.LangType, "USER");
  // "0" keeps the root.
  Inst.SetMachineString(kKey, "ProfileType", "0");
  // The user's file is still there, but type "0" ignores it and the user name returns to
  // "Default".
  TTrevaloIniC root;
  EXPECT_EQ(root.UserName, "Default");
  EXPECT_EQ(root.LangType, "ROOT");
}

// UICodePage falls back to the system page when the file does not set it. Equal pages do not imply
// mode 0: 950 with 950 gives 2, whereas 936 with 936 gives 0.
TEST_F(Profiles, CodePagesAndConversionModes) {
  struct {
    int Acp;
    const char* File;
    const char* Ui;
    const char* Sys;
    Byte UiMode;
    Byte DbMode;
  } cases[] = {
      {CP_UTF8, "", "437", "437", 0, 0},  // any other code page counts as 437
      {936, "[CodePage]\nUICodePage=950\nDBCodePage=936\n", "950", "936", 2, 2},
      {950, "[CodePage]\nUICodePage=936\nDBCodePage=950\n", "936", "950", 4, 1},
      {950, "", "950", "950", 2, 2},
      {437, "[CodePage]\nDBCodePage=950\n", "437", "437", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Acp);
    // Has to come before the profile is constructed, since the code page is read at that point.
    SetSystemCodePage(c.Acp);
    // Confirms that the switch took effect; otherwise a row would be checked against the wrong
    // system page.
    ASSERT_EQ(GetACP(), c.Acp);
    Inst.Write("c/Suite/TrevaloC.ini", c.File);
    TTrevaloIniC ini;
    EXPECT_EQ(ini.SystemCodePage, c.Sys);
    EXPECT_EQ(ini.UICodePage, c.Ui);
    EXPECT_EQ(ini.UIConvertMode, c.UiMode);
    EXPECT_EQ(ini.DBConvertMode, c.DbMode);
  }
}

TEST_F(Profiles, ServerDefaults) {
  TTrevaloIniS ini;
  EXPECT_TRUE(ini.Loaded);
  EXPECT_EQ(ini.ServerPath, "C:\\Server\\");
  EXPECT_EQ(ini.IniFileName, "C:\\Server\\TrevaloS.ini");
  // A table of 4 rows by 8 columns, addressed as {row, column}. The keys test below shows row 0
  // filled from the Main keys, row 1 holding TempPassword, row 2 the host and port of
  // DBPasswordCtrl, and row 3 EctPassword.
  const Variant& s = ini.DBSettings;
  ASSERT_EQ(s.DimCount(), 2);
  EXPECT_EQ(s.HighBound(1), 3);
  EXPECT_EQ(s.HighBound(2), 7);
  const struct {
    int Row, Col;
    const char* Text;
  } texts[] = {{0, 0, "Prowen"}, {0, 1, "sa"},         {0, 2, ""},        {0, 3, "MSSQL"},
               {0, 4, ""},       {0, 5, ""},           {1, 0, "ProwenTemp"}, {1, 1, "sa"},
               {1, 2, ""},       {1, 3, "PARADOX"},    {1, 4, ""},        {1, 5, "PostgreSQL"},
               {2, 0, ""},       {2, 3, "Chinese_Taiwan_Stroke_BIN"},    {3, 0, "EDIDATA"},
               {3, 1, "sa"},     {3, 2, ""}};
  for (const auto& t : texts) EXPECT_EQ(s.GetElement({t.Row, t.Col}).AsString(), t.Text) << t.Row << "," << t.Col;
  EXPECT_EQ(s.GetElement({0, 6}).AsInteger(), 300);
  EXPECT_EQ(s.GetElement({0, 7}).AsInteger(), 3000);
  EXPECT_EQ(s.GetElement({1, 6}).AsInteger(), 300);
  EXPECT_EQ(s.GetElement({1, 7}).AsInteger(), 3000);
  EXPECT_EQ(s.GetElement({2, 1}).AsInteger(), 211);
  EXPECT_EQ(s.GetElement({2, 2}).AsInteger(), 1024);
  // Cells without a setting stay unassigned, which is different from the empty text found in cells
  // such as {0, 2}.
  for (int col = 3; col <= 7; ++col) EXPECT_EQ(s.GetElement({3, col}).VType(), varEmpty);
  for (int col = 4; col <= 7; ++col) EXPECT_EQ(s.GetElement({2, col}).VType(), varEmpty);
  EXPECT_EQ(ini.DBKind, 0);
  EXPECT_FALSE(ini.SupportCallBack);
  EXPECT_EQ(ini.PasswordError, "");
  TStringList paths;
  paths.Add("old");
  // The caller's list is replaced, not extended: "old" is gone afterwards.
  ini.GetWorkDLLPaths(&paths);
  EXPECT_EQ(Lines(paths), std::vector<AnsiString>{"C:\\Server\\S_PKG\\"});
}

TEST_F(Profiles, ServerKeysPasswordsAndAddresses) {
  // Encoding the passwords with EncodeSQLSa lets the test compare against plain text. The blank
  // address, the quoted address and the non-numeric timeout each exercise a separate rule below.
  Inst.Write("c/Server/TrevaloS.ini",
             "[DBE Setting]\nMainDBType=oracle\nMainServerName=dbhost\nXXXXXX=" + EncodeSQLSa("main-secret") +
                 "\nTempPassword=" + EncodeSQLSa("") + "\nEctPassword=" + EncodeSQLSa("ect") +
                 "\nSystemControlAddress=  \nOtherSystemControlAddress=\" a b \"\nMainCommandTimeOut=x\n"
                 "[DBPasswordCtrl]\nComputerName= pwhost \nSupportCallBack=TRUE\nServerPort=99\n"
                 "[WorkDLLPath]\nk=\\S\n");
  TTrevaloIniS ini;
  const Variant& s = ini.DBSettings;
  EXPECT_EQ(s.GetElement({0, 2}).AsString(), "main-secret");
  EXPECT_EQ(s.GetElement({1, 2}).AsString(), "");
  // Unlike the passwords in rows 0 and 1, this one is handed on still encoded, so whoever uses the
  // cell must decode it.
  EXPECT_EQ(s.GetElement({3, 2}).AsString(), EncodeSQLSa("ect"));  // as the file holds it
  EXPECT_EQ(s.GetElement({0, 7}).AsInteger(), 3000);                // not an integer: default
  EXPECT_EQ(s.GetElement({2, 0}).AsString(), "pwhost");
  EXPECT_EQ(s.GetElement({2, 1}).AsInteger(), 99);
  EXPECT_EQ(ini.DBKind, 1);
  EXPECT_TRUE(ini.SupportCallBack);
#if KV_BUILD == 90
  // A blank SystemControlAddress takes the value of MainServerName. In the next line the quotes
  // are removed but the blanks inside them are kept.
  EXPECT_EQ(ini.SystemControlAddress, "dbhost");
  EXPECT_EQ(ini.OtherSystemControlAddress, " a b ");
#endif
  EXPECT_EQ(ini.PasswordError, "");
  EXPECT_EQ(Lines(*ini.WorkDLLPaths), std::vector<AnsiString>{"C:\\Server\\S\\"});

  // The type is matched without regard to case: "oracle" above and "ORACLE" here both give 1.
  for (const auto& [type, kind] : {std::pair{"Db2", 2}, {"MSSQL", 0}, {"ORACLE", 1}}) {
    Inst.Write("c/Server/TrevaloS.ini", std::string("[DBE Setting]\nMainDBType=") + type + "\n");
    EXPECT_EQ(TTrevaloIniS().DBKind, kind) << type;
  }
}

// One bad password does not fail the load. Its cell stays empty, its key is named in
// PasswordError, and the other passwords are still decoded.
TEST_F(Profiles, AnUndecodablePasswordStaysEmptyAndIsReported) {
  Inst.Write("c/Server/TrevaloS.ini", "[DBE Setting]\nXXXXXX=zz\nTempPassword=" + EncodeSQLSa("t") + "\n");
  TTrevaloIniS ini;
  EXPECT_TRUE(ini.Loaded);
  EXPECT_EQ(ini.ErrorCode, "");
  EXPECT_EQ(ini.DBSettings.GetElement({0, 2}).AsString(), "");
  // The decoder's error marker must not reach the settings, where it would look like a real
  // password.
  EXPECT_NE(ini.DBSettings.GetElement({0, 2}).AsString(), DecodeErrorMarker);
  EXPECT_EQ(ini.DBSettings.GetElement({1, 2}).AsString(), "t");
  EXPECT_EQ(ini.PasswordError, "XXXXXX");
  // The exception report went to the generator log below the installation root.
  TSearchRec rec;
  // FindFirst answers 0 on a match. The wildcard is needed because the clock is not stopped here,
  // so the file name carries the current date.
  EXPECT_EQ(FindFirst("C:\\Suite\\Log\\Alert_ZentuGenerator_*.log", faAnyFile, rec), 0);
  FindClose(rec);
}

// A path with a drive or a leading double backslash is kept. Otherwise it is joined to the root
// with a single backslash, whether or not it begins with one, and an empty path gives the root
// itself.
TEST(ResolveProfilePathRule, DrivesStayOthersGoBelowTheRoot) {
  EXPECT_EQ(ResolveProfilePath("\\PKG\\", "C:\\Suite\\"), "C:\\Suite\\PKG\\");
  EXPECT_EQ(ResolveProfilePath("PKG\\", "C:\\Suite\\"), "C:\\Suite\\PKG\\");
  EXPECT_EQ(ResolveProfilePath("D:\\X\\", "C:\\Suite\\"), "D:\\X\\");
  EXPECT_EQ(ResolveProfilePath("\\\\srv\\share\\x\\", "C:\\Suite\\"), "\\\\srv\\share\\x\\");
  EXPECT_EQ(ResolveProfilePath("", "C:\\Suite\\"), "C:\\Suite\\");
}

}  // namespace
