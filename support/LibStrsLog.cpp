// LibStrs, alert logs.
#include "support/LibStrsLog.h"

#include "platform/os/dynlib.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"
#include "platform/rtl/dateutils.h"

// Appends single-line alert messages to log files below the installation root. WriteAlertLog
// drives the helpers: it finds the root, makes the Log folder, escapes the message and appends the
// line to the file that AlertLogFileName names. One clock reading serves both the time stamp and
// the file name, so a line written around midnight goes to the file of the day it shows.
AnsiString GetInstallRoot() {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (!reg.OpenKeyReadOnly("Software\\KVT\\Trevalo")) return {};
  AnsiString root = reg.ReadString("ClientPath");
  if (root.empty()) root = reg.ReadString("ServerPath");
  return root;
}

AnsiString EscapeLogMessage(const AnsiString& Msg) {
  AnsiString out;
  out.reserve(Msg.size());
  for (const char c : Msg) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

AnsiString AlertLogFileName(const AnsiString& Root, const AnsiString& Name, const AnsiString& Period,
                            TDateTime Today) {
  const char* format = Period == "M" ? "YYYYMM" : Period == "Y" ? "YYYY" : "YYYYMMDD";
  AnsiString file = Root + "\\Log\\Alert_" + Name + "_" + FormatDateTime(format, Today);
  // Only a name without a dot gets the extension: "Job" with period "M" ends in six digits and
  // ".log", while "Job.x" ends in the digits.
  if (Name.find('.') == AnsiString::npos) file += ".log";
  return file;
}

bool WriteAlertLog(const AnsiString& Name, const AnsiString& Msg, const AnsiString& Period) {
  // A log must never disturb its caller: every failure, also a registry read error while the
  // root is found, only loses the line.
  try {
    AnsiString root = GetInstallRoot();
    if (root.empty()) root = ExtractFilePath(GetModuleFileName(nullptr));
    ForceDirectories(root + "\\Log");
    const TDateTime now = Now();
    const AnsiString line = "[" + FormatDateTime("YYYY/MM/DD hh:nn:ss:zzz", now) + "] " + EscapeLogMessage(Msg);
    return AppendLineToFile(AlertLogFileName(root, Name, Period, now), line);
  } catch (...) {
    return false;
  }
}
