/*
 * Reads and writes the game's kept files through one shared queue. Under the queue's mutex a call
 * updates the state held for its path and pushes a job; finished jobs and refusals come back as
 * reports. deliver() takes those out and, with the mutex released, turns them into log lines,
 * notices and callbacks, which may therefore call back into the storage. When writes are not in
 * the background, the calls that queue work deliver at once. A file's newest contents stay in
 * memory and answer reads before the disk does.
 */
#include "platform/Storage.h"

#include <atomic>
#include <utility>

#include "platform/Services.h"
#include "platform/storage/Queue.h"

namespace kh::storage {

namespace {

using detail::Job;
using detail::queue;
using detail::Report;
namespace fs = std::filesystem;

// The texts are pieces of sentences, so their wording has to fit: the notice reads "The saved
// profile was damaged: it is kept as ... and a fresh one starts".
struct KindRow {
  Kind kind;
  KindInfo info;
  const char* fresh;  // what follows a damaged file: "a fresh one starts"
};

// Every kind of kept file: what it holds, the largest file it can be (the profile and the
// progress are a few hundred bytes, the JSON files a few kilobytes; a replay is at most what the
// recorder keeps: an hour of frames), and where a damaged one goes.
constexpr uint64_t kKiB = 1024, kMiB = 1024 * kKiB;
const KindRow kKinds[] = {
    {Kind::Profile, {"profile", false, 64 * kKiB, ".damaged", 3}, "a fresh one starts"},
    {Kind::Progress, {"level and experience", true, 16 * kKiB, ".damaged", 3}, "they start afresh"},
    {Kind::Settings, {"settings", true, 256 * kKiB, ".bad", 1}, "the defaults are used"},
    {Kind::Stats, {"statistics", true, 256 * kKiB, ".bad", 1}, "they start from zero"},
    {Kind::Replay, {"replay", false, 64 * kMiB, ".damaged", 3}, "a new one replaces it"},
    {Kind::Daily, {"daily results", true, 256 * kKiB, ".bad", 1}, "they start afresh"},
    // A point every 0.05 s of an hour's run, a few bytes each.
    {Kind::Track, {"ghost track", false, 8 * kMiB, ".damaged", 1}, "a new one replaces it"},
    {Kind::Archive, {"progress archive", false, 256 * kMiB, ".damaged", 1}, "it is not used"},
};

// Rows are found by kind, not by position; a kind without a row would be treated as the first one.
const KindRow& row(Kind kind) {
  for (const KindRow& r : kKinds)
    if (r.kind == kind) return r;
  return kKinds[0];
}

// Counts how often a thread other than the queue's worker had to wait, in Contents::get() or in
// flush(). Atomic because get() may run on several threads at once.
std::atomic<uint64_t>& waitCount() {
  static std::atomic<uint64_t> n{0};
  return n;
}

// Called for a write or a removal that succeeded, not for a file that was only moved aside.
std::function<void(const fs::path&)>& landedHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

std::string unreadableNotice(Kind kind, const std::string& why) {
  const KindInfo& k = info(kind);
  return std::string("Cannot read the saved ") + k.what + " (" + why +
         "): " + (k.plural ? "they are" : "it is") + " not saved while the game runs";
}

// Reports right away when writes are not in the background (nothing else would).
void deliverIfAtOnce() {
  bool atOnce;
  {
    // The lock ends with this block because deliver() takes the same mutex itself.
    std::lock_guard lock(queue().mutex);
    atOnce = !queue().background();
  }
  if (atOnce) deliver();
}

void reportMovedAside(const Job& job) {
  const KindInfo& k = info(job.kind);
  // A reason may say "damaged (...)" itself.
  const std::string& why = job.damagedBy;
  // A reason "too short" is logged as "damaged (too short)", while one that already begins with
  // "damaged" is used as it is.
  log(job.file.string() + " is " +
      (why.rfind("damaged", 0) == 0 ? why : "damaged (" + why + ")") + ": moved aside as " +
      job.movedTo.string());
  showNotice(std::string("The saved ") + k.what + (k.plural ? " were" : " was") +
             " damaged: " + (k.plural ? "they are" : "it is") + " kept as " +
             job.movedTo.filename().string() + " and " + row(job.kind).fresh);
}

// The error policy, when a job has landed on the frame loop.
void reportLanded(Job& job) {
  const KindInfo& k = info(job.kind);
  // Said first and whatever the job was for, since any job that carries movedTo has set a damaged
  // file aside.
  if (!job.movedTo.empty()) reportMovedAside(job);
  std::string wasFailing;
  std::vector<std::function<void(bool)>> then;
  bool lastOk = true;
  {
    std::lock_guard lock(queue().mutex);
    detail::FileState& st = queue().state(job.file);
    // Stores this write's reason, or "" on success, and takes out the one before it. That earlier
    // reason is how a success after a failure is recognised and logged as "again".
    if (job.write) wasFailing = std::exchange(st.failing, job.ok ? "" : job.why);
    // Those waiting for the file are called only when no job for it is left; otherwise they stay
    // for the report of a later one.
    if (st.pending == 0) then = std::exchange(st.whenWritten, {});
    lastOk = st.lastOk;
  }
  if (job.remove) {
    if (!job.ok)
      log("Cannot remove " + job.file.string() + " (" + job.why + ")");
    else if (auto& hook = landedHook())
      hook(job.file);
  } else if (!job.ok) {
    log("Cannot save " + job.file.string() + " (" + job.why +
        "): the file on disk is unchanged and the next save tries again");
    // The player sees the system's reason; the log has the whole story.
    const size_t colon = job.why.rfind(": ");
    showNotice(std::string("Could not save the ") + k.what + ": " +
               (colon == std::string::npos ? job.why : job.why.substr(colon + 2)));
  } else if (job.write) {
    if (!wasFailing.empty()) log("Saved " + job.file.string() + " again");
    if (auto& hook = landedHook()) hook(job.file);
  }
  // The callbacks run without the mutex, so they may write again. The job's own come before those
  // that wait for the whole file.
  for (Done& d : job.done)
    if (d) d(job.ok, job.why);
  for (auto& t : then) t(lastOk);
}

// A file that is there and cannot be read: said once, shown each time.
void noteUnreadable(const File& file, const fs::path& path, const std::string& why) {
  Report r;
  r.notice = unreadableNotice(file.kind, why);
  std::lock_guard lock(queue().mutex);
  detail::FileState& st = queue().state(path);
  // Only the first failure is logged, while the notice goes out each time. Once st.unreadable is
  // set, write() refuses the file.
  if (st.unreadable.empty())
    r.log = "Cannot read " + path.string() + " (" + why +
            "): it is left as it is and the game plays on without saving the " +
            info(file.kind).what;
  st.unreadable = why;
  queue().report(std::move(r));
}

}  // namespace

const KindInfo& info(Kind kind) { return row(kind).info; }

fs::path File::path() const { return persistentDataPath() / name; }

std::shared_ptr<Contents> Contents::of(std::vector<uint8_t> bytes) {
  std::shared_ptr<Contents> c(new Contents);
  c->bytes_ = std::move(bytes);
  c->made_.store(true, std::memory_order_relaxed);  // before anyone else sees it
  return c;
}

// Nothing is made yet: make runs once, in the first get(), on whichever thread calls it. What it
// captures has to stay valid until then.
std::shared_ptr<Contents> Contents::madeBy(std::function<std::vector<uint8_t>()> make) {
  std::shared_ptr<Contents> c(new Contents);
  c->make_ = std::move(make);
  return c;
}

const std::vector<uint8_t>* Contents::get(std::string* why) {
  // Bytes once made never change: they are read without the lock, so a reader never waits
  // for another thread that is only looking at them.
  if (!made_.load(std::memory_order_acquire)) {
    // Tried first without blocking, only to find out whether this thread will have to wait and be
    // counted.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {  // another thread is making them
      if (!detail::queue().onWorker()) ++waitCount();
      lock.lock();
    }
    // Looked at again under the lock, as another thread may have finished the bytes while this one
    // waited.
    if (!made_.load(std::memory_order_relaxed)) {
      try {
        bytes_ = make_();
      } catch (const std::exception& e) {
        // A failed make is not tried again: later calls return null with the same reason.
        error_ = e.what();
      }
      // Lets go of whatever the function captured, as it is not needed again.
      make_ = {};
      // Set after bytes_ and error_. The release pairs with the acquire load above, so a thread
      // that sees true also sees both of them complete.
      made_.store(true, std::memory_order_release);
    }
  }
  if (!error_.empty()) {
    if (why) *why = error_;
    return nullptr;
  }
  return &bytes_;
}

// Prefers what was last handed to write(), even if it has not reached the disk or failed to.
// Damage found on disk queues a move aside, and an unreadable file blocks later writes.
ReadResult read(const File& file) {
  const fs::path path = file.path();
  std::shared_ptr<Contents> newest;
  bool movingAside = false, gone = false;
  {
    std::lock_guard lock(queue().mutex);
    queue().touch(path.parent_path());
    const detail::FileState& st = queue().state(path);
    newest = st.newest;
    movingAside = !st.damaged.empty();
    gone = st.gone;
  }
  if (newest) {
    // Runs outside the queue's mutex because it may have to make the bytes first. If making them
    // failed, the read goes on to the disk.
    if (const std::vector<uint8_t>* bytes = newest->get())
      return {Status::Read, std::string(bytes->begin(), bytes->end()), {}};
  }
    if (movingAside || gone) return {};  // as good as missing: it goes before the next write
  files::Contents c = files::readBounded(path, info(file.kind).maxBytes, false);
  // The outcome is converted by number, so Status and the outcome type of files have to list their
  // values in the same order.
  ReadResult out{Status(int(c.outcome)), std::move(c.bytes), std::move(c.why)};
  if (out.status == Status::Damaged) damaged(file, out.why);
  if (out.status == Status::Unreadable) noteUnreadable(file, path, out.why);
  deliverIfAtOnce();
  return out;
}

// For paths outside the data folder's bookkeeping: the result only goes back to the caller, with
// no file state touched, no notice and nothing moved aside.
ReadResult readOutside(const fs::path& path, Kind kind) {
  files::Contents c = files::readBounded(path, info(kind).maxBytes, true);
  return {Status(int(c.outcome)), std::move(c.bytes), std::move(c.why)};
}

// Queues the moving aside of a file whose contents turned out to be bad; read() calls it for
// damage it finds itself.
void damaged(const File& file, const std::string& reason) {
  const fs::path path = file.path();
  {
    std::unique_lock lock(queue().mutex);
    queue().touch(path.parent_path());
    detail::FileState& st = queue().state(path);
    // A move already waiting is not queued twice, and an unreadable file is left where it is.
    if (!st.damaged.empty() || !st.unreadable.empty()) return;
    // Must not be empty, because a non-empty reason is what marks the file as waiting to be moved.
    st.damaged = reason.empty() ? "damaged" : reason;
    auto job = std::make_unique<Job>();
    job->file = path;
    job->kind = file.kind;
    // With write and remove both false, the job does nothing but move the file aside.
    job->write = false;
    queue().push(lock, std::move(job));
  }
  deliverIfAtOnce();
}

// Returns false when the file is refused as unreadable; true means only that the write is queued,
// and done tells how it ended.
bool write(const File& file, std::shared_ptr<Contents> contents, Done done) {
  const fs::path path = file.path();
  bool queued = true;
  {
    std::unique_lock lock(queue().mutex);
    queue().touch(path.parent_path());
    detail::FileState& st = queue().state(path);
    // Set even when the write is refused below, so that read() still returns what the game last
    // saved. The job shares these contents; the bytes are not copied.
    st.newest = contents;  // what the game goes on with, written or not
    st.gone = false;
    if (!st.unreadable.empty()) {
      Report r;
      r.notice = unreadableNotice(file.kind, st.unreadable);
      // The callback of a refused write is not run here under the mutex; deliver() calls it with
      // false.
      if (done) r.refused.push_back(std::move(done));
      queue().report(std::move(r));
      queued = false;
    } else {
      auto job = std::make_unique<Job>();
      job->file = path;
      job->kind = file.kind;
      job->contents = std::move(contents);
      if (done) job->done.push_back(std::move(done));
      queue().push(lock, std::move(job));
    }
  }
  deliverIfAtOnce();
  return queued;
}

bool write(const File& file, std::vector<uint8_t> bytes, Done done) {
  return write(file, Contents::of(std::move(bytes)), std::move(done));
}

bool write(const File& file, std::string_view text, Done done) {
  return write(file, std::vector<uint8_t>(text.begin(), text.end()), std::move(done));
}

void remove(const File& file) {
  const fs::path path = file.path();
  {
    std::unique_lock lock(queue().mutex);
    queue().touch(path.parent_path());
    detail::FileState& st = queue().state(path);
    // Dropping the contents and setting gone make read() report the file as missing at once,
    // before the job has run.
    st.newest.reset();
    st.gone = true;
    auto job = std::make_unique<Job>();
    job->file = path;
    job->kind = file.kind;
    job->write = false;
    job->remove = true;
    queue().push(lock, std::move(job));
  }
  deliverIfAtOnce();
}

// Goes past the queue and does the work on the calling thread, so the outcome is known on return.
std::string writeOutside(const fs::path& path, std::span<const uint8_t> bytes) {
  return files::replace(path, bytes, {});
}

// Calls then with the outcome of the last job if none is pending, before this function returns.
// Otherwise it is kept until reportLanded() finds the file with no jobs left.
void whenWritten(const File& file, std::function<void(bool ok)> then) {
  bool now;
  bool ok;
  {
    std::lock_guard lock(queue().mutex);
    detail::FileState& st = queue().state(file.path());
    now = st.pending == 0;
    ok = st.lastOk;
    if (!now) st.whenWritten.push_back(std::move(then));
  }
  if (now) then(ok);
}

void deliver() {
  std::vector<Report> reports;
  {
    std::lock_guard lock(queue().mutex);
    // The reports are taken out under the lock and handled after it ends, since callbacks may call
    // write(), which needs the same mutex.
    reports = queue().takeReports();
  }
  for (Report& r : reports) {
    if (!r.log.empty()) log(r.log);
    if (!r.notice.empty()) showNotice(r.notice);
    for (Done& d : r.refused) d(false, "it cannot be read");
    if (r.job) reportLanded(*r.job);
  }
}

void flush() {
  std::unique_lock lock(queue().mutex);
  // The worker would be waiting for itself to finish.
  if (queue().onWorker()) return;
  // One flush counts as one wait at most, however many rounds it takes.
  bool counted = false;
  for (;;) {
    if (!counted && !queue().idle()) {
      ++waitCount();
      counted = true;
    }
    queue().waitIdle(lock);
    // Idle is not enough: delivering a report can queue new work, so the loop ends only when the
    // queue is idle and has no reports left.
    if (!queue().hasReports()) return;
    lock.unlock();
    deliver();  // its done calls may write again
    lock.lock();
  }
}

void setBackground(bool on) {
  {
    std::unique_lock lock(queue().mutex);
    queue().setBackground(lock, on);
  }
  // Reports present after the switch go out now rather than at the next deliver().
  deliver();
}

std::vector<std::string> unsaved() {
  std::lock_guard lock(queue().mutex);
  return queue().unsaved();
}

void forget() {
  // Lets queued jobs land and their callbacks run before the queue's state is dropped.
  flush();
  std::lock_guard lock(queue().mutex);
  queue().forget();
}

// Returns a message only when the folder is in use elsewhere. Any other failure to lock is logged
// and gives "", so an empty result does not prove that the lock is held.
std::string lockDataFolder() {
  const fs::path& folder = persistentDataPath();
  bool busy = false;
  std::string why = files::lockFolder(folder, busy);
  if (why.empty()) return {};
  if (busy) return "the data folder " + folder.string() + " is " + why;
  log("Cannot lock the data folder (" + why +
      "): another Kagehop on it could write it at the same time");
  return {};
}

void unlockDataFolder() { files::unlockFolder(); }

void setFaultHook(std::function<int(Step, const fs::path&, const fs::path&)> hook) {
  files::FaultHook h;
  // An empty hook has to stay empty: wrapped in the lambda it would look set, and calling it would
  // throw.
  if (hook)
    h = [hook = std::move(hook)](files::Step s, const fs::path& f, const fs::path& t) {
      // Converted by number, so both Step types need the same order of values.
      return hook(Step(int(s)), f, t);
    };
  std::lock_guard lock(queue().mutex);
  queue().setHook(std::move(h));
}

// Set without the queue's mutex; reportLanded() also reads it without.
void setLandedHook(std::function<void(const fs::path&)> hook) { landedHook() = std::move(hook); }

uint64_t waits() { return waitCount(); }

}  // namespace kh::storage
