// The start-up benchmark's subject: a trivial program linked to the shared platform, which
// asks it one thing (so that the platform is really loaded and started).
#include "platform/rtl/codepage.h"

int main() { return GetACP() > 0 ? 0 : 1; }
