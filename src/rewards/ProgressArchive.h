#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A player's whole progress in one file, to move it between a browser and a desktop: the
// profile and the progress save files byte for byte, and the kept state beside them
// (settings.json, stats.json, daily.json, the best run's and the days' replays and ghost
// tracks). Laid out as a header line, then each file as "file NAME SIZE" and its bytes, then a
// checksum over all of it.
namespace progress {

struct Entry {
  std::string name;
  std::string bytes;
};

// Whether a file of the data folder belongs in the archive (by name: the saves, the kept JSON
// files, best_run and daily_YYYY-MM-DD replays and tracks).
bool archived(const std::string& name);
// The archive of these files (names that do not belong are left out).
std::string pack(const std::vector<Entry>& files);
// Reads an archive; returns "" or what is wrong with it. Every length is bounded by the bytes
// that remain, names must belong and come once.
std::string unpack(const std::string& archive, std::vector<Entry>& out);

// Checks one file by what it must hold (the saves decode as their records, the JSON files
// read, replays and tracks are whole); returns "" or what is wrong. Replays are checked by
// the function the application gives (setReplayCheck), else by their envelope alone.
std::string check(const Entry& file);
void setReplayCheck(std::function<std::string(const std::string&)> check);

}  // namespace progress
