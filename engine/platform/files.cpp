/*
 * Finds the data folder from the environment and does file work with direct POSIX calls, turning
 * failures into false, nullopt or an empty string. Reads are bounded by a size limit that is
 * checked both before and during the read. Atomic writes go through a temporary file beside the
 * target, in the order write, fsync, close, rename, then a sync of the folder. The only shared
 * state is the failure stage set by tests and the counter that keeps temporary names apart, both
 * atomic.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {

// The stage stays set until it is changed, so writes keep failing there until None is stored
// again.
std::atomic<WriteStage> g_writeFailure{WriteStage::None};

bool FailsAt(WriteStage stage) { return g_writeFailure.load() == stage; }

// An unset variable and an empty one give the same result, and callers treat both as not set.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The size test keeps the root: "/a//" becomes "/a", but "/" stays "/".
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // No HOME (a service or a bare test runner): ask the password database.
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // A return of 0 with found still null means that the user has no entry. pw_dir points into
  // buffer, so it is copied into the returned string before buffer goes away.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

std::string ParentFolder(const std::string& path) {
  // "save.dat" gives ".", "/save.dat" gives "/" and "/a/b" gives "/a".
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write may take only part of the data, so the loop goes on from the first byte not yet
    // written. A call interrupted by a signal before it wrote anything is repeated.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; failures here do not undo a finished rename.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetWriteFailureForTests(WriteStage stage) { g_writeFailure.store(stage); }

std::string DataFolder() {
  const std::string override = Env("COUNTERSTEER_DATA_DIR");
  if (!override.empty()) return StripTrailingSeparators(override);
  std::string base = Env("XDG_DATA_HOME");
  // The XDG rules say a relative value is to be ignored.
  if (base.empty() || base.front() != '/') base = StripTrailingSeparators(HomeFolder()) + "/.local/share";
  base = StripTrailingSeparators(base);
  // A base of "/" is dropped so that the result does not start with two slashes.
  return (base == "/" ? std::string() : base) + "/countersteer";
}

std::string EnsureDataFolder() {
  std::string folder = DataFolder();
  return CreateFolders(folder) ? folder : std::string();
}

// "a/" and "/b" give "a/b". With an empty first part the second is returned as it is, so "/b"
// stays absolute.
std::string JoinPath(std::string_view a, std::string_view b) {
  std::string out(a);
  while (!b.empty() && b.front() == '/' && !out.empty()) b.remove_prefix(1);
  if (!out.empty() && !b.empty() && out.back() != '/') out += '/';
  out += b;
  return out;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  std::string partial;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one is skipped.
    partial = path.substr(0, next);
    if (!partial.empty() && !FolderExists(partial)) {
      // EEXIST is accepted because another process may create the folder after the check above. If
      // the name belongs to a file instead, the final FolderExists answers false.
      if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    pos = next + 1;
  }
  return FolderExists(path);
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // fstat looks at the file already open, so the checks hold for the one that is read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while we read it; the limit still holds.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return out;
}

std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes) {
  auto bytes = ReadAllBytes(path, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> data) {
  if (path.empty() || path.back() == '/' || FolderExists(path)) return false;
  static std::atomic<unsigned> counter{0};
  // The process id separates running programs and the counter separates calls within one. The file
  // sits beside the target because rename cannot cross file systems.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  const int fd = FailsAt(WriteStage::Open)
                     ? -1
                     : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = !FailsAt(WriteStage::Write) && WriteFully(fd, data.data(), data.size());
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  ok = ok && !FailsAt(WriteStage::Sync) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when an earlier
  // stage failed.
  ok = (::close(fd) == 0) && ok;
  ok = ok && !FailsAt(WriteStage::Rename) && ::rename(temp.c_str(), path.c_str()) == 0;
  // The target is still untouched here, so only the temporary file has to go.
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(ParentFolder(path));
  return true;
}

bool WriteAllTextAtomic(const std::string& path, std::string_view text) {
  return WriteAllBytesAtomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!FileExists(from) || to.empty() || FolderExists(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolder(ParentFolder(to));
  return true;
}

bool DeleteFile(const std::string& path) {
  if (path.empty() || FolderExists(path)) return false;
  if (::unlink(path.c_str()) == 0) return true;
  // A file that was already missing counts as deleted; other errors do not.
  return errno == ENOENT;
}

}  // namespace engine
