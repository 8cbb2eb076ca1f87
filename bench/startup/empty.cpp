// The baseline of the start-up benchmark: an empty C++ program (it only tells the benchmark
// that main was reached).
#include "bench/startup/reached.h"

int main() {
  KvTellMainReached();
  return 0;
}
