// Format: the class library's formatted text with "%" specifiers.
#include <cstdio>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/sysutils_numbers.h"

namespace {

// Widths, precisions and indexes beyond this are no sensible format (and would make the
// result enormous); they are reported as an invalid format.
constexpr int kMaxFormatNumber = 1 << 16;

// Always throws, so code after a failed check can rely on the check having passed. The message
// quotes the whole format string, not only the specifier that failed.
[[noreturn]] void RaiseFormatError(std::string_view format) {
  AnsiString msg = "Format '";
  msg.append(format);
  msg += "' invalid or incompatible with argument";
  throw EConvertError(msg);
}

// One object serves one call. Run copies literal text and hands other "%" sequences to Specifier,
// which reads the numbers through Number and gets the value's text from Convert. next_ is the
// shared cursor: "*" and the converted value both advance it, and an explicit index moves it. The
// format and the arguments are only viewed, so both must outlive the object.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const TVarRec> args) : format_(format), args_(args) {}

  AnsiString Run() {
    AnsiString out;
    std::size_t i = 0;
    while (i < format_.size()) {
      const std::size_t pct = format_.find('%', i);
      if (pct == std::string_view::npos) {
        out.append(format_.substr(i));
        break;
      }
      out.append(format_.substr(i, pct - i));
      i = pct + 1;
      // "%%" is settled before Specifier runs, so it uses up no argument. A lone "%" at the very
      // end goes on to Specifier, which fails because no type letter follows.
      if (i < format_.size() && format_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      i = Specifier(i, out);
    }
    return out;
  }

 private:
  [[noreturn]] void Fail() const { RaiseFormatError(format_); }

  const TVarRec& NextArg() {
    if (next_ >= args_.size()) Fail();
    return args_[next_++];
  }

  // A number of the specifier, or "*" taking the next argument (an integer, not negative);
  // -1 when absent.
  int Number(std::size_t& i) {
    // Arguments are taken in reading order, so "%*.*f" uses one for the width, the next for the
    // precision and a third for the value.
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const TVarRec& a = NextArg();
      if (a.VType() != TVarRec::vtInteger && a.VType() != TVarRec::vtInt64) Fail();
      const Int64 v = a.AsInt64();
      if (v < 0 || v > kMaxFormatNumber) Fail();
      return static_cast<int>(v);
    }
    if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return -1;
    Int64 v = 0;
    for (; i < format_.size() && format_[i] >= '0' && format_[i] <= '9'; ++i) {
      v = v * 10 + (format_[i] - '0');
      // Checked after each digit, so V cannot overflow however long the run of digits is.
      if (v > kMaxFormatNumber) Fail();
    }
    return static_cast<int>(v);
  }

  // Parses one specifier starting after its "%", appends its text, answers the next index.
  std::size_t Specifier(std::size_t i, AnsiString& out) {
    // The meaning of the first number depends on what follows: before ":" it is a zero-based
    // argument index, otherwise it is the width. "%1:5d" formats args_[1] in 5 places, and the
    // next specifier goes on with args_[2]. N returns to -1 after an index so that a width can
    // still be read.
    int n = Number(i);
    if (n >= 0 && i < format_.size() && format_[i] == ':') {
      next_ = static_cast<std::size_t>(n);
      ++i;
      n = -1;
    }
    bool left = false;
    if (n < 0 && i < format_.size() && format_[i] == '-') {
      left = true;
      ++i;
    }
    const int width = n >= 0 ? n : Number(i);
    int precision = -1;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      precision = Number(i);
      // A bare "." means precision 0, which differs from an absent precision (-1): "%.f" shows no
      // decimals, "%f" shows two.
      if (precision < 0) precision = 0;
    }
    if (i >= format_.size()) Fail();
    const char type = format_[i++];
    AnsiString text = Convert(type, precision);
    // The width is a minimum; longer text is never cut.
    if (width > 0 && static_cast<int>(text.size()) < width) {
      const std::size_t pad = static_cast<std::size_t>(width) - text.size();
      if (left) text.append(pad, ' ');
      else text.insert(0, pad, ' ');
    }
    out += text;
    return i;
  }

  // The precision counts digits without the sign, so -5 with precision 3 gives "-005".
  static AnsiString ZeroPadded(AnsiString digits, bool negative, int precision) {
    if (precision > 0 && static_cast<int>(digits.size()) < precision)
      digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }

  AnsiString Convert(char type, int precision) {
    const TVarRec& a = NextArg();
    const bool integer = a.VType() == TVarRec::vtInteger || a.VType() == TVarRec::vtInt64;
    switch (type) {
      case 'd':
      case 'D': {
        if (!integer) Fail();
        const Int64 v = a.AsInt64();
        // Negates in unsigned arithmetic, because the magnitude of the lowest Int64 does not fit a
        // signed one.
        const std::uint64_t magnitude = v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
        return ZeroPadded(std::to_string(magnitude), v < 0, precision);
      }
      case 'u':
      case 'U': {
        if (!integer) Fail();
        // A 32-bit argument is narrowed first, or sign extension would show: -1 prints as
        // 4294967295 from a vtInteger but as 18446744073709551615 from a vtInt64.
        const std::uint64_t v = a.VType() == TVarRec::vtInteger ? static_cast<std::uint32_t>(a.AsInt64())
                                                                 : static_cast<std::uint64_t>(a.AsInt64());
        return ZeroPadded(std::to_string(v), false, precision);
      }
      case 'x':
      case 'X': {
        if (!integer) Fail();
        const std::uint64_t v = a.VType() == TVarRec::vtInteger ? static_cast<std::uint32_t>(a.AsInt64())
                                                                 : static_cast<std::uint64_t>(a.AsInt64());
        char buf[24];
        std::snprintf(buf, sizeof buf, type == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(v));
        return ZeroPadded(buf, false, precision);
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'n':
      case 'N':
      case 'm':
      case 'M': {
        if (a.VType() != TVarRec::vtExtended) Fail();
        // Setting this bit lowers an ASCII letter, so both cases of a type letter act alike.
        const char t = static_cast<char>(type | 0x20);
        if (t == 'e') return FloatToStrF(a.AsExtended(), ffExponent, precision < 0 ? 15 : precision, 3);
        if (t == 'g') return FloatToStrF(a.AsExtended(), ffGeneral, precision < 0 ? 15 : precision, 0);
        // f, n and m: the precision is the number of digits after the point.
        const TFloatFormat f = t == 'f' ? ffFixed : t == 'n' ? ffNumber : ffCurrency;
        return FloatToStrF(a.AsExtended(), f, 15, precision < 0 ? 2 : precision);
      }
      case 'p':
      case 'P': {
        if (a.VType() != TVarRec::vtPointer) Fail();
        char buf[24];
        std::snprintf(buf, sizeof buf, "%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(a.AsPointer())));
        return buf;
      }
      case 's':
      case 'S': {
        AnsiString text;
        switch (a.VType()) {
          case TVarRec::vtString: text = AnsiString(a.AsString()); break;
          case TVarRec::vtWideString: text = WideToAnsi(a.AsWideString()); break;
          case TVarRec::vtChar: text = AnsiString(1, a.AsChar()); break;
          default: Fail();
        }
        // For strings the precision is a maximum length in bytes; shorter text is left as it is.
        if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
          text.resize(static_cast<std::size_t>(precision));
        return text;
      }
      default:
        Fail();
    }
  }

  std::string_view format_;
  std::span<const TVarRec> args_;
  // May be set past the end by an explicit index; NextArg does the range check.
  std::size_t next_ = 0;
};

}  // namespace

AnsiString Format(std::string_view format, std::span<const TVarRec> args) {
  return Formatter(format, args).Run();
}

AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args) {
  return Formatter(format, std::span<const TVarRec>(args.begin(), args.size())).Run();
}
