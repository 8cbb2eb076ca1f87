// kvlangconvert: turns a GB2312 language file into its BIG5 counterpart (or back) through
// Kvlanguage.dll, the way the suite's Traditional Chinese language files are made from the
// Simplified ones. The XML declaration's encoding is rewritten to the target code page.
//
//   kvlangconvert gb2big5 <source.Lng> <target.Lng>
//   kvlangconvert big52gb <source.Lng> <target.Lng>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "peers/kvlanguage/Kvlanguage.h"
#include "platform/os/usage.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: kvlangconvert gb2big5|big52gb <source> <target>\n";
  if (const int rc = KvCheckOperandsOnly(argc, argv, "kvlangconvert", kUsage); rc >= 0) return rc;
  if (argc != 4 || (std::string(argv[1]) != "gb2big5" && std::string(argv[1]) != "big52gb"))
    return KvUsageError("kvlangconvert", "a direction, a source and a target are needed", kUsage);
  const bool toBig5 = std::string(argv[1]) == "gb2big5";
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string from = toBig5 ? "encoding=\"GB2312\"" : "encoding=\"BIG5\"";
  const std::string to = toBig5 ? "encoding=\"BIG5\"" : "encoding=\"GB2312\"";
  if (const auto p = text.find(from); p != std::string::npos && p < 100) text.replace(p, from.size(), to);
  std::string result;
  if (toBig5) GBtoBIG5(text, result);
  else BIG5toGB(text, result);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << result;
  return out ? 0 : 1;
}
