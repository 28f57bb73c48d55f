#pragma once

// The storage service's state behind Storage.h: the queue of writes, the worker that lands
// them, what is known of each file, and the reports waiting for the frame loop. Everything in
// Queue is guarded by its mutex; the system calls run outside it.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Storage.h"
#include "platform/storage/Files.h"

namespace kh::storage::detail {

namespace fs = std::filesystem;

// One thing to do to a file: write it (moving a damaged one aside first), or only move it aside.
struct Job {
  fs::path file;
  Kind kind = Kind::Profile;
  bool write = true;
  bool remove = false;  // remove the file (write is false)
  std::shared_ptr<Contents> contents;
  std::vector<Done> done;  // a replaced job's too
  // The outcome, set when it has landed.
  bool ok = true;
  std::string why;
  fs::path movedTo;       // a damaged file was moved here
  std::string damagedBy;  // why it was damaged
};

// Something to tell the player or the log on the frame loop: a job that landed, or a word
// from a read (a file that cannot be read, temporary files removed).
struct Report {
  std::unique_ptr<Job> job;  // or a plain line:
  std::string log;
  std::string notice;
  std::vector<Done> refused;  // done calls of a refused write
};

// What is known of one file.
struct FileState {
  std::string unreadable;  // why it cannot be read: never written while the game runs
  std::string damaged;     // why it is damaged: moved aside before anything else is written
  std::string failing;     // why its last write failed ("" when it worked)
  std::shared_ptr<Contents> newest;  // asked for, not yet known to be on disk
  bool gone = false;                 // removed (or about to be): reads as missing
  int pending = 0;                   // jobs queued or being done
  bool lastOk = true;                // how the last one went
  std::vector<std::function<void(bool)>> whenWritten;
};

class Queue {
 public:
  ~Queue();

  std::mutex mutex;
  FileState& state(const fs::path& file) { return files_[file.string()]; }
  // Queues a job (the lock held); a write replaces the file's write still waiting, if that is
  // the last thing waiting for the file. Runs it at once without background writes.
  void push(std::unique_lock<std::mutex>& lock, std::unique_ptr<Job> job);
  void report(Report r) { reports_.push_back(std::move(r)); }
  std::vector<Report> takeReports() { return std::exchange(reports_, {}); }
  // Removes what a cut save left in the folder, the first time the folder is used.
  void touch(const fs::path& folder);
  // Waits (the lock held) until nothing is queued or being written.
  void waitIdle(std::unique_lock<std::mutex>& lock);
  void setBackground(std::unique_lock<std::mutex>& lock, bool on);
  bool background() const { return background_; }
  bool idle() const { return queue_.empty() && busy_ == 0; }
  bool hasReports() const { return !reports_.empty(); }
  bool onWorker() const { return std::this_thread::get_id() == workerId_; }
  void setHook(files::FaultHook hook) {
    hook_ = std::make_shared<files::FaultHook>(std::move(hook));
  }
  void forget();
  std::vector<std::string> unsaved() const;

 private:
  void run();
  // Does the job outside the lock, then records how it went.
  void land(std::unique_lock<std::mutex>& lock, std::unique_ptr<Job> job);
  void drainHere(std::unique_lock<std::mutex>& lock);

  std::condition_variable wake_, idle_;
  std::deque<std::unique_ptr<Job>> queue_;
  std::vector<Report> reports_;
  std::map<std::string, FileState> files_;
  std::set<std::string> touched_;
  std::shared_ptr<files::FaultHook> hook_;
  std::thread worker_;
  std::thread::id workerId_;
  int busy_ = 0;  // jobs being done
  bool draining_ = false;
  bool stopping_ = false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  bool background_ = false;  // no threads
#else
  bool background_ = true;
#endif
};

Queue& queue();

// Does a job's system calls: the folder, the damaged file, the replacement.
void execute(Job& job, const std::string& damagedBy, const files::FaultHook& hook);

}  // namespace kh::storage::detail
