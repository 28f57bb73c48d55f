#pragma once

// The system calls behind the storage service (Storage.h): a bounded read that never blocks
// and never follows a link, an atomic replacement through a temporary file of a unique name,
// moving a damaged file aside, removing temporary files a cut save left, and the data folder's
// lock. Nothing here keeps state or reports anything: the service does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kh::storage::files {

namespace fs = std::filesystem;

enum class Outcome { Read, Missing, Damaged, Unreadable };

struct Contents {
  Outcome outcome = Outcome::Missing;
  std::string bytes;  // Read: the whole file
  std::string why;    // Damaged, Unreadable: the reason, in a player's words
};

// Reads a regular file of at most maxBytes. It is opened without blocking (a FIFO cannot hold
// the game) and, unless followLinks, without following a symbolic link. A link, a FIFO, a
// socket, a device or a file larger than maxBytes is Damaged; a folder, a file without read
// permission or an I/O error is Unreadable.
Contents readBounded(const fs::path& file, uint64_t maxBytes, bool followLinks);

// The steps of a replacement, for the fault hook.
enum class Step { Create, Write, Flush, Rename };
// Asked before each step with the file and its temporary name; a non-zero errno it returns makes
// the step fail as the system would. It may also sleep (a slow disk) or put something at the
// temporary name (a planted link).
using FaultHook = std::function<int(Step, const fs::path& file, const fs::path& temporary)>;

// Replaces file with bytes: a new file of a unique name in the same folder (created with
// O_EXCL and O_NOFOLLOW, so nothing already there is written through), given the old file's
// mode, written, flushed, renamed over the old one; then the folder is flushed. Returns "" or
// what failed ("write: No space left on device"); on failure the old file is untouched and the
// temporary removed.
std::string replace(const fs::path& file, std::span<const uint8_t> bytes, const FaultHook& hook);

// Moves file aside as file + suffix, the older copies becoming suffix.1, suffix.2 up to
// copies in all (the oldest dropped). Returns "" or what failed; movedTo is the new name, or
// empty when there was no file.
std::string moveAside(const fs::path& file, const std::string& suffix, int copies,
                      fs::path& movedTo);

// Whether name is a temporary file name of a replacement (NAME.tmp-XXXXXXXX), or of an older
// build's (NAME.tmp).
bool isTemporaryName(const std::string& name);
// Removes the regular files and links in folder that are temporary names left by a save that
// was cut short; returns what it removed.
std::vector<fs::path> removeTemporaries(const fs::path& folder);

// Takes an advisory lock on the folder (a lock file in it), held while the process lives.
// Returns "" when it is ours; otherwise busy is set when another process holds it, and the
// reason says who or why it could not be taken.
std::string lockFolder(const fs::path& folder, bool& busy);
// Lets the lock go (tests).
void unlockFolder();

}  // namespace kh::storage::files
