// LibStrs: the module's run-time support routines.
//
// One unit, kept in several files by subject: delimited fields and small text routines,
// date styles and date arithmetic, schedule dates, alert logs, and code-page conversion of
// strings and variant arrays.
#pragma once

#include "support/LibStrsFields.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsSchedule.h"
#include "support/LibStrsLog.h"
#include "support/LibStrsCodePage.h"
