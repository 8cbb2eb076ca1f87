// What the start-up benchmark's programs do first in main: they tell the benchmark when main
// was reached, as the monotonic clock's time written to descriptor 3 (the benchmark's pipe;
// nothing happens when it is not open). Only libc is used, so that the empty program stays
// a program of libc alone.
#pragma once

#include <time.h>
#include <unistd.h>

inline void KvTellMainReached() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  (void)!write(3, &nanoseconds, sizeof nanoseconds);
}
