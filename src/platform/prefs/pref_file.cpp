#include "platform/prefs/pref_file.hpp"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "platform/prefs/pref_rows.hpp"
#include "platform/prefs/private_file.hpp"

namespace stv {

namespace fs = std::filesystem;

namespace {

// SQLite reads URI file names; everything but plain path characters is percent-encoded.
std::string file_uri(const fs::path& file, std::string_view query) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  std::string out = "file:";
  for (unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  out += '?';
  out += query;
  return out;
}

using RowReader = std::function<PrefFileContents(sqlite3*)>;

PrefFileContents read_with(const fs::path& file, std::string_view query,
                           RowReader read_rows = prefs_detail::read_rows) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file_uri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  PrefFileContents out;
  if (rc != SQLITE_OK) {
    out.status = prefs_detail::status_of_failure(rc);
    out.problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  } else {
    sqlite3_busy_timeout(db, 1000);
    out = read_rows(db);
  }
  sqlite3_close_v2(db);
  return out;
}

fs::path wal_of(const fs::path& file) {
  fs::path wal = file;
  wal += "-wal";
  return wal;
}

// A copy of a store file and its write-ahead log in a folder of our own, removed with the object. The
// log is copied first, so a checkpoint between the two copies only puts into the file pages the copied
// log holds anyway.
class PrivateCopy {
 public:
  explicit PrivateCopy(const fs::path& file) {
    std::string folder = (fs::temp_directory_path() / "stv-prefs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      problem_ = std::string("cannot make a private copy to read: ") + std::strerror(errno);
      return;
    }
    folder_ = folder;
    const fs::path copy = folder_ / "prefs.db";
    // A log of no more than its 32-byte header holds no page.
    std::error_code ec;
    has_wal_ =
        fs::exists(fs::symlink_status(wal_of(file), ec)) && fs::file_size(wal_of(file), ec) > 32 && !ec;
    if ((!has_wal_ || copy_private_file(wal_of(file), wal_of(copy), problem_)) &&
        copy_private_file(file, copy, problem_))
      file_ = copy;
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  // Empty when the copy could not be made; `problem` says why.
  const fs::path& file() const { return file_; }
  bool has_wal() const { return has_wal_; }
  PrefFileContents failure() const {
    PrefFileContents out;
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = problem_;
    return out;
  }

 private:
  fs::path folder_, file_;
  bool has_wal_ = false;
  std::string problem_;
};

uint32_t get_u32(const unsigned char* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}
void put_u32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The header fields a reader needs and this game always writes the same way are set back to what they
// must be, so damage there costs no row. The free list is dropped: it holds no row, and a fresh file is
// written from what is read. The layout version (the application's own field) is left as it is.
void mend_header(const fs::path& copy, bool wal) {
  std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
  std::array<unsigned char, 100> h{};
  if (!f.read(reinterpret_cast<char*>(h.data()), h.size())) return;
  std::error_code ec;
  const uintmax_t size = fs::file_size(copy, ec);
  if (ec) return;
  uint32_t page_size = uint32_t{h[16]} << 8 | h[17];
  if (page_size == 1) page_size = 65536;
  const bool page_size_ok =
      page_size >= 512 && page_size <= 65536 && (page_size & (page_size - 1)) == 0 && size % page_size == 0;
  if (!page_size_ok) page_size = 4096;
  if (size < page_size) return;
  static constexpr char kMagic[] = "SQLite format 3";
  std::copy(kMagic, kMagic + sizeof kMagic, h.begin());
  h[16] = static_cast<unsigned char>(page_size == 65536 ? 0 : page_size >> 8);
  h[17] = static_cast<unsigned char>(page_size == 65536 ? 1 : page_size & 0xff);
  h[18] = h[19] = wal ? 2 : 1;
  h[20] = 0;
  h[21] = 64, h[22] = 32, h[23] = 32;
  put_u32(&h[28], static_cast<uint32_t>(size / page_size));
  put_u32(&h[32], 0);
  put_u32(&h[36], 0);
  if (const uint32_t format = get_u32(&h[44]); format < 1 || format > 4) put_u32(&h[44], 4);
  put_u32(&h[52], 0);
  if (const uint32_t encoding = get_u32(&h[56]); encoding < 1 || encoding > 3) put_u32(&h[56], 1);
  put_u32(&h[64], 0);
  std::copy(&h[24], &h[28], &h[92]);
  f.seekp(0);
  f.write(reinterpret_cast<const char*>(h.data()), h.size());
}

// A journal table whose first page lies past the end of a cut file keeps SQLite from reading the schema
// at all; the copy forgets the table, so the key/value rows are read as if it had never been there.
void forget_journal_past_end(const fs::path& copy) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    sqlite3_exec(db,
                 "PRAGMA writable_schema = ON;"
                 "DELETE FROM sqlite_master WHERE type = 'table' AND name = 'journal' AND "
                 "rootpage > (SELECT page_count FROM pragma_page_count);"
                 "PRAGMA writable_schema = OFF;",
                 nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

}  // namespace

PrefFileContents read_pref_file(const fs::path& file) {
  PrefFileContents out;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = ec.message();
    return out;
  }
  if (!fs::exists(status)) {
    out.status = PrefFileContents::Status::Missing;
    out.problem = "no such file";
    return out;
  }
  if (!fs::is_regular_file(status)) {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = "not a regular file";
    return out;
  }
  // With no log there is nothing to replay and no writer at work (a writer keeps its log), so the file
  // alone is the whole store and is read as one that cannot change.
  if (!exists(fs::symlink_status(wal_of(file), ec))) return read_with(file, "mode=ro&immutable=1");
  // SQLite's reader of a store with a log writes beside it: it marks its place in the -shm index
  // (rebuilding it after a kill) and deletes a log it finds empty when it closes.
  const PrivateCopy copy(file);
  return copy.file().empty() ? copy.failure() : read_with(copy.file(), "mode=ro");
}

PrefFileContents read_damaged_pref_file(const fs::path& file) {
  const PrivateCopy copy(file);
  if (copy.file().empty()) return copy.failure();
  mend_header(copy.file(), copy.has_wal());
  forget_journal_past_end(copy.file());
  // The copy's log holds pages the file does not yet: the leaf pages are read from the file as the
  // table sees it only when there is no log.
  std::vector<prefs_detail::LooseRow> loose;
  if (!copy.has_wal()) {
    std::ifstream in(copy.file(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    loose = prefs_detail::rows_on_leaf_pages(bytes);
  }
  return read_with(copy.file(), "mode=ro",
                   [&](sqlite3* db) { return prefs_detail::read_rows_past_damage(db, loose); });
}

const char* to_string(PrefFileContents::Status status) {
  switch (status) {
    case PrefFileContents::Status::Ok:
      return "ok";
    case PrefFileContents::Status::Fresh:
      return "empty";
    case PrefFileContents::Status::Missing:
      return "missing";
    case PrefFileContents::Status::Unavailable:
      return "unreadable";
    case PrefFileContents::Status::Corrupt:
      return "corrupt";
    case PrefFileContents::Status::Foreign:
      return "not ours to write";
  }
  return "?";
}

}  // namespace stv
