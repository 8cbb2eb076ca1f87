// Kvlanguage.dll: the suite's GB2312/BIG5 conversion library.
//
// The two conversion entries take one byte string and deliver one byte string of the other
// code page (the length may change). GB2312 to BIG5 reads the text as code page 936, turns
// Simplified into Traditional characters and writes code page 950; BIG5 to GB2312 goes the
// other way. A character the target code page cannot hold, or bytes the source code page
// does not assign, become "?". GetBIG5Data, GetGBData and SaveOrder are exported for the
// callers that look them up; they report the tables in use and keep no state.
#pragma once

#include <string>

// The entries' signature: source text in, converted text out.
using TKvLangConvertProc = void (*)(const std::string& Source, std::string& Result);

extern "C" {
void GBtoBIG5(const std::string& Source, std::string& Result);
void BIG5toGB(const std::string& Source, std::string& Result);
// The name of the table behind a direction ("windows-950-2000/Hans-Hant" ...).
void GetBIG5Data(std::string& Result);
void GetGBData(std::string& Result);
// The conversion order kept by the library: always "GB,BIG5".
void SaveOrder(std::string& Result);
}
