/*
 * Turns the text of a configuration file into a settings object and back, and keeps one such
 * object for the whole process. Parsing starts from the defaults and overwrites them line by line,
 * noting unusable values as problems instead of stopping; loading adds file errors and checks of
 * the named folders. The object in force is an immutable snapshot behind a mutex, created on first
 * request or replaced by an explicit set or reload. Putting a snapshot in force also applies its
 * code page to the process.
 */
#include "platform/os/config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/os/osutil.h"
#include "platform/rtl/codepage.h"

namespace {

// Guards only the pointer below; the object it points to is const, so callers read it without the
// lock.
std::mutex gConfigMutex;
// Null until the first request or set; a replaced snapshot lives on while a caller still holds it.
std::shared_ptr<const PlatformConfig> gConfig;

// Leaves out untouched when the text is no number, so a default already stored there survives.
bool ParseDword(std::string_view s, DWORD& out) {
  Integer v = 0;
  if (!kvos::TryParseInteger(s, v)) return false;
  out = static_cast<DWORD>(v);
  return true;
}

std::string ConfigHome() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return x;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config";
  return "/tmp";
}

// Decides whether a missing file counts as a problem: it does when the variable names one, not for
// the default path.
bool ConfigNamed() {
  const char* p = std::getenv("KV_PLATFORM_CONFIG");
  return p && *p;
}

// Checks the code page again because a configuration built by hand reaches this point without
// passing the parser.
void Apply(const PlatformConfig& config) {
  if (config.CodePage != 0 && IsValidCodePage(config.CodePage)) SetSystemCodePage(config.CodePage);
}

}  // namespace

PlatformConfig ParsePlatformConfig(std::string_view text) {
  PlatformConfig c;
  // A configuration is a text: a NUL or another control byte says it is something else.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; as negative chars they would compare below
    // 0x20 and be refused.
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) {
      c.Problems.push_back("not a text file (byte " + std::to_string(b) + " at offset " + std::to_string(i) +
                           "); nothing in it was used");
      return c;
    }
  }
  int lineNumber = 0;
  // Reads the line counter by reference, so each message names the line being parsed at that
  // moment.
  auto problem = [&](const std::string& why) { c.Problems.push_back("line " + std::to_string(lineNumber) + ": " + why); };
  std::size_t pos = 0;
  // The bound includes text.size(), which gives text ending in a line break one last empty line;
  // it is skipped, and pos then moves past the end.
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = kvos::TrimView(text.substr(pos, end - pos));
    // CR LF ends one line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    pos = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view rawKey = kvos::TrimView(line.substr(0, eq));
    // Keys compare in upper case; rawKey keeps the original spelling for font faces and messages.
    const std::string key = kvos::UpperAnsi(rawKey);
    const std::string value(kvos::TrimView(line.substr(eq + 1)));
    if (key.size() == 7 && key.rfind("DRIVE.", 0) == 0) {
      const char letter = key[6];
      if (letter >= 'A' && letter < 'Z' && !value.empty()) c.Drives[letter] = value;
    } else if (key.rfind("UNC.", 0) == 0 && key.size() > 4) {
      // unc.SERVER.SHARE: the first "." after the server ends it.
      const std::string rest = key.substr(4);
      // Only the first dot separates: unc.srv.data.x is stored under SRV\DATA.X. An empty server
      // or share drops the line.
      const std::size_t dot = rest.find('.');
      if (dot != std::string::npos && dot > 0 && dot + 1 < rest.size() && !value.empty())
        c.Shares[rest.substr(0, dot) + "\\" + rest.substr(dot + 1)] = value;
    } else if (key.rfind("FONT.", 0) == 0) {
      // font.FACE = FAMILY [/ ASCENT DESCENT]
      const std::string face(kvos::TrimView(rawKey.substr(5)));
      PlatformFontSubstitute sub;
      // Without a slash this is npos, and the substr below then takes the whole value as the
      // family.
      const std::size_t slash = value.find('/');
      sub.Family = std::string(kvos::TrimView(std::string_view(value).substr(0, slash)));
      bool ok = !face.empty() && !sub.Family.empty();
      if (ok && slash != std::string::npos) {
        std::istringstream cell(value.substr(slash + 1));
        std::string rest;
        // Exactly two numbers must follow the slash: "0.859 0.141" passes, a third word fails.
        // Ascent must be positive because 0 stands for the installed face's own cell.
        ok = static_cast<bool>(cell >> sub.Ascent >> sub.Descent) && !(cell >> rest) && sub.Ascent > 0 &&
             sub.Descent >= 0 && sub.Ascent + sub.Descent <= 4;
      }
      if (ok) c.FontSubstitutes[face] = sub;
      else problem(std::string(rawKey) + " = " + value + ": not a face, or not \"family / ascent descent\"");
    } else if (key == "LIBRARY") {
      if (!value.empty()) c.LibraryFolders.push_back(value);
    } else if (key == "REGISTRY") {
      c.RegistryFile = value;
    } else if (key == "TEMP") {
      c.TempFolder = value;
    } else if (key == "COMPUTER-NAME") {
      c.ComputerName = value;
    } else if (key == "WINDOWS-VERSION") {
      // Starts from the current values, so a shorter version keeps the rest: "6.1" ends the loop
      // after two parts and gives 6.1.2600 with the default build.
      DWORD parts[3] = {c.MajorVersion, c.MinorVersion, c.BuildNumber};
      std::size_t from = 0;
      bool ok = true;
      for (int i = 0; i < 3 && ok; ++i) {
        std::size_t to = value.find('.', from);
        if (to == std::string::npos) to = value.size();
        ok = ParseDword(std::string_view(value).substr(from, to - from), parts[i]);
        from = to + 1;
        if (to == value.size()) break;
      }
      // The three parts are stored together or not at all, so a bad build number doesn't leave a
      // half-changed version.
      if (ok) {
        c.MajorVersion = parts[0];
        c.MinorVersion = parts[1];
        c.BuildNumber = parts[2];
      } else {
        problem("windows-version = " + value + ": not major.minor.build");
      }
    } else if (key == "WINDOWS-PLATFORM") {
      if (!ParseDword(value, c.PlatformId)) problem("windows-platform = " + value + ": not a number");
    } else if (key == "WINDOWS-CSD") {
      // Cut to 127 bytes, which with a closing zero fits the 128-character service-pack field of
      // the Windows version structure.
      c.CSDVersion = value.substr(0, 127);
    } else if (key == "CODE-PAGE") {
      Integer cp = 0;
      if (!kvos::TryParseInteger(value, cp)) problem("code-page = " + value + ": not a number");
      else if (cp != 0 && !IsValidCodePage(cp)) problem("code-page = " + value + ": no such code page");
      else c.CodePage = cp;
    } else if (key == "APPSERVER.KEY-FILE") {
      c.AppServerKeyFile = value;
    } else if (key == "APPSERVER.CONNECT-TIMEOUT" || key == "APPSERVER.CALL-TIMEOUT" ||
               key == "APPSERVER.MAX-FRAME") {
      Integer n = 0;
      // Zero and negative limits are refused, and the earlier value stays.
      if (!kvos::TryParseInteger(value, n) || n <= 0) problem(key + " = " + value + ": not a positive number");
      else if (key == "APPSERVER.CONNECT-TIMEOUT") c.AppServerConnectTimeoutMs = n;
      else if (key == "APPSERVER.CALL-TIMEOUT") c.AppServerCallTimeoutMs = n;
      else c.AppServerMaxFrame = n;
    }
  }
  return c;
}

// Writes keys the parser reads back. Empty texts and a zero code page are left out, and Problems
// is not written.
std::string FormatPlatformConfig(const PlatformConfig& c) {
  std::ostringstream out;
  out << "# Platform configuration (see platform/os/config.h)\n";
  for (const auto& [letter, folder] : c.Drives) out << "drive." << letter << " = " << folder << '\n';
  for (const auto& [share, folder] : c.Shares) {
    std::string s = share;
    const std::size_t bs = s.find('\\');
    // Reverses the parser's split: SRV\DATA.X becomes unc.SRV.DATA.X again.
    if (bs != std::string::npos) s[bs] = '.';
    out << "unc." << s << " = " << folder << '\n';
  }
  for (const auto& f : c.LibraryFolders) out << "library = " << f << '\n';
  if (!c.RegistryFile.empty()) out << "registry = " << c.RegistryFile << '\n';
  if (!c.TempFolder.empty()) out << "temp = " << c.TempFolder << '\n';
  if (!c.ComputerName.empty()) out << "computer-name = " << c.ComputerName << '\n';
  out << "windows-version = " << c.MajorVersion << '.' << c.MinorVersion << '.' << c.BuildNumber << '\n';
  out << "windows-platform = " << c.PlatformId << '\n';
  if (!c.CSDVersion.empty()) out << "windows-csd = " << c.CSDVersion << '\n';
  if (c.CodePage != 0) out << "code-page = " << c.CodePage << '\n';
  out << "appserver.connect-timeout = " << c.AppServerConnectTimeoutMs << '\n';
  out << "appserver.call-timeout = " << c.AppServerCallTimeoutMs << '\n';
  out << "appserver.max-frame = " << c.AppServerMaxFrame << '\n';
  if (!c.AppServerKeyFile.empty()) out << "appserver.key-file = " << c.AppServerKeyFile << '\n';
  for (const auto& [face, sub] : c.FontSubstitutes) {
    out << "font." << face << " = " << sub.Family;
    // Zero ascent means no cell was given; writing it out would make the parser reject the line.
    if (sub.Ascent > 0) out << " / " << sub.Ascent << ' ' << sub.Descent;
    out << '\n';
  }
  return out.str();
}

// Returns before the folder checks when the file was not read. A folder that fails its check is
// reported but stays in the settings.
PlatformConfig LoadPlatformConfig(const std::string& nativeFileName, bool mustExist) {
  std::string text;
  PlatformConfig c;
  switch (kvos::ReadWholeFile(nativeFileName, text)) {
    case kvos::KvReadResult::Read:
      c = ParsePlatformConfig(text);
      break;
    case kvos::KvReadResult::Missing:
      if (mustExist) c.Problems.push_back("no such file");
      return c;
    case kvos::KvReadResult::Failed: {
      struct stat st;
      c.Problems.push_back(::stat(nativeFileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
                               ? "a folder, not a configuration file"
                               : "cannot be read: " + std::string(std::strerror(errno)));
      return c;
    }
  }
  // The folders it names must be there.
  auto folder = [&](const std::string& setting, const std::string& path) {
    // stat follows symbolic links, so a link to a folder is accepted.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) c.Problems.push_back(setting + " = " + path + ": no such folder");
    else if (!S_ISDIR(st.st_mode)) c.Problems.push_back(setting + " = " + path + ": not a folder");
  };
  for (const auto& [letter, path] : c.Drives) folder(std::string("drive.") + letter, path);
  for (const auto& path : c.LibraryFolders)
    if (!path.empty() && path[0] == '/') folder("library", path);
  if (!c.TempFolder.empty()) folder("temp", c.TempFolder);
  return c;
}

bool SavePlatformConfig(const PlatformConfig& config, const std::string& nativeFileName) {
  std::ofstream out(nativeFileName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << FormatPlatformConfig(config);
  // Closing flushes the buffer, so a write that fails only then still shows in the state returned
  // below.
  out.close();
  return static_cast<bool>(out);
}

std::string PlatformConfigFileName() {
  if (const char* p = std::getenv("KV_PLATFORM_CONFIG"); p && *p) return p;
  return ConfigHome() + "/kvplatform/platform.conf";
}

std::shared_ptr<const PlatformConfig> CurrentPlatformConfig() {
  std::shared_ptr<const PlatformConfig> c;
  {
    std::lock_guard lock(gConfigMutex);
    c = gConfig;
  }
  if (c) return c;
  // Loaded without holding the mutex, so several threads may read the file at the same time on
  // first use.
  auto loaded = std::make_shared<const PlatformConfig>(LoadPlatformConfig(PlatformConfigFileName(), ConfigNamed()));
  std::lock_guard lock(gConfigMutex);
  // Another thread may have stored a configuration meanwhile; that one wins, and this copy is
  // dropped without applying its code page.
  if (!gConfig) {
    gConfig = loaded;
    Apply(*loaded);
  }
  return gConfig;
}

// Takes the configuration even when it lists problems; judging them is left to the caller.
void SetPlatformConfig(PlatformConfig config) {
  auto c = std::make_shared<const PlatformConfig>(std::move(config));
  Apply(*c);
  std::lock_guard lock(gConfigMutex);
  gConfig = std::move(c);
}

// The file is read completely before the swap, so other threads keep getting the old snapshot
// until then.
void ReloadPlatformConfig() { SetPlatformConfig(LoadPlatformConfig(PlatformConfigFileName(), ConfigNamed())); }
