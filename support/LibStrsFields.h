// LibStrs: delimited fields and small text routines.
//
// Small records travel as texts whose fields are separated by one control character (#3
// between the fields of a record, #4 between the items of a saved list, #1 between the
// sub-items of one item), name lists as comma-separated texts, message references with ";".
// There is no quoting: a field never holds its own separator. Fields are numbered from 1; an
// empty text between two separators, before the first or after the last is an empty field.
// Separators are searched multi-byte aware (a trail byte of a double-byte character never
// matches), always from the start of the text.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// The separators of the module's records.
inline constexpr char FieldSep = '\x03';    // fields of a record
inline constexpr char ListItemSep = '\x04'; // items of a saved list
inline constexpr char SubItemSep = '\x01';  // sub-items of one saved list item

// Field N of S; empty when S holds fewer than N fields, when S is empty or N is below 1.
AnsiString ExtractField(const AnsiString& S, const AnsiString& Sep, int N);
// 0 for an empty S; otherwise the number of separators plus 1.
int CountFields(const AnsiString& S, const AnsiString& Sep);
// The text before the first Sep (which may be several characters); S keeps what follows it.
// Without Sep the whole of S is the head and S becomes empty.
AnsiString SplitHead(AnsiString& S, const AnsiString& Sep);
// A packed list: Prefix, #3, the count List[0], #3, then every item List[1..n] followed by
// #3, joined by variant addition (an item that is not a text raises EVariantError).
WideString PackList(const AnsiString& Prefix, const Variant& List);
// Replaces Old by New until S no longer holds Old, each search from the start (so an
// occurrence formed by a removal goes too); nothing changes when Old and New are equal
// ignoring case. When New itself holds Old, every occurrence is replaced once, left to
// right, so that the replacement ends. A replacement longer than Old that keeps forming new
// occurrences could grow the text without end: the result may hold at most
// ReplaceAllLimit(S's length) characters (16 times the text plus 4096), and a replacement
// that would pass it raises EOutOfResources. DoTrim trims blanks and control characters.
std::size_t ReplaceAllLimit(std::size_t sourceLength);
AnsiString ReplaceAll(const AnsiString& S, const AnsiString& Old, const AnsiString& New, bool DoTrim);
// A copy of A when Flag is true, else of B.
Variant VarIIf(bool Flag, const Variant& A, const Variant& B);
// True exactly when V is Unassigned or Null.
bool VarIsBlank(const Variant& V);
// The Chinese caption of a message-dialog button name ("Yes", "OK" ...); other names as
// they are (names compare case-sensitively).
AnsiString LocalizeButtonCaption(const AnsiString& Name);
// S read by the locale-independent number reader ("." as the point); Default when S is not
// wholly a number.
Extended StrToFloatDefault(const AnsiString& S, Extended Default);
// The long form of the temporary folder, ending with "\"; empty when it cannot be had.
AnsiString GetLongTempPath();
// True exactly when Host is "127.0.0.1".
bool IsLoopback(const AnsiString& Host);
