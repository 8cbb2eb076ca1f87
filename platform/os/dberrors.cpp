/*
 * Defines, through the macro, what EDBEngineError's class leaves declared.
 */
#include "platform/os/dberrors.h"

KV_DEFINE_EXCEPTION(EDBEngineError)
