/*
 * Puts a layer between SQLite and its default VFS that lets a hook refuse opens, reads, writes,
 * truncates, syncs and lock requests. While a FaultVfs lives, its VFS is the default, so
 * connections that name no other go through it. Each opened file is a FaultFile with the real file
 * behind it; the callbacks ask the hook first where an operation can fail, then forward to the
 * real methods. The hook and the real VFS are globals shared by all files, so connections must be
 * closed before the FaultVfs is destroyed.
 */
#include "platform/prefs/fault_vfs.hpp"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace stv::testing_support {

namespace {

// Our file object; the real VFS's object follows it in the same allocation.
struct FaultFile {
  // Must stay the first member: SQLite hands back a pointer to this base, and cast turns it into
  // the whole FaultFile.
  sqlite3_file base;
  FileKind kind;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Being non-null also marks that a FaultVfs is alive, which the constructor checks.
sqlite3_vfs* g_real = nullptr;
FileOpHook g_hook;

FaultFile* cast(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f);
}

int ask(FileOp op, FileKind kind) {
  return g_hook ? g_hook(op, kind) : SQLITE_OK;
}

// Shm is never returned here, because SQLite reaches shared memory through xShmMap on the main
// file and not through xOpen.
FileKind kind_of(int flags) {
  if (flags & SQLITE_OPEN_MAIN_DB) return FileKind::Main;
  if (flags & SQLITE_OPEN_WAL) return FileKind::Wal;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) return FileKind::Journal;
  return FileKind::Other;
}

int f_close(sqlite3_file* f) {
  sqlite3_file* real = cast(f)->real();
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int f_read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  FaultFile* ff = cast(f);
  if (const int rc = ask(FileOp::Read, ff->kind); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xRead(ff->real(), buf, amount, offset);
}

// A refused write stores nothing at all, so the hook cannot produce a partly written block.
int f_write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  FaultFile* ff = cast(f);
  if (const int rc = ask(FileOp::Write, ff->kind); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xWrite(ff->real(), buf, amount, offset);
}

int f_truncate(sqlite3_file* f, sqlite3_int64 size) {
  FaultFile* ff = cast(f);
  if (const int rc = ask(FileOp::Truncate, ff->kind); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xTruncate(ff->real(), size);
}

int f_sync(sqlite3_file* f, int flags) {
  FaultFile* ff = cast(f);
  if (const int rc = ask(FileOp::Sync, ff->kind); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xSync(ff->real(), flags);
}

// Size queries, unlocking and the other plain forwards below never ask the hook, so they cannot be
// made to fail.
int f_file_size(sqlite3_file* f, sqlite3_int64* size) {
  return cast(f)->real()->pMethods->xFileSize(cast(f)->real(), size);
}

int f_lock(sqlite3_file* f, int level) {
  FaultFile* ff = cast(f);
  if (const int rc = ask(FileOp::Lock, ff->kind); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xLock(ff->real(), level);
}

int f_unlock(sqlite3_file* f, int level) {
  return cast(f)->real()->pMethods->xUnlock(cast(f)->real(), level);
}

int f_check_reserved(sqlite3_file* f, int* out) {
  return cast(f)->real()->pMethods->xCheckReservedLock(cast(f)->real(), out);
}

int f_file_control(sqlite3_file* f, int op, void* arg) {
  return cast(f)->real()->pMethods->xFileControl(cast(f)->real(), op, arg);
}

int f_sector_size(sqlite3_file* f) {
  return cast(f)->real()->pMethods->xSectorSize(cast(f)->real());
}

int f_device_characteristics(sqlite3_file* f) {
  return cast(f)->real()->pMethods->xDeviceCharacteristics(cast(f)->real());
}

// Mapping the shared-memory index is its opening; its locks are locks.
int f_shm_map(sqlite3_file* f, int page, int page_size, int extend, void volatile** out) {
  FaultFile* ff = cast(f);
  // The file passed in is the main database, so the kind is given outright instead of taken from
  // ff->kind.
  if (const int rc = ask(FileOp::Open, FileKind::Shm); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xShmMap(ff->real(), page, page_size, extend, out);
}

int f_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  FaultFile* ff = cast(f);
  // Releasing a lock cannot fail in any way a caller could handle.
  if (!(flags & SQLITE_SHM_UNLOCK))
    if (const int rc = ask(FileOp::Lock, FileKind::Shm); rc != SQLITE_OK) return rc;
  return ff->real()->pMethods->xShmLock(ff->real(), offset, n, flags);
}

void f_shm_barrier(sqlite3_file* f) {
  cast(f)->real()->pMethods->xShmBarrier(cast(f)->real());
}

int f_shm_unmap(sqlite3_file* f, int delete_flag) {
  return cast(f)->real()->pMethods->xShmUnmap(cast(f)->real(), delete_flag);
}

// No memory mapping: every page read goes through f_read where it can fail.
int f_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
  // xRead.
  return SQLITE_OK;
}

int f_unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// The entries are matched by position. Version 3 covers the shared-memory methods, which WAL mode
// normally needs, and the fetch pair at the end.
const sqlite3_io_methods kMethods = {
    3,
    f_close,
    f_read,
    f_write,
    f_truncate,
    f_sync,
    f_file_size,
    f_lock,
    f_unlock,
    f_check_reserved,
    f_file_control,
    f_sector_size,
    f_device_characteristics,
    f_shm_map,
    f_shm_lock,
    f_shm_barrier,
    f_shm_unmap,
    f_fetch,
    f_unfetch,
};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  FaultFile* ff = cast(f);
  // Cleared first so that a refused open leaves no methods set, and SQLite then does not call
  // f_close on it.
  ff->base.pMethods = nullptr;
  ff->kind = kind_of(flags);
  // Zeroing makes the pMethods test after xOpen meaningful even if the real open fails before
  // setting that field.
  std::memset(ff->real(), 0, static_cast<size_t>(g_real->szOsFile));
  const int answer = ask(FileOp::Open, ff->kind);
  if (answer == SQLITE_READONLY) {
    // The read-write and create flags contradict a read-only open, so they are removed before the
    // new flag is added.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  } else if (answer != SQLITE_OK) {
    return answer;
  }
  const int rc = g_real->xOpen(g_real, name, ff->real(), flags, out_flags);
  // SQLite closes a file whose methods are set even when the open failed.
  if (ff->real()->pMethods) ff->base.pMethods = &kMethods;
  return rc;
}

int v_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return g_real->xDelete(g_real, name, sync_dir);
}
int v_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int v_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* v_dl_open(sqlite3_vfs*, const char* name) {
  return g_real->xDlOpen(g_real, name);
}
void v_dl_error(sqlite3_vfs*, int size, char* out) {
  g_real->xDlError(g_real, size, out);
}
void (*v_dl_sym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void v_dl_close(sqlite3_vfs*, void* handle) {
  g_real->xDlClose(g_real, handle);
}
int v_randomness(sqlite3_vfs*, int size, char* out) {
  return g_real->xRandomness(g_real, size, out);
}
// Busy waits cost no real time: SQLite's busy handler adds up the sleeps it asked for, not the clock.
int v_sleep(sqlite3_vfs*, int micros) {
  return micros;
}
int v_current_time(sqlite3_vfs*, double* out) {
  return g_real->xCurrentTime(g_real, out);
}
int v_last_error(sqlite3_vfs*, int size, char* out) {
  return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int v_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}

// SQLite keeps a pointer to this object while it is registered, so it has static storage.
sqlite3_vfs g_vfs;

}  // namespace

FaultVfs::FaultVfs(FileOpHook hook) {
  if (g_real) throw std::logic_error("only one FaultVfs at a time");
  sqlite3_initialize();
  // A null name finds the current default. This must come before registering g_vfs, or the layer
  // would find itself and forward calls in a circle.
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real) throw std::runtime_error("no default SQLite VFS");
  g_hook = std::move(hook);
  g_vfs = sqlite3_vfs{};
  // Version 2 adds xCurrentTimeInt64; the system-call methods of version 3 are not offered.
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per file. With a 16-byte FaultFile and a real object of 120
  // bytes, it is 136, and real() points at byte 16.
  g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "stv-fault";
  g_vfs.xOpen = v_open;
  g_vfs.xDelete = v_delete;
  g_vfs.xAccess = v_access;
  g_vfs.xFullPathname = v_full_pathname;
  g_vfs.xDlOpen = v_dl_open;
  g_vfs.xDlError = v_dl_error;
  g_vfs.xDlSym = v_dl_sym;
  g_vfs.xDlClose = v_dl_close;
  g_vfs.xRandomness = v_randomness;
  g_vfs.xSleep = v_sleep;
  g_vfs.xCurrentTime = v_current_time;
  g_vfs.xGetLastError = v_last_error;
  g_vfs.xCurrentTimeInt64 = v_current_time_int64;
  sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  // Registering the real VFS again with 1 makes it the default once more. Only then may g_real be
  // cleared, which allows another FaultVfs to be created.
  sqlite3_vfs_register(g_real, 1);
  g_real = nullptr;
  g_hook = nullptr;
}

// Files already open are affected from their next operation, because ask reads the global hook on
// each call.
void FaultVfs::set_hook(FileOpHook hook) {
  g_hook = std::move(hook);
}

std::string_view to_string(FileOp op) {
  switch (op) {
    case FileOp::Open:
      return "open";
    case FileOp::Read:
      return "read";
    case FileOp::Write:
      return "write";
    case FileOp::Sync:
      return "sync";
    case FileOp::Truncate:
      return "truncate";
    case FileOp::Lock:
      return "lock";
  }
  return "?";
}

}  // namespace stv::testing_support
