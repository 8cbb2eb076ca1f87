// ZentuGeneratorU: the stored password codec and the generator log.
#include "support/ZentuGeneratorU.h"

#include "platform/os/dberrors.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "support/LibStrsLog.h"

// Part of the stored format: changing either text makes stored passwords unreadable.
const char* const EmptyPasswordMarker = "<ZentuGenerator:EmptyPassword:00000>";
const char* const DecodeErrorMarker = "<SQLSa:DecodeFailed!>";

namespace {

// The rotation of byte k (1-based): (k * 3) mod 8 bits, left when encoding.
unsigned RotationOf(std::size_t k) { return static_cast<unsigned>((k * 3) % 8); }

// The shift works on a wider integer, and the cast cuts off the bits above the eighth, which the
// right shift brings back in at the bottom: 0x61 rotated by 3 gives 0x08 | 0x03 = 0x0b.
Byte RotateLeft(Byte b, unsigned n) { return n == 0 ? b : static_cast<Byte>((b << n) | (b >> (8 - n))); }
Byte RotateRight(Byte b, unsigned n) { return n == 0 ? b : static_cast<Byte>((b >> n) | (b << (8 - n))); }

// Answers -1 for a character that is no hexadecimal digit. Capitals are accepted too, although
// EncodeSQLSa writes small letters only.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends one raw line (already escaped where it quotes outside text) to the generator log.
bool WriteGeneratorLine(const AnsiString& line) {
  // Nothing may escape from here: DecodeSQLSa logs from inside its own catch block, and its
  // callers count on it not raising.
  try {
    const AnsiString folder = GetLogRoot() + "\\Log";
    ForceDirectories(folder);
    // One moment serves both the file name and the line's stamp, so a line written around midnight
    // lies in the file of its own date.
    const TDateTime now = Now();
    const AnsiString file = folder + "\\Alert_ZentuGenerator_" + FormatDateTime("YYYYMMDD", now) + ".log";
    return AppendLineToFile(file, "[" + DateTimeToStr(now) + "] " + line);
  } catch (...) {
    return false;
  }
}

}  // namespace

// The rotations run 3, 6, 1, 4, 7, 2, 5, 0 and then repeat. "ab" (0x61, 0x62) is rotated by 3 and
// 6 to 0x0b and 0x98 and is stored as "0b98".
AnsiString EncodeSQLSa(const AnsiString& Plain) {
  const AnsiString text = Plain.empty() ? AnsiString(EmptyPasswordMarker) : Plain;
  static const char* const digits = "0123456789abcdef";
  AnsiString out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Byte b = RotateLeft(static_cast<Byte>(text[i]), RotationOf(i + 1));
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

AnsiString DecodeSQLSa(const AnsiString& Coded, bool& Ok) {
  Ok = true;
  AnsiString decoded;
  try {
    // k counts from 1 as in EncodeSQLSa, so pair k sits at indexes 2k - 2 and 2k - 1 and gets the
    // same rotation back. An empty text skips the loop and decodes to empty with Ok true.
    for (std::size_t k = 1; 2 * k <= Coded.size(); ++k) {
      const int high = HexValue(Coded[2 * k - 2]), low = HexValue(Coded[2 * k - 1]);
      // The report names the position only: the stored text is part of a password.
      if (high < 0 || low < 0) throw EConvertError(Format("Invalid hexadecimal pair at position %d", {static_cast<int>(k)}));
      decoded += static_cast<char>(RotateRight(static_cast<Byte>(high * 16 + low), RotationOf(k)));
    }
  } catch (const Exception& e) {
    Ok = false;
    // The title is passed in scrambled form, so the log shows hexadecimal digits there, not the
    // method's name.
    LogException(&e, EncodeSQLSa("DecodeSQLSa"), DesignText("解析 Sa 时发生错误!"));
    return DecodeErrorMarker;
  }
  return decoded == EmptyPasswordMarker ? AnsiString() : decoded;
}

// Without the flag, a result equal to DecodeErrorMarker is the only sign of a failure, so a caller
// must compare before using the text as a password.
AnsiString DecodeSQLSa(const AnsiString& Coded) {
  bool ok = true;
  return DecodeSQLSa(Coded, ok);
}

AnsiString GetLogRoot() {
  try {
    AnsiString root = GetInstallRoot();
    if (root.empty()) {
      char buffer[256] = {};
      const DWORD n = GetTempPathA(255, buffer);
      // GetTempPathA answers 0 on failure and the needed size when the buffer is too small; both
      // leave root empty and lead to the fixed folder.
      if (n > 0 && n < 255) root = AnsiString(buffer, n);
    }
    return root.empty() ? AnsiString("C:\\Temp") : root;
  } catch (...) {
    return "C:\\Temp";
  }
}

// Outside text is escaped here because WriteGeneratorLine writes its line as it comes.
bool WriteGeneratorLog(const AnsiString& Msg) { return WriteGeneratorLine(EscapeLogMessage(Msg)); }

// Each part is a separate append whose result is ignored, so one failed line does not stop the
// rest of the report.
void LogException(const Exception* E, const AnsiString& Title, const AnsiString& ProgrammerMsg) {
  const AnsiString dashes(34, '-');
  WriteGeneratorLine(Trim(Title).empty() ? dashes + dashes
                                         : dashes + " on " + EscapeLogMessage(Title) + " " + dashes);
  if (E) {
    WriteGeneratorLine(DesignText("讯息信息:"));
    int count = 0;
    // Writes one numbered entry and counts it for the closing line; number 1 shows as "01".
    auto entry = [&](const char* cls, int number, Int64 code, const AnsiString& message) {
      WriteGeneratorLine(Format("%s Error %.2d: Code: %d, Message: %s",
                                {cls, number, code, EscapeLogMessage(message)}));
      ++count;
    };
    if (const auto* db = dynamic_cast<const EDBEngineError*>(E)) {
      // A database engine error can carry several entries, and each gets its own line, numbered
      // from 1 while the list counts from 0.
      for (int i = 0; i < db->ErrorCount(); ++i) entry("EDBEngineError", i + 1, db->Errors(i).ErrorCode, db->Errors(i).Message);
    } else if (const auto* w = dynamic_cast<const EWin32Error*>(E)) {
      entry("EWin32Error", 1, w->ErrorCode, w->Message());
    } else if (const auto* io = dynamic_cast<const EInOutError*>(E)) {
      entry("EInOutError", 1, io->ErrorCode, io->Message());
    } else {
      // This entry keeps its own line break: the class on one line, the message on the next.
      WriteGeneratorLine(Format("Exception is %s\r\nMessage %.2d: ", {E->ClassName(), 1}) + EscapeLogMessage(E->Message()));
      ++count;
    }
    WriteGeneratorLine(Format("ErrorMessage Count: %d", {count}));
  }
  // Stands outside the test of E, so the message is written even when there is no exception; a
  // blank one is left out.
  if (!Trim(ProgrammerMsg).empty()) WriteGeneratorLine("Programer Message: " + EscapeLogMessage(ProgrammerMsg));
}
