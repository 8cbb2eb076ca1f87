// Fuzzes the readers of the installation's text files: INI files, the registry store and the
// platform configuration. Each must load what it can from any bytes, never crash, and the
// registry store must read back what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/config.h"
#include "platform/os/inifiles.h"
#include "platform/os/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const IniDocument ini = IniDocument::Parse(text);
  for (const auto& section : ini.Sections) {
    if (ini.FindSection(section.Name) != &section) std::abort();  // names are unique, first kept
    for (const auto& entry : section.Entries) {
      const AnsiString* v = ini.FindValue(section.Name, entry.Name);
      if (!v || v->size() > IniValueLimit) std::abort();
    }
  }

  const RegistryStore store = RegistryStore::Parse(text);
  const std::string once = store.Format();
  if (RegistryStore::Parse(once).Format() != once) std::abort();
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const auto& key : store.SubKeyNames(root, "")) {
      if (!store.KeyExists(root, key)) std::abort();
      for (const auto& name : store.ValueNames(root, key))
        if (!store.FindValue(root, key, name)) std::abort();
    }
  }

  const PlatformConfig config = ParsePlatformConfig(text);
  (void)ParsePlatformConfig(FormatPlatformConfig(config));
  return 0;
}
