// kvhost: the host shell program.
//
//   kvhost [options] LIBRARY [SCENARIO]
//
// Loads the module library LIBRARY, runs the scenario file SCENARIO ("-" for standard input;
// without one, the default scenario: start the window, show it, let the messages run, close
// it) and prints the transcript on standard output. The scenario format is described in
// Scenario.h and README.md.
//
// Options (the start parameters of "init" when the scenario gives none):
//   --user U --company C --db D   InitParams [0], [1], [2] (default U01, C01, DB01)
//   --window N                    InitParams [3], the host window handle (default 0)
//   --extra X                     InitParams [4] (default the empty text)
//   --params LITERAL              the whole InitParams array as a scenario literal
//   --help                        prints the usage on the standard output (exit code 0)
//   --display                     runs on the X display named by DISPLAY: the windows are
//                                 real and a person uses them; without a scenario the host
//                                 starts the window, shows it and waits until it is closed
//   --snapshot FILE               when the scenario has run, writes the module's window as
//                                 the display shows it (its client area) as the PNG FILE, and
//                                 FILE.controls: where each of its controls is
//
// Exit codes: 0 the scenario passed; 1 an expectation failed or an action raised unexpectedly;
// 2 a usage or scenario error, or a broken platform configuration; 3 the library could not
// be loaded.
#include <iostream>
#include <sstream>

#include "peers/host/HostShell.h"
#include "platform/graphics/png.h"
#include "platform/os/config.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/usage.h"
#include "platform/ui/display/display.h"

namespace {

const char* const kDefaultScenario =
    "controller\n"
    "init\n"
    "show\n"
    "pump\n"
    "closeform\n"
    "destroy\n";

// On a display: the person closes the window.
const char* const kDisplayScenario =
    "controller\n"
    "init\n"
    "show\n"
    "wait-closed\n"
    "destroy\n";

// Writes the first window the display shows (the module's) as a PNG and its control map.
bool WriteSnapshot(const std::string& file) {
  const std::vector<TCustomForm*> forms = KvDisplayedForms();
  if (forms.empty()) {
    std::cerr << "kvhost: --snapshot: no window is shown\n";
    return false;
  }
  try {
    TBitmap picture;
    KvFormClientPicture(*forms.front(), picture);
    SavePngToFile(picture, file);
    if (!WriteFileBytes(file + ".controls", KvDescribeControls(*forms.front())))
      throw EFCreateError("Cannot create file \"" + file + ".controls\"");
  } catch (const Exception& e) {
    std::cerr << "kvhost: --snapshot: " << e.Message() << "\n";
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: kvhost [--user U] [--company C] [--db D] [--window N] [--extra X]\n"
    "              [--params LITERAL] [--display] [--snapshot FILE] LIBRARY [SCENARIO|-]\n";

int Usage(const std::string& why) {
  KvUsageError("kvhost", why, kUsage);
  return kvhost::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  std::string user = "U01", company = "C01", db = "DB01", window = "0", extra;
  std::string params, library, scenarioFile, snapshot;
  bool display = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (KvIsHelpOption(arg)) return KvShowHelp(kUsage);
    if (arg == "--user") ok = value(user);
    else if (arg == "--company") ok = value(company);
    else if (arg == "--db") ok = value(db);
    else if (arg == "--window") ok = value(window);
    else if (arg == "--extra") ok = value(extra);
    else if (arg == "--params") ok = value(params);
    else if (arg == "--display") display = true;
    else if (arg == "--snapshot") ok = value(snapshot);
    else if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option " + arg);
    else if (library.empty()) library = arg;
    else if (scenarioFile.empty()) scenarioFile = arg;
    else return Usage("too many arguments");
    if (!ok) return Usage("missing value after " + arg);
  }
  if (library.empty()) return Usage("no library given");

  // The platform configuration tells where the drives, libraries and registry are: with a
  // broken one the run would quietly use defaults, so the host refuses to start.
  const auto config = CurrentPlatformConfig();
  if (!config->Problems.empty()) {
    for (const std::string& problem : config->Problems)
      std::cerr << "kvhost: platform configuration " << PlatformConfigFileName() << ": "
                << kvhost::EscapeControls(problem) << "\n";
    std::cerr << "kvhost: not started: mend the platform configuration (KV_PLATFORM_CONFIG)\n";
    return kvhost::kExitUsage;
  }

  std::string text = display ? kDisplayScenario : kDefaultScenario;
  if (!scenarioFile.empty()) {
    try {
      text = kvhost::ReadScenarioFile(scenarioFile);
    } catch (const kvhost::ScenarioError& e) {
      std::cerr << "kvhost: " << e.what() << "\n";
      return kvhost::kExitUsage;
    }
  }

  std::vector<kvhost::Action> actions;
  kvhost::ScenarioValue initParams;
  try {
    actions = kvhost::ParseScenario(text);
  } catch (const kvhost::ScenarioError& e) {
    std::cerr << "kvhost: " << (scenarioFile.empty() ? "the default scenario" : scenarioFile) << ": "
              << e.what() << "\n";
    return kvhost::kExitUsage;
  }
  try {
    if (!params.empty()) {
      initParams = kvhost::ParseValue(params);
    } else {
      char* end = nullptr;
      const long long hwnd = std::strtoll(window.c_str(), &end, 0);
      if (window.empty() || *end) return Usage("--window needs an integer");
      auto text = [](const std::string& t) {
        kvhost::ScenarioValue v;
        v.kind = kvhost::ScenarioValue::Kind::Text;
        v.text = t;
        return v;
      };
      kvhost::ScenarioValue handle;
      handle.kind = kvhost::ScenarioValue::Kind::Integer;
      handle.integer = hwnd;
      initParams.kind = kvhost::ScenarioValue::Kind::Array;
      initParams.items = {text(user), text(company), text(db), handle, text(extra)};
    }
  } catch (const kvhost::ScenarioError& e) {
    std::cerr << "kvhost: --params: " << e.what() << "\n";
    return kvhost::kExitUsage;
  }

  if (display) {
    try {
      SetDisplay(OpenDisplay("x11"));
    } catch (const Exception& e) {
      std::cerr << "kvhost: --display: " << e.Message() << "\n";
      return kvhost::kExitUsage;
    }
  }
  int code = kvhost::kExitOk;
  {
    kvhost::KvHostShell shell(std::cout);
    shell.SetDefaultInitParams(kvhost::ToVariant(initParams));
    if (!shell.Load(library)) return kvhost::kExitLoad;
    code = shell.Run(actions);
    if (!snapshot.empty() && !WriteSnapshot(snapshot) && code == kvhost::kExitOk) code = kvhost::kExitFailed;
    shell.Unload();
  }
  SetDisplay(nullptr);
  return code;
}
