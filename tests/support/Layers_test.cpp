// The module's folders build on each other in one order: support, controls, framework,
// reportbase, report. A file includes headers of its own folder and of the folders below it,
// never of one above (a 7.0 variant in build70/<folder> counts as a file of <folder>).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Layers, NoFileOfTheModuleIncludesAFolderAboveItsOwn) {
  const std::vector<std::string> order = {"support", "controls", "framework", "reportbase", "report"};
  auto rank = [&](const std::string& folder) {
    return std::find(order.begin(), order.end(), folder) - order.begin();
  };
  const fs::path root = KV_TEST_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([^/"]+)/)re");
  std::vector<std::string> upward;
  int files = 0;
  for (const fs::path& base : {root, root / "build70"}) {
    for (const std::string& folder : order) {
      if (!fs::is_directory(base / folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(base / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
          std::smatch m;
          if (std::regex_search(line, m, include) && rank(m[1]) < static_cast<std::ptrdiff_t>(order.size()) &&
              rank(m[1]) > rank(folder))
            upward.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) + " " + line);
        }
      }
    }
  }
  EXPECT_GT(files, 100);  // the folders were found
  EXPECT_EQ(upward, std::vector<std::string>{});
}
