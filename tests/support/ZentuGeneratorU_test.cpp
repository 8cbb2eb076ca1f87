/*
 * Checks the coding of stored database passwords and the error log that a failed decoding writes
 * to. A password is turned into hexadecimal text and back; text that cannot be read yields a
 * marker and a report, which the log fixture reads back from a temporary installation. The clock
 * is stopped because the log's file name and the stamp on its lines both come from the current
 * time. The last tests build their own installations, since they vary the registry values that
 * decide where the log lies.
 */
#include "support/ZentuGeneratorU.h"

#include <gtest/gtest.h>

#include <cstring>

#include "os/TempInstall.h"
#include "platform/os/dberrors.h"
#include "platform/os/environment.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"

namespace {

const TDateTime kMoment = EncodeDate(2024, 3, 1) + EncodeTime(9, 5, 7, 0);

// A temporary installation whose generator log lies at C:\Suite\Log, with the clock stopped.
class GeneratorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite");
    SetTestClock(kMoment);
  }
  void TearDown() override { ClearTestClock(); }
  // The log's lines, without their time stamps.
  std::vector<std::string> Lines() const {
    // Stamps are cut off so that tests compare only the text. A line that does not begin with the
    // stamp is kept whole.
    const std::string prefix = "[" + DateTimeToStr(kMoment) + "] ";
    std::vector<std::string> lines;
    std::string all = Inst.Read("c/Suite/Log/Alert_ZentuGenerator_20240301.log");
    std::size_t pos = 0;
    while (pos < all.size()) {
      std::size_t end = all.find("\r\n", pos);
      // A last line without a line end runs to the end of the file; pos then passes the size and
      // the loop stops.
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(pos, end - pos);
      if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
      lines.push_back(line);
      pos = end + 2;
    }
    return lines;
  }
  TempInstall Inst;
};

TEST(PasswordCodec, RoundTripsEveryPassword) {
  std::string allBytes;
  // Zero is left out here and covered by the two-byte password below, which needs its explicit
  // length because a plain literal would end at the zero.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  const AnsiString passwords[] = {"sa", "x", "P@ssw0rd-longer-than-eight", DesignText("数据库密码"),
                                  std::string("\0\xff", 2), allBytes};
  for (const auto& p : passwords) {
    const AnsiString coded = EncodeSQLSa(p);
    // Each byte becomes two lower-case hexadecimal digits, so the 255-byte password gives 510.
    EXPECT_EQ(coded.size(), 2 * p.size());
    EXPECT_EQ(coded.find_first_not_of("0123456789abcdef"), AnsiString::npos);
    bool ok = false;
    EXPECT_EQ(DecodeSQLSa(coded, ok), p);
    EXPECT_TRUE(ok);
  }
}

TEST(PasswordCodec, TheStoredFormatIsFixed) {
  // Byte k is rotated left by (k * 3) mod 8 bits: A by 3, B by 6, then 1 and 4.
  EXPECT_EQ(EncodeSQLSa(std::string("AB\0\xff", 4)), "0a9000ff");
  EXPECT_EQ(std::strlen(EmptyPasswordMarker), 36u);
  EXPECT_EQ(std::strlen(DecodeErrorMarker), 21u);
  // An empty password is stored as the coded marker, 36 characters giving 72 digits, so it never
  // becomes an empty stored text. Decoding turns the marker back into an empty password.
  EXPECT_EQ(EncodeSQLSa(""), EncodeSQLSa(EmptyPasswordMarker));
  EXPECT_EQ(EncodeSQLSa("").size(), 72u);
  // Pins the marker's beginning as well as its length, since texts already stored depend on it.
  EXPECT_EQ(EncodeSQLSa("").substr(0, 16), "e196cae63ad5e865");
}

TEST(PasswordCodec, EmptyOddAndUpperCaseStoredTexts) {
  EXPECT_EQ(DecodeSQLSa(""), "");
  EXPECT_EQ(DecodeSQLSa(EncodeSQLSa("")), "");
  // A digit left without a partner at the end is dropped and is no error: six digits give abc and
  // the seventh is ignored.
  EXPECT_EQ(DecodeSQLSa("0"), "");
  EXPECT_EQ(DecodeSQLSa(EncodeSQLSa("abc") + "f"), "abc");
  EXPECT_EQ(DecodeSQLSa("0A9000FF"), std::string("AB\0\xff", 4));
}

TEST_F(GeneratorLog, AnUnreadableStoredTextGivesTheMarkerAndOneReport) {
  // Starts as true, so the check below proves that the failed decoding sets it.
  bool ok = true;
  // The pair 0a is good and 9z is not, hence position 2, counted from zero. The failure comes back
  // as marker and flag, not as an exception.
  EXPECT_EQ(DecodeSQLSa("0a9zsecret", ok), DecodeErrorMarker);
  EXPECT_FALSE(ok);
  const std::string dashes(34, '-');
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  // The title is the routine's name in coded form, set between two runs of 34 dashes.
  EXPECT_EQ(lines[0], dashes + " on " + EncodeSQLSa("DecodeSQLSa") + " " + dashes);
  EXPECT_EQ(lines[1], DesignText("讯息信息:"));
  EXPECT_EQ(lines[2], "Exception is EConvertError");
  EXPECT_EQ(lines[3], "Message 01: Invalid hexadecimal pair at position 2");
  EXPECT_EQ(lines[4], "ErrorMessage Count: 1");
  EXPECT_EQ(lines[5], "Programer Message: " + DesignText("解析 Sa 时发生错误!"));
  // The report never quotes the stored text.
  EXPECT_EQ(Inst.Read("c/Suite/Log/Alert_ZentuGenerator_20240301.log").find("secret"), std::string::npos);
  EXPECT_EQ(Inst.Read("c/Suite/Log/Alert_ZentuGenerator_20240301.log").find("9z"), std::string::npos);
}

TEST_F(GeneratorLog, ExceptionReportLayoutByClass) {
  // An exception that carries a code is reported with class, number and code, unlike the
  // conversion error above, which has only a message. Without a title the dashes form one run of
  // 68, and an empty message adds no line.
  const EWin32Error denied("Access is denied", 5);
  LogException(&denied, "", "");
  const std::string dashes(68, '-');
  EXPECT_EQ(Lines(), (std::vector<std::string>{dashes, DesignText("讯息信息:"),
                                               "EWin32Error Error 01: Code: 5, Message: Access is denied",
                                               "ErrorMessage Count: 1"}));
}

TEST_F(GeneratorLog, EngineErrorsAreNumberedAndCounted) {
  // Each entry of an engine error gets its own number and counts towards the total, while the text
  // "engine" is not logged. The line break in the third is written out as characters to keep the
  // entry on one line.
  const EDBEngineError three("engine", {{10, "first"}, {20, "second"}, {30, "third\r\nline"}});
  // A title of blanks counts as none, but the message keeps its blanks.
  LogException(&three, "  ", "  check the server  ");
  const EDBEngineError none("engine");
  LogException(&none, "Title", "");
  const EInOutError io("Disk full", 112);
  LogException(&io, "", "");
  // Without an exception the report has neither the information heading nor a count.
  LogException(nullptr, "Only a title", "and a message");
  const std::string d34(34, '-'), d68(68, '-');
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         d68, DesignText("讯息信息:"),
                         "EDBEngineError Error 01: Code: 10, Message: first",
                         "EDBEngineError Error 02: Code: 20, Message: second",
                         "EDBEngineError Error 03: Code: 30, Message: third\\r\\nline",
                         "ErrorMessage Count: 3", "Programer Message:   check the server  ",
                         d34 + " on Title " + d34, DesignText("讯息信息:"), "ErrorMessage Count: 0",
                         d68, DesignText("讯息信息:"), "EInOutError Error 01: Code: 112, Message: Disk full",
                         "ErrorMessage Count: 1",
                         d34 + " on Only a title " + d34, "Programer Message: and a message"}));
}

TEST(GeneratorLogRoot, FallsBackToTheTemporaryFolderThenCTemp) {
  TempInstall inst;
  EXPECT_EQ(GetLogRoot(), GetTempPath());
  inst.SetMachineString("Software\\KVT\\Trevalo", "ServerPath", "C:\\Server");
  EXPECT_EQ(GetLogRoot(), "C:\\Server");
  RegistryStore store = RegistryStore::Load(inst.Registry);
  // The value is stored as a number where a text is expected. The root then becomes C:\Temp,
  // although ServerPath is still set.
  store.SetInteger(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "ClientPath", 7);
  store.Save(inst.Registry);
  EXPECT_EQ(GetLogRoot(), "C:\\Temp");
  // Below the temporary folder when there is no root.
  TempInstall bare;
  SetTestClock(kMoment);
  EXPECT_TRUE(WriteGeneratorLog("line"));
  ClearTestClock();
  EXPECT_TRUE(bare.Exists("temp/Log/Alert_ZentuGenerator_20240301.log"));
}

TEST(GeneratorLogRoot, AnUnwritableLogAnswersFalse) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Suite");
  // A file in the place of the log folder keeps the folder from being created.
  inst.Write("c/Suite/Log", "not a folder");
  EXPECT_FALSE(WriteGeneratorLog("x"));
  // The failed write stays inside LogException, so reporting one error does not raise another.
  EXPECT_NO_THROW(LogException(nullptr, "t", "m"));
}

}  // namespace
