// TrevaloINI: the client and server profiles of the suite's installation.
//
// A caller creates a profile object, which loads the registry key HKEY_LOCAL_MACHINE
// "Software\KVT\Trevalo" and the profile file (TrevaloC.ini or TrevaloS.ini) at once, reads the
// fields it needs and frees it. Nothing is cached and nothing is written. A registry value of
// the wrong type (ClientPath stored as a number, say) raises ERegistryException from the
// constructor; every other problem shows in ErrorCode and Loaded.
#pragma once

#include <memory>

#include "KvBuild.h"
#include "platform/classes/stringlist.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// A Path with a drive (letter and colon, or UNC server and share) stays; a Path beginning with
// "\" becomes Root + Path without that backslash; any other Path becomes Root + Path.
AnsiString ResolveProfilePath(const AnsiString& Path, const AnsiString& Root);

// The client profile.
class TTrevaloIniC {
 public:
  TTrevaloIniC();
  ~TTrevaloIniC();
  TTrevaloIniC(const TTrevaloIniC&) = delete;
  TTrevaloIniC& operator=(const TTrevaloIniC&) = delete;

  AnsiString ClientPath;      // registry "ClientPath", with a trailing "\"
  AnsiString ProfilePath;     // the profile folder, ending in "\"
  AnsiString ProfileType;     // registry "ProfileType"; "0" before the registry is read
  AnsiString UserName;        // "Default", or the user name with a per-user profile folder
  AnsiString UICodePage;
  AnsiString DBCodePage;
  AnsiString SystemCodePage;
  Byte UIConvertMode = 0;
  Byte DBConvertMode = 0;
  bool SupportCallBack = false;
  AnsiString IniFileName;     // the full name of the file read
  Variant Servers;            // [0..1, 0..n-1]: hosts and ports; Unassigned until built
  AnsiString ErrorCode;       // "", "E;000015" (no installation key), "E;000016" (no server)
  AnsiString LangType;
  std::unique_ptr<TStringList> WorkDLLPaths;
  AnsiString Version;
#if KV_BUILD == 90
  // The user-defined and task-message-centre settings, which the 7.0 build does not have.
  AnsiString CreateGifBeforeSendEF;
  AnsiString AutoCheckNewMsg;
  AnsiString CheckInterval;
  AnsiString PopupMsg;
  AnsiString LoginCheck;
#endif

  // The loading run by the constructor. Its result is kept in Loaded, so that a caller can
  // tell an empty installation root (False with an empty ErrorCode) from a loaded profile.
  bool LoadProfile();
  bool Loaded = false;
};

// The server profile.
class TTrevaloIniS {
 public:
  TTrevaloIniS();
  ~TTrevaloIniS();
  TTrevaloIniS(const TTrevaloIniS&) = delete;
  TTrevaloIniS& operator=(const TTrevaloIniS&) = delete;

  AnsiString ServerPath;      // registry "ServerPath", with a trailing "\"
  AnsiString ProfilePath;
  AnsiString ProfileType;
  AnsiString UserName;
  AnsiString UICodePage;
  AnsiString DBCodePage;
  AnsiString SystemCodePage;
  Byte UIConvertMode = 0;
  Byte DBConvertMode = 0;
  bool SupportCallBack = false;
  AnsiString IniFileName;
  Variant DBSettings;         // [0..3, 0..7] database settings
  AnsiString ErrorCode;       // "" or "E;000015"
  std::unique_ptr<TStringList> WorkDLLPaths;
  AnsiString Version;
  Byte DBKind = 0;            // 1 ORACLE, 2 DB2, else 0
#if KV_BUILD == 90
  // The two system-control addresses, the main server's name when not set; not in the 7.0
  // build.
  AnsiString SystemControlAddress;
  AnsiString OtherSystemControlAddress;
#endif
  // The keys of the stored passwords that could not be decoded ("XXXXXX", "TempPassword",
  // separated by ";"); empty when every password was read. Such a password's element of
  // DBSettings stays empty.
  AnsiString PasswordError;

  bool LoadProfile();
  bool Loaded = false;
  // Replaces the contents of Strings with WorkDLLPaths.
  void GetWorkDLLPaths(TStrings* Strings) const;
};
