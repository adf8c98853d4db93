#include "scenario/script_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scenario {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

ScriptFile read_script_file(const std::string& file, size_t limit) {
  // Not blocking: opening a FIFO for reading would wait for a writer before the check below could run.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, std::string("cannot read the file: ") + std::strerror(errno)};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return {std::nullopt, std::string("cannot read the file: ") + std::strerror(errno)};
  if (!S_ISREG(st.st_mode))
    return {std::nullopt, std::string("cannot read the file: it is ") + kind_of(st.st_mode)};
  const auto too_big = [&] {
    return ScriptFile{std::nullopt, "cannot read the file: it holds more than " + std::to_string(limit) +
                                        " bytes, the most a script may hold"};
  };
  if (static_cast<unsigned long long>(st.st_size) > limit) return too_big();
  // Read to the end, whatever the size said: a file can grow while it is read, and some report size 0.
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, std::string("cannot read the file: ") + std::strerror(errno)};
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > limit) return too_big();
    text.append(buffer, static_cast<size_t>(n));
  }
  return {std::move(text), {}};
}

}  // namespace scenario
