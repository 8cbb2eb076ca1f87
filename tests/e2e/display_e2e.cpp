// End to end on a real X display: the host shell runs the module's window with --display on
// the demo installation, under an Xvfb of the test's own, and the test uses it as a person
// would, with real X input (xdotool, through XTEST): it clicks and types into the report
// window, and its screenshots (GetImage of the window) must be the pictures the headless
// host shell paints after the same input (kvhost --snapshot, or the scenario's snapshots).
// The states are the report window shown and driven, its periodic and system options pages,
// and the scheme dialog and the recipient editor, each an X window of its own. Both pictures
// of each state are left in the build folder (display_<build>_<state>_{screen,headless}.png)
// to look at.
//
// The drive table says what the person does, once for the display (X input at the controls
// the headless run's control map places) and once as the headless scenario's lines; a new
// row is a new step of both runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/KvXvfb.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string BinaryDir() { return KV_TEST_BINARY_DIR; }
std::string SourceDir() { return KV_TEST_SOURCE_DIR; }

std::string ModuleDir() {
  const char* dir = std::getenv("KV_MODULE_DIR");
  return dir && *dir ? dir : "";
}
std::string BuildName() { return fs::path(ModuleDir()).filename().string(); }

// Where a program is on PATH ("" when it is not).
std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
  return "";
}

// A child process with its output in a file.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& output) {
    FPid = fork();
    if (FPid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      setpgid(0, 0);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (FPid > 0 && !FDone) {
      kill(-FPid, SIGTERM);
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
  }
  // The exit code once it has ended within the time (-1: still running or killed).
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!FDone) {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FDone = true;
        FCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(20ms);
    }
    return FCode;
  }
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
  bool FDone = false;
  int FCode = -1;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The test's own connection to the X server: the windows the platform made, and their
// pictures.
class XView {
 public:
  explicit XView(const std::string& display) {
    FConnection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(FConnection)) return;
    FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
  }
  ~XView() { xcb_disconnect(FConnection); }
  bool Ok() const { return FScreen != nullptr; }

  // The platform's mapped top-level windows, bottom first.
  std::vector<xcb_window_t> Windows() {
    std::vector<xcb_window_t> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FScreen->root), nullptr);
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(FConnection, xcb_get_window_attributes(FConnection, kids[i]), nullptr);
      const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          FConnection, xcb_get_property(FConnection, 0, kids[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
      const bool ours = p && xcb_get_property_value_length(p) > 0 &&
                        std::string(static_cast<const char*>(xcb_get_property_value(p))) == "kvplatform";
      std::free(p);
      if (mapped && ours) out.push_back(kids[i]);
    }
    std::free(tree);
    return out;
  }

  // Waits until one of the platform's windows has the keyboard: a window is mapped before
  // the platform hears it is viewable and gives it the focus, and a key sent in between is
  // lost. Answers the window that has it (XCB_NONE when none came in time); a window named
  // in `other_than` (one closing) does not count.
  xcb_window_t WaitForKeyboard(std::chrono::milliseconds timeout, xcb_window_t other_than = XCB_NONE) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr);
      const xcb_window_t focus = f ? f->focus : XCB_NONE;
      std::free(f);
      const std::vector<xcb_window_t> ours = Windows();
      if (focus != other_than && std::find(ours.begin(), ours.end(), focus) != ours.end()) return focus;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return XCB_NONE;
  }

  // The window's picture (24-bit true colour, as Xvfb has it).
  bool Picture(xcb_window_t w, TBitmap& into) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, w), nullptr);
    if (!g) return false;
    const int width = g->width, height = g->height;
    std::free(g);
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        FConnection,
        xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), ~0u),
        nullptr);
    if (!img) return false;
    const std::uint8_t* data = xcb_get_image_data(img);
    const int length = xcb_get_image_data_length(img);
    if (length < width * height * 4) {
      std::free(img);
      return false;
    }
    into.SetSize(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = data + (static_cast<std::size_t>(y) * width + x) * 4;  // B G R x
        into.SetPixel(x, y, RGB(p[2], p[1], p[0]));
      }
    std::free(img);
    return true;
  }

  // The window's position on the screen.
  TPoint Origin(xcb_window_t w) {
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        FConnection, xcb_translate_coordinates(FConnection, w, FScreen->root, 0, 0), nullptr);
    TPoint p{t ? t->dst_x : 0, t ? t->dst_y : 0};
    std::free(t);
    return p;
  }

 private:
  xcb_connection_t* FConnection = nullptr;
  xcb_screen_t* FScreen = nullptr;
};

// Pixels that differ between two pictures (all of them when the sizes differ).
int Differences(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height() + 1;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

// What a person does at the display.
struct XInput {
  enum Kind { Click, Type, Key } What;
  std::string Arg;  // the control (by the control map), the text, or the xdotool key name
};

// One step of the drive: the same user action for the display and for the headless run.
struct DriveStep {
  std::vector<XInput> Display;
  std::vector<std::string> Scenario;
};

// The report window: the report number typed in (leaving it looks the number up and shows
// the report's name), and a check box clicked.
const std::vector<DriveStep>& Drive() {
  static const std::vector<DriveStep> steps = {
      {{{XInput::Click, "ed01"}, {XInput::Type, "R01"}}, {"click ed01", "type ed01 R01"}},
      {{{XInput::Click, "chk07"}}, {"click chk07"}},
  };
  return steps;
}

// The client area of a window's picture as the platform paints it with its frame (a
// scenario's "snapshot"): the display shows the client area, the window manager the frame.
void ClientArea(const TBitmap& framed, int width, int height, TBitmap& out) {
  const int border = (framed.Width() - width) / 2, top = framed.Height() - height - border;
  if (border < 0 || top < 0) return;
  out.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.SetPixel(x, y, framed.Pixel(x + border, y + top));
}

// name -> rectangle, from kvhost's control map.
std::map<std::string, TRect> ReadControlMap(const fs::path& file) {
  std::map<std::string, TRect> out;
  std::stringstream in(ReadText(file));
  std::string name;
  Integer l, t, w, h;
  while (in >> name >> l >> t >> w >> h) out[name] = Bounds(l, t, w, h);
  return out;
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ModuleDir().empty()) << "KV_MODULE_DIR names no build folder";
    for (const char* tool : {"Xvfb", "xdotool"})
      ASSERT_FALSE(Which(tool).empty()) << tool << " is not installed: scripts/deps.sh installs it";
    char pattern[] = "/tmp/kv-display-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FDir = pattern;
  }
  void TearDown() override { fs::remove_all(FDir); }

  // The demo installation run by demo/run.sh, with the environment given.
  std::vector<std::string> Demo(const std::string& scenario) {
    std::vector<std::string> argv = {"bash", SourceDir() + "/demo/run.sh", ModuleDir()};
    if (!scenario.empty()) argv.push_back(scenario);
    return argv;
  }

  // A headless run of the scenario; its snapshot (picture and control map) at the end.
  void Headless(const std::string& name, const std::string& scenario, TBitmap& picture,
                std::map<std::string, TRect>* controls = nullptr) {
    const fs::path file = FDir / (name + ".txt"), shot = FDir / (name + ".png");
    std::ofstream(file) << scenario;
    std::map<std::string, std::string> env = FEnvironment;
    env["KV_DEMO_ROOT"] = (FDir / ("root-" + name)).string();
    env["KV_DEMO_HOST_ARGS"] = "--snapshot " + shot.string();
    Child run(Demo(file.string()), env, FDir / (name + ".out"));
    ASSERT_EQ(run.Wait(120s), 0) << ReadText(FDir / (name + ".out"));
    LoadPngFromFile(picture, shot.string());
    if (controls) *controls = ReadControlMap(shot.string() + ".controls");
  }

  // Waits until the window's picture is the expected one; keeps both to look at. A framed
  // picture (a scenario's snapshot) is expected by its client area, at the size the window
  // has on the screen.
  void ExpectScreen(XView& x, xcb_window_t w, const TBitmap& picture, const std::string& state, bool framed = false) {
    TBitmap screen, client;
    const TBitmap* expected = &picture;
    int diff = -1;
    const auto end = std::chrono::steady_clock::now() + 20s;
    do {
      if (x.Picture(w, screen)) {
        if (framed) {
          ClientArea(picture, screen.Width(), screen.Height(), client);
          expected = &client;
        }
        diff = Differences(screen, *expected);
      }
      if (diff == 0) break;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    const std::string base = BinaryDir() + "/display_" + BuildName() + "_" + state;
    if (!screen.Empty()) SavePngToFile(screen, base + "_screen.png");
    if (!expected->Empty()) SavePngToFile(*expected, base + "_headless.png");
    EXPECT_EQ(diff, 0) << state << ": the screen differs from the headless picture in " << diff
                       << " pixels (see " << base << "_*.png)";
  }

  fs::path FDir;
  std::map<std::string, std::string> FEnvironment;  // of every demo run besides its own
};

const char* const kStart = "controller\ninit\nshow\npump\n";

}  // namespace

TEST_F(DisplayTest, TheReportWindowOnTheDisplayShowsWhatTheHeadlessPlatformPaintsAfterTheSameInput) {
  // The headless pictures: shown, and after the drive.
  // The controls are clicked where the driven window has them.
  TBitmap shown, driven;
  std::map<std::string, TRect> controls;
  Headless("shown", kStart, shown);
  std::string scenario = kStart;
  for (const DriveStep& step : Drive())
    for (const std::string& line : step.Scenario) scenario += line + "\n";
  scenario += "pump\n";
  Headless("driven", scenario, driven, &controls);

  KvXvfb xvfb;
  ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
  const fs::path output = FDir / "display.out";
  Child host(Demo(""), {{"KV_DEMO_ROOT", (FDir / "root-display").string()}, {"KV_DEMO_DISPLAY", "1"},
                        {"DISPLAY", xvfb.Name()}},
             output);
  XView x(xvfb.Name());
  ASSERT_TRUE(x.Ok());
  std::vector<xcb_window_t> windows;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while ((windows = x.Windows()).empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(windows.size(), 1u) << ReadText(output);
  const xcb_window_t report = windows[0];
  ExpectScreen(x, report, shown, "shown");

  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    Child tool(args, {{"DISPLAY", xvfb.Name()}}, FDir / "xdotool.out");
    EXPECT_EQ(tool.Wait(30s), 0) << ReadText(FDir / "xdotool.out");
  };
  const TPoint origin = x.Origin(report);
  for (const DriveStep& step : Drive())
    for (const XInput& in : step.Display) {
      switch (in.What) {
        case XInput::Click: {
          ASSERT_TRUE(controls.count(in.Arg)) << in.Arg << " is not on the report window";
          const TRect r = controls[in.Arg];
          xdotool({"mousemove", std::to_string(origin.X + r.Left + r.Width() / 2),
                   std::to_string(origin.Y + r.Top + r.Height() / 2), "click", "1"});
          break;
        }
        case XInput::Type: xdotool({"type", "--delay", "20", in.Arg}); break;
        case XInput::Key: xdotool({"key", in.Arg}); break;
      }
    }
  ExpectScreen(x, report, driven, "driven");

  // Esc is taken by the Cancel button: the window closes and the host ends.
  xdotool({"key", "Escape"});
  EXPECT_EQ(host.Wait(30s), 0) << ReadText(output);
  const std::string transcript = ReadText(output);
  EXPECT_NE(transcript.find("event 0x130 ceFormDestroyed c1 ResultCode=2"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("passed"), std::string::npos) << transcript;
  EXPECT_TRUE(x.Windows().empty());
}

// The conditions the periodic page needs, filled in by the scenario on both runs.
const char* const kFilled =
    "type ed01 \"R01\"\nkey Tab\nlookup choose D01 D02\nfocus sp02>1\nkey F2\n"
    "type sp03>1 \"20241101\"\ntype sp03>2 \"20241130\"\nkey Tab\n";


// The pages and dialogs in one language: the profile's user-interface code page.
class DisplayPagesTest : public DisplayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DisplayPagesTest, TheOptionPagesAndTheDialogsOnTheDisplayShowWhatTheHeadlessPlatformPaints) {
  if (BuildName() == "70") GTEST_SKIP() << "the 7.0 build has no completion notification";
  FEnvironment["KV_DEMO_UI_CODE_PAGE"] = GetParam();
  // The headless run: the scheme dialog, the periodic page, the system options page and the
  // recipient editor, each painted once it shows; it ends on the system options page,
  // whose control map places the clicks of the display run.
  const std::string steps = std::string(kStart) + kFilled + "snapshot filled.png\n" +
                            "dialog TfrmGeneCondition\n  snapshot scheme-dialog.png\n  click btnCancel\nend\n"
                            "click btnInsert\n"
                            "click btnPeriod\nsnapshot periodic-page.png\n"
                            "key Ctrl+Shift+Tab\nsnapshot system-options.png\n"
                            "click chkNotify\n"
                            "dialog TfrmNotify\n  snapshot notification-editor.png\n  click BitBtn2\nend\n"
                            "click btnNotify\npump\n";
  TBitmap last;
  std::map<std::string, TRect> controls;
  Headless("pages", steps, last, &controls);

  KvXvfb xvfb;
  ASSERT_TRUE(xvfb.Start()) << "Xvfb did not start";
  const fs::path scenario = FDir / "display.txt", output = FDir / "display.out";
  std::ofstream(scenario) << kStart << kFilled << "wait-closed\ndestroy\n";
  std::map<std::string, std::string> env = FEnvironment;
  env.insert({{"KV_DEMO_ROOT", (FDir / "root-display").string()}, {"KV_DEMO_DISPLAY", "1"}, {"DISPLAY", xvfb.Name()}});
  Child host(Demo(scenario.string()), env, output);
  XView x(xvfb.Name());
  ASSERT_TRUE(x.Ok());
  std::vector<xcb_window_t> windows;
  auto waitForWindows = [&](std::size_t n) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while ((windows = x.Windows()).size() != n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    return windows.size() == n;
  };
  ASSERT_TRUE(waitForWindows(1)) << ReadText(output);
  const xcb_window_t report = windows[0];
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    Child tool(args, {{"DISPLAY", xvfb.Name()}}, FDir / "xdotool.out");
    EXPECT_EQ(tool.Wait(30s), 0) << ReadText(FDir / "xdotool.out");
  };
  const TPoint origin = x.Origin(report);
  auto click = [&](const std::string& control) {
    ASSERT_TRUE(controls.count(control)) << control << " is not on the report window";
    const TRect r = controls[control];
    xdotool({"mousemove", std::to_string(origin.X + r.Left + r.Width() / 2),
             std::to_string(origin.Y + r.Top + r.Height() / 2), "click", "1"});
  };
  // Compares a window with the client area of the headless picture of a state.
  auto expectWindow = [&](xcb_window_t w, const std::string& state) {
    TBitmap framed;
    LoadPngFromFile(framed, (FDir / "root-pages" / (state + ".png")).string());
    ExpectScreen(x, w, framed, state + "-" + GetParam(), true);
  };
  // A dialog the last click opened, compared and closed with Esc.
  auto expectDialog = [&](const std::string& state) {
    ASSERT_TRUE(waitForWindows(2)) << ReadText(output);
    expectWindow(windows[1] == report ? windows[0] : windows[1], state);
    ASSERT_NE(x.WaitForKeyboard(60s, report), XCB_NONE);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForWindows(1)) << ReadText(output);
  };
  expectWindow(report, "filled");
  ASSERT_NE(x.WaitForKeyboard(60s), XCB_NONE) << ReadText(output);

  click("btnInsert");
  expectDialog("scheme-dialog");

  // The periodic page, and the system options page before it.
  click("btnPeriod");
  expectWindow(report, "periodic-page");
  ASSERT_NE(x.WaitForKeyboard(60s), XCB_NONE);
  xdotool({"key", "ctrl+shift+Tab"});
  expectWindow(report, "system-options");

  click("chkNotify");
  click("btnNotify");
  expectDialog("notification-editor");

  ASSERT_NE(x.WaitForKeyboard(60s), XCB_NONE);
  xdotool({"key", "Escape"});
  EXPECT_EQ(host.Wait(30s), 0) << ReadText(output);
  EXPECT_NE(ReadText(output).find("passed"), std::string::npos) << ReadText(output);
}

INSTANTIATE_TEST_SUITE_P(Languages, DisplayPagesTest, ::testing::Values("936", "437"));

TEST_F(DisplayTest, AMessageBoxOnTheDisplayIsAnsweredByThePersonNotByItsDefault) {
  // Four start parameters: the start fails with an error box, which waits for the person.
  KvXvfb xvfb;
  ASSERT_TRUE(xvfb.Start());
  const fs::path output = FDir / "display.out";
  Child host(Demo(""),
             {{"KV_DEMO_ROOT", (FDir / "root-box").string()}, {"KV_DEMO_DISPLAY", "1"}, {"DISPLAY", xvfb.Name()},
              {"KV_DEMO_HOST_ARGS", "--params [\"U01\",\"C01\",\"DEMO\",0]"}},
             output);
  XView x(xvfb.Name());
  ASSERT_TRUE(x.Ok());
  std::vector<xcb_window_t> windows;
  auto end = std::chrono::steady_clock::now() + 60s;
  while ((windows = x.Windows()).empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  ASSERT_FALSE(windows.empty()) << ReadText(output);
  // Nothing answers it while nobody is there.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(host.Wait(0ms), -1) << ReadText(output);
  EXPECT_EQ(ReadText(output).find("box error"), std::string::npos) << ReadText(output);
  // The person presses Enter on its default button.
  const xcb_window_t boxWindow = x.WaitForKeyboard(60s);
  ASSERT_NE(boxWindow, XCB_NONE) << ReadText(output);
  Child key({"xdotool", "key", "Return"}, {{"DISPLAY", xvfb.Name()}}, FDir / "xdotool.out");
  EXPECT_EQ(key.Wait(30s), 0);
  // The 9.0 start goes on and the window closes itself. The 7.0 build's start ends at the
  // box without asking for the close (the controller answers -1): the person closes the
  // window with Esc.
  if (BuildName() == "70") {
    auto until = std::chrono::steady_clock::now() + 60s;
    while (ReadText(output).find("box error") == std::string::npos && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    EXPECT_NE(ReadText(output).find("Initialize -> -1"), std::string::npos) << ReadText(output);
    ASSERT_NE(x.WaitForKeyboard(60s, boxWindow), XCB_NONE) << ReadText(output);
    Child esc({"xdotool", "key", "Escape"}, {{"DISPLAY", xvfb.Name()}}, FDir / "xdotool-esc.out");
    EXPECT_EQ(esc.Wait(30s), 0);
  }
  EXPECT_NE(host.Wait(60s), -1) << ReadText(output);
  const std::string transcript = ReadText(output);
  const std::size_t box = transcript.find("box error");
  ASSERT_NE(box, std::string::npos) << transcript;
  const std::string line = transcript.substr(box, transcript.find('\n', box) - box);
  EXPECT_NE(line.find("E;000038"), std::string::npos) << line;
  EXPECT_NE(line.find("answer=OK"), std::string::npos) << line;
  EXPECT_EQ(line.find("(default)"), std::string::npos) << line;
}

// Cancel clicked from a field whose code does not exist. The 7.0 form checks the code as the
// press moves the focus: its box waits for the person, and once answered it gives the
// release to Cancel, which closes the window while its own press is still being handled.
// The 9.0 form closes at once. Either way the window goes and the host ends as it should;
// the same when the box was shown first by leaving the field with Tab.
TEST_F(DisplayTest, CancelFromAFieldWithABadCodeClosesTheWindowOnTheDisplay) {
  TBitmap shown;
  std::map<std::string, TRect> controls;
  Headless("controls", kStart, shown, &controls);
  ASSERT_TRUE(controls.count("ed01") && controls.count("btnCancel"));
  const bool checks = BuildName() == "70";
  for (const bool tabFirst : {false, true}) {
    SCOPED_TRACE(tabFirst ? "Tab, the box, then Cancel" : "Cancel at once");
    KvXvfb xvfb;
    ASSERT_TRUE(xvfb.Start());
    const fs::path output = FDir / "cancel.out";
    Child host(Demo(""), {{"KV_DEMO_ROOT", (FDir / ("root-cancel" + std::to_string(tabFirst))).string()},
                          {"KV_DEMO_DISPLAY", "1"}, {"DISPLAY", xvfb.Name()}},
               output);
    XView x(xvfb.Name());
    ASSERT_TRUE(x.Ok());
    std::vector<xcb_window_t> windows;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while ((windows = x.Windows()).empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    ASSERT_EQ(windows.size(), 1u) << ReadText(output);
    const xcb_window_t report = windows[0];
    ASSERT_EQ(x.WaitForKeyboard(60s), report) << ReadText(output);
    const TPoint origin = x.Origin(report);
    auto xdotool = [&](std::vector<std::string> args) {
      args.insert(args.begin(), "xdotool");
      Child tool(args, {{"DISPLAY", xvfb.Name()}}, FDir / "xdotool.out");
      EXPECT_EQ(tool.Wait(30s), 0) << ReadText(FDir / "xdotool.out");
    };
    auto click = [&](const std::string& name) {
      const TRect r = controls[name];
      xdotool({"mousemove", std::to_string(origin.X + r.Left + r.Width() / 2),
               std::to_string(origin.Y + r.Top + r.Height() / 2), "click", "1"});
    };
    // The person answers the box that has the keyboard with Enter.
    auto answerBox = [&] {
      const xcb_window_t box = x.WaitForKeyboard(60s, report);
      ASSERT_NE(box, XCB_NONE) << ReadText(output);
      xdotool({"key", "Return"});
      ASSERT_EQ(x.WaitForKeyboard(60s, box), report) << ReadText(output);
    };
    click("ed01");
    xdotool({"type", "--delay", "20", "T01"});
    if (tabFirst) {
      xdotool({"key", "Tab"});
      answerBox();
    }
    click("btnCancel");
    if (checks) {
      const xcb_window_t box = x.WaitForKeyboard(60s, report);
      ASSERT_NE(box, XCB_NONE) << ReadText(output);
      xdotool({"key", "Return"});
    }
    EXPECT_EQ(host.Wait(60s), 0) << ReadText(output);
    const std::string transcript = ReadText(output);
    EXPECT_EQ(transcript.find("E;000001") != std::string::npos, checks || tabFirst) << transcript;
    EXPECT_NE(transcript.find("event 0x130 ceFormDestroyed c1 ResultCode=2"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("passed"), std::string::npos) << transcript;
  }
}
