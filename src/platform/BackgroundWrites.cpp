// Atomic file replacements written by a worker thread, so that a save does not hold up a frame.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Services.h"

namespace kh {

namespace {

struct Job {
  std::filesystem::path file;
  std::vector<uint8_t> bytes;
  std::vector<std::function<void(bool, const std::string&)>> done;  // a replaced job's too
  bool ok = false;
  std::string why;  // what failed
  std::function<void()> work;  // a task in place of a write (it does its own writing)
};

class Writer {
 public:
  ~Writer() { stop(); }

  void push(Job job) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    // A newer write of a file that is still waiting takes its place (the worker writes in
    // queue order, so writes of one file never overtake each other).
    for (Job& queued : queue_)
      if (!job.work && !queued.work && queued.file == job.file) {
        queued.bytes = std::move(job.bytes);
        for (auto& d : job.done) queued.done.push_back(std::move(d));
        return;
      }
    queue_.push_back(std::move(job));
    wake_.notify_all();
  }

  std::vector<Job> takeFinished() {
    std::unique_lock lock(mutex_);
    return std::exchange(finished_, {});
  }

  void waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
  }

  void stop() {
    {
      std::unique_lock lock(mutex_);
      stopping_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything is written
      Job job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      if (job.work)
        job.work();
      else
        job.ok = writeFileAtomic(job.file, job.bytes, &job.why);
      lock.lock();
      busy_ = false;
      finished_.push_back(std::move(job));
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Job> finished_;
  std::thread thread_;
  bool busy_ = false;
  bool stopping_ = false;
};

Writer& writer() {
  static Writer w;
  return w;
}

bool& backgroundOn() {
  static bool on = false;
  return on;
}

}  // namespace

void writeFileAtomicAsync(const std::filesystem::path& file, std::vector<uint8_t> bytes,
                          std::function<void(bool ok, const std::string& why)> done) {
  if (!backgroundOn()) {
    std::string why;
    bool ok = writeFileAtomic(file, bytes, &why);
    if (done) done(ok, why);
    return;
  }
  Job job;
  job.file = file;
  job.bytes = std::move(bytes);
  if (done) job.done.push_back(std::move(done));
  writer().push(std::move(job));
}

void runInBackground(std::function<void()> task) {
  if (!backgroundOn()) {
    task();
    return;
  }
  Job job;
  job.work = std::move(task);
  writer().push(std::move(job));
}

void setBackgroundWrites(bool on) {
  if (!on) finishPendingWrites();
  backgroundOn() = on;
}

void deliverFinishedWrites() {
  if (!backgroundOn()) return;
  for (Job& job : writer().takeFinished())
    for (auto& d : job.done) d(job.ok, job.why);
}

void waitForPendingWrites() {
  if (backgroundOn()) writer().waitIdle();
}

void finishPendingWrites() {
  if (!backgroundOn()) return;
  writer().waitIdle();
  for (Job& job : writer().takeFinished())
    for (auto& d : job.done) d(job.ok, job.why);
}

}  // namespace kh
