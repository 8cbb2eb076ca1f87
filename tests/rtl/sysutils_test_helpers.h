// Fixtures for the tests of the text, number and date routines.
#pragma once

#include "common/ScopedCodePage.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/formatsettings.h"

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
