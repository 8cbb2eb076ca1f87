// Kvlanguage.dll: GB2312/BIG5 conversion through ICU (see Kvlanguage.h).
#include "peers/kvlanguage/Kvlanguage.h"

#include <unicode/ucnv.h>
#include <unicode/utrans.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct TDirection {
  const char* From;       // source code page converter
  const char* To;         // target code page converter
  const char16_t* Rules;  // transliterator id
};
constexpr TDirection kGbToBig5{"windows-936-2000", "windows-950-2000", u"Hans-Hant"};
constexpr TDirection kBig5ToGb{"windows-950-2000", "windows-936-2000", u"Hant-Hans"};

// The open transliterator and converters of each direction, made on first use and kept for
// the life of the process. Calls may come from any thread.
std::mutex gLock;

struct TOpen {
  UTransliterator* Rules = nullptr;
  UConverter* From = nullptr;
  UConverter* To = nullptr;
  ~TOpen() {
    if (Rules) utrans_close(Rules);
    if (From) ucnv_close(From);
    if (To) ucnv_close(To);
  }
};

TOpen& Opened(const TDirection& d) {
  static TOpen gb, big5;
  TOpen& o = (&d == &kGbToBig5) ? gb : big5;
  if (!o.Rules) {
    UErrorCode err = U_ZERO_ERROR;
    std::u16string id(d.Rules);
    o.Rules = utrans_openU(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()), UTRANS_FORWARD,
                           nullptr, 0, nullptr, &err);
    if (U_FAILURE(err)) o.Rules = nullptr;
  }
  if (!o.From) {
    UErrorCode err = U_ZERO_ERROR;
    o.From = ucnv_open(d.From, &err);
    if (U_FAILURE(err)) o.From = nullptr;
  }
  if (!o.To) {
    UErrorCode err = U_ZERO_ERROR;
    o.To = ucnv_open(d.To, &err);
    if (U_FAILURE(err)) o.To = nullptr;
    else ucnv_setSubstChars(o.To, "?", 1, &err);
  }
  return o;
}

std::u16string Decode(const std::string& bytes, UConverter* c) {
  if (!c) return {};
  UErrorCode err = U_ZERO_ERROR;
  ucnv_resetToUnicode(c);
  std::u16string out(bytes.size() + 1, u'\0');
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string Encode(const std::u16string& text, UConverter* c) {
  if (!c) return {};
  UErrorCode err = U_ZERO_ERROR;
  ucnv_resetFromUnicode(c);
  std::string out(text.size() * 2 + 1, '\0');
  const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &err);
  out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
  return out;
}

// The transliteration gives some characters in a variant form that BIG5 does not hold; these
// become the form BIG5 has (啓 啟, 綫 線, 衆 眾, 爲 為, 裏 裡, 着 著, 眞 真).
char16_t Big5Variant(char16_t ch) {
  switch (ch) {
    case u'\u5553': return u'\u555F';
    case u'\u7DAB': return u'\u7DDA';
    case u'\u8846': return u'\u773E';
    case u'\u7232': return u'\u70BA';
    case u'\u88CF': return u'\u88E1';
    case u'\u7740': return u'\u8457';
    case u'\u771E': return u'\u771F';
    default: return ch;
  }
}

std::string Convert(const std::string& source, const TDirection& d) {
  if (source.empty()) return {};
  std::lock_guard<std::mutex> hold(gLock);
  TOpen& o = Opened(d);
  std::u16string text = Decode(source, o.From);
  if (o.Rules) {
    int32_t length = static_cast<int32_t>(text.size());
    int32_t limit = length;
    std::vector<UChar> buf(text.begin(), text.end());
    buf.resize(static_cast<std::size_t>(length) * 2 + 16);
    UErrorCode err = U_ZERO_ERROR;
    utrans_transUChars(o.Rules, buf.data(), &length, static_cast<int32_t>(buf.size()), 0, &limit, &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      buf.assign(text.begin(), text.end());
      buf.resize(static_cast<std::size_t>(length) + 16);
      length = limit = static_cast<int32_t>(text.size());
      err = U_ZERO_ERROR;
      utrans_transUChars(o.Rules, buf.data(), &length, static_cast<int32_t>(buf.size()), 0, &limit, &err);
    }
    if (U_SUCCESS(err)) text.assign(buf.begin(), buf.begin() + length);
  }
  // What the source code page does not assign decodes as U+FFFD; it leaves as "?".
  for (char16_t& ch : text) {
    if (ch == u'\uFFFD') ch = u'?';
    if (&d == &kGbToBig5) ch = Big5Variant(ch);
  }
  return Encode(text, o.To);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void GBtoBIG5(const std::string& Source, std::string& Result) {
  Result = Convert(Source, kGbToBig5);
}

__attribute__((visibility("default"))) void BIG5toGB(const std::string& Source, std::string& Result) {
  Result = Convert(Source, kBig5ToGb);
}

__attribute__((visibility("default"))) void GetBIG5Data(std::string& Result) {
  Result = "windows-950-2000/Hans-Hant";
}

__attribute__((visibility("default"))) void GetGBData(std::string& Result) { Result = "windows-936-2000/Hant-Hans"; }

__attribute__((visibility("default"))) void SaveOrder(std::string& Result) { Result = "GB,BIG5"; }
}
