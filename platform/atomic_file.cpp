/*
 * Replaces a file so that readers see either the old content or the new, never a part. The bytes
 * go to a temporary file beside the target, are flushed to disk, and are then renamed over it;
 * last, the folder is flushed so the rename itself lasts. The order is essential: renaming before
 * the flush could leave an incomplete file after a crash.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

bool Failed(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal interrupted the call before anything was written; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the caller's message.
      if (n == 0) errno = EIO;
      return false;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const std::function<void()>& beforeRename) {
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  std::string tmpName = ".";  // appended: a literal + temporary makes the optimiser warn wrongly
  tmpName += target.filename().string();
  tmpName += ".tmp";
  // The same folder keeps the rename within one file system: "data/save.json" goes through
  // "data/.save.json.tmp".
  std::string tmp = (folder / tmpName).string();

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(error, "cannot write " + tmp, errno);
  bool written = WriteAll(fd, bytes);
  // Saved now because close may overwrite errno. It has meaning only when written is false.
  int err = errno;
  if (written && ::fsync(fd) != 0) {
    written = false;
    err = errno;
  }
  // Runs on every path so the descriptor is released, but its error counts only if nothing failed
  // earlier.
  if (::close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    ::unlink(tmp.c_str());
    return Failed(error, "cannot write " + tmp, err);
  }
  // At this point the new bytes are on disk while the target still has its old content.
  if (beforeRename) beforeRename();
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return Failed(error, "cannot replace " + path, err);
  }
  // The rename is an entry of the folder: flushed with it. A file system that cannot flush a
  // folder (EINVAL) keeps its entries by other means.
  std::string dir = folder.empty() ? std::string(".") : folder.string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on a false result no longer means the old file is in place: the rename has already
  // happened.
  if (dfd < 0) return Failed(error, "cannot open the folder " + dir + " to flush it", errno);
  bool synced = ::fsync(dfd) == 0 || errno == EINVAL;
  err = errno;
  ::close(dfd);
  if (!synced) return Failed(error, "cannot flush the folder " + dir, err);
  return true;
}

}  // namespace platform
