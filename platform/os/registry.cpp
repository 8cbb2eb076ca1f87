/*
 * Turns a line-based text file into an in-memory map of keys and typed values, and gives the class
 * library's registry object on top of it. RegistryStore parses, searches, edits and formats the
 * text; TRegistry holds a private copy of one store plus the path of the open key. Opening a key
 * loads the file through a shared cache of parsed stores, reads are answered from the copy, and a
 * write changes the copy and then saves the whole file. Saving drops the cached entry, so the next
 * load sees the new content. Key lookups pass through CleanPath and Fold, which makes differently
 * spelled paths meet at one map key.
 */
#include "platform/os/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/os/config.h"
#include "platform/os/keptfiles.h"
#include "platform/os/osutil.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace {

struct RootName {
  HKEY Key;
  const char* Name;
  const char* Short;
};
// Both spellings are accepted when reading, but Format writes the long one: a header "[HKCU\X]"
// comes back out as "[HKEY_CURRENT_USER\X]".
constexpr RootName kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_USERS, "HKEY_USERS", "HKU"},
};

// Leaves root untouched when the name is unknown, so callers must test the result before using it.
bool RootFromName(std::string_view name, HKEY& root) {
  for (const auto& r : kRoots)
    if (kvos::SameTextAscii(name, r.Name) || kvos::SameTextAscii(name, r.Short)) {
      root = r.Key;
      return true;
    }
  return false;
}

// The null result for a handle outside the table doubles as the test for a valid root in
// CreateKey, KeyExists and TRegistry::OpenKey.
const char* RootToName(HKEY root) {
  for (const auto& r : kRoots)
    if (r.Key == root) return r.Name;
  return nullptr;
}

// A key path without empty components, joined by "\".
std::string CleanPath(std::string_view path) {
  std::string out;
  std::size_t pos = 0;
  // The bound is inclusive so that an empty path or one ending in "\" still passes through once
  // more with an empty part, which is dropped. "\A\\B\" gives "A\B", and a path of nothing but "\"
  // gives the empty path, meaning the root itself.
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = kvos::TrimView(path.substr(pos, end - pos));
    pos = end + 1;
    if (part.empty()) continue;
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

// Changes ASCII letters only and keeps the length, so UTF-8 sequences stay intact and a byte
// offset in a folded path fits the unfolded one too. SubKeyNames depends on that.
std::string Fold(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The length test makes sure two characters follow the "%"; a "%" nearer the end is copied as
    // it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      const std::string_view code = s.substr(i + 1, 2);
      if (code == "0D" || code == "0d") { out += '\r'; i += 2; continue; }
      if (code == "0A" || code == "0a") { out += '\n'; i += 2; continue; }
      if (code == "25") { out += '%'; i += 2; continue; }
      if (code == "3D" || code == "3d") { out += '='; i += 2; continue; }
    }
    out += s[i];
  }
  return out;
}

// The "%" itself has to be escaped for the round trip: a literal "%0D" is written as "%250D" and
// read back as "%0D", not as a CR. With name set, "=" is escaped as well, because Parse splits the
// line at the first "=".
std::string Escape(std::string_view s, bool name = false) {
  std::string out;
  for (char c : s) {
    if (name && c == '=') {
      out += "%3D";
      continue;
    }
    if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "type:data", with the type in either case. On false the caller drops the line. Only the
// first ":" separates, so "sz:C:\Suite" keeps its drive colon.
bool ParseValue(std::string_view spec, RegistryValue& v) {
  const std::size_t colon = spec.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string type = Fold(kvos::TrimView(spec.substr(0, colon)));
  const std::string_view data = spec.substr(colon + 1);
  if (type == "SZ" || type == "EXPAND_SZ") {
    v.Type = type == "SZ" ? rdString : rdExpandString;
    // Not trimmed, unlike the number below: blanks after the colon belong to the text.
    v.Text = Unescape(data);
    return true;
  }
  if (type == "DWORD") {
    Integer n = 0;
    if (!kvos::TryParseInteger(kvos::TrimView(data), n)) {
      // Large decimal values up to 4294967295 are also DWORDs.
      const std::string t(kvos::TrimView(data));
      // Ten digits are enough for 4294967295 and cannot overflow the 64-bit conversion; the range
      // check after it then rejects values such as 9999999999.
      if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
      const unsigned long long u = std::strtoull(t.c_str(), nullptr, 10);
      if (u > 0xFFFFFFFFull) return false;
      // The detour through the signed type keeps the bits: 4294967295 becomes -1 here and
      // 4294967295 again in v.Number.
      n = static_cast<Integer>(static_cast<std::uint32_t>(u));
    }
    v.Type = rdInteger;
    v.Number = static_cast<std::uint32_t>(n);
    return true;
  }
  if (type == "BINARY") {
    std::string bytes;
    // Holds the first digit of a pair until the second arrives, -1 when none is waiting. For "1f",
    // high becomes 1 and the byte is 1 * 16 + 15 = 31.
    int high = -1;
    for (char c : data) {
      if (c == ' ' || c == ',' || c == '\t') {
        // Separators may stand between bytes but not inside one: "1 f" is rejected, as is a lone
        // digit at the end.
        if (high >= 0) return false;
        continue;
      }
      const int d = HexDigit(c);
      if (d < 0) return false;
      if (high < 0) {
        high = d;
      } else {
        bytes += static_cast<char>(high * 16 + d);
        high = -1;
      }
    }
    if (high >= 0) return false;
    v.Type = rdBinary;
    v.Bytes = std::move(bytes);
    return true;
  }
  return false;
}

std::string ConfigHome() {
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return x;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config";
  return "/tmp";
}

// Creates the folders above a file, outermost first: "/a/b/r.txt" makes "/a", then "/a/b". The
// search starts at 1 to skip the root's "/". Results of mkdir are ignored since a folder often
// exists already; a real failure shows when the file is written.
void MakeParents(const std::string& file) {
  std::string path;
  std::size_t pos = 1;
  for (;;) {
    const std::size_t end = file.find('/', pos);
    if (end == std::string::npos) break;
    path = file.substr(0, end);
    ::mkdir(path.c_str(), 0777);
    pos = end + 1;
  }
}

}  // namespace

// ---- RegistryStore ----

RegistryStore RegistryStore::Parse(std::string_view text) {
  RegistryStore store;
  // Points into the map of the store being built. Inserting into a std::map does not move its
  // other entries, so the pointer stays good while further keys are added.
  Key* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Text values keep their trailing characters, so without this a file with CR LF line ends
    // would put a CR at the end of each text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t lead = 0;  // blanks and control characters before the line's text
    while (lead < line.size() && static_cast<unsigned char>(line[lead]) <= 32) ++lead;
    line.remove_prefix(lead);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      // Cleared before the header is checked, so the values below a bad header are skipped rather
      // than added to the key before it.
      current = nullptr;
      // The last "]" closes the header, which lets a key name contain one: "[HKCU\a]b]" names the
      // key "a]b".
      const std::size_t close = line.rfind(']');
      if (close == std::string_view::npos || close < 1) continue;
      const std::string_view inner = line.substr(1, close - 1);
      const std::size_t bs = inner.find('\\');
      HKEY root = 0;
      if (!RootFromName(kvos::TrimView(inner.substr(0, bs)), root)) continue;
      const std::string path = bs == std::string_view::npos ? std::string() : CleanPath(inner.substr(bs + 1));
      store.CreateKey(root, path);
      // A header that repeats an earlier key, in any ASCII case, finds that key again, and its
      // values are merged into it.
      current = store.Find(root, path);
      continue;
    }
    if (!current) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Split first, unescape second: a "%3D" in the name is still escaped while the "=" is searched
    // for.
    std::string name = Unescape(kvos::TrimView(line.substr(0, eq)));
    // Must come before the "@" test, since an empty name means the default value from there on; a
    // line starting with "=" would otherwise set it.
    if (name.empty()) continue;
    if (name == "@") name.clear();
    std::string_view spec = line.substr(eq + 1);
    while (!spec.empty() && (spec[0] == ' ' || spec[0] == '\t')) spec.remove_prefix(1);
    RegistryValue v;
    if (!ParseValue(spec, v)) continue;
    auto it = std::find_if(current->Values.begin(), current->Values.end(),
                           [&](const auto& p) { return kvos::SameTextAscii(p.first, name); });
    // The replaced value keeps the place and the spelling of its first occurrence.
    if (it != current->Values.end()) it->second = std::move(v);
    else current->Values.emplace_back(std::move(name), std::move(v));
  }
  return store;
}

namespace {
// The stores read, kept while their files are unchanged (see platform/os/keptfiles.h): every
// key opened reads the store, some six times while the report window starts.
KvKeptFiles<RegistryStore>& KeptStores() {
  // Created on first use and shared by all loads and saves in the process.
  static KvKeptFiles<RegistryStore> kept(4 << 20, 8);
  return kept;
}
}  // namespace

RegistryStore RegistryStore::Load(const std::string& nativeFileName) {
  kvos::KvReadResult result;
  const auto kept =
      KeptStores().At(nativeFileName, nullptr, result, [](const std::string& text) { return Parse(text); });
  switch (result) {
    // Returns a copy, so a caller can change its store without touching the kept one.
    case kvos::KvReadResult::Read: return *kept;
    case kvos::KvReadResult::Missing: return {};
    case kvos::KvReadResult::Failed: break;
  }
  // A store that exists but could not be read reads as empty and is never written back.
  RegistryStore failed;
  // Save checks this flag; without it, one write after a failed read would replace the user's file
  // with a nearly empty one.
  failed.FReadFailed = true;
  return failed;
}

std::string RegistryStore::Format() const {
  std::ostringstream out;
  out << "# Registry store (see platform/os/registry.h)\n";
  for (const auto& [id, key] : FKeys) {
    // The name cannot be null: CreateKey is the one place that adds to FKeys, and it refuses
    // unknown roots.
    out << '\n' << '[' << RootToName(id.first);
    if (!key.Path.empty()) out << '\\' << key.Path;
    out << "]\n";
    for (const auto& [name, v] : key.Values) {
      out << (name.empty() ? std::string("@") : Escape(name, true)) << " = ";
      switch (v.Type) {
        case rdString:
        case rdUnknown: out << "sz:" << Escape(v.Text); break;
        case rdExpandString: out << "expand_sz:" << Escape(v.Text); break;
        // Written unsigned, so a stored -1 appears as 4294967295, which ParseValue accepts.
        case rdInteger: out << "dword:" << v.Number; break;
        case rdBinary: {
          out << "binary:";
          static const char* digits = "0123456789abcdef";
          for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(v.Bytes[i]);
            if (i) out << ' ';
            out << digits[b >> 4] << digits[b & 15];
          }
          break;
        }
      }
      out << '\n';
    }
  }
  return out.str();
}

bool RegistryStore::Save(const std::string& nativeFileName) const {
  if (FReadFailed) return false;
  MakeParents(nativeFileName);
  const bool written = kvos::ReplaceFileContent(nativeFileName, Format());
  // Dropped whether or not the write succeeded, so the next Load goes back to the file.
  KeptStores().Drop(nativeFileName);
  return written;
}

RegistryStore::Key* RegistryStore::Find(HKEY root, const std::string& path) {
  const auto it = FKeys.find({root, Fold(CleanPath(path))});
  return it == FKeys.end() ? nullptr : &it->second;
}

const RegistryStore::Key* RegistryStore::Find(HKEY root, const std::string& path) const {
  const auto it = FKeys.find({root, Fold(CleanPath(path))});
  return it == FKeys.end() ? nullptr : &it->second;
}

bool RegistryStore::KeyExists(HKEY root, const std::string& path) const {
  if (!RootToName(root)) return false;
  const std::string folded = Fold(CleanPath(path));
  // The root of a known hive exists even in an empty store.
  if (folded.empty() || FKeys.count({root, folded})) return true;
  // A key below it: the keys starting with "path\" lie together from that text on.
  const std::string below = folded + '\\';
  // Searching from "A\" rather than from "A" matters because other keys can sort between them:
  // "A-B" comes after "A" but before "A\B".
  const auto it = FKeys.lower_bound({root, below});
  return it != FKeys.end() && it->first.first == root && it->first.second.compare(0, below.size(), below) == 0;
}

void RegistryStore::CreateKey(HKEY root, const std::string& path) {
  if (!RootToName(root)) return;
  const std::string clean = CleanPath(path);
  auto& key = FKeys[{root, Fold(clean)}];
  // The first spelling stays; creating the key again in another case changes nothing.
  if (key.Path.empty()) key.Path = clean;
}

bool RegistryStore::DeleteKey(HKEY root, const std::string& path) {
  const std::string folded = Fold(CleanPath(path));
  if (!KeyExists(root, path)) return false;
  for (auto it = FKeys.begin(); it != FKeys.end();) {
    const std::string& k = it->first.second;
    // The "\" after the prefix is required, so deleting "A\B" takes "A\B\C" but leaves "A\BC". An
    // empty path deletes every key of the root.
    const bool below = folded.empty() || k == folded ||
                       (k.size() > folded.size() && k.compare(0, folded.size(), folded) == 0 && k[folded.size()] == '\\');
    if (it->first.first == root && below) it = FKeys.erase(it);
    else ++it;
  }
  return true;
}

// The pointer leads into the store and is good only until the store is changed or destroyed.
const RegistryValue* RegistryStore::FindValue(HKEY root, const std::string& path, const std::string& name) const {
  const Key* key = Find(root, path);
  if (!key) return nullptr;
  for (const auto& [n, v] : key->Values)
    if (kvos::SameTextAscii(n, name)) return &v;
  return nullptr;
}

void RegistryStore::SetValue(HKEY root, const std::string& path, const std::string& name, RegistryValue value) {
  CreateKey(root, path);
  Key* key = Find(root, path);
  // Null here means an unknown root, for which CreateKey did nothing; the value is then silently
  // dropped.
  if (!key) return;
  for (auto& [n, v] : key->Values)
    if (kvos::SameTextAscii(n, name)) {
      v = std::move(value);
      return;
    }
  key->Values.emplace_back(name, std::move(value));
}

void RegistryStore::SetString(HKEY root, const std::string& path, const std::string& name, const std::string& utf8) {
  RegistryValue v;
  v.Type = rdString;
  v.Text = utf8;
  SetValue(root, path, name, std::move(v));
}

void RegistryStore::SetInteger(HKEY root, const std::string& path, const std::string& name, std::uint32_t value) {
  RegistryValue v;
  v.Type = rdInteger;
  v.Number = value;
  SetValue(root, path, name, std::move(v));
}

bool RegistryStore::DeleteValue(HKEY root, const std::string& path, const std::string& name) {
  Key* key = Find(root, path);
  if (!key) return false;
  const auto it = std::find_if(key->Values.begin(), key->Values.end(),
                               [&](const auto& p) { return kvos::SameTextAscii(p.first, name); });
  if (it == key->Values.end()) return false;
  key->Values.erase(it);
  return true;
}

std::vector<std::string> RegistryStore::ValueNames(HKEY root, const std::string& path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(root, path))
    for (const auto& p : key->Values) names.push_back(p.first);
  return names;
}

// Finds children by cutting the next component out of each deeper path, so a parent without a
// header of its own is listed too. For "Software", the key "Software\KVT\Trevalo" gives start 9
// and end 12, hence "KVT".
std::vector<std::string> RegistryStore::SubKeyNames(HKEY root, const std::string& path) const {
  const std::string folded = Fold(CleanPath(path));
  std::vector<std::string> names;
  for (const auto& [id, key] : FKeys) {
    if (id.first != root) continue;
    const std::string& k = id.second;
    std::size_t start;
    if (folded.empty()) start = 0;
    else if (k.size() > folded.size() && k.compare(0, folded.size(), folded) == 0 && k[folded.size()] == '\\')
      start = folded.size() + 1;
    else continue;
    const std::size_t end = k.find('\\', start);
    // The spelling as written: the same span of the key's own path.
    const std::string name = key.Path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Several keys can share a child, as "A\B" and "A\B\C" both give "B" below "A". They need not
    // be neighbours in the map, so the whole list is searched.
    if (!name.empty() && std::none_of(names.begin(), names.end(), [&](const std::string& n) { return kvos::SameTextAscii(n, name); }))
      names.push_back(name);
  }
  return names;
}

std::string RegistryFileName() {
  if (const char* p = std::getenv("KV_REGISTRY"); p && *p) return p;
  const auto cfg = CurrentPlatformConfig();
  if (!cfg->RegistryFile.empty()) return cfg->RegistryFile;
  return ConfigHome() + "/kvplatform/registry.txt";
}

// ---- TRegistry ----

TRegistry::TRegistry() = default;
TRegistry::TRegistry(Cardinal access) : Access(access) {}
TRegistry::~TRegistry() { CloseKey(); }

// A relative name extends the open key only while RootKey is still that key's root; after RootKey
// was changed, it starts from the new root.
std::string TRegistry::Resolve(const AnsiString& key) const {
  const std::string k = kvos::AnsiToNative(key);
  if (!k.empty() && k[0] == '\\') return CleanPath(k);
  if (FOpen && FOpenRoot == RootKey) return CleanPath(FPath + "\\" + k);
  return CleanPath(k);
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
  const std::string path = Resolve(key);
  RegistryStore store = RegistryStore::Load(RegistryFileName());
  if (!store.KeyExists(RootKey, path)) {
    // The root is tested here because CreateKey ignores an unknown one without reporting it.
    if (!canCreate || !RootToName(RootKey)) return false;
    store.CreateKey(RootKey, path);
    if (!store.Save(RegistryFileName())) return false;
  }
  // The members change only from here on, so a failed open leaves the previously open key in use.
  FStore = std::move(store);
  FOpen = true;
  FReadOnly = false;
  FOpenRoot = RootKey;
  FPath = path;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key) {
  const std::string path = Resolve(key);
  RegistryStore store = RegistryStore::Load(RegistryFileName());
  if (!store.KeyExists(RootKey, path)) return false;
  FStore = std::move(store);
  FOpen = true;
  FReadOnly = true;
  FOpenRoot = RootKey;
  FPath = path;
  return true;
}

// Nothing needs saving here, since each writer has already saved. RootKey is kept, and closing
// twice does no harm.
void TRegistry::CloseKey() {
  FOpen = false;
  FPath.clear();
  FStore = RegistryStore();
}

AnsiString TRegistry::CurrentPath() const { return FOpen ? kvos::NativeToAnsi(FPath) : AnsiString(); }

// Looks in a freshly loaded store, not in the open key's copy, and works with no key open.
bool TRegistry::KeyExists(const AnsiString& key) {
  return RegistryStore::Load(RegistryFileName()).KeyExists(RootKey, Resolve(key));
}

// The result points into FStore, so it must not be kept across a write, an open or a close.
const RegistryValue* TRegistry::Find(const AnsiString& name) const {
  if (!FOpen) return nullptr;
  return FStore.FindValue(FOpenRoot, FPath, kvos::AnsiToNative(name));
}

bool TRegistry::ValueExists(const AnsiString& name) const { return Find(name) != nullptr; }

TRegDataType TRegistry::GetDataType(const AnsiString& name) const {
  const RegistryValue* v = Find(name);
  return v ? v->Type : rdUnknown;
}

std::vector<AnsiString> TRegistry::GetValueNames() const {
  std::vector<AnsiString> out;
  if (FOpen)
    for (const auto& n : FStore.ValueNames(FOpenRoot, FPath)) out.push_back(kvos::NativeToAnsi(n));
  return out;
}

std::vector<AnsiString> TRegistry::GetKeyNames() const {
  std::vector<AnsiString> out;
  if (FOpen)
    for (const auto& n : FStore.SubKeyNames(FOpenRoot, FPath)) out.push_back(kvos::NativeToAnsi(n));
  return out;
}

AnsiString TRegistry::ReadString(const AnsiString& name) const {
  const RegistryValue* v = Find(name);
  if (!v) return {};
  if (v->Type != rdString && v->Type != rdExpandString)
    throw ERegistryException("Invalid data type for '" + name + "'");
  return kvos::NativeToAnsi(v->Text);
}

Integer TRegistry::ReadInteger(const AnsiString& name) const {
  const RegistryValue* v = Find(name);
  if (!v) throw ERegistryException("Failed to get data for '" + name + "'");
  if (v->Type != rdInteger) throw ERegistryException("Invalid data type for '" + name + "'");
  // Gives back the sign that WriteInteger removed: 4294967295 reads as -1.
  return static_cast<Integer>(v->Number);
}

bool TRegistry::ReadBool(const AnsiString& name) const { return ReadInteger(name) != 0; }

void TRegistry::Save() {
  if (!FStore.Save(RegistryFileName())) throw ERegistryException("Failed to write the registry store");
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  if (!FOpen || FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
  RegistryValue v;
  v.Type = rdString;
  v.Text = kvos::AnsiToNative(value);
  FStore.SetValue(FOpenRoot, FPath, kvos::AnsiToNative(name), std::move(v));
  Save();
}

void TRegistry::WriteInteger(const AnsiString& name, Integer value) {
  if (!FOpen || FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
  FStore.SetInteger(FOpenRoot, FPath, kvos::AnsiToNative(name), static_cast<std::uint32_t>(value));
  Save();
}

void TRegistry::WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

bool TRegistry::DeleteValue(const AnsiString& name) {
  if (!FOpen || FReadOnly) return false;
  if (!FStore.DeleteValue(FOpenRoot, FPath, kvos::AnsiToNative(name))) return false;
  Save();
  return true;
}

bool TRegistry::DeleteKey(const AnsiString& key) {
  const std::string path = Resolve(key);
  // Refuses the empty path, which RegistryStore::DeleteKey would take as the whole root. With a
  // key open, an empty name resolves to that key and deletes it.
  if (path.empty()) return false;
  RegistryStore store = RegistryStore::Load(RegistryFileName());
  if (!store.DeleteKey(RootKey, path)) return false;
  if (!store.Save(RegistryFileName())) return false;
  // The open key's copy still holds the deleted keys; without the reload, the next write would
  // save them back.
  if (FOpen) FStore = RegistryStore::Load(RegistryFileName());
  return true;
}
