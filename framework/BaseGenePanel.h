// BaseGene: the condition panel, for the parts of the base function form that read or
// fill one (KV_HAVE_SELECT_PANEL is 1 where the suite's controls are part of the build).
#pragma once

#if __has_include("controls/SelectPnl.h")
#include "controls/KvSpin.h"
#include "controls/SelectPnl.h"
#define KV_HAVE_SELECT_PANEL 1
#else
#define KV_HAVE_SELECT_PANEL 0
#endif
