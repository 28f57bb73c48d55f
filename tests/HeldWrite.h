#pragma once

// Holds the storage worker inside a write (through the fault hook) until the test lets it go:
// a slow disk on demand, so that what comes meanwhile meets a write in flight.

#include <condition_variable>
#include <mutex>

namespace test {

class Gate {
 public:
  // Called by the held thread: says it is here, then waits until open().
  void wait() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  // Until a thread is held.
  void waitEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

}  // namespace test
