#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The application's per-user data folder (created on first use); the storage service
// (Storage.h) reads and writes what is kept in it.
const std::filesystem::path& persistentDataPath();
void setPersistentDataPath(std::filesystem::path path);

// Reads a whole file of the game's own (an asset); false if it cannot be opened or read. The
// files the game keeps in its data folder are read through the storage service (Storage.h).
bool readFile(const std::filesystem::path& file, std::string& out);

// Shows a short message to the player for a few seconds (drawn over the game by the desktop
// backend; headless runs only keep it). A notice still shown stays above the new one, up to
// three lines; "" clears it.
void showNotice(std::string text);
// The notice to show now, or "" once its few seconds are over.
std::string currentNotice();

}  // namespace kh
