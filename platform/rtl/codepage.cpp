#include "platform/rtl/codepage.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

std::atomic<int> gSystemCodePage{936};

// The code pages the platform knows, with their ICU converter names. A code page's position
// in this table is its slot in each thread's converter cache.
struct KnownCodePage {
  int CodePage;
  const char* IcuName;
};
constexpr KnownCodePage kCodePages[] = {
    {936, "windows-936-2000"}, {950, "windows-950-2000"}, {437, "ibm-437_P100-1995"},
    {1252, "windows-1252"},    {65001, "UTF-8"},          {1200, "UTF-16LE"},
    {20127, "US-ASCII"},       {28591, "ISO-8859-1"},
};
constexpr int kCodePageCount = static_cast<int>(std::size(kCodePages));

// The numbers must match the order of kCodePages, since IcuName and OpenConverter index the table
// with them: a new page needs a row and a case for the same position. -1 means the page is
// unknown.
int SlotOf(int codePage) {
  switch (codePage) {
    case 936: return 0;
    case 950: return 1;
    case 437: return 2;
    case 1252: return 3;
    case 65001: return 4;
    case 1200: return 5;
    case 20127: return 6;
    case 28591: return 7;
    default: return -1;
  }
}

const char* IcuName(int codePage) {
  const int slot = SlotOf(codePage);
  return slot < 0 ? nullptr : kCodePages[slot].IcuName;
}

// Only CP_ACP is replaced; other numbers pass through unchecked, so the result can still be an
// unknown page.
int Resolve(int codePage) { return codePage == CP_ACP ? gSystemCodePage.load(std::memory_order_relaxed) : codePage; }

struct ConverterDeleter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

[[noreturn]] void UnknownCodePage(int codePage) {
  throw EConvertError("Unknown code page " + std::to_string(codePage));
}

// One converter per code page and thread, opened on first use: ICU converters keep state and
// are not shared between threads. The table is plain data, so reaching it costs no
// initialisation check; the thread's converters are closed when the thread ends.
thread_local UConverter* tConverters[kCodePageCount] = {};

struct ThreadConverters {
  ~ThreadConverters() {
    for (UConverter*& c : tConverters) {
      // ucnv_close accepts null, so slots the thread never used need no test.
      ucnv_close(c);
      c = nullptr;
    }
  }
};

UConverter* OpenConverter(int slot, int codePage) {
  thread_local ThreadConverters closer;  // registered with the first converter of the thread
  (void)closer;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* c = ucnv_open(kCodePages[slot].IcuName, &status);
  if (U_FAILURE(status) || !c) UnknownCodePage(codePage);
  status = U_ZERO_ERROR;
  // ICU's own substitution character depends on the converter, so each cached converter is told to
  // write '?' for what its page cannot hold.
  static const UChar kQuestion[] = {u'?'};
  ucnv_setSubstString(c, kQuestion, 1, &status);
  return tConverters[slot] = c;
}

inline UConverter* Converter(int codePage) {
  const int slot = SlotOf(codePage);
  if (slot < 0) UnknownCodePage(codePage);
  if (UConverter* c = tConverters[slot]) return c;
  return OpenConverter(slot, codePage);
}

// One conversion into dst (capacity units, 0 for a size query). Answers the units written,
// or the units needed with overflow set when the capacity is too small.
inline int32_t ToUnicode(UConverter* c, std::string_view bytes, char16_t* dst, int32_t capacity, bool& overflow) {
  ucnv_resetToUnicode(c);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(dst), capacity, bytes.data(),
                                  static_cast<int32_t>(bytes.size()), &status);
  overflow = status == U_BUFFER_OVERFLOW_ERROR;
  if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
    throw EConvertError("Code page conversion failed");
  return n;
}

inline int32_t FromUnicode(UConverter* c, std::u16string_view text, char* dst, int32_t capacity, bool& overflow) {
  ucnv_resetFromUnicode(c);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(c, dst, capacity, reinterpret_cast<const UChar*>(text.data()),
                                    static_cast<int32_t>(text.size()), &status);
  overflow = status == U_BUFFER_OVERFLOW_ERROR;
  if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
    throw EConvertError("Code page conversion failed");
  return n;
}

// What a code page's conversion can skip ICU for, learnt from ICU's own converter once per
// code page and process: whether ASCII maps to itself both ways (the double-byte code pages
// then convert a run of ASCII without ICU), and, for a single-byte code page, its two tables
// (each byte to its one UTF-16 unit; each unit outside the surrogates to its one byte, the
// substitution "?" included, or to nothing: ICU drops the default-ignorable characters a
// code page has no byte for). The tables are ICU's answers for each character alone, which
// are its answers in any text: these code pages keep no state between characters.
struct DirectTables {
  bool AsciiSame = false;
  bool SingleByte = false;
  char16_t ToUnit[256] = {};
  std::unique_ptr<char[]> ToByte;      // 65536 entries; surrogates go through ICU
  std::unique_ptr<bool[]> Dropped;     // 65536 entries: the unit gives no byte
};

struct DirectSlot {
  std::once_flag Once;
  std::atomic<bool> Learnt{false};
  DirectTables Tables;
};
DirectSlot gDirect[kCodePageCount];

void LearnDirect(UConverter* c, DirectTables& t) {
  // Every byte alone; a single-byte code page gives one unit each.
  char bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  char16_t units[512];
  UErrorCode status = U_ZERO_ERROR;
  const bool single = ucnv_getMaxCharSize(c) == 1;
  ucnv_resetToUnicode(c);
  const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(units), 512, bytes, single ? 256 : 128, &status);
  if (U_FAILURE(status)) return;
  bool ascii = n >= 128;
  for (int b = 0; b < 128 && ascii; ++b) ascii = units[b] == b;
  // ASCII to the same bytes.
  char back[256];
  status = U_ZERO_ERROR;
  char16_t asciiUnits[128];
  for (int u = 0; u < 128; ++u) asciiUnits[u] = static_cast<char16_t>(u);
  ucnv_resetFromUnicode(c);
  const int32_t m = ucnv_fromUChars(c, back, 256, reinterpret_cast<const UChar*>(asciiUnits), 128, &status);
  ascii = ascii && U_SUCCESS(status) && m == 128 && std::memcmp(back, bytes, 128) == 0;
  t.AsciiSame = ascii;
  if (!single || n != 256) return;
  std::copy(units, units + 256, t.ToUnit);
  // Every unit outside the surrogates, in one call: one byte each.
  std::vector<char16_t> all;
  all.reserve(65536 - 2048);
  for (int u = 0; u < 65536; ++u)
    if (u < 0xD800 || u > 0xDFFF) all.push_back(static_cast<char16_t>(u));
  auto table = std::make_unique<char[]>(65536);
  auto dropped = std::make_unique<bool[]>(65536);
  std::vector<char> out(all.size() + 1);
  std::vector<int32_t> from(out.size());  // the unit each byte comes from
  status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(c);
  char* target = out.data();
  const UChar* source = reinterpret_cast<const UChar*>(all.data());
  ucnv_fromUnicode(c, &target, out.data() + out.size(), &source, source + all.size(), from.data(), true, &status);
  ucnv_resetFromUnicode(c);
  if (U_FAILURE(status)) return;
  const std::size_t k = static_cast<std::size_t>(target - out.data());
  std::vector<int> count(all.size(), 0);
  for (std::size_t i = 0; i < k; ++i) {
    if (from[i] < 0 || static_cast<std::size_t>(from[i]) >= all.size() || ++count[from[i]] > 1) return;
    table[all[from[i]]] = out[i];
  }
  for (std::size_t i = 0; i < all.size(); ++i) dropped[all[i]] = count[i] == 0;
  t.ToByte = std::move(table);
  t.Dropped = std::move(dropped);
  t.SingleByte = true;
}

[[gnu::noinline]] const DirectTables& LearnDirectOnce(DirectSlot& d, UConverter* c) {
  std::call_once(d.Once, [&] {
    LearnDirect(c, d.Tables);
    d.Learnt.store(true, std::memory_order_release);
  });
  return d.Tables;
}

// Learnt once; every later conversion only checks that it was.
inline const DirectTables& Direct(int codePage, UConverter* c) {
  DirectSlot& d = gDirect[SlotOf(codePage)];
  if (d.Learnt.load(std::memory_order_acquire)) return d.Tables;
  return LearnDirectOnce(d, c);
}

// The length of the leading run of ASCII bytes or units.
template <class Char>
std::size_t AsciiRun(const Char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i < n; ++i)
    if (static_cast<std::make_unsigned_t<Char>>(p[i]) >= 0x80) break;
  return i;
}

// Wide text to a code page through its ICU converter, written into Out after its first At
// bytes, which stay. Two bytes for each unit hold every double-byte code page, so one pass
// nearly always does; the size ICU answers covers the rest.
void Utf16ToIcu(UConverter* c, std::u16string_view text, AnsiString& out, std::size_t at) {
  out.resize(at + text.size() * 2 + 1);
  bool overflow = false;
  int32_t n = FromUnicode(c, text, out.data() + at, static_cast<int32_t>(out.size() - at), overflow);
  if (overflow) {
    out.resize(at + static_cast<size_t>(n) + 1);
    n = FromUnicode(c, text, out.data() + at, static_cast<int32_t>(out.size() - at), overflow);
  }
  out.resize(at + static_cast<size_t>(n));
}

// The lead-byte ranges of the double-byte code pages.
bool LeadByte(int codePage, Byte b) {
  switch (codePage) {
    case 936:  // GBK
    case 950:  // BIG5
      // The answer concerns the byte alone. A trail byte can fall in the same range, so a caller
      // has to step through the text from a character boundary.
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

}  // namespace

int GetACP() { return gSystemCodePage.load(); }

void SetSystemCodePage(int codePage) {
  // CP_ACP passes IsValidCodePage because it resolves to the current page, so it is refused
  // separately: once stored, Resolve would return CP_ACP itself, which has no slot.
  if (!IsValidCodePage(codePage) || codePage == CP_ACP)
    throw EConvertError("Unknown code page " + std::to_string(codePage));
  gSystemCodePage.store(codePage);
}

bool IsValidCodePage(int codePage) { return IcuName(Resolve(codePage)) != nullptr; }

bool CodePageKeepsAscii(int codePage) {
  const int cp = Resolve(codePage);
  if (SlotOf(cp) < 0) return false;
  return Direct(cp, Converter(cp)).AsciiSame;
}

namespace {

// Bytes in a byte code page (resolved, not UTF-8) into room units at dst: the length, or the
// room needed when it is over room. A single-byte code page converts by its table; a
// double-byte one copies a leading run of ASCII and ICU converts the rest.
inline std::size_t BytesToUtf16(std::string_view bytes, int cp, char16_t* dst, std::size_t room) {
  UConverter* c = Converter(cp);
  const DirectTables& direct = Direct(cp, c);
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  if (direct.SingleByte) {
    if (bytes.size() > room) return bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) dst[i] = direct.ToUnit[src[i]];
    return bytes.size();
  }
  const std::size_t ascii = std::min(direct.AsciiSame ? AsciiRun(bytes.data(), bytes.size()) : 0, room);
  for (std::size_t i = 0; i < ascii; ++i) dst[i] = src[i];
  if (ascii == bytes.size()) return ascii;
  bool overflow = false;
  const std::size_t left = std::min<std::size_t>(room - ascii, INT32_MAX);
  return ascii + static_cast<std::size_t>(ToUnicode(c, bytes.substr(ascii), dst + ascii, static_cast<int32_t>(left), overflow));
}

}  // namespace

std::size_t CodePageToUtf16(std::string_view bytes, char16_t* dst, std::size_t room, int codePage) {
  if (bytes.empty()) return 0;
  const int cp = Resolve(codePage);
  if (cp != CP_UTF8) return BytesToUtf16(bytes, cp, dst, room);
  const WideString wide = Utf8ToUtf16(bytes);
  if (wide.size() <= room) std::copy(wide.begin(), wide.end(), dst);
  return wide.size();
}

WideString CodePageToUtf16(std::string_view bytes, int codePage) {
  const int cp = Resolve(codePage);
  // The one result of every road, made in the caller's place. One byte never gives more than
  // one UTF-16 unit in the byte code pages, so one pass nearly always does; the size ICU
  // answers covers the rest.
  WideString out(cp == CP_UTF8 ? 0 : bytes.size(), u'\0');
  if (bytes.empty()) return out;
  if (cp == CP_UTF8) {
    out = Utf8ToUtf16(bytes);
    return out;
  }
  std::size_t n = BytesToUtf16(bytes, cp, out.data(), out.size());
  if (n > out.size()) {
    out.assign(n, u'\0');
    n = BytesToUtf16(bytes, cp, out.data(), out.size());
  }
  out.resize(n);
  return out;
}

// Every road returns the one result string, so that it is made in the caller's place.
AnsiString Utf16ToCodePage(std::u16string_view text, int codePage) {
  AnsiString out;
  if (text.empty()) return out;
  const int cp = Resolve(codePage);
  if (cp == CP_UTF8) {
    out = Utf16ToUtf8(text);
    return out;
  }
  UConverter* c = Converter(cp);
  const DirectTables& direct = Direct(cp, c);
  // A single-byte code page converts by its table up to a surrogate, a double-byte one
  // copies a leading run of ASCII; ICU converts the rest.
  std::size_t n = 0, i = 0;
  if (direct.SingleByte) {
    out.assign(text.size(), '\0');
    const char* table = direct.ToByte.get();
    const bool* dropped = direct.Dropped.get();
    for (; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (u >= 0xD800 && u <= 0xDFFF) break;
      out[n] = table[u];
      n += dropped[u] ? 0 : 1;
    }
  } else {
    n = i = direct.AsciiSame ? AsciiRun(text.data(), text.size()) : 0;
    out.assign(text.size() * 2 + 1, '\0');
    for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<char>(text[k]);
  }
  if (i == text.size())
    out.resize(n);
  else
    Utf16ToIcu(c, text.substr(i), out, n);
  return out;
}

// Decodes one sequence at a time: the top bits of the lead byte give the length and each
// continuation byte adds six bits. E4 B8 AD has length 3 and builds up 0x4, 0x138, 0x4E2D, which
// is one unit. Malformed input does not throw.
WideString Utf8ToUtf16(std::string_view utf8) {
  WideString out;
  // Enough for any input, since a sequence never gives more units than it has bytes; four bytes
  // give two units.
  out.reserve(utf8.size());
  size_t i = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  while (i < n) {
    char32_t cp;
    unsigned char b = p[i];
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // Covers a stray continuation byte and a sequence cut off by the end of the text. The length
    // test also keeps the loop below from reading past the end.
    if (len == 0 || i + len > n) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Only the lead byte is given up, so the byte that broke the sequence is looked at again: E4
    // 41 42 gives U+FFFD, 'A', 'B'.
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      // A code point above 0xFFFF needs a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
      // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate is joined with the next unit only when that is a low one, and the extra ++i
    // consumes it. D83D DE00 becomes 0x1F600, written below as F0 9F 98 80.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

AnsiString Utf8ToCodePage(std::string_view utf8, int codePage) {
  return Utf16ToCodePage(Utf8ToUtf16(utf8), codePage);
}

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
  return Utf16ToUtf8(CodePageToUtf16(bytes, codePage));
}

AnsiString DesignText(std::string_view utf8) { return Utf8ToCodePage(utf8, DesignCodePage); }

bool IsDBCSLeadByteEx(int codePage, Byte b) { return LeadByte(Resolve(codePage), b); }
bool IsDBCSLeadByte(Byte b) { return LeadByte(gSystemCodePage.load(), b); }

namespace {

// Counts the substitutions while converting from Unicode with a given replacement byte.
struct SubstContext {
  bool used = false;
};

void CountingSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                        int32_t length, UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err) {
  // ICU also calls this on reset and close, with reasons above UCNV_IRREGULAR; those are no
  // substitutions and must not set the flag.
  if (reason <= UCNV_IRREGULAR) static_cast<SubstContext*>(const_cast<void*>(context))->used = true;
  // ICU's callback does the writing. It reads its context as an option string, so it gets null and
  // not the SubstContext.
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

// Wide text to a code page with a chosen replacement byte, telling whether it was used.
AnsiString FromUnicodeCounting(int cp, std::u16string_view text, char replacement, bool& used) {
  UErrorCode status = U_ZERO_ERROR;
  // A private converter, because the replacement byte and callback set below would otherwise stay
  // on the thread's cached one and change later conversions.
  std::unique_ptr<UConverter, ConverterDeleter> c(ucnv_open(IcuName(cp), &status));
  if (U_FAILURE(status)) throw EConvertError("Unknown code page " + std::to_string(cp));
  ucnv_setSubstChars(c.get(), &replacement, 1, &status);
  SubstContext ctx;
  UConverterFromUCallback oldCb;
  const void* oldCtx;
  ucnv_setFromUCallBack(c.get(), CountingSubstitute, &ctx, &oldCb, &oldCtx, &status);
  if (U_FAILURE(status)) throw EConvertError("Code page conversion failed");
  // There is no second pass here: a result that did not fit in this room would throw.
  AnsiString out(text.size() * 4 + 1, '\0');
  const int32_t n = ucnv_fromUChars(c.get(), out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                    &status);
  if (U_FAILURE(status)) throw EConvertError("Code page conversion failed");
  out.resize(static_cast<size_t>(n));
  used = ctx.used;
  return out;
}

// All or nothing: a result of 5 units with dstLen 4 writes nothing and answers 0.
template <class T>
int CopyOut(const std::basic_string<T>& result, T* dst, int dstLen) {
  const int need = static_cast<int>(result.size());
  if (dstLen == 0) return need;
  if (!dst || dstLen < need) return 0;
  std::copy(result.begin(), result.end(), dst);
  return need;
}

}  // namespace

int MultiByteToWideChar(int codePage, DWORD, const char* src, int srcLen, char16_t* dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || !IsValidCodePage(codePage)) return 0;
  // The + 1 takes in the terminating zero, which is then converted and counted: "AB" with srcLen
  // -1 answers 3.
  const size_t n = srcLen == -1 ? std::char_traits<char>::length(src) + 1 : static_cast<size_t>(srcLen);
  const std::string_view bytes(src, n);
  const int cp = Resolve(codePage);
  try {
    if (cp == CP_UTF8) return CopyOut(Utf8ToUtf16(bytes), dst, dstLen);
    if (dstLen > 0 && !dst) return 0;
    // A size query (dstLen 0) counts without writing; otherwise the result goes straight
    // into the caller's buffer.
    bool overflow = false;
    // ICU writes directly into dst, so when overflow makes the answer 0 the buffer can already
    // hold the part that fitted.
    const int32_t units = ToUnicode(Converter(cp), bytes, dst, dstLen, overflow);
    if (dstLen == 0) return units;
    return overflow ? 0 : units;
  } catch (const EConvertError&) {
    return 0;
  }
}

int WideCharToMultiByte(int codePage, DWORD, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, bool* usedDefaultChar) {
  // Cleared before the checks, so a rejected call also leaves a defined value.
  if (usedDefaultChar) *usedDefaultChar = false;
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || !IsValidCodePage(codePage)) return 0;
  const size_t n = srcLen == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
  const std::u16string_view text(src, n);
  const int cp = Resolve(codePage);
  try {
    // The cached converter already writes '?', so the counting path is needed only when the caller
    // names a replacement or asks whether one was used. For UTF-8 both wishes are ignored and
    // usedDefaultChar stays false.
    if (cp == CP_UTF8 || (!defaultChar && !usedDefaultChar)) return CopyOut(Utf16ToCodePage(text, cp), dst, dstLen);
    bool used = false;
    const AnsiString out = FromUnicodeCounting(cp, text, defaultChar ? *defaultChar : '?', used);
    // Set before the size is looked at, so it is also filled in for a size query or a destination
    // that is too small.
    if (usedDefaultChar) *usedDefaultChar = used;
    return CopyOut(out, dst, dstLen);
  } catch (const EConvertError&) {
    return 0;
  }
}
