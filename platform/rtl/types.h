// Basic types of the run-time layer.
//
// AnsiString is a byte string in some code page (usually the system ANSI code page, see
// codepage.h); WideString is UTF-16. Bytes stay bytes: lengths and limits count bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using AnsiString = std::string;
using WideString = std::u16string;
using UnicodeString = std::u16string;

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Smallint = std::int16_t;
using Shortint = std::int8_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongWord = std::uint32_t;
using DWORD = std::uint32_t;
using Int64 = std::int64_t;
using Extended = long double;
using TDateTime = double;  // days since 1899-12-30, the fraction is the time of day
using HWND = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HMODULE = void*;
using HINSTANCE = void*;

#if defined(KV_PLATFORM_BUILD)
#define KV_API __attribute__((visibility("default")))
#else
#define KV_API __attribute__((visibility("default")))
#endif
