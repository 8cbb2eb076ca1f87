// The metaclass of the windowing tests' form.
#include "uifixture.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TLogForm) {}
