// Runs a check in a child process that holds no privileges: as root, the child becomes the
// unprivileged account 65534 first, so that file permissions hold for it as for any user.
// Limits and signal settings the check changes stay in the child. The check answers 0 when
// it holds; RunUnprivileged answers the child's exit status (-1 when it did not exit).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline int RunUnprivileged(const std::function<int()>& check) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(check());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
