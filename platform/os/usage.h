// The command lines of the tree's programs: each has one usage text. --help (or -h) prints it
// on the standard output and exits 0; an option the program does not know, or a wrong count
// of arguments, prints the reason and the usage on the standard error and exits 2.
//
//   if (const int rc = KvCheckOperandsOnly(argc, argv, "kvsuitedb", kUsage); rc >= 0) return rc;
//   if (argc != 3) return KvUsageError("kvsuitedb", "two arguments expected", kUsage);
#pragma once

#include <iostream>
#include <string>
#include <string_view>

constexpr int kKvExitUsage = 2;

inline bool KvIsHelpOption(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// The usage on the standard output; exit status 0.
inline int KvShowHelp(std::string_view usage) {
  std::cout << usage;
  return 0;
}

// The reason (when there is one) and the usage on the standard error; exit status 2.
inline int KvUsageError(std::string_view program, std::string_view why, std::string_view usage) {
  if (!why.empty()) std::cerr << program << ": " << why << "\n";
  std::cerr << usage;
  return kKvExitUsage;
}

// For a program whose arguments are all operands (no options): the exit status after --help
// (0) or after an option it does not know (2), or -1 to go on. A lone "-" is an operand.
inline int KvCheckOperandsOnly(int argc, char** argv, std::string_view program, std::string_view usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (KvIsHelpOption(arg)) return KvShowHelp(usage);
    if (arg.size() > 1 && arg[0] == '-') return KvUsageError(program, "unknown option " + std::string(arg), usage);
  }
  return -1;
}
