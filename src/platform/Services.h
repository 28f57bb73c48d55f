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

// Replaces the file with these bytes atomically: a new file beside it is written, flushed and
// renamed over the old one. On failure the old file is untouched and false is returned.
bool writeFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes);
// The same replacement written off the frame: with background writes on, a worker thread
// writes the queued files in order (a newer write of a file still waiting replaces it);
// otherwise it is written at once. done, if given, gets the result on the frame loop (at
// once when written at once, else from deliverFinishedWrites).
void writeFileAtomicAsync(const std::filesystem::path& file, std::vector<uint8_t> bytes,
                          std::function<void(bool ok)> done = {});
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
// Reads a whole file; false if it cannot be opened or read.
bool readFile(const std::filesystem::path& file, std::string& out);

}  // namespace kh
