/*
 * Creates, appends to, copies and locks down files and folders that only their owner may use,
 * through POSIX calls. New files come from open_private, which fails if the name already exists,
 * so each caller decides what an existing name means. Descriptors are held by Fd, and bytes go out
 * through write_all. Failures return false with a message built from errno, so errno has to reach
 * that point unchanged.
 */
#include "platform/prefs/private_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace stv {

namespace fs = std::filesystem;

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closing reports the last write errors of some file systems.
  bool close() {
    // Forgetting the descriptor first keeps the destructor from closing the same number twice,
    // even when close reports an error.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string failure(const char* what, const fs::path& p) {
  return std::string(what) + " '" + p.string() + "': " + std::strerror(errno);
}

// open() applies the umask, which may take away the owner's own bits; set the mode exactly.
int open_private(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
    // close and unlink can overwrite errno, which callers use for their message and to recognise
    // EEXIST.
    const int saved = errno;
    ::close(fd);
    ::unlink(p.c_str());
    errno = saved;
    return -1;
  }
  return fd;
}

// A write may take fewer bytes than asked: if 6 of 10 are taken, data moves on by 6 and the loop
// runs again for the remaining 4. Size 0 succeeds without a write.
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The exclusive create fails with EEXIST for a link too, so the second open, with O_NOFOLLOW, is
// what turns a link into ELOOP. An existing file keeps its mode.
bool append_private_file(const fs::path& file, std::string_view text, std::string& error) {
  int raw = open_private(file);
  // O_NONBLOCK: opening a FIFO for writing would wait for a reader.
  if (raw < 0 && errno == EEXIST)
    raw = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  Fd fd(raw);
  if (fd.get() < 0 && errno == ELOOP) {
    error = "'" + file.string() + "' is a symbolic link; nothing is written through it";
    return false;
  }
  // ENXIO: a FIFO with no reader.
  if (fd.get() < 0 && errno != ENXIO) {
    error = failure("cannot open", file);
    return false;
  }
  struct stat st {};
  // A negative descriptor here means ENXIO, since other open errors have returned already.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "'" + file.string() + "' is not a regular file; nothing is written to it";
    return false;
  }
  if (!write_all(fd.get(), text.data(), text.size()) || !fd.close()) {
    error = failure("cannot write", file);
    return false;
  }
  return true;
}

bool create_private_file(const fs::path& file, std::string& error) {
  Fd fd(open_private(file));
  // Any existing name counts as success, whatever kind of file it is.
  if (fd.get() < 0 && errno == EEXIST) return true;
  if (fd.get() >= 0 && fd.close()) return true;
  error = failure("cannot create", file);
  return false;
}

bool copy_private_file(const fs::path& from, const fs::path& to, std::string& error) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    error = failure("cannot read", from);
    return false;
  }
  fs::path partial = to;
  partial += ".partial";
  Fd out(open_private(partial));
  // A ".partial" file that already exists ends the copy here and stays in place; the unlink below
  // removes only one this call created.
  if (out.get() < 0) {
    error = failure("cannot create", partial);
    return false;
  }
  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = failure("cannot read", from);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!write_all(out.get(), buffer, static_cast<size_t>(n))) {
      error = failure("cannot write", partial);
      ok = false;
      break;
    }
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete contents.
  if (ok && (::fsync(out.get()) != 0 || !out.close())) {
    error = failure("cannot write", partial);
    ok = false;
  }
  if (ok && ::rename(partial.c_str(), to.c_str()) != 0) {
    error = failure("cannot rename to", to);
    ok = false;
  }
  if (!ok) ::unlink(partial.c_str());
  return ok;
}

bool own_private_file(const fs::path& file, std::string& error) {
  // Without O_TRUNC an existing file keeps its bytes; the mode given here applies only to a new
  // file, so fchmod below covers both cases.
  Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (fd.get() < 0) {
    error = errno == ELOOP ? "'" + file.string() + "' is a symbolic link; it is not written through"
                           : failure("cannot create", file);
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "'" + file.string() + "' is not a regular file";
    return false;
  }
  if (::fchmod(fd.get(), 0600) != 0 || !fd.close()) {
    error = failure("cannot set the mode of", file);
    return false;
  }
  return true;
}

bool create_private_folders(const fs::path& dir, std::string& error) {
  fs::path folder = dir.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "a/b/" names "a/b"
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  // Parents come first: for "a/b/c" with only "a" present, the recursion stops at "a", then makes
  // "a/b" and "a/b/c". A relative path ends at the empty parent.
  if (!create_private_folders(folder.parent_path(), error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0) {
    // The folder may have appeared since the check above; it is accepted with the mode it has.
    if (errno == EEXIST && fs::is_directory(folder, ec)) return true;
    error = failure("cannot create the folder", folder);
    return false;
  }
  // mkdir applies the umask; set the mode exactly.
  if (::chmod(folder.c_str(), 0700) != 0) {
    error = failure("cannot set the mode of", folder);
    return false;
  }
  return true;
}

}  // namespace stv
