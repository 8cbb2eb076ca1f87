// The host's system object for the module's tests: the real one the host shell hands out
// (peers/sysobj), in a Variant that holds its only reference.
#pragma once

#include "peers/sysobj/SysObject.h"

inline Variant KvTestSystemObject() { return kvsys::KvSysObject::Create(); }
