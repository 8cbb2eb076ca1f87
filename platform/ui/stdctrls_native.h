// What the standard controls' family sources share: double-byte aware case rules and the
// sunken box of the standard look. Internal to the platform's user interface.
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/rtl/codepage.h"

namespace kv_stdctrls {

inline bool IsLead(char c) { return IsDBCSLeadByte(static_cast<Byte>(c)); }

// Upper or lower case of the single-byte letters; double-byte characters stay as they are.
AnsiString UpperAscii(AnsiString s);
AnsiString LowerAscii(AnsiString s);
bool StartsWithNoCase(const AnsiString& s, const AnsiString& prefix);

// The sunken, filled box of edits and lists.
void SunkenBox(TCanvas* c, TRect r, TColor fill);

}  // namespace kv_stdctrls
