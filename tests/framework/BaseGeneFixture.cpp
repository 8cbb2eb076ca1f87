// The class of the base function form's test report form.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldFixture) {}
