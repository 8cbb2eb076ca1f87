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

// One open transliterator per direction, made on first use. Calls may come from any thread.
std::mutex gLock;

UTransliterator* Transliterator(const TDirection& d) {
  static UTransliterator* gb = nullptr;
  static UTransliterator* big5 = nullptr;
  UTransliterator*& slot = (&d == &kGbToBig5) ? gb : big5;
  if (!slot) {
    UErrorCode err = U_ZERO_ERROR;
    std::u16string id(d.Rules);
    slot = utrans_openU(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()), UTRANS_FORWARD,
                        nullptr, 0, nullptr, &err);
    if (U_FAILURE(err)) slot = nullptr;
  }
  return slot;
}

std::u16string Decode(const std::string& bytes, const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &err);
  if (U_FAILURE(err)) return {};
  std::u16string out(bytes.size() + 1, u'\0');
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  ucnv_close(c);
  out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string Encode(const std::u16string& text, const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &err);
  if (U_FAILURE(err)) return {};
  ucnv_setSubstChars(c, "?", 1, &err);
  err = U_ZERO_ERROR;
  std::string out(text.size() * 2 + 1, '\0');
  const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &err);
  ucnv_close(c);
  out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string Convert(const std::string& source, const TDirection& d) {
  if (source.empty()) return {};
  std::u16string text = Decode(source, d.From);
  // What the source code page does not assign decodes as U+FFFD; it leaves as "?".
  {
    std::lock_guard<std::mutex> hold(gLock);
    if (UTransliterator* t = Transliterator(d)) {
      int32_t length = static_cast<int32_t>(text.size());
      int32_t limit = length;
      std::vector<UChar> buf(text.begin(), text.end());
      buf.resize(static_cast<std::size_t>(length) * 2 + 16);
      UErrorCode err = U_ZERO_ERROR;
      utrans_transUChars(t, buf.data(), &length, static_cast<int32_t>(buf.size()), 0, &limit, &err);
      if (err == U_BUFFER_OVERFLOW_ERROR) {
        buf.assign(text.begin(), text.end());
        buf.resize(static_cast<std::size_t>(length) + 16);
        length = limit = static_cast<int32_t>(text.size());
        err = U_ZERO_ERROR;
        utrans_transUChars(t, buf.data(), &length, static_cast<int32_t>(buf.size()), 0, &limit, &err);
      }
      if (U_SUCCESS(err)) text.assign(buf.begin(), buf.begin() + length);
    }
  }
  for (char16_t& ch : text)
    if (ch == u'\uFFFD') ch = u'?';
  return Encode(text, d.To);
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
