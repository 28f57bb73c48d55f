/*
 * Replaces a file in one step, so that its path leads to either the old contents or the complete
 * new ones. The bytes go into a temporary file beside the target, which gets its mode, is flushed
 * and is then renamed over the path. The first error skips the remaining steps and becomes the
 * result; an empty string means success.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string directoryOf(const std::string& path) {
  // "a/b.dat" gives "a", "/b.dat" gives "/" and "b.dat" gives ".".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, hence the loop; zero counts as failure, so it
    // cannot spin forever.
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::string tempName = path + ".tmp-XXXXXX";
  // mkstemp overwrites the X characters in place, so it needs a writable, zero-terminated copy.
  std::vector<char> name(tempName.begin(), tempName.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return systemError("cannot create a temporary file beside " + path);
  tempName = name.data();

  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  std::string error;
  if (::fchmod(fd, mode) != 0) error = systemError("cannot set the mode of " + tempName);
  if (error.empty() && !writeAll(fd, bytes)) error = systemError("cannot write " + tempName);
  // Flushing before the rename keeps a crash from leaving the path on unwritten data.
  if (error.empty() && ::fsync(fd) != 0) error = systemError("cannot flush " + tempName);
  if (::close(fd) != 0 && error.empty()) error = systemError("cannot close " + tempName);
  if (error.empty() && ::rename(tempName.c_str(), path.c_str()) != 0) {
    error = systemError("cannot replace " + path);
  }
  if (!error.empty()) {
    ::unlink(tempName.c_str());
    return error;
  }
  // Make the rename itself durable; the new file is in place even if this fails.
  const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}
