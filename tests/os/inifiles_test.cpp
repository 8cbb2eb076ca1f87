#include "platform/os/inifiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "os/TempInstall.h"
#include "os/Unprivileged.h"
#include "platform/classes/stringlist.h"
#include "platform/rtl/exceptions.h"

namespace {

// Each line stands for a rule, and the order matters: the second computername and the second
// SERVER INFORMATION section come later so that they must lose against the first. The last section
// lacks its closing bracket and uses bare LF breaks, yet its key must still be found.
const char* const kProfile =
    "; the client profile\r\n"
    "top=before any section\r\n"
    "[Server Information]\r\n"
    "  ComputerName =  10.0.0.1;10.0.0.2;  \r\n"
    "ServerPort=2000\r\n"
    "computername=second occurrence\r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='x'\r\n"
    "Mismatched=\"x'\r\n"
    "Lone=\"\r\n"
    "Comment=a ; not a comment\r\n"
    "; ServerPort=1\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "Hex=$1F\r\n"
    "Hex2=0x10\r\n"
    "Bad=12a\r\n"
    "Neg= -5 \r\n"
    "[ codepage ]   trailing\r\n"
    "UICodePage=950\r\n"
    "[SERVER INFORMATION]\r\n"
    "ServerPort=9999\r\n"
    "Late=never read\r\n"
    "[WorkDLLPath]\r\n"
    "P1=\\PKG\r\n"
    "P2=D:\\X\r\n"
    "p1=ignored duplicate\r\n"
    "[Unclosed\n"
    "k=v\n";

TEST(IniFile, FollowsTheWindowsProfileRules) {
  TempInstall inst;
  inst.Write("c/Suite/TrevaloC.ini", kProfile);
  TIniFile ini("C:\\SUITE\\trevaloc.ini");
  struct Case {
    const char* Section;
    const char* Key;
    const char* Expected;
  } cases[] = {
      {"server information", "COMPUTERNAME", "10.0.0.1;10.0.0.2;"},  // trimmed, first wins
      {"Server Information", "Quoted", "  kept blanks  "},          // one pair of quotes off
      {"Server Information", "Single", "x"},
      {"Server Information", "Mismatched", "\"x'"},
      {"Server Information", "Lone", "\""},
      {"Server Information", "Comment", "a ; not a comment"},
      {"Server Information", "Empty", ""},
      {"Server Information", "Late", "default"},                    // second section not read
      {"Server Information", "NoEquals", "default"},
      {"Server Information", "top", "default"},
      {"CodePage", "UICodePage", "950"},
      {"Unclosed", "k", "v"},
      {"Missing", "x", "default"},
  };
  // The text "default" is not a value in the profile, so getting it back proves that the key was
  // not found. The Empty row shows the difference: a key that is present without a value gives an
  // empty text, not the default.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "default"), c.Expected);
  }
  // Neither the commented-out 1 nor the 9999 of the repeated section may be picked up.
  EXPECT_EQ(ini.ReadInteger("Server Information", "ServerPort", 211), 2000);
  // Both hex spellings are understood: $1F is 31 and 0x10 is 16.
  EXPECT_EQ(ini.ReadInteger("Server Information", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Hex2", 0), 16);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Neg", 0), -5);
  // The whole text has to be a number; 12a is not read as 12 but gives the default. An empty value
  // gives the default too, although ReadString returns it as empty.
  EXPECT_EQ(ini.ReadInteger("Server Information", "Bad", 211), 211);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Empty", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Missing", 7), 7);
  // Any number other than zero reads as true, here 2000.
  EXPECT_TRUE(ini.ReadBool("Server Information", "ServerPort", false));
  EXPECT_TRUE(ini.ReadBool("Server Information", "Missing", true));

  EXPECT_TRUE(ini.SectionExists("workdllpath"));
  EXPECT_FALSE(ini.SectionExists("Nothing"));
  EXPECT_TRUE(ini.ValueExists("WorkDLLPath", "P2"));
  EXPECT_FALSE(ini.ValueExists("WorkDLLPath", "P3"));
  // A repeated section is listed once, in its first spelling. Blanks inside the brackets and text
  // after them are dropped, as with codepage.
  EXPECT_EQ(ini.ReadSections(), (std::vector<AnsiString>{"Server Information", "codepage", "WorkDLLPath", "Unclosed"}));
  // Every key line is listed; its value is the first line's with that name.
  EXPECT_EQ(ini.ReadSection("WorkDLLPath"), (std::vector<AnsiString>{"P1", "P2", "p1"}));
  EXPECT_EQ(ini.ReadSectionValues("WorkDLLPath"),
            (std::vector<AnsiString>{"P1=\\PKG", "P2=D:\\X", "p1=\\PKG"}));
  TStringList list;
  list.Add("replaced");
  // The list is emptied before it is filled, so the count is 3 and not 4.
  ini.ReadSectionValues("WorkDLLPath", list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Values("P2"), "D:\\X");
  ini.ReadSections(list);
  EXPECT_EQ(list.Count(), 4);
}

TEST(IniFile, ValuesAreCutAt2047Bytes) {
  TempInstall inst;
  inst.Write("c/long.ini", "[S]\nK=" + std::string(3000, 'v') + "\nQ=\"" + std::string(2047, 'q') + "\"\n");
  TIniFile ini("C:\\long.ini");
  EXPECT_EQ(ini.ReadString("S", "K", ""), std::string(2047, 'v'));
  // The quotes come off before the cut. Cutting the 2049 bytes first would keep the opening quote
  // and lose one q.
  EXPECT_EQ(ini.ReadString("S", "Q", ""), std::string(2047, 'q'));
}

TEST(IniFile, AMissingFileGivesEveryDefault) {
  TempInstall inst;
  // Opening a profile in a folder that does not exist raises nothing; reads simply find no keys.
  TIniFile ini("C:\\nowhere\\TrevaloC.ini");
  EXPECT_EQ(ini.ReadString("Client Components", "LangType", "ENG"), "ENG");
  EXPECT_EQ(ini.ReadInteger("Server Information", "ServerPort", 211), 211);
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_TRUE(ini.ReadSection("WorkDLLPath").empty());
}

TEST(IniFile, WritersUpdateInPlaceAndAppend) {
  TempInstall inst;
  inst.Write("c/w.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  TIniFile ini("C:\\w.ini");
  ini.WriteString("a", "X", "one");
  ini.WriteString("A", "z", "3");
  ini.WriteInteger("C", "n", 5);
  ini.WriteBool("B", "flag", true);
  // The replaced line takes the new spelling of its key, X for x. The new key z goes after the
  // section's last key, ahead of the blank line, and the unknown section C is added at the end.
  EXPECT_EQ(inst.Read("c/w.ini"), "[A]\r\nX=one\r\nz=3\r\n\r\n[B]\r\ny=2\r\nflag=1\r\n[C]\r\nn=5\r\n");
  ini.DeleteKey("B", "Y");
  ini.EraseSection("A");
  // Erasing A also removes the blank line that separated it from B.
  EXPECT_EQ(inst.Read("c/w.ini"), "[B]\r\nflag=1\r\n[C]\r\nn=5\r\n");
  TIniFile nowhere("Q:\\unmapped.ini");
  // Reads hide a missing file behind defaults, but a write that cannot reach the disk must raise.
  EXPECT_THROW(nowhere.WriteString("S", "k", "v"), EIniFileException);
}

// Sets a file's modification time Seconds before now (an installed profile is old).
void AgeFile(const std::string& path, int seconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {{now.tv_sec - seconds, 0}, {now.tv_sec - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Every read answers the file as it is now, however another writer changed it after an
// earlier read: in place with the same size, replaced, grown, removed, or through the
// platform, whether the file was just written or has been in place for an hour. A file
// written again within one tick of the file system's clock keeps its size and time: only
// its bytes tell, while the file is new.
TEST(IniFile, AReadAfterAnotherWriterSeesTheFileAsItIsNow) {
  namespace fs = std::filesystem;
  const std::string before = "[S]\r\nk=1\r\n", after = "[S]\r\nk=2\r\n";
  struct Case {
    const char* What;
    void (*Change)(TempInstall& inst, const std::string& path, const std::string& text);
    bool NewFileOnly = false;  // a writer within the time the file system's clock tells apart
  } cases[] = {
      {"in place, same size", [](TempInstall&, const std::string& path, const std::string& text) {
         std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
       }},
      {"in place within the same tick of the clock", [](TempInstall&, const std::string& path, const std::string& text) {
         struct stat st;
         ASSERT_EQ(stat(path.c_str(), &st), 0);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }, true},
      {"replaced by another file of the same size and time", [](TempInstall&, const std::string& path, const std::string& text) {
         struct stat st;
         ASSERT_EQ(stat(path.c_str(), &st), 0);
         std::ofstream(path + ".new", std::ios::binary) << text;
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0), 0);
         fs::rename(path + ".new", path);
       }},
      {"grown, its time kept", [](TempInstall&, const std::string& path, const std::string& text) {
         struct stat st;
         ASSERT_EQ(stat(path.c_str(), &st), 0);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << text << "x=3\r\n";
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
      {"through the platform", [](TempInstall&, const std::string&, const std::string&) {
         TIniFile("C:\\Suite\\TrevaloC.ini").WriteString("S", "k", "2");
       }},
  };
  for (const bool old : {false, true}) {
    for (const auto& c : cases) {
      if (old && c.NewFileOnly) continue;
      SCOPED_TRACE(std::string(c.What) + (old ? ", an old file" : ", a new file"));
      TempInstall inst;
      const std::string path = inst.Write("c/Suite/TrevaloC.ini", before);
      if (old) AgeFile(path, 3600);
      TIniFile ini("C:\\suite\\trevaloc.ini");
      ASSERT_EQ(ini.ReadString("S", "k", ""), "1");
      ASSERT_EQ(ini.ReadString("S", "k", ""), "1");
      c.Change(inst, path, after);
      EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
      EXPECT_EQ(TIniFile("C:\\Suite\\TrevaloC.ini").ReadInteger("S", "k", 0), 2);
    }
  }
  TempInstall inst;
  const std::string path = inst.Write("c/Suite/TrevaloC.ini", before);
  AgeFile(path, 3600);
  TIniFile ini("C:\\Suite\\TrevaloC.ini");
  ASSERT_EQ(ini.ReadString("S", "k", ""), "1");
  fs::remove(path);
  EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
  EXPECT_TRUE(ini.ReadSections().empty());
}

}  // namespace

namespace {

// A profile of 400 keys, as the writer puts it down.
std::string FourHundredKeys() {
  std::string text = "[Keys]\r\n";
  // Each line is at least 21 bytes long, so 400 of them exceed 8000 bytes. The 4096-byte limit set
  // below is therefore sure to strike in the middle of a write.
  for (int i = 0; i < 400; ++i) text += "Key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  return text;
}

// A write that fails half way (here the file-size limit, as a full disk would) leaves the
// profile as it was, raises, and leaves no half-written file behind.
TEST(IniFile, AFailedWriteLeavesTheProfileWhole) {
  TempInstall inst;
  const std::string before = FourHundredKeys();
  inst.Write("c/p.ini", before);
  // The child gets full access to the folder and the file, so the size limit is the only thing
  // left that can stop its write.
  std::filesystem::permissions(inst.Root, std::filesystem::perms::all);
  std::filesystem::permissions(inst.DriveC, std::filesystem::perms::all);
  chmod((inst.DriveC + "/p.ini").c_str(), 0666);
  const int rc = RunUnprivileged([] {
    // Proves first that the child can read the profile. Otherwise a read failure would raise the
    // same exception and pass for the expected one.
    if (TIniFile("C:\\p.ini").ReadSection("Keys").size() != 400) return 11;
    // Going over the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that can be reported.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    try {
      TIniFile("C:\\p.ini").WriteString("Keys", "Key7", "changed");
    } catch (const EIniFileException&) {
      return 0;
    }
    return 1;  // the write claimed success
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(inst.Read("c/p.ini"), before);
  // Just p.ini may remain in the folder; a leftover temporary file would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inst.DriveC), {}), 1);
  // Written whole, the change replaces the file and keeps every other key.
  TIniFile ini("C:\\p.ini");
  // The limit was set in the child only, so the same write succeeds in the parent.
  ini.WriteString("Keys", "Key7", "changed");
  EXPECT_EQ(ini.ReadString("Keys", "Key7", ""), "changed");
  EXPECT_EQ(ini.ReadSection("Keys").size(), 400u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inst.DriveC), {}), 1);
}

// A profile that exists but cannot be read is never rewritten with the new key alone.
TEST(IniFile, AFailedReadRewritesNothing) {
  TempInstall inst;
  const std::string before = FourHundredKeys();
  const std::string path = inst.Write("c/p.ini", before);
  std::filesystem::permissions(inst.Root, std::filesystem::perms::all);
  // The folder itself stays writable, so replacing the file would be possible. Only giving up
  // after the failed read keeps the other keys.
  std::filesystem::permissions(inst.DriveC, std::filesystem::perms::all);
  // Anyone may write the file, nobody may read it.
  chmod(path.c_str(), 0222);
  const int rc = RunUnprivileged([] {
    try {
      TIniFile("C:\\p.ini").WriteString("Keys", "Key7", "changed");
    } catch (const EIniFileException&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(rc, 0);
  // Makes the file readable again, without which the comparison would fail for a parent that is
  // not root.
  chmod(path.c_str(), 0644);
  EXPECT_EQ(inst.Read("c/p.ini"), before);
}

}  // namespace
