// Fuzzes the suite database's seed loader: from any bytes it stores a whole seed or nothing,
// and never crashes. What it stores reads back with the row count it reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "peers/sysobj/SuiteDb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kvsys::KvSuiteDatabase db(":memory:");
  int stored = -1;
  try {
    stored = db.LoadSeed(text);
  } catch (const kvsys::KvSeedError& e) {
    if (e.Line() < 0) std::abort();
  }
  std::size_t rows = 0;
  for (const kvsys::KvSuiteTable& t : kvsys::SuiteTables())
    rows += db.Select((std::string("SELECT * FROM ") + t.Name).c_str(), {}).size();
  if (stored < 0 && rows != 0) std::abort();  // a refused seed stores nothing
  if (stored >= 0 && rows != static_cast<std::size_t>(stored)) std::abort();
  return 0;
}
