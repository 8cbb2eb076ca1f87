// The web report's address: its culture, its values and the job's time.
#include <gtest/gtest.h>

#include "platform/rtl/dateutils.h"
#include "reportbase/BaseRpt.h"

namespace {

// Letters, digits and the marks - _ . ~ pass unchanged, and other bytes become % and two hex
// digits. The encoding works byte by byte, so the double-byte character B2 E2 turns into two
// escapes.
TEST(WebReport, TheAddressValuesCannotAddOrReplaceQueryParts) {
  const struct {
    const char* value;
    const char* encoded;
  } cases[] = {{"U01", "U01"},
               {"a-b_c.d~e", "a-b_c.d~e"},
               {"U01&ReportID=X", "U01%26ReportID%3DX"},
               {"a b?c#d/e'f", "a%20b%3Fc%23d%2Fe%27f"},
               {"\xB2\xE2", "%B2%E2"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(UrlEncodeQueryValue(c.value), c.encoded) << c.value;
}

// An empty page gives the same culture as 950.
TEST(WebReport, TheCultureFollowsTheDisplayCodePage) {
  const struct {
    const char* page;
    const char* culture;
  } cases[] = {{"437", "en"}, {"936", "zh-CHS"}, {"950", "zh-CHT"}, {"", "zh-CHT"}};
  for (const auto& c : cases) EXPECT_EQ(WebReportCulture(c.page), c.culture) << c.page;
}

TEST(WebReport, TheWebReportAddressCarriesTheJobsTableAndTheTimeWithItsMinutes) {
  // The month (05) and the minutes (07) differ, so a time key that wrote the month in place of the
  // minutes would be noticed.
  const TDateTime when = EncodeDate(2024, 5, 31) + EncodeTime(9, 7, 42, 0);
  const AnsiString url =
      BuildWebReportUrl({"http://site:8080", "U01", "C01", "DB01", "950", "GLDP41", "", "ABCDEFGHIJ", "ABCDEFGH0001"},
                        when);
  EXPECT_EQ(url,
            "http://site:8080/Server/ReportView.aspx?UserID=U01&CompanyID=C01&DbName=DB01&Culture=zh-CHT"
            "&ReportID=GLDP41&ExtName=&MainTable=GLDP41ABCDEFGHIJABCDEFGH0001&IsPageBreak='N'"
            "&SendKey=20240531090742");
  // A value holding the address's own separators stays one value.
  const AnsiString odd =
      BuildWebReportUrl({"http://site", "U&Culture=en", "C01", "DB 1", "936", "GLDP41", "", "", "0001"}, when);
  // The & and = inside the user become %26 and %3D, so the only real Culture part is zh-CHS, which
  // comes from page 936.
  EXPECT_NE(odd.find("?UserID=U%26Culture%3Den&CompanyID=C01&DbName=DB%201&Culture=zh-CHS&"), AnsiString::npos)
      << odd;
}

}  // namespace
