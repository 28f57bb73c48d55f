#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace kh {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, Frame };
  Kind kind = Kind::None;
  double until = 0;    // scaled clock at which a Seconds wait ends
  uint64_t frame = 0;  // frame in which the wait began
};

// A timed routine: a coroutine that waits in scaled seconds or single frames.
//   kh::Routine Reload() { co_await kh::waitSeconds(2); ... }
// Start it with Behaviour::startCoroutine; it then runs its first part at once.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Gives up ownership of the coroutine frame.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Awaitable returned by waitSeconds.
struct WaitSecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Awaitable returned by nextFrame.
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends the routine until the scaled clock has advanced by this many seconds.
inline WaitSecondsAwaiter waitSeconds(double seconds) { return {seconds}; }
// Suspends the routine until the next frame, whatever the time scale.
inline NextFrameAwaiter nextFrame() { return {}; }

}  // namespace kh
