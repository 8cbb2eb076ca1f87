// The registry: a file-backed store of keys and values, read through TRegistry.
//
// The store is one text file, found through the environment variable KV_REGISTRY, else the
// configuration's "registry" setting (config.h), else $XDG_CONFIG_HOME/kvplatform/registry.txt
// (or ~/.config/kvplatform/registry.txt). A missing file is an empty registry. The module only
// reads it; installation and test set-up write it with RegistryStore or TRegistry's writers.
//
// Format: UTF-8 text (values are handed out in the system ANSI code page, as RegQueryValueExA
// does). Lines that are blank or start with "#" or ";" are comments.
//
//   [HKEY_LOCAL_MACHINE\Software\KVT\Trevalo]     a key: root name, "\", the key path
//   ClientPath = sz:C:\Suite\                     a text value
//   Count = dword:12                              an integer value (decimal, or 0x hex)
//   Blob = binary:00 1f a0                        bytes in hex
//   @ = sz:text                                   the key's default (unnamed) value
//
// The value name is the text before the first "=", trimmed; the value is everything after
// "type:" up to the end of the line, untrimmed. In names and text values "%0D", "%0A", "%25"
// and "%3D" stand for CR, LF, "%" and "=" (the writers escape them, "=" only in names; a "%"
// not followed by one of these stays as it is). Roots: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
// HKEY_USERS (also HKCR, HKCU, HKLM, HKU). Key and value names ignore case. A key exists when
// it has a header line or a key below it has one. A line that cannot be read is skipped; a
// value before any header, or under an unknown root, is skipped; a value given twice keeps the
// later one. Nothing in a broken file stops the rest from loading.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

// Access rights (accepted for the class library's signatures; the store has no rights).
constexpr Cardinal KEY_READ = 0x20019;
constexpr Cardinal KEY_WRITE = 0x20006;
constexpr Cardinal KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// One value of the store. Text is UTF-8 inside the store.
struct RegistryValue {
  TRegDataType Type = rdString;
  std::string Text;         // rdString, rdExpandString
  std::uint32_t Number = 0; // rdInteger
  std::string Bytes;        // rdBinary
};

// The store in memory: keys by root and path, each with its values. Paths are stored without
// leading or trailing "\"; lookups ignore case.
class KV_API RegistryStore {
 public:
  // Reads the store's text (the format above). Never fails: bad lines are skipped.
  static RegistryStore Parse(std::string_view text);
  // Loads a file (native name); a missing file gives an empty store, and so does one that
  // exists but cannot be read, which then refuses to be saved (ReadFailed).
  static RegistryStore Load(const std::string& nativeFileName);
  bool ReadFailed() const { return FReadFailed; }
  // The store's text.
  std::string Format() const;
  // Writes the store to a file (native name): a new file beside it replaces it only once it
  // was written whole. False on failure, and for a store whose read failed.
  bool Save(const std::string& nativeFileName) const;

  bool KeyExists(HKEY root, const std::string& path) const;
  // Creates a key (and nothing else: parents exist through it).
  void CreateKey(HKEY root, const std::string& path);
  // Deletes a key, its values and every key below it.
  bool DeleteKey(HKEY root, const std::string& path);
  const RegistryValue* FindValue(HKEY root, const std::string& path, const std::string& name) const;
  // Sets a value, creating its key. Names and texts are UTF-8.
  void SetValue(HKEY root, const std::string& path, const std::string& name, RegistryValue value);
  void SetString(HKEY root, const std::string& path, const std::string& name, const std::string& utf8);
  void SetInteger(HKEY root, const std::string& path, const std::string& name, std::uint32_t value);
  bool DeleteValue(HKEY root, const std::string& path, const std::string& name);
  // Names of the values of a key, in the order they were added.
  std::vector<std::string> ValueNames(HKEY root, const std::string& path) const;
  // Names of the keys just below a key.
  std::vector<std::string> SubKeyNames(HKEY root, const std::string& path) const;

 private:
  struct Key {
    std::string Path;  // as first written
    std::vector<std::pair<std::string, RegistryValue>> Values;
  };
  // Root and path folded to upper case -> key.
  std::map<std::pair<HKEY, std::string>, Key> FKeys;
  bool FReadFailed = false;
  Key* Find(HKEY root, const std::string& path);
  const Key* Find(HKEY root, const std::string& path) const;
};

// The native name of the store's file (KV_REGISTRY, the configuration, or the default).
KV_API std::string RegistryFileName();

// The class library's registry object. Each OpenKey reads the store's file again; writers
// save it at once (whole-file replace). Reading a value of another type raises
// ERegistryException ("Invalid data type for '%s'"), as does ReadInteger of a missing value.
class KV_API TRegistry {
 public:
  TRegistry();
  explicit TRegistry(Cardinal access);
  ~TRegistry();

  // The root the next OpenKey works in (HKEY_CURRENT_USER by default).
  HKEY RootKey = HKEY_CURRENT_USER;
  Cardinal Access = KEY_ALL_ACCESS;

  // Opens a key below RootKey (a leading "\" is the root itself; otherwise relative to the
  // open key). With CanCreate a missing key is created; without it, a missing key fails.
  bool OpenKey(const AnsiString& key, bool canCreate);
  // Opens an existing key for reading; false when it does not exist.
  bool OpenKeyReadOnly(const AnsiString& key);
  void CloseKey();
  // The open key (HKEY as a handle; 0 when none) and its path.
  HKEY CurrentKey() const { return FOpen ? FOpenRoot : 0; }
  AnsiString CurrentPath() const;

  bool KeyExists(const AnsiString& key);
  bool ValueExists(const AnsiString& name) const;
  TRegDataType GetDataType(const AnsiString& name) const;
  std::vector<AnsiString> GetValueNames() const;
  std::vector<AnsiString> GetKeyNames() const;

  // "" for a missing value; raises for a value that is not a text.
  AnsiString ReadString(const AnsiString& name) const;
  // Raises for a missing value or one that is not an integer.
  Integer ReadInteger(const AnsiString& name) const;
  bool ReadBool(const AnsiString& name) const;

  // Writers, for installation and test set-up (the module never calls them).
  void WriteString(const AnsiString& name, const AnsiString& value);
  void WriteInteger(const AnsiString& name, Integer value);
  void WriteBool(const AnsiString& name, bool value);
  bool DeleteValue(const AnsiString& name);
  bool DeleteKey(const AnsiString& key);

 private:
  std::string Resolve(const AnsiString& key) const;
  const RegistryValue* Find(const AnsiString& name) const;
  void Save();
  RegistryStore FStore;
  bool FOpen = false;
  bool FReadOnly = false;
  HKEY FOpenRoot = 0;
  std::string FPath;  // UTF-8, no leading or trailing "\"
};
