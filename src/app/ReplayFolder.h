#pragma once

#include <filesystem>

namespace app {

// The data folder of a replay of its own, in the temporary folder
// ("kagehop-replay-<process id>-XXXXXX"): removed when the replay ends, also when the process
// exits on its own (a window whose display went away ends the program there) or is told to
// stop (it then ends its replay first). Folders that a replay no longer running left behind
// (killed outright) are removed when the next replay starts.
class ReplayFolder {
 public:
  ReplayFolder() = default;
  ~ReplayFolder() { remove(); }
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  // Makes the folder; false when it cannot.
  bool make();
  // Removes the folder and everything in it (again: nothing).
  void remove();
  const std::filesystem::path& path() const { return path_; }

  // True once the process was asked to stop (a terminal closed, a kill): the replay ends.
  static bool stopRequested();
  // Removes the replay folders of processes that no longer run; returns how many.
  static int sweepStale(const std::filesystem::path& temp);

 private:
  std::filesystem::path path_;
};

}  // namespace app
