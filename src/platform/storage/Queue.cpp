/*
 * Lands queued file jobs one after another, on a worker thread or, without background writes, on
 * the thread that pushes. A job goes from push through the queue to land, which releases the mutex
 * around execute's system calls, then records the outcome in the file's state and adds a report
 * for others to collect. Functions that take the lock expect it held and return with it held.
 * Waiting for idle depends on both the queue and the count of jobs being done.
 */
#include "platform/storage/Queue.h"

#include <algorithm>

namespace kh::storage::detail {

namespace {

// Must agree with the condition that sets background_'s default in the header.
constexpr bool kThreads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

}  // namespace

Queue& queue() {
  static Queue q;
  return q;
}

Queue::~Queue() {
  std::unique_lock lock(mutex);
  // run checks the queue after it wakes, so this flag ends the worker only once the queue is
  // empty. The lock is released before the join because the worker needs it to finish.
  stopping_ = true;
  wake_.notify_all();
  lock.unlock();
  if (worker_.joinable()) worker_.join();  // everything queued is written first
}

void Queue::push(std::unique_lock<std::mutex>& lock, std::unique_ptr<Job> job) {
  FileState& st = state(job->file);
  ++st.pending;
  // The file's last job still waiting, if any: a newer write takes a waiting write's place.
  auto last = std::find_if(queue_.rbegin(), queue_.rend(),
                           [&](const auto& queued) { return queued->file == job->file; });
  // Only the last waiting job may be merged into, to keep the order. After write, remove, write,
  // the second write finds the remove last and is queued behind it; merged into the first write,
  // it would be removed. A job already being done has left the queue and is not altered.
  if (job->write && last != queue_.rend() && (*last)->write) {
    (*last)->contents = std::move(job->contents);
    for (Done& d : job->done) (*last)->done.push_back(std::move(d));
    --st.pending;  // the two are one now
    return;
  }
  queue_.push_back(std::move(job));
  if (!background_) {
    drainHere(lock);
    return;
  }
  // The thread starts with the first background job, so a queue that is never used in the
  // background has none.
  if (!worker_.joinable()) {
    worker_ = std::thread([this] { run(); });
    workerId_ = worker_.get_id();
  }
  wake_.notify_all();
}

void Queue::drainHere(std::unique_lock<std::mutex>& lock) {
  if (draining_) return;  // a done call that writes again: the loop below takes it
  // land lets the mutex go, so another push can arrive in the middle of this loop. The flag makes
  // that push only queue its job, which keeps jobs in order and one at a time.
  draining_ = true;
  while (!queue_.empty()) {
    std::unique_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    land(lock, std::move(job));
  }
  draining_ = false;
}

void Queue::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    std::unique_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    land(lock, std::move(job));
  }
}

void Queue::land(std::unique_lock<std::mutex>& lock, std::unique_ptr<Job> job) {
  // The job is off the queue but not finished; without this count, idle and waitIdle would take
  // the queue for done.
  ++busy_;
  // Both are copied under the lock, since execute runs without it. The shared pointer keeps the
  // hook alive if setHook replaces it meanwhile.
  const std::string damagedBy = state(job->file).damaged;
  const std::shared_ptr<files::FaultHook> hook = hook_;
  lock.unlock();
  execute(*job, damagedBy, hook ? *hook : files::FaultHook{});
  lock.lock();
  --busy_;
  FileState& st = state(job->file);
  --st.pending;
  // Cleared only if the reason is still the one this job acted on; a different reason noted
  // meanwhile stays.
  if (!job->damagedBy.empty() && st.damaged == job->damagedBy) st.damaged.clear();  // moved
  if (job->write) st.lastOk = job->ok;
  // Once on disk, reads go to the disk again (unless a newer write is waiting).
  if (job->write && job->ok && st.newest == job->contents) st.newest.reset();
  Report r;
  r.job = std::move(job);
  reports_.push_back(std::move(r));
  idle_.notify_all();
}

void Queue::waitIdle(std::unique_lock<std::mutex>& lock) {
  // A job the worker is doing counts in busy_, so waiting here would never end.
  if (onWorker()) return;  // the worker never waits for itself
  idle_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void Queue::setBackground(std::unique_lock<std::mutex>& lock, bool on) {
  // Waits for the worker to finish, so that it and a pushing thread do not both land jobs after
  // the switch.
  if (!on) waitIdle(lock);
  background_ = on && kThreads;
}

void Queue::touch(const fs::path& folder) {
  // Only the first use cleans up: a later pass could delete the temporary of a replacement still
  // under way.
  if (!touched_.insert(folder.string()).second) return;
  for (const fs::path& p : files::removeTemporaries(folder)) {
    Report r;
    r.log = "Removed " + p.string() + ", left by a save that was cut short";
    reports_.push_back(std::move(r));
  }
}

void Queue::forget() {
  files_.clear();
  touched_.clear();
  reports_.clear();
}

std::vector<std::string> Queue::unsaved() const {
  std::vector<std::string> lines;
  for (const auto& [file, st] : files_) {
    // A file gets one line at most, and a failed save is named before an unreadable file.
    if (!st.failing.empty())
      lines.push_back(file + " is not up to date: its last save failed (" + st.failing + ")");
    else if (!st.unreadable.empty())
      lines.push_back(file + " was not saved: it cannot be read (" + st.unreadable + ")");
  }
  return lines;
}

// Leaves its outcome in the job, whose ok starts as true. Removing a file that is already missing
// sets no error and counts as success.
void execute(Job& job, const std::string& damagedBy, const files::FaultHook& hook) {
  const KindInfo& kind = info(job.kind);
  const fs::path folder = job.file.parent_path();
  std::error_code ec;
  if (job.remove) {
    fs::remove(job.file, ec);
    job.ok = !ec;
    if (ec) job.why = ec.message();
    return;
  }
  if (job.write && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    // The folder may have been made by someone else in the meantime, which is fine. A separate
    // code keeps the first error for the message.
    std::error_code again;
    if (ec && !fs::is_directory(folder, again)) {
      job.ok = false;
      job.why = "cannot make the folder " + folder.string() + ": " + ec.message();
      return;
    }
  }
  // Must happen before the replacement, whose rename would otherwise overwrite the damaged file.
  // damagedBy is set only after the move worked, and land relies on it to clear the mark.
  if (!damagedBy.empty()) {
    std::string why = files::moveAside(job.file, kind.aside, kind.asideCopies, job.movedTo);
    if (!why.empty()) {
      job.ok = false;
      job.why = "cannot move the damaged file aside: " + why;
      return;
    }
    job.damagedBy = damagedBy;
  }
  if (!job.write) return;
  std::string why;
  const std::vector<uint8_t>* bytes = job.contents->get(&why);
  if (!bytes) {
    job.ok = false;
    job.why = "cannot make its contents: " + why;
  } else if (bytes->size() > kind.maxBytes) {
    job.ok = false;
    job.why = "too large: " + std::to_string(bytes->size()) + " bytes, more than a " + kind.what +
              " file may hold (" + std::to_string(kind.maxBytes) + ")";
  } else {
    job.why = files::replace(job.file, *bytes, hook);
    job.ok = job.why.empty();
  }
}

}  // namespace kh::storage::detail
