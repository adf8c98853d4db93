// A SQLite VFS that passes every call to the real one, after asking a hook; the hook can fail the call
// with an error code of its choice (full disk, I/O error, permission, busy) or stop the process there.
#pragma once

#include <functional>
#include <string_view>

namespace stv::testing_support {

enum class FileOp { Open, Read, Write, Sync, Truncate, Lock };
// Which of a store's files the call is about.
enum class FileKind { Main, Wal, Shm, Journal, Other };

// Returns SQLITE_OK to let the call through, or the code the call fails with. An open answered with
// SQLITE_READONLY goes through read-only, as the system opens a file its user may only read.
using FileOpHook = std::function<int(FileOp, FileKind)>;

// While alive, the default VFS of the process for connections opened from then on; the previous default
// comes back on destruction. One at a time. Sleeps of SQLite's busy handler return at once.
class FaultVfs {
 public:
  explicit FaultVfs(FileOpHook hook);
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void set_hook(FileOpHook hook);
};

std::string_view to_string(FileOp op);

}  // namespace stv::testing_support
