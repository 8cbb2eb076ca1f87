// kvformbin: converts a text form description (forms/*.dfm) into the binary component stream
// the libraries embed, so that a window reads its description without parsing text.
//
//   kvformbin <description.dfm> <output>
//
// A description that does not parse is reported with its file name and line, and no output
// is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/classes/formtext.h"
#include "platform/classes/streams.h"
#include "platform/os/usage.h"
#include "platform/rtl/exceptions.h"

namespace {

bool ReadFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: kvformbin <description.dfm> <output>\n";
  if (const int rc = KvCheckOperandsOnly(argc, argv, "kvformbin", kUsage); rc >= 0) return rc;
  if (argc != 3) return KvUsageError("kvformbin", "a description and an output file are needed", kUsage);
  std::string text;
  if (!ReadFile(argv[1], text)) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string binary;
  try {
    TMemoryStream out;
    ObjectTextToBinary(text, &out);
    binary.assign(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  } catch (const Exception& e) {
    std::cerr << argv[1] << ": " << e.Message() << "\n";
    return 1;
  }
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    if (!out) {
      std::cerr << argv[2] << ": cannot be written\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot be written\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
