// LibStrs, alert logs: the installation root and the alert log files below it.
//
// An alert log is a text file "<root>\Log\Alert_<name>_<period>.log" with one line per call:
// "[YYYY/MM/DD hh:nn:ss:zzz] message" ended by CR LF. The file is opened, appended to and
// closed for every line; a log that cannot be written is dropped (the routine answers False).
// A CR or LF inside a message is written as the two characters "\r" or "\n" (and a "\" before
// an "r" or "n" is not doubled: the escape only keeps a message from starting a line of its
// own), so one call always gives one line.
#pragma once

#include "platform/rtl/types.h"

// The installation root: HKEY_LOCAL_MACHINE "Software\KVT\Trevalo", value "ClientPath", or
// "ServerPath" when that is empty; empty when the key cannot be opened or both are empty.
// Read errors of the registry pass to the caller.
AnsiString GetInstallRoot();

// Appends one line to the alert log Name with the period "D" (a file per day), "M" (per
// month) or "Y" (per year); any other period text gives a file per day. Root: the installation
// root, else the folder of the host program. True when the line was written; never raises.
bool WriteAlertLog(const AnsiString& Name, const AnsiString& Msg, const AnsiString& Period);

// The text a message becomes in a log line: CR and LF shown as "\r" and "\n".
AnsiString EscapeLogMessage(const AnsiString& Msg);

// The file name of an alert log for a root, a log name, a period and a date.
AnsiString AlertLogFileName(const AnsiString& Root, const AnsiString& Name, const AnsiString& Period,
                            TDateTime Today);
