// Code pages: the system ANSI code page and conversions between byte strings and UTF-16.
//
// The system ANSI code page is one process-wide setting (default 936, Simplified Chinese).
// GetACP answers it; conversions with code page CP_ACP and lead-byte detection follow it.
// All conversions go through ICU: 936 is windows-936-2000, 950 windows-950-2000, 437
// ibm-437; 65001 is UTF-8. A wide character a code page cannot hold becomes '?', a byte
// sequence that is not valid in the code page becomes U+FFFD.
#pragma once

#include "platform/rtl/types.h"

constexpr int CP_ACP = 0;
constexpr int CP_UTF8 = 65001;
// The code page in which the system's own texts (captions, messages, defaults) are designed.
constexpr int DesignCodePage = 936;

// The system ANSI code page.
KV_API int GetACP();
// Changes the system ANSI code page (tests switch between 936, 950 and 437).
KV_API void SetSystemCodePage(int codePage);
// True when the code page is known to the platform.
KV_API bool IsValidCodePage(int codePage);
// True when the code page's bytes 0-127 are the ASCII characters both ways, as its converter
// reads and writes them (936, 950 and UTF-8 do; 437, whose bytes 1A, 1C and 7F are other
// control characters, UTF-16 and an unknown code page do not). In those that do, only a zero
// unit becomes a zero byte.
KV_API bool CodePageKeepsAscii(int codePage);

// Byte string in a code page to UTF-16 (CP_ACP: the system ANSI code page).
KV_API WideString CodePageToUtf16(std::string_view bytes, int codePage = CP_ACP);
// The same written into dst, which has room for room units (as many units as there are
// bytes nearly always do). Answers the length; a length over room tells the room the text
// needs, dst then holding no whole result.
KV_API std::size_t CodePageToUtf16(std::string_view bytes, char16_t* dst, std::size_t room, int codePage = CP_ACP);
// UTF-16 to a byte string in a code page; '?' for what the code page cannot hold.
KV_API AnsiString Utf16ToCodePage(std::u16string_view text, int codePage = CP_ACP);

// The class library's implicit conversions, through the system ANSI code page.
inline WideString AnsiToWide(std::string_view s) { return CodePageToUtf16(s, CP_ACP); }
inline AnsiString WideToAnsi(std::u16string_view s) { return Utf16ToCodePage(s, CP_ACP); }

// UTF-8 (source texts, files) to and from a code page.
KV_API AnsiString Utf8ToCodePage(std::string_view utf8, int codePage);
KV_API std::string CodePageToUtf8(std::string_view bytes, int codePage);
KV_API WideString Utf8ToUtf16(std::string_view utf8);
KV_API std::string Utf16ToUtf8(std::u16string_view text);

// A system text written in UTF-8 in the source, as design-code-page (GB2312) bytes.
KV_API AnsiString DesignText(std::string_view utf8);

// The Windows conversion calls. srcLen -1 converts up to and including the terminating
// zero; dstLen 0 asks for the size the result needs and writes nothing. The answer is the
// number of wide characters (bytes) written or needed, and 0 for an unknown code page, an
// empty source or a destination that is too small. Flags are accepted and ignored.
KV_API int MultiByteToWideChar(int codePage, DWORD flags, const char* src, int srcLen, char16_t* dst,
                               int dstLen);
// defaultChar replaces the characters the code page cannot hold ('?' when nullptr);
// usedDefaultChar, when given, tells whether that happened.
KV_API int WideCharToMultiByte(int codePage, DWORD flags, const char16_t* src, int srcLen, char* dst,
                               int dstLen, const char* defaultChar = nullptr,
                               bool* usedDefaultChar = nullptr);

// True when the byte is the lead byte of a double-byte character in the code page.
KV_API bool IsDBCSLeadByteEx(int codePage, Byte b);
// The same for the system ANSI code page.
KV_API bool IsDBCSLeadByte(Byte b);
