// What the standard controls' family sources share: the lead-byte test and the sunken box
// of the standard look. Internal to the platform's user interface.
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/rtl/codepage.h"

namespace kv_stdctrls {

inline bool IsLead(char c) { return IsDBCSLeadByte(static_cast<Byte>(c)); }

// The sunken, filled box of edits and lists.
void SunkenBox(TCanvas* c, TRect r, TColor fill);

}  // namespace kv_stdctrls
