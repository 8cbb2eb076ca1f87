/*
 * Runs the file functions on a real folder tree: a temporary install supplies the folder behind
 * drive C:, calls use Windows names, and results are compared with what is on disk. Names often
 * differ in case from the stored ones, since lookup must ignore case even where the host file
 * system does not.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "os/TempInstall.h"
#include "os/Unprivileged.h"
#include "platform/classes/stringlist.h"
#include "platform/os/winerror.h"
#include "platform/rtl/exceptions.h"

namespace {

TEST(Files, ExistenceIgnoresCaseAndTellsFilesFromFolders) {
  TempInstall inst;
  inst.Write("c/Suite/TrevaloC.ini", "[x]\n");
  EXPECT_TRUE(FileExists("C:\\suite\\trevaloc.INI"));
  EXPECT_FALSE(FileExists("C:\\Suite"));
  EXPECT_TRUE(DirectoryExists("C:\\SUITE\\"));
  EXPECT_FALSE(DirectoryExists("C:\\Suite\\TrevaloC.ini"));
  EXPECT_FALSE(FileExists("C:\\Suite\\missing.ini"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(FileExists("Q:\\unmapped.ini"));
  EXPECT_FALSE(FileExists(""));
}

TEST(Files, ForceDirectoriesMakesEveryMissingParent) {
  TempInstall inst;
  EXPECT_TRUE(ForceDirectories("C:\\Suite\\Log\\Deep\\"));
  EXPECT_TRUE(std::filesystem::is_directory(inst.DriveC + "/Suite/Log/Deep"));
  EXPECT_TRUE(ForceDirectories("C:\\suite\\log"));  // exists, in another case
  // Had the call above missed Suite\Log and made the path as spelled, a second folder named suite
  // would now stand beside Suite.
  EXPECT_FALSE(std::filesystem::exists(inst.DriveC + "/suite"));
  EXPECT_FALSE(ForceDirectories(""));
  inst.Write("c/file", "x");
  EXPECT_FALSE(ForceDirectories("C:\\file\\sub"));
  EXPECT_FALSE(CreateDir("C:\\no\\parent"));
  EXPECT_TRUE(CreateDir("C:\\Suite\\One"));
  EXPECT_TRUE(RemoveDir("C:\\Suite\\One"));
}

TEST(Files, AppendLineCreatesThenAppendsWithCrLf) {
  TempInstall inst;
  ASSERT_TRUE(ForceDirectories("C:\\Log"));
  EXPECT_TRUE(AppendLineToFile("C:\\Log\\a.log", "first"));
  EXPECT_TRUE(AppendLineToFile("C:\\LOG\\A.LOG", "second"));
  EXPECT_EQ(inst.Read("c/Log/a.log"), "first\r\nsecond\r\n");
  EXPECT_FALSE(AppendLineToFile("C:\\NoFolder\\a.log", "x"));
  // A file standing where the folder should be: nothing can be written below it.
  inst.Write("c/Blocked", "x");
  EXPECT_FALSE(AppendLineToFile("C:\\Blocked\\a.log", "x"));
}

// Root writes into read-only folders, so the check runs in a child without privileges; a
// target that nobody can write (a full device) fails for root too.
TEST(Files, AppendToAReadOnlyFolderFailsQuietly) {
  TempInstall inst;
  ASSERT_TRUE(ForceDirectories("C:\\Locked"));
  // The child must get through the outer folders, so that the refusal comes from Locked itself:
  // mode 0555 allows entering but not creating.
  std::filesystem::permissions(inst.Root, std::filesystem::perms::all);
  chmod(inst.DriveC.c_str(), 0755);
  chmod((inst.DriveC + "/Locked").c_str(), 0555);
  // The exit codes tell failures apart: 10 is an unreachable folder, 1 a write that succeeded, 2 a
  // wrong error code.
  const int rc = RunUnprivileged([] {
    if (!DirectoryExists("C:\\Locked")) return 10;
    if (AppendLineToFile("C:\\Locked\\a.log", "x")) return 1;
    return GetLastError() == ERROR_ACCESS_DENIED ? 0 : 2;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(inst.Exists("c/Locked/a.log"));
  // Z: maps to the native root, so this is /dev/full, which opens but refuses the data: the error
  // must be noticed after the open.
  if (std::filesystem::exists("/dev/full")) { EXPECT_FALSE(AppendLineToFile("Z:\\dev\\full", "x")); }
}

TEST(Files, ReadsLinesAtEveryKindOfLineBreak) {
  TempInstall inst;
  // CR LF is one break, and so is a lone LF or CR. The second CR LF after d yields the empty line,
  // and e counts without a break.
  inst.Write("c/t.txt", "a\r\nb\nc\rd\r\n\r\ne");
  std::vector<AnsiString> lines;
  ASSERT_TRUE(ReadTextFileLines("C:\\T.TXT", lines));
  EXPECT_EQ(lines, (std::vector<AnsiString>{"a", "b", "c", "d", "", "e"}));
  inst.Write("c/u.txt", "only\r\n");
  ASSERT_TRUE(ReadTextFileLines("C:\\u.txt", lines));
  // A final break starts no empty line, and the six lines read before are replaced.
  EXPECT_EQ(lines, std::vector<AnsiString>{"only"});
  EXPECT_FALSE(ReadTextFileLines("C:\\none.txt", lines));
}

TEST(Files, StringListsUseWindowsNames) {
  TempInstall inst;
  inst.Write("c/Suite/List.txt", "a\r\nb\r\n");
  TStringList list;
  list.LoadFromFile("C:\\SUITE\\list.TXT");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1], "b");
  list.Add("c");
  list.SaveToFile("C:\\Suite\\Out.txt");
  EXPECT_EQ(inst.Read("c/Suite/Out.txt"), "a\r\nb\r\nc\r\n");
}

TEST(Files, CopyRenameDelete) {
  TempInstall inst;
  // The explicit length keeps the zero byte; from the literal alone the string would end after x.
  ASSERT_TRUE(WriteFileBytes("C:\\a.bin", std::string("x\0y", 3)));
  // True means fail if the target exists: the first copy finds no b.bin, the second is refused,
  // the third passes false and overwrites.
  EXPECT_TRUE(CopyFile("C:\\A.BIN", "C:\\b.bin", true));
  EXPECT_FALSE(CopyFile("C:\\a.bin", "C:\\b.bin", true));
  EXPECT_TRUE(CopyFile("C:\\a.bin", "C:\\b.bin", false));
  std::string content;
  ASSERT_TRUE(ReadFileBytes("C:\\b.bin", content));
  EXPECT_EQ(content, std::string("x\0y", 3));
  EXPECT_EQ(FileSizeByName("C:\\b.bin"), 3);
  EXPECT_FALSE(RenameFile("C:\\a.bin", "C:\\b.bin"));  // no replacing, as on Windows
  EXPECT_TRUE(RenameFile("C:\\a.bin", "C:\\c.bin"));
  EXPECT_TRUE(DeleteFile("C:\\C.bin"));
  EXPECT_FALSE(DeleteFile("C:\\c.bin"));
  ASSERT_TRUE(ForceDirectories("C:\\dir"));
  EXPECT_FALSE(DeleteFile("C:\\dir"));
}

TEST(Files, FileAgeAndDosDateTimes) {
  TempInstall inst;
  inst.Write("c/f", "x");
  const Integer age = FileAge("C:\\f");
  ASSERT_NE(age, -1);
  TDateTime when = 0;
  ASSERT_TRUE(FileAge("C:\\f", when));
  // The packed form keeps seconds in steps of two, so the two ages may differ slightly; the
  // tolerance is three seconds in days.
  EXPECT_NEAR(FileDateToDateTime(age), when, 3.0 / 86400);
  EXPECT_EQ(FileAge("C:\\missing"), -1);
  // 2024-03-01 09:05:06 is day 45352.
  const Integer dos = DateTimeToFileDate(45352 + (9 * 3600 + 5 * 60 + 6) / 86400.0);
  // From the top: years since 1980 (44), month 3, day 1, hour 9, minute 5, seconds halved (6 gives
  // 3). An even second makes the way back exact.
  EXPECT_EQ(dos, static_cast<Integer>((44u << 25) | (3u << 21) | (1u << 16) | (9u << 11) | (5u << 5) | 3u));
  EXPECT_DOUBLE_EQ(FileDateToDateTime(dos), 45352 + (9 * 3600 + 5 * 60 + 6) / 86400.0);
}

TEST(Files, FindFirstMatchesWildcardsIgnoringCase) {
  TempInstall inst;
  inst.Write("c/pkg/GLDP41S.DLL", "x");
  inst.Write("c/pkg/other.dll", "x");
  inst.Write("c/pkg/readme.txt", "x");
  inst.Write("c/pkg/.hidden.dll", "x");
  inst.Write("c/pkg/sub/x", "x");
  // Sorted because the order of a folder listing is not fixed.
  auto names = [](const AnsiString& pattern, Integer attr) {
    std::vector<AnsiString> found;
    TSearchRec rec;
    for (Integer r = FindFirst(pattern, attr, rec); r == 0; r = FindNext(rec)) found.push_back(rec.Name);
    FindClose(rec);
    std::sort(found.begin(), found.end());
    return found;
  };
  // A name starting with a dot counts as hidden, so masking out faHidden drops .hidden.dll.
  EXPECT_EQ(names("C:\\PKG\\*.dll", faAnyFile & ~faHidden), (std::vector<AnsiString>{"GLDP41S.DLL", "other.dll"}));
  EXPECT_EQ(names("C:\\pkg\\*.DLL", faAnyFile), (std::vector<AnsiString>{".hidden.dll", "GLDP41S.DLL", "other.dll"}));
  EXPECT_EQ(names("C:\\pkg\\gldp4?s.*", 0), std::vector<AnsiString>{"GLDP41S.DLL"});
  EXPECT_EQ(names("C:\\pkg\\*.*", 0), (std::vector<AnsiString>{"GLDP41S.DLL", "other.dll", "readme.txt"}));
  EXPECT_EQ(names("C:\\pkg\\s*", faDirectory), std::vector<AnsiString>{"sub"});
  TSearchRec rec;
  EXPECT_EQ(FindFirst("C:\\pkg\\*.none", faAnyFile, rec), static_cast<Integer>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirst("C:\\nofolder\\*.*", faAnyFile, rec), static_cast<Integer>(ERROR_PATH_NOT_FOUND));
  FindClose(rec);
}

TEST(Files, FileStreamOpensCreatesAndRaises) {
  TempInstall inst;
  {
    TFileStream out("C:\\s.bin", fmCreate);
    EXPECT_EQ(out.Write("abcdef", 6), 6);
  }
  {
    TFileStream in("c:\\S.BIN", fmOpenRead | fmShareDenyNone);
    char buf[8] = {};
    EXPECT_EQ(in.Seek(2, soBeginning), 2);
    // Four bytes remain after offset 2, so asking for 8 returns 4; the zero-filled buffer supplies
    // the terminator for the comparison below.
    EXPECT_EQ(in.Read(buf, 8), 4);
    EXPECT_STREQ(buf, "cdef");
    EXPECT_EQ(in.Size(), 6);
  }
  EXPECT_THROW(TFileStream("C:\\missing.bin", fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream("C:\\nofolder\\x.bin", fmCreate), EFCreateError);
}

}  // namespace
