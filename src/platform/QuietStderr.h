#pragma once

// Sends the process's standard error to /dev/null while it lives. The sound and video
// libraries under SDL print their own probing failures there (ALSA's "cannot find card", a
// missing XDG_RUNTIME_DIR) before SDL reports the outcome, which the game words itself.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kh {

class QuietStderr {
 public:
  QuietStderr() {
    // KAGEHOP_VERBOSE=1 keeps the libraries' own messages, for finding a sound or display fault.
    if (const char* v = std::getenv("KAGEHOP_VERBOSE"); v && *v && *v != '0') return;
    std::fflush(stderr);
    saved_ = ::dup(2);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) {
      if (saved_ >= 0) ::close(saved_);
      saved_ = -1;
    }
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace kh
