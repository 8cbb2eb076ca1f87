// The platform's installation configuration.
//
// One readable text file tells the platform how this machine stands in for Windows. It is
// found through the environment variable KV_PLATFORM_CONFIG; without it, the file is
// $XDG_CONFIG_HOME/kvplatform/platform.conf (or ~/.config/kvplatform/platform.conf). When no
// file is named and the default one is missing, every setting has its default.
//
// What is wrong with the file is kept in Problems, one text each: a file named by
// KV_PLATFORM_CONFIG that is missing, a folder or unreadable; a file that is no text; a code
// page that does not exist or a number that is none; a drive, library or temp folder that is
// not there. The settings that could be read still apply; programs that depend on the
// configuration refuse to start while it has problems, and say which.
//
// Format: UTF-8 text, one setting a line, "key = value" (blanks around both are trimmed).
// Lines that are blank or start with "#" or ";" are comments; lines without "=" and unknown
// keys are ignored. A key given twice keeps the later value, except "library", which adds one
// folder each time, in order.
//
//   drive.C = /srv/suite/c        drive letter C: is this native folder (any letter but Z;
//                                 Z: is always the native root "/")
//   unc.SERVER.SHARE = /mnt/share \\SERVER\SHARE is this native folder (names ignore case)
//   library = /opt/suite/lib      a folder searched by LoadLibrary after the executable's
//                                 folder (native or Windows path; repeatable)
//   registry = /srv/suite/registry.txt   the registry store (see registry.h); KV_REGISTRY,
//                                 when set, takes precedence
//   temp = /var/tmp/suite         the temporary folder (default: $TMPDIR, else /tmp)
//   computer-name = ACCOUNTS01    the computer name (default: the host name)
//   windows-version = 5.1.2600    major.minor.build answered by GetVersionEx
//   windows-platform = 2          its platform id (2: the NT family)
//   windows-csd = Service Pack 3  its service-pack text
//   code-page = 936               the system ANSI code page set when the file is loaded
//   appserver.connect-timeout = 5000   milliseconds a socket connection to the application
//                                 server may take to connect and greet (default 5000)
//   appserver.call-timeout = 30000     milliseconds one call may wait for its answer
//                                 (default 30000)
//   appserver.max-frame = 1048576  the largest frame either side accepts, in bytes
//   appserver.key-file = /srv/suite/appserver.key
//                                 the installation's application server key (made by
//                                 kvappserver --make-key): a client proves with it that it
//                                 belongs to the installation; the daemon takes it as its
//                                 default --key-file. Empty: no key
//   font.宋体 = WenQuanYi Zen Hei Mono / 0.859 0.141
//                                 the installed face (a fontconfig family) that draws a face
//                                 the module names; after "/" the ascent and descent of the
//                                 named face's cell in ems (without them: the installed
//                                 face's own). Repeatable, one face each; the face keeps the
//                                 case it is written in. The platform's own table
//                                 (platform/graphics/fonts.h) serves the faces not given here
//
// Tests and the demo write the file with SavePlatformConfig and make it current with
// SetPlatformConfig (or by pointing KV_PLATFORM_CONFIG at it and ReloadPlatformConfig).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

// One face of the font substitution table (see platform/graphics/fonts.h).
struct PlatformFontSubstitute {
  std::string Family;
  double Ascent = 0;  // 0: the installed face's own cell
  double Descent = 0;
};

struct PlatformConfig {
  // Drive letter (upper case, 'A'..'Y') to a native folder.
  std::map<char, std::string> Drives;
  // "SERVER\SHARE" in upper case to a native folder.
  std::map<std::string, std::string> Shares;
  // Folders LoadLibrary searches after the executable's folder, in order.
  std::vector<std::string> LibraryFolders;
  // Native file of the registry store; empty: the default (see registry.h).
  std::string RegistryFile;
  // Native temporary folder; empty: $TMPDIR, else /tmp.
  std::string TempFolder;
  // The computer name; empty: the host name.
  std::string ComputerName;
  DWORD MajorVersion = 5;
  DWORD MinorVersion = 1;
  DWORD BuildNumber = 2600;
  DWORD PlatformId = 2;
  std::string CSDVersion;
  // The system ANSI code page to set on loading; 0: leave it as it is.
  int CodePage = 0;
  // What was wrong with the file it was read from (empty: nothing).
  std::vector<std::string> Problems;
  // The application server's connection limits (see platform/data/wire.h).
  int AppServerConnectTimeoutMs = 5000;
  int AppServerCallTimeoutMs = 30000;
  int AppServerMaxFrame = 1 << 20;
  std::string AppServerKeyFile;
  // The font substitution table's entries: the face the module names (UTF-8) to the face
  // that draws it.
  std::map<std::string, PlatformFontSubstitute> FontSubstitutes;
};

// Reads a configuration text (the format above). Never fails: bad lines are skipped and
// named in Problems.
KV_API PlatformConfig ParsePlatformConfig(std::string_view text);
// The configuration text of a configuration (what SavePlatformConfig writes).
KV_API std::string FormatPlatformConfig(const PlatformConfig& config);
// Reads a configuration file and checks the folders it names; a missing or unreadable file
// gives the defaults, with a problem unless the file is missing and mustExist is false.
KV_API PlatformConfig LoadPlatformConfig(const std::string& nativeFileName, bool mustExist = false);
// Writes a configuration file (native name); false when it cannot be written.
KV_API bool SavePlatformConfig(const PlatformConfig& config, const std::string& nativeFileName);

// The native name of the configuration file (KV_PLATFORM_CONFIG or the default).
KV_API std::string PlatformConfigFileName();
// The configuration in force: loaded from PlatformConfigFileName on first use (a file named by
// KV_PLATFORM_CONFIG must exist).
KV_API std::shared_ptr<const PlatformConfig> CurrentPlatformConfig();
// Makes a configuration the one in force (and sets its code page when it names one).
KV_API void SetPlatformConfig(PlatformConfig config);
// Loads the configuration file again.
KV_API void ReloadPlatformConfig();
