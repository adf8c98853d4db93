// The rows of a store file read straight from its table leaf pages, for when the table's own tree
// cannot lead to them (a damaged interior page). Only pages on no free list are read: a freed page
// still holds the rows that were on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stv::prefs_detail {

struct LooseValue {
  enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
};

struct LooseRow {
  int64_t rowid = 0;
  std::vector<LooseValue> columns;
};

// Every cell of every table leaf page of `file` (a whole database file's bytes) whose record can be read
// in full, its overflow pages included.
std::vector<LooseRow> rows_on_leaf_pages(std::string_view file);

}  // namespace stv::prefs_detail
