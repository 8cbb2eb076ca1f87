// kvsuitedb: makes (or adds to) a suite database from a seed file.
//
//   kvsuitedb SEED DATABASE     stores the seed's rows; exit 0, or 1 with the reason
//
// The seed format is described in peers/sysobj/SuiteDb.h and demo/suite-seed.txt.
#include <fstream>
#include <iostream>
#include <sstream>

#include "peers/sysobj/SuiteDb.h"
#include "platform/os/usage.h"

namespace {
constexpr const char* kUsage = "usage: kvsuitedb SEED DATABASE\n";
}  // namespace

int main(int argc, char** argv) {
  if (const int rc = KvCheckOperandsOnly(argc, argv, "kvsuitedb", kUsage); rc >= 0) return rc;
  if (argc != 3) return KvUsageError("kvsuitedb", "a seed file and a database are needed", kUsage);
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kvsuitedb: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    kvsys::KvSuiteDatabase db(argv[2]);
    const int rows = db.LoadSeed(text.str());
    std::cout << "kvsuitedb: " << rows << " rows stored in " << argv[2] << "\n";
  } catch (const std::exception& e) {
    std::cerr << "kvsuitedb: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
