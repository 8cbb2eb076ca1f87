// The form of the controls' tests that answers lookup requests.
#include "controls/controlsfixture.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TLookupForm) {}
