// What a store file holds, read row by row: every valid row is kept, every other one is named with the
// reason, so one bad row never costs the rest.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/pref_journal.hpp"

namespace stv {

// The numbers are stored in the file's type column: never renumber.
enum class PrefType { Int = 0, Float = 1, String = 2 };

struct PrefEntry {
  std::string key;
  PrefType type;
  long long int_value = 0;
  double float_value = 0.0;
  std::string string_value;
};

struct DroppedPref {
  std::string key;  // as stored, or a description when the key is not text
  std::string reason;
  long long rowid = 0;
};

// An integer beyond the 32 bits a stored integer holds (another program's or a newer game's write),
// kept as the nearest one it can hold.
struct ClampedPref {
  std::string key;
  long long stored = 0;
  int kept = 0;
  long long rowid = 0;
};

struct PrefFileContents {
  enum class Status {
    Ok,
    Fresh,        // no store in it yet: an empty or new file
    Missing,      // no file at all
    Unavailable,  // cannot be read now (permission, full disk, lock, I/O error); may work later
    Corrupt,      // SQLite says the file is damaged or not a database
    Foreign,      // a database, but not one this version may write: a newer game's, or another layout
  };
  Status status = Status::Ok;
  // Why the status is not Ok or Fresh, in one line.
  std::string problem;
  // Foreign because a newer version of the game wrote it, in a layout this one still reads.
  bool newer = false;
  // Rows readable by this version, in file order; for a Foreign file only when its layout is ours.
  std::vector<PrefEntry> entries;
  std::vector<DroppedPref> dropped;
  std::vector<ClampedPref> clamped;
  // Read past damage where neither the table nor its key index could be read: rows may be missing that
  // no part of the file names.
  bool incomplete = false;
  // The journal of balance changes, read on its own: no fault in it costs a key/value row.
  JournalContents journal;
};

// Reads the file without creating, moving or changing anything in its folder: a store with a write-ahead
// log beside it is read from a private copy of the two, since SQLite's own readers write to the -shm
// index and may delete the log.
PrefFileContents read_pref_file(const std::filesystem::path& file);

// What can still be read from a file SQLite calls damaged (see prefs_detail::read_rows_past_damage), from
// a private copy whose header fields that hold no row are mended first; the file and its folder are left
// exactly as they are.
PrefFileContents read_damaged_pref_file(const std::filesystem::path& file);

const char* to_string(PrefFileContents::Status status);

}  // namespace stv
