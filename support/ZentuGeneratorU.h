// ZentuGeneratorU: the stored password codec of the server profile and its log.
//
// Stored format of a scrambled password (TrevaloS.ini, "DBE Setting" keys "XXXXXX" and
// "TempPassword"): two lower-case hexadecimal digits per byte of the scrambled text, so the
// stored text is twice as long. Byte k (counted from 1) is rotated left within its eight bits
// by (k * 3) mod 8 bits before it is written; decoding rotates right by the same amount.
// An empty password is stored as the scrambled empty-password marker (36 characters), so a
// stored value is never empty for a password set to empty. A stored text that cannot be read
// decodes to the error marker (21 characters); TTrevaloIniS never hands that marker out as a
// password. The codec takes no key: it keeps a password from being read at a glance, nothing
// more; the file's rights protect it.
//
// The generator log: "<root>\Log\Alert_ZentuGenerator_YYYYMMDD.log", root from GetLogRoot,
// lines "[<date and time>] message" in the process's default date-time text.
#pragma once

#include "platform/rtl/types.h"

class Exception;

// The marker scrambled in place of an empty password (36 characters).
extern const char* const EmptyPasswordMarker;
// The text DecodeSQLSa answers for a stored text it cannot read (21 characters).
extern const char* const DecodeErrorMarker;

AnsiString EncodeSQLSa(const AnsiString& Plain);
// The password, empty, or DecodeErrorMarker (then one exception report is logged; it never
// quotes the stored text). Never raises.
AnsiString DecodeSQLSa(const AnsiString& Coded);
// The same; Ok tells whether the stored text could be read (False: the result is the marker).
AnsiString DecodeSQLSa(const AnsiString& Coded, bool& Ok);

// The generator log's root: the installation root, else the temporary folder, else (also when
// reading the root raises) "C:\Temp". Never empty.
AnsiString GetLogRoot();
// Appends one line to the generator log; True when written; never raises.
bool WriteGeneratorLog(const AnsiString& Msg);
// Writes the exception report (a dashed title line, the exception's entries, their count,
// the programmer's message) through WriteGeneratorLog; E may be null.
void LogException(const Exception* E, const AnsiString& Title, const AnsiString& ProgrammerMsg);
