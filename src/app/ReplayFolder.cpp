/*
 * Gives one replay a temporary data folder and sees that it goes away again. make() first sweeps
 * folders whose process has died, then creates its own and notes it both in the object and in a
 * global. The destructor covers the normal end; the global serves the exit handler when the
 * process exits without unwinding to it. Stop signals only set a flag, so the replay loop has to
 * ask stopRequested().
 */
#include "app/ReplayFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "kagehop-replay-";

// A signal handler may safely write only very simple objects, such as this type; removing the
// folder inside the handler would not be allowed.
volatile sig_atomic_t gStop = 0;
std::string gFolder;  // the folder to remove if the process exits while it is there

void removeAtExit() {
  if (gFolder.empty()) return;
  std::error_code ec;
  fs::remove_all(gFolder, ec);
  gFolder.clear();
}

void onStop(int) { gStop = 1; }

void installOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(removeAtExit);
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}

// The process id in a replay folder's name, or 0.
pid_t ownerOf(std::string_view name) {
  // "kagehop-replay-4321-aB3xYz" gives 4321; "kagehop-replay-x" and "kagehop-replay-0-a" give 0,
  // which sweepStale() skips.
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  long pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end == name.data() || *end != '-' || pid <= 0) return 0;
  return pid_t(pid);
}

}  // namespace

bool ReplayFolder::make() {
  installOnce();
  const fs::path temp = fs::temp_directory_path();
  sweepStale(temp);
  std::string pattern =
      (temp / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the six X in place, so pattern holds the real name only after this call.
  if (!::mkdtemp(pattern.data())) return false;
  path_ = pattern;
  gFolder = pattern;
  return true;
}

void ReplayFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (gFolder == path_.string()) gFolder.clear();
  path_.clear();
}

bool ReplayFolder::stopRequested() { return gStop != 0; }

int ReplayFolder::sweepStale(const fs::path& temp) {
  int removed = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(temp, ec)) {
    const pid_t owner = ownerOf(e.path().filename().string());
    if (owner <= 0 || owner == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests the process. Failure with EPERM means it exists
    // under another user, so only ESRCH lets the folder be deleted.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
    std::error_code rm;
    fs::remove_all(e.path(), rm);
    if (!rm) ++removed;
  }
  return removed;
}

}  // namespace app
