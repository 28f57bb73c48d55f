#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kh {

// Writes one plain line to the debug log (standard error unless captured).
void log(std::string_view line);
// Sends every log line to sink instead (tests); an empty function restores standard error.
void setLogSink(std::function<void(std::string_view)> sink);

// The shared random generator.
namespace random {
// Reseeds the generator.
void seed(uint64_t seed);
// Where the generator stands: its last seed and the draws made since (a replay restores it).
struct State {
  uint64_t seed = 0;
  uint64_t draws = 0;
};
State state();
void restore(State state);
// An integer in [a, b); a when b <= a.
int range(int a, int b);
// A float between the two bounds, in either order, both included.
float range(float a, float b);
}  // namespace random

// The current culture's digit grouping for the "N0" format.
void setCulture(std::string_view name);  // "en-US", "de_DE.UTF-8", "fr"...
// Sets the culture from LC_ALL, LC_NUMERIC or LANG (English when none is set).
void setCultureFromEnvironment();
const std::string& groupSeparator();
// A whole number with the current culture's group separator ("12,345"), "N0".
std::string formatN0(int64_t value);

// The application's per-user data folder (created on first use).
const std::filesystem::path& persistentDataPath();
void setPersistentDataPath(std::filesystem::path path);

// The same replacement written off the frame: with background writes on, a worker thread
// writes the queued files in order (a newer write of a file still waiting replaces it);
// otherwise it is written at once. done, if given, gets the result and what failed on the frame
// loop (at once when written at once, else from deliverFinishedWrites).
void writeFileAtomicAsync(const std::filesystem::path& file, std::vector<uint8_t> bytes,
                          std::function<void(bool ok, const std::string& why)> done = {});
// Runs a task on the same worker, in order with the writes (at once when they are off). The
// task must not touch the world; it may write files with writeFileAtomic.
void runInBackground(std::function<void()> task);
// Turns background writes on (the windowed game) or off (headless, tests: the default).
void setBackgroundWrites(bool on);
// Runs the done calls of the writes finished since the last call (the frame loop).
void deliverFinishedWrites();
// Waits until every queued write is on disk (a read of a saved file comes after it).
void waitForPendingWrites();
// Waits until every queued write is on disk and delivers their results (exit, tests).
void finishPendingWrites();
// Replaces the file with these bytes atomically: a new file beside it (file + ".tmp") is
// written, flushed and renamed over the old one. On failure the old file is untouched, false
// is returned and why (if given) says what failed ("No space left on device").
bool writeFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                     std::string* why = nullptr);
// Tests: asked before each atomic write; a non-zero errno it returns makes that write fail as
// the system would (ENOSPC for a full disk, EROFS for a read-only one). Empty for none.
void setWriteFaultHook(std::function<int(const std::filesystem::path&)> hook);
// Called with each file writeFileAtomic has replaced (the browser build copies its saves to the
// browser's storage from here); none by default.
void setFileSavedHook(std::function<void(const std::filesystem::path&)> hook);
// Reads a whole file; false if it cannot be opened or read.
bool readFile(const std::filesystem::path& file, std::string& out);

enum class ReadStatus {
  Read,       // out holds the whole file
  Missing,    // no such file (nor its folder)
  Unreadable  // it is there but cannot be read (permission, I/O error, a folder); see why
};
// Reads a whole file, telling a missing file from one that cannot be read.
ReadStatus readFileStatus(const std::filesystem::path& file, std::string& out, std::string& why);

// Shows a short message to the player for a few seconds (drawn over the game by the desktop
// backend; headless runs only keep it). A notice still shown stays above the new one, up to
// three lines; "" clears it.
void showNotice(std::string text);
// The notice to show now, or "" once its few seconds are over.
std::string currentNotice();

}  // namespace kh
