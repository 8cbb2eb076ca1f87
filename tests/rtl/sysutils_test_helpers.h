// Fixtures for the tests of the text, number and date routines.
#pragma once

#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/formatsettings.h"

// Sets the system ANSI code page for one scope and puts the previous one back.
struct ScopedCodePage {
  explicit ScopedCodePage(int codePage) : saved(GetACP()) { SetSystemCodePage(codePage); }
  ~ScopedCodePage() { SetSystemCodePage(saved); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;
  int saved;
};

// Puts the process's format settings and the clock back to their defaults when it ends.
struct ScopedFormatSettings {
  ScopedFormatSettings() { RestoreDefaultFormatSettings(); }
  ~ScopedFormatSettings() {
    RestoreDefaultFormatSettings();
    ClearTestClock();
  }
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;
};
