/*
 * Does the POSIX work of reading, replacing, setting aside and locking files, handing each failure
 * back as a value or a text. A replacement goes from createTemporary through fillTemporary to a
 * rename over the old name and a flush of the folder, so the new bytes are complete before the
 * name points at them. The cleanup of leftovers relies on the same name pattern that temporaryFor
 * builds. Little outlives a call: the lock's descriptor, and the counter and random state behind
 * temporary names.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace kh::storage::files {

namespace {

// Shared by temporaryFor, which builds names, and isTemporaryName, which recognises them. Changing
// this or the suffix length leaves files with the former pattern unrecognised by the cleanup.
constexpr const char* kTemporary = ".tmp-";
constexpr size_t kTemporarySuffix = 8;  // random letters and digits after ".tmp-"
constexpr const char* kLockName = "kagehop.lock";

std::string systemError(const std::string& step, int error) {
  return step + ": " + std::strerror(error);
}

// What a file that is not regular is, for the message.
std::string oddKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

Contents damaged(std::string why) { return {Outcome::Damaged, {}, std::move(why)}; }
Contents unreadable(std::string why) { return {Outcome::Unreadable, {}, std::move(why)}; }

// Reads everything from fd, refusing more than maxBytes.
Contents readAll(int fd, uint64_t expected, uint64_t maxBytes) {
  std::string text;
  // Only a hint from the size seen at opening; the loop reads to the end of the file, whatever
  // that size was.
  text.reserve(size_t(expected));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(std::strerror(errno));
    if (n == 0) break;
    // Checked before the append, so text never grows past the limit. With maxBytes 20000, blocks
    // of 16384 and 3616 bytes pass, and one more byte is refused.
    if (text.size() + size_t(n) > maxBytes)  // it grew while being read
      return damaged("larger than " + std::to_string(maxBytes) + " bytes");
    text.append(buffer, size_t(n));
  }
  return {Outcome::Read, std::move(text), {}};
}

// A name no other replacement uses: the process, a counter and random letters.
fs::path temporaryFor(const fs::path& file) {
  static std::atomic<uint64_t> counter{0};
  // One generator per thread, so drawing from it needs no lock; the atomic counter is what the
  // threads share.
  thread_local std::mt19937_64 random{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937_64::result_type bits = random() ^ counter.fetch_add(1);
  std::string suffix;
  // Takes the base-36 digits of bits, lowest first: 37 gives 'b' (37 % 36 = 1), then 'b' (37 / 36
  // = 1), then six times 'a'.
  for (size_t i = 0; i < kTemporarySuffix; ++i, bits /= 36) suffix += kLetters[bits % 36];
  // Appending to the path itself keeps the temporary in the file's own folder. The later rename
  // needs both names on one file system.
  fs::path tmp = file;
  tmp += kTemporary + suffix;
  return tmp;
}

// Opens a new temporary file beside file; never one that is already there (a planted link).
int createTemporary(const fs::path& file, const FaultHook& hook, fs::path& tmp, std::string& why) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = temporaryFor(file);
    if (int fault = hook ? hook(Step::Create, file, tmp) : 0) {
      why = systemError("create " + tmp.string(), fault);
      return -1;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno == EINTR || errno == EEXIST) continue;  // taken: another name
    why = systemError("create " + tmp.string(), errno);
    return -1;
  }
  why = "create: no free temporary name beside " + file.string();
  return -1;
}

// A write may take only part of the bytes: if 4 of 10 are taken, the next turn offers the
// remaining 6. An interrupted call is repeated with the same bytes.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(size_t(n));
  }
  return true;
}

// Writes, keeps the mode and flushes the open temporary; "" or what failed.
std::string fillTemporary(int fd, const fs::path& file, const fs::path& tmp,
                          std::span<const uint8_t> bytes, const FaultHook& hook) {
  // The file keeps its permissions; a new one gets the usual ones (0666 less the umask).
  struct stat old {};
  // lstat looks at the name itself, so a symbolic link there does not lend its target's mode. With
  // no regular file at the name, the mode given at creation stays.
  if (::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    return systemError("keep the mode", errno);
  if (int fault = hook ? hook(Step::Write, file, tmp) : 0) return systemError("write", fault);
  if (!writeAll(fd, bytes)) return systemError("write", errno);
  if (int fault = hook ? hook(Step::Flush, file, tmp) : 0) return systemError("flush", fault);
  // Must come before the rename: otherwise a crash could leave the final name pointing at a file
  // whose data never reached the disk.
  if (::fsync(fd) != 0) return systemError("flush", errno);
  return {};
}

void flushFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a folder that cannot be flushed still holds the new file
  ::close(fd);
}

// Age 0 is the newest copy and has no number: "a.dat" with suffix ".bad" gives "a.dat.bad", and
// age 2 gives "a.dat.bad.2".
fs::path copyName(const fs::path& file, const std::string& suffix, int age) {
  fs::path p = file;
  p += suffix;
  if (age > 0) p += "." + std::to_string(age);
  return p;
}

// A link counts as present even when its target is missing, since lstat does not follow it.
bool present(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// Holds -1 while no lock is held.
int& lockFd() {
  static int fd = -1;
  return fd;
}

}  // namespace

Contents readBounded(const fs::path& file, uint64_t maxBytes, bool followLinks) {
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    const int error = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either;
    // both cases return the default outcome, Missing.
    if (error == ENOENT || error == ENOTDIR) return {};
    if (error == ELOOP && !followLinks) return damaged("a symbolic link, not a file");
    if (error == ENXIO) return damaged("not a regular file");  // a socket
    return unreadable(std::strerror(error));
  }
  // The checks ask the open descriptor, not the path, so they describe the very file that is read
  // even if the name is replaced meanwhile.
  struct stat st {};
  Contents out;
  if (::fstat(fd, &st) != 0)
    out = unreadable(std::strerror(errno));
  else if (S_ISDIR(st.st_mode))
    out = unreadable(std::strerror(EISDIR));
  else if (!S_ISREG(st.st_mode))
    out = damaged(oddKind(st.st_mode) + ", not a file");
  else if (uint64_t(st.st_size) > maxBytes)
    out = damaged(std::to_string(st.st_size) + " bytes, more than such a file can hold (" +
                  std::to_string(maxBytes) + ")");
  else
    out = readAll(fd, uint64_t(st.st_size), maxBytes);
  ::close(fd);
  return out;
}

// Once why is set, the remaining steps are skipped and the temporary is removed. Nothing touches
// the old file's contents before the rename.
std::string replace(const fs::path& file, std::span<const uint8_t> bytes, const FaultHook& hook) {
  fs::path tmp;
  std::string why;
  int fd = createTemporary(file, hook, tmp, why);
  if (fd < 0) return why;
  why = fillTemporary(fd, file, tmp, bytes, hook);
  // close stands first in the condition so that the descriptor is released even after a failed
  // fill; the earlier reason is then kept.
  if (::close(fd) != 0 && why.empty()) why = systemError("close", errno);
  if (why.empty())
    if (int fault = hook ? hook(Step::Rename, file, tmp) : 0) why = systemError("rename", fault);
  if (why.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) why = systemError("rename", errno);
  if (!why.empty()) {
    ::unlink(
        tmp.c_str());  // ours: created with O_EXCL (a link put there later goes, not its target)
    return why;
  }
  flushFolder(file.parent_path());
  return {};
}

// Expects copies to be at least 1. With copies 3, suffix.2 is deleted, suffix.1 becomes suffix.2,
// suffix becomes suffix.1, and the file takes the plain suffix.
std::string moveAside(const fs::path& file, const std::string& suffix, int copies,
                      fs::path& movedTo) {
  movedTo.clear();
  if (!present(file)) return {};
  ::unlink(copyName(file, suffix, copies - 1).c_str());
  // Goes from the oldest to the newest, so each rename finds its target name already vacated.
  // Going the other way would overwrite the older copies.
  for (int age = copies - 2; age >= 0; --age)
    if (present(copyName(file, suffix, age)))
      ::rename(copyName(file, suffix, age).c_str(), copyName(file, suffix, age + 1).c_str());
  const fs::path to = copyName(file, suffix, 0);
  if (::rename(file.c_str(), to.c_str()) != 0) return std::strerror(errno);
  flushFolder(file.parent_path());
  movedTo = to;
  return {};
}

// Something must stand before the pattern: "a.tmp" matches but ".tmp" alone does not.
// "save.tmp-abcdefgh" matches because 4 + 5 + 8 is its whole length of 17. The suffix is judged by
// its length alone.
bool isTemporaryName(const std::string& name) {
  const std::string legacy = ".tmp";
  if (name.size() > legacy.size() && name.ends_with(legacy)) return true;
  const size_t at = name.rfind(kTemporary);
  return at != std::string::npos && at > 0 &&
         name.size() == at + std::strlen(kTemporary) + kTemporarySuffix;
}

std::vector<fs::path> removeTemporaries(const fs::path& folder) {
  std::vector<fs::path> removed;
  std::error_code ec;
  // A folder that cannot be opened sets ec, and the result is empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryName(name)) continue;
    // Looks at the entry itself, so a link is removed as a link, and a folder with a matching name
    // is left alone.
    const fs::file_status st = it->symlink_status(ec);
    if (ec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
    if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
  }
  return removed;
}

// Lets go of a lock this process already holds before trying the new one, so at most one folder is
// locked at a time, and a failed call leaves none.
std::string lockFolder(const fs::path& folder, bool& busy) {
  busy = false;
  unlockFolder();
  const fs::path file = folder / kLockName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return systemError("cannot open " + file.string(), errno);
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // process.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    if (error == EWOULDBLOCK) {
      busy = true;
      char pid[32] = {};
      // The holder writes its process number after locking, so the file can still be empty here;
      // the message then leaves the number out.
      ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      ::close(fd);
      std::string who = n > 0 ? std::string(pid, size_t(n)) : "";
      while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
      return who.empty() ? "in use by another Kagehop"
                         : "in use by another Kagehop (process " + who + ")";
    }
    ::close(fd);
    return systemError("cannot lock " + file.string(), error);
  }
  // Who holds it, for the message a second game gives.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter number would leave a tail: "678" written over "12345" would read
  // as "678", then "5" on a second line. A failure is ignored because the text only serves the
  // message, not the lock.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  // The descriptor stays open on purpose: the lock lasts as long as it does.
  lockFd() = fd;
  return {};
}

void unlockFolder() {
  if (lockFd() < 0) return;
  ::close(lockFd());  // closing the only descriptor releases the lock
  lockFd() = -1;
}

}  // namespace kh::storage::files
