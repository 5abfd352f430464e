#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/log/Log.h"

namespace orbix {
namespace {

void LogFailure(std::string_view what, const std::filesystem::path& path, int error) {
  Log::Error("[Storage] " + std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

}  // namespace

bool DurableFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    LogFailure("cannot create the folder of", path, ec.value());
    return false;
  }

  // A fixed temporary name: a write killed half-way leaves at most one stale file, which
  // the next write truncates.
  std::filesystem::path temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogFailure("cannot create", temp, errno);
    return false;
  }
  // Raw write(2): there is no user-space buffer to flush before fsync.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    LogFailure("cannot write", temp, error);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    LogFailure("cannot replace", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Without this the rename itself may be lost on a power cut.
  return SyncFolder(folder);
}

std::optional<std::string> DurableFile::Read(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) LogFailure("cannot open", path, errno);
    return std::nullopt;
  }
  std::string out;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      LogFailure("cannot read", path, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  return out;
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    LogFailure("cannot open folder", folder, errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  if (!ok) LogFailure("cannot sync folder", folder, error);
  return ok;
}

}  // namespace orbix
