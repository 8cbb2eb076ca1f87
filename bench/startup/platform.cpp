// The start-up benchmark's subject: a trivial program linked to the shared platform, which
// asks it one thing (so that the platform is really loaded and started) once it has told the
// benchmark that main was reached.
#include "bench/startup/reached.h"
#include "platform/rtl/codepage.h"

int main() {
  KvTellMainReached();
  return GetACP() > 0 ? 0 : 1;
}
