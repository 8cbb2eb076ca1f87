/*
 * Checks what the program is told about its surroundings: temp folder, long names, user, computer,
 * version, command line and tick clock. Tests of configured values change the Config of a
 * TempInstall and call Apply before they ask. Buffer calls are checked beside the calls that
 * return text, above all for the sizes they report. The command line and the held clock outlast a
 * call, so their tests end by emptying the one and releasing the other.
 */
#include "platform/os/environment.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "os/TempInstall.h"
#include "platform/os/dynlib.h"
#include "platform/os/paths.h"

namespace {

TEST(Environment, TempPathIsAWindowsTextWithABackslash) {
  TempInstall inst;
  EXPECT_EQ(GetTempPath(), NativeToWindowsPath(inst.Temp) + "\\");
  // With a drive mapped straight onto the temp folder, the path is the drive's root, which must
  // end in one backslash and not two.
  inst.Config.Drives['T'] = inst.Temp;
  inst.Apply();
  EXPECT_EQ(GetTempPath(), "T:\\");
  char buf[MAX_PATH] = {};
  // On success the count leaves out the closing zero: the letter, colon and backslash make 3.
  EXPECT_EQ(GetTempPathA(MAX_PATH, buf), 3u);
  EXPECT_STREQ(buf, "T:\\");
  // Too small: the size needed, with the zero, and nothing copied.
  char small[3] = {'x', 'x', 'x'};
  EXPECT_EQ(GetTempPathA(3, small), 4u);
  EXPECT_EQ(small[0], 'x');
}

TEST(Environment, LongPathNameSpellsNamesAsOnDisk) {
  TempInstall inst;
  inst.Write("c/Temp/Work/f.txt", "x");
  // The drive letter and the trailing backslash stay as given; only the names in between take
  // their spelling from the disk.
  EXPECT_EQ(GetLongPathName("c:\\temp\\WORK\\"), "c:\\Temp\\Work\\");
  EXPECT_EQ(GetLongPathName("C:\\Temp\\work\\F.TXT"), "C:\\Temp\\Work\\f.txt");
  // One missing part empties the whole answer; the part that exists is not returned.
  EXPECT_EQ(GetLongPathName("C:\\Temp\\Missing\\"), "");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  char buf[MAX_PATH];
  EXPECT_EQ(GetLongPathNameA("C:\\temp", buf, MAX_PATH), 7u);
  EXPECT_STREQ(buf, "C:\\Temp");
  EXPECT_EQ(GetLongPathNameA("C:\\nothing", buf, MAX_PATH), 0u);
}

TEST(Environment, UserNameComesFromTheAccountDatabase) {
  const passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  // The environment does not steer it.
  setenv("USER", "..\\..\\evil", 1);
  EXPECT_EQ(GetUserName(), pw->pw_name);
  char buf[32];
  // The size goes in as the buffer's capacity and comes out as the length, here counting the
  // closing zero. When the buffer is too small it comes out as the size needed.
  DWORD size = sizeof buf;
  ASSERT_TRUE(GetUserNameA(buf, &size));
  EXPECT_STREQ(buf, pw->pw_name);
  EXPECT_EQ(size, std::strlen(pw->pw_name) + 1);
  DWORD tiny = 1;
  EXPECT_FALSE(GetUserNameA(buf, &tiny));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(tiny, std::strlen(pw->pw_name) + 1);
}

TEST(Environment, ComputerNameIsUpperCaseAndAtMost15Characters) {
  TempInstall inst;
  inst.Config.ComputerName = "accounts-workstation-7.example";
  inst.Apply();
  EXPECT_EQ(GetComputerName(), "ACCOUNTS-WORKST");
  char buf[16];
  DWORD size = sizeof buf;
  ASSERT_TRUE(GetComputerNameA(buf, &size));
  // Unlike the user name, this length does not count the closing zero: 15 characters in a buffer
  // of 16.
  EXPECT_EQ(size, 15u);
  EXPECT_STREQ(buf, "ACCOUNTS-WORKST");
  inst.Config.ComputerName.clear();
  inst.Apply();
  // The array starts as zeros and one byte is held back, so the name ends in a zero even if
  // gethostname cuts it.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string expected = host;
  // Without a dot, find gives npos and substr keeps the whole name.
  expected = expected.substr(0, expected.find('.'));
  for (auto& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(GetComputerName(), expected.substr(0, 15));
}

TEST(Environment, VersionComesFromTheConfiguration) {
  TempInstall inst;
  inst.Config = ParsePlatformConfig("windows-version = 4.90.73010104\nwindows-platform=1\nwindows-csd = A\n");
  inst.Apply();
  OSVERSIONINFOA info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 90u);
  // This build number does not fit in 16 bits, so it must pass through at full width.
  EXPECT_EQ(info.dwBuildNumber, 73010104u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_STREQ(info.szCSDVersion, "A");
  // A size too small for the structure makes the call fail; the first call worked with the size
  // the structure starts with.
  info.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionEx(&info));
}

TEST(Environment, CommandLineAndExecutable) {
  const char* argv[] = {"/x/kvhost", "GLDP41C.Dll", "with blank", "t"};
  SetCommandLine(4, argv);
  // The program's own name is not counted, so four entries give three parameters.
  EXPECT_EQ(ParamCount(), 3);
  EXPECT_EQ(ParamStr(1), "GLDP41C.Dll");
  EXPECT_EQ(ParamStr(3), "t");
  EXPECT_EQ(ParamStr(4), "");
  EXPECT_EQ(ParamStr(-1), "");
  // ParamStr(0) is the running executable, as a Windows text.
  const std::string exe = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(ParamStr(0), NativeToWindowsPath(exe));
  EXPECT_EQ(ParamStr(0), GetModuleFileName(nullptr));
  EXPECT_NE(GetCommandLineA().find(" \"with blank\" t"), AnsiString::npos);
  SetCommandLine(std::vector<AnsiString>{});
  EXPECT_EQ(ParamCount(), 0);
}

TEST(Environment, TickClockCanBeHeldByTests) {
  SetTestTickCount(1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  Sleep(250);  // advances the held clock instead of waiting
  EXPECT_EQ(GetTickCount(), 1250u);
  SetTestTickCount(0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
  Sleep(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);  // wraps like the real one
  SetTestTickCount(std::nullopt);
  const DWORD a = GetTickCount();
  Sleep(20);
  // The unsigned difference stays right even if the real clock wraps in between; 15 instead of 20
  // allows for a coarse tick.
  EXPECT_GE(GetTickCount() - a, 15u);
}

}  // namespace
