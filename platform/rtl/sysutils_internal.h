// Helpers shared by the files of the text, number and date routines (not for other units).
#pragma once

#include <string_view>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace kv::rtl {

// Bytes of the character that starts at byte I of S in the system ANSI code page: 2 for a
// lead byte followed by another byte, else 1. A lead byte at the very end stands alone.
inline std::size_t CharLen(std::string_view s, std::size_t i) {
  return (i + 1 < s.size() && IsDBCSLeadByte(static_cast<Byte>(s[i]))) ? 2 : 1;
}

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Raises EConvertError "'<text>' is not a valid <what>".
[[noreturn]] void RaiseNotValid(std::string_view text, std::string_view what);

// The raising and the defaulting form of a Try reader: TryRead(S, Value) -> bool.
template <class T, class TryRead>
T ReadOrRaise(std::string_view s, TryRead tryRead, std::string_view what) {
  T v{};
  if (!tryRead(s, v)) RaiseNotValid(s, what);
  return v;
}
template <class T, class TryRead>
T ReadOrDefault(std::string_view s, TryRead tryRead, T defaultValue) {
  T v{};
  return tryRead(s, v) ? v : defaultValue;
}

}  // namespace kv::rtl
