// TrevaloINI: the client and server profiles.
#include "support/TrevaloINI.h"

#include "KvBuild.h"

#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/inifiles.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "support/ZentuGeneratorU.h"

namespace {

// Loads the client and server profiles from the registry and an INI file. Each constructor runs
// its LoadProfile once and keeps the answer in Loaded. LoadProfile lends its members to a
// CommonProfile, whose Start sets defaults, finds the root and picks the INI file. The remaining
// steps read that file, derive the conversion modes from the code pages and turn the work-folder
// lines into full paths.
const char* const InstallKey = "Software\\KVT\\Trevalo";

// The fields both profiles share, with the steps that fill them alike.
struct CommonProfile {
  // These references point at the members of the profile being loaded, so every write here lands
  // there at once. Both LoadProfile methods fill them by position, and most share one type: a
  // changed order would compile and mix up the fields.
  AnsiString& ProfilePath;
  AnsiString& ProfileType;
  AnsiString& UserName;
  AnsiString& UICodePage;
  AnsiString& DBCodePage;
  AnsiString& SystemCodePage;
  Byte& UIConvertMode;
  Byte& DBConvertMode;
  bool& SupportCallBack;
  AnsiString& IniFileName;

  // The modes do not follow the code pages by themselves, so this must run again after a page
  // changes.
  void ComputeModes() {
    // UI page 950 gives 2 whatever the system page is; UI page 936 gives 4 on a 950 system and 0
    // on a 936 one.
    UIConvertMode = UICodePage == "950" ? 2 : (UICodePage == "936" && SystemCodePage == "950") ? 4 : 0;
    // This mode compares the UI page with the database page: 950 over 936 gives 2, 936 over 950
    // gives 1, and equal pages give 0.
    DBConvertMode = (UICodePage == "950" && DBCodePage == "936") ? 2 : (UICodePage == "936" && DBCodePage == "950") ? 1 : 0;
  }

  // Step 1 of the loading: the defaults before anything is read.
  void Reset() {
    ProfilePath.clear();
    ProfileType = "0";
    UserName = "Default";
    UICodePage = "936";
    DBCodePage = "936";
    SystemCodePage = IntToStr(GetACP());
    // Any other ANSI page, such as 1252, is treated as "437".
    if (SystemCodePage != "936" && SystemCodePage != "950") SystemCodePage = "437";
    // The UI page starts as the system page while the database page starts at 936, so on a 950
    // system both modes start at 2.
    UICodePage = SystemCodePage;
    SupportCallBack = false;
    IniFileName.clear();
    ComputeModes();
  }

  // The profile folder and the INI file below Root (which ends with "\").
  void FindProfile(const AnsiString& root, const char* fileName) {
    ProfilePath = root;
    if (!ProfileType.empty() && ProfileType != "0") {
      // The account name as GetUserNameA gives it into a 32-byte buffer.
      char buffer[32] = {};
      DWORD size = sizeof buffer;
      // If the call fails, for instance because the name does not fit the buffer, UserName stays
      // "Default" and the profile stays in the root.
      if (GetUserNameA(buffer, &size)) {
        UserName = buffer;
        ProfilePath = root + "Profile\\" + UserName + "\\";
      }
    }
    IniFileName = ProfilePath + fileName;
    // Without a personal file both the folder and the file name go back to the root, but UserName
    // keeps the account name. The root file itself is not checked.
    if (!FileExists(IniFileName)) {
      ProfilePath = root;
      IniFileName = root + fileName;
    }
  }

  // Steps 1 to 4: the defaults, the installation key, the root (RootValue: "ClientPath" or
  // "ServerPath", given a trailing "\\" into Root) and the profile file. False when the key is
  // missing (ErrorCode "E;000015") or the root is empty (ErrorCode stays empty).
  bool Start(const char* rootValue, const char* fileName, AnsiString& root, AnsiString& errorCode) {
    errorCode.clear();
    root.clear();
    // Done before the registry is read, so a failed start still leaves defaults in the fields.
    Reset();
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKeyReadOnly(InstallKey)) {
      errorCode = "E;000015";
      return false;
    }
    const AnsiString path = reg.ReadString(rootValue);
    const AnsiString profileType = reg.ReadString("ProfileType");
    if (path.empty()) return false;
    // Set before FindProfile, which chooses between the root and the personal folder by it.
    ProfileType = profileType;
    // FindProfile and ResolveProfilePath join names directly to the root, so it has to end with a
    // backslash.
    root = IncludeTrailingBackslash(path);
    FindProfile(root, fileName);
    return true;
  }

  void ReadCodePages(const TIniFile& ini) {
    // Needs the SystemCodePage that Reset worked out: a missing UI entry means the system page, a
    // missing database entry means 936.
    UICodePage = ini.ReadString("CodePage", "UICodePage", SystemCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
  }
};

bool IsTrueText(const AnsiString& value) {
  const AnsiString v = UpperCase(value);
  return v == "1" || v == "Y" || v == "YES" || v == "TRUE";
}

// The raw name=value lines of the work-folder section.
void ReadWorkLines(const TIniFile& ini, TStringList& paths) {
  paths.Clear();
  for (const auto& line : ini.ReadSectionValues("WorkDLLPath")) paths.Add(line);
}

// Each line replaced by its folder, made absolute against Root; Fallback when there is none.
void ResolveWorkFolders(TStringList& paths, const AnsiString& root, const char* fallback) {
  if (paths.Count() == 0) {
    paths.Add(root + fallback);
    return;
  }
  TStringList lines;
  // The lines are copied first because the same list is emptied and refilled with the folders.
  lines.Assign(paths);
  paths.Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    const AnsiString value = lines.Values(lines.Names(i));  // the first line with that name
    paths.Add(ResolveProfilePath(IncludeTrailingBackslash(value), root));
  }
}

}  // namespace

// Root must end with a backslash. With root "C:\App\", the path "D:\Pkg\" stays as it is, while
// "\Pkg\" and "Pkg\" both give "C:\App\Pkg\": a leading backslash means the installation root, not
// the root of the drive.
AnsiString ResolveProfilePath(const AnsiString& Path, const AnsiString& Root) {
  if (!ExtractFileDrive(Path).empty()) return Path;
  if (!Path.empty() && Path[0] == '\\') return Root + Path.substr(1);
  return Root + Path;
}

// ---- TTrevaloIniC ----

TTrevaloIniC::TTrevaloIniC() : WorkDLLPaths(std::make_unique<TStringList>()) { Loaded = LoadProfile(); }
TTrevaloIniC::~TTrevaloIniC() = default;

bool TTrevaloIniC::LoadProfile() {
  CommonProfile common{ProfilePath, ProfileType,   UserName,      UICodePage,      DBCodePage,
                       SystemCodePage, UIConvertMode, DBConvertMode, SupportCallBack, IniFileName};
  if (!common.Start("ClientPath", "TrevaloC.ini", ClientPath, ErrorCode)) return false;

  const TIniFile ini(IniFileName);
  LangType = ini.ReadString("Client Components", "LangType", "ENG");
  Version = ini.ReadString("ProductVersion", "Version", "");
#if KV_BUILD == 90
  CreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
#endif
  common.ReadCodePages(ini);
  SupportCallBack = IsTrueText(ini.ReadString("Server Information", "SupportCallBack", "0"));
  AnsiString computerName = Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
  const Integer port = ini.ReadInteger("Server Information", "ServerPort", 211);
  ReadWorkLines(ini, *WorkDLLPaths);
#if KV_BUILD == 90
  AutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
  CheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
  PopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
  LoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
#endif
  // Reset computed the modes from the default pages; the INI file may have changed them since.
  common.ComputeModes();

  // One closing separator is dropped, so "a;b;" gives two hosts and not an empty third. A lone ";"
  // becomes empty and fails just below.
  if (!computerName.empty() && computerName.back() == ';') computerName.pop_back();
  if (computerName.empty()) {
    ErrorCode = "E;000016";
    return false;
  }
  std::vector<AnsiString> hosts;
  std::size_t start = 0;
  for (;;) {
    // The search counts from 1 and answers 0 for no match, while start counts from 0. In "ab;c"
    // the first match is 3: the host is the two characters from 0, and start becomes 3, the index
    // of "c".
    const int pos = AnsiPosEx(";", computerName, static_cast<int>(start) + 1);
    if (pos == 0) {
      hosts.push_back(computerName.substr(start));
      break;
    }
    hosts.push_back(computerName.substr(start, static_cast<std::size_t>(pos - 1) - start));
    start = static_cast<std::size_t>(pos);
  }
  // Row 0 holds the hosts and row 1 their ports; every host gets the same port. The bounds are
  // inclusive, and the loop above always adds at least one host.
  Servers = VarArrayCreate({0, 1, 0, static_cast<int>(hosts.size()) - 1}, varVariant);
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    Servers.PutElement({0, static_cast<int>(i)}, Variant(hosts[i]));
    Servers.PutElement({1, static_cast<int>(i)}, Variant(port));
  }
  ResolveWorkFolders(*WorkDLLPaths, ClientPath, "C_PKG\\");
  return true;
}

// ---- TTrevaloIniS ----

TTrevaloIniS::TTrevaloIniS() : WorkDLLPaths(std::make_unique<TStringList>()) { Loaded = LoadProfile(); }
TTrevaloIniS::~TTrevaloIniS() = default;

void TTrevaloIniS::GetWorkDLLPaths(TStrings* Strings) const {
  // The caller's list receives a copy, and a null pointer is ignored.
  if (Strings) Strings->Assign(*WorkDLLPaths);
}

bool TTrevaloIniS::LoadProfile() {
  CommonProfile common{ProfilePath, ProfileType,   UserName,      UICodePage,      DBCodePage,
                       SystemCodePage, UIConvertMode, DBConvertMode, SupportCallBack, IniFileName};
  PasswordError.clear();
  if (!common.Start("ServerPath", "TrevaloS.ini", ServerPath, ErrorCode)) return false;

  const TIniFile ini(IniFileName);
  const char* const dbe = "DBE Setting";
  auto text = [&](int row, int col, const char* section, const char* key, const char* def) {
    DBSettings.PutElement({row, col}, Variant(ini.ReadString(section, key, def)));
  };
  auto number = [&](int row, int col, const char* section, const char* key, Integer def) {
    DBSettings.PutElement({row, col}, Variant(ini.ReadInteger(section, key, def)));
  };
  // A stored password that cannot be read leaves its element empty and is named in
  // PasswordError; the decoder's marker never stands in for a password.
  auto password = [&](int row, int col, const char* key) {
    bool ok = true;
    const AnsiString plain = DecodeSQLSa(ini.ReadString(dbe, key, ""), ok);
    DBSettings.PutElement({row, col}, Variant(ok ? plain : AnsiString()));
    // A failed password does not stop the load, so LoadProfile can answer true while PasswordError
    // is filled. Two failed keys A and B give "A;B".
    if (!ok) PasswordError += (PasswordError.empty() ? "" : ";") + AnsiString(key);
  };

  // Must exist before the first call of the helpers above, which store into it. Rows 0 and 1 use
  // all eight columns, row 2 uses columns 0 to 3 and row 3 columns 0 to 2.
  DBSettings = VarArrayCreate({0, 3, 0, 7}, varVariant);
  text(0, 0, dbe, "MainAlias", "Prowen");
  text(0, 1, dbe, "MainUserName", "sa");
  password(0, 2, "XXXXXX");
  text(0, 3, dbe, "MainDBType", "MSSQL");
  text(0, 4, dbe, "MainDBName", "");
  text(0, 5, dbe, "MainServerName", "");
  number(0, 6, dbe, "MainConnectionTimeOut", 300);
  number(0, 7, dbe, "MainCommandTimeOut", 3000);
  text(1, 0, dbe, "TempAlias", "ProwenTemp");
  text(1, 1, dbe, "TempUserName", "sa");
  password(1, 2, "TempPassword");
  text(1, 3, dbe, "TempDBType", "PARADOX");
  text(1, 4, dbe, "TempDBName", "");
  // Column 5 holds a driver name in this row, but a server name in row 0.
  text(1, 5, dbe, "TempDriverName", "PostgreSQL");
  number(1, 6, dbe, "TempConnectionTimeOut", 300);
  number(1, 7, dbe, "TempCommandTimeOut", 3000);
  DBSettings.PutElement({2, 0}, Variant(Trim(ini.ReadString("DBPasswordCtrl", "ComputerName", ""))));
  number(2, 1, "DBPasswordCtrl", "ServerPort", 211);
  number(2, 2, "DBPasswordCtrl", "ClientSocketPort", 1024);
  text(2, 3, dbe, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");
  text(3, 0, dbe, "EctAlias", "EDIDATA");
  text(3, 1, dbe, "EctUserName", "sa");
  text(3, 2, dbe, "EctPassword", "");

  Version = ini.ReadString("ProductVersion", "Version", "");
  common.ReadCodePages(ini);
#if KV_BUILD == 90
  // Read back from the array, so the main row must be filled by now; it replaces either control
  // address that is blank.
  const AnsiString mainServer = DBSettings.GetElement({0, 5}).AsString();
  SystemControlAddress = ini.ReadString(dbe, "SystemControlAddress", "");
  if (Trim(SystemControlAddress).empty()) SystemControlAddress = mainServer;
  OtherSystemControlAddress = ini.ReadString(dbe, "OtherSystemControlAddress", "");
  if (Trim(OtherSystemControlAddress).empty()) OtherSystemControlAddress = mainServer;
#endif
  SupportCallBack = IsTrueText(ini.ReadString("DBPasswordCtrl", "SupportCallBack", "0"));
  ReadWorkLines(ini, *WorkDLLPaths);

  const AnsiString dbType = DBSettings.GetElement({0, 3}).AsString();
  // The comparison ignores case and looks only at the main database type; any other type, the
  // default included, gives 0.
  DBKind = SameText(dbType, "ORACLE") ? 1 : SameText(dbType, "DB2") ? 2 : 0;
  common.ComputeModes();
  ResolveWorkFolders(*WorkDLLPaths, ServerPath, "S_PKG\\");
  return true;
}
