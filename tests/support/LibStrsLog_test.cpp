/*
 * Checks how the alert log picks its file, finds its root and writes its lines. A typical test
 * fills the registry of a TempInstall, stops the clock at kMoment, calls WriteAlertLog and reads
 * the file back, where C:\Suite appears as c/Suite. The stopped clock is what makes file names and
 * time stamps predictable. Clock and date separators are process-wide, so each change has to be
 * undone before the next test.
 */
#include "support/LibStrsLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "os/TempInstall.h"
#include "platform/os/dynlib.h"
#include "platform/os/paths.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/formatsettings.h"

namespace {

// 1 March 2024, 09:05:07.042.
const TDateTime kMoment = EncodeDate(2024, 3, 1) + EncodeTime(9, 5, 7, 42);

// Freezes the test clock for one scope. Clearing it in the destructor also covers a failed ASSERT
// that leaves the test early.
struct StoppedClock {
  explicit StoppedClock(TDateTime t) { SetTestClock(t); }
  ~StoppedClock() { ClearTestClock(); }
};

// The period sets how much of the date enters the name: eight digits for "D", six for "M", four
// for "Y". The unknown values tried here fall back to the day form.
TEST(AlertLog, FileNamesByPeriod) {
  struct {
    const char* Name;
    const char* Period;
    const char* Expected;
  } cases[] = {
      {"libstrs", "D", "C:\\Suite\\Log\\Alert_libstrs_20240301.log"},
      {"libstrs", "M", "C:\\Suite\\Log\\Alert_libstrs_202403.log"},
      {"libstrs", "Y", "C:\\Suite\\Log\\Alert_libstrs_2024.log"},
      {"libstrs", "d", "C:\\Suite\\Log\\Alert_libstrs_20240301.log"},  // case-sensitive
      {"libstrs", "", "C:\\Suite\\Log\\Alert_libstrs_20240301.log"},
      {"a.txt", "D", "C:\\Suite\\Log\\Alert_a.txt_20240301"},        // a "." means no extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + "/" + c.Period);
    EXPECT_EQ(AlertLogFileName("C:\\Suite", c.Name, c.Period, kMoment), c.Expected);
  }
}

TEST(AlertLog, AppendsTimeStampedLinesBelowTheInstallationRoot) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite");
  StoppedClock clock(kMoment);
  // The root is returned as stored, here without a final backslash and in the ServerPath test with
  // one; the log lands in its Log folder either way.
  EXPECT_EQ(GetInstallRoot(), "C:\\Suite");
  EXPECT_TRUE(WriteAlertLog("libstrs", "LINE[2735] first", "D"));
  EXPECT_TRUE(WriteAlertLog("libstrs", "second", "D"));
  EXPECT_EQ(inst.Read("c/Suite/Log/Alert_libstrs_20240301.log"),
            "[2024/03/01 09:05:07:042] LINE[2735] first\r\n[2024/03/01 09:05:07:042] second\r\n");
  EXPECT_TRUE(WriteAlertLog("KVDownLoadNewFileU", "m", "M"));
  EXPECT_TRUE(inst.Exists("c/Suite/Log/Alert_KVDownLoadNewFileU_202403.log"));
  // "/" and ":" follow the process's separators.
  DateSeparator = '-';
  // The write must happen while both separators are changed. The one before the milliseconds
  // follows TimeSeparator too, giving 09.05.07.042.
  TimeSeparator = '.';
  EXPECT_TRUE(WriteAlertLog("sep", "x", "Y"));
  RestoreDefaultFormatSettings();
  EXPECT_EQ(inst.Read("c/Suite/Log/Alert_sep_2024.log"), "[2024-03-01 09.05.07.042] x\r\n");
}

TEST(AlertLog, ServerPathStandsInForAnEmptyClientPath) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "");
  inst.SetMachineString("Software\\KVT\\Trevalo", "ServerPath", "C:\\Server\\");
  StoppedClock clock(kMoment);
  EXPECT_EQ(GetInstallRoot(), "C:\\Server\\");
  EXPECT_TRUE(WriteAlertLog("libstrs", "x", "D"));
  EXPECT_TRUE(inst.Exists("c/Server/Log/Alert_libstrs_20240301.log"));
}

TEST(AlertLog, WithoutARootTheLogGoesBelowTheHostProgram) {
  TempInstall inst;
  StoppedClock clock(kMoment);
  EXPECT_EQ(GetInstallRoot(), "");
  // This log goes into the test program's real folder, not the temporary installation, so the
  // process id keeps the name unique and the file is removed at the end.
  const AnsiString name = "kvtest" + std::to_string(getpid());
  ASSERT_TRUE(WriteAlertLog(name, "x", "D"));
  const std::string exeFolder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  const std::string file = exeFolder + "/Log/Alert_" + name + "_20240301.log";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

// A CR is written as the two characters \r and an LF as \n, so the only real line break is the one
// that ends the entry.
TEST(AlertLog, ALineBreakInAMessageCannotStartALine) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite\\");
  StoppedClock clock(kMoment);
  EXPECT_TRUE(WriteAlertLog("libstrs", "bad\r\n[2024/03/01 00:00:00:000] forged\nx\r", "D"));
  EXPECT_EQ(inst.Read("c/Suite/Log/Alert_libstrs_20240301.log"),
            "[2024/03/01 09:05:07:042] bad\\r\\n[2024/03/01 00:00:00:000] forged\\nx\\r\r\n");
}

TEST(AlertLog, AnUnwritableLogAnswersFalseWithoutRaising) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite");
  // A plain file named Log prevents a folder of that name from being created.
  inst.Write("c/Suite/Log", "a file where the folder should be");
  EXPECT_FALSE(WriteAlertLog("libstrs", "x", "D"));
  // An unmapped drive, and a root that is not a text in the registry, lose the line too.
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "Q:\\Nowhere");
  EXPECT_FALSE(WriteAlertLog("libstrs", "x", "D"));
  // Stores an integer where text is expected. GetInstallRoot raises on it, while WriteAlertLog
  // turns the same failure into false.
  RegistryStore store = RegistryStore::Load(inst.Registry);
  store.SetInteger(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "ClientPath", 1);
  store.Save(inst.Registry);
  EXPECT_THROW(GetInstallRoot(), ERegistryException);
  EXPECT_FALSE(WriteAlertLog("libstrs", "x", "D"));
}

}  // namespace
