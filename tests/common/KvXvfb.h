// An X server of the caller's own (Xvfb), on a display number it picks itself, for the
// display tests and the display benchmark. It lives as long as the object.
//
//   KvXvfb xvfb;
//   if (!xvfb.Start()) ...;          // Xvfb missing or it did not start
//   setenv("DISPLAY", xvfb.Name().c_str(), 1);
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

class KvXvfb {
 public:
  KvXvfb() = default;
  KvXvfb(const KvXvfb&) = delete;
  KvXvfb& operator=(const KvXvfb&) = delete;
  ~KvXvfb() {
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
  }

  // Starts the server and waits until it has told its display number (-displayfd).
  bool Start() {
    int fds[2];
    if (FPid > 0 || pipe(fds) != 0) return false;
    FPid = fork();
    if (FPid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", "-auth", "/dev/null", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    FName = ":" + number;
    return true;
  }

  // The display's name (":N"); empty until Start succeeded.
  const std::string& Name() const { return FName; }

 private:
  pid_t FPid = -1;
  std::string FName;
};
