/*
 * Decodes the SQLite file format by hand from the bytes of a whole file. Pages cuts the file into
 * pages and follows the free list; rows_on_leaf_pages then visits the table leaf pages not on it,
 * and for each cell payload gathers the bytes and record splits them into values. Sizes and
 * offsets come from a file that may be damaged, so they are checked against the bytes at hand, and
 * a cell that fails costs only itself. Nothing here tells which table a page belongs to, so the
 * caller must pick out its own rows.
 */
#include "platform/prefs/pref_pages.hpp"

#include <cstring>
#include <optional>
#include <set>

namespace stv::prefs_detail {

namespace {

constexpr unsigned char kTableLeaf = 0x0d;

// Holds only a view: the file's bytes must outlive it. A file shorter than the 100-byte header has
// no pages.
class Pages {
 public:
  explicit Pages(std::string_view file) : file_(file) {
    if (file.size() < 100) return;
    size_ = static_cast<uint32_t>(static_cast<unsigned char>(file[16])) << 8 |
            static_cast<unsigned char>(file[17]);
    // 65536 does not fit the two header bytes, so the format stores it as 1.
    if (size_ == 1) size_ = 65536;
    // A size that is out of range or no power of two is taken as damage, and SQLite's default page
    // size is tried instead.
    if (size_ < 512 || size_ > 65536 || (size_ & (size_ - 1)) != 0) size_ = 4096;
    const auto reserved = static_cast<unsigned char>(file[20]);
    usable_ = size_ > reserved ? size_ - reserved : size_;
    // The division leaves out a partial last page: 10000 bytes at 4096 make 2 pages.
    count_ = static_cast<uint32_t>(file.size() / size_);
  }

  uint32_t count() const { return count_; }
  uint32_t usable() const { return usable_; }
  // The page's bytes (1-based numbers), empty when there is no such page.
  std::string_view page(uint32_t number) const {
    if (number == 0 || number > count_) return {};
    return file_.substr(static_cast<size_t>(number - 1) * size_, usable_);
  }

  // Trunk and leaf pages of the free list, as far as the list can be followed.
  std::set<uint32_t> free_pages() const {
    std::set<uint32_t> out;
    if (file_.size() < 100) return out;
    // Each trunk page starts with the next trunk's number and its count of leaves; a trunk already
    // seen ends the walk, so a looping list cannot hang it.
    for (uint32_t trunk = u32(file_, 32); trunk != 0 && !out.contains(trunk);) {
      const std::string_view p = page(trunk);
      if (p.size() < 8) break;
      out.insert(trunk);
      const uint32_t leaves = u32(p, 4);
      for (uint32_t i = 0; i < leaves && 8 + 4 * (i + 1) <= p.size(); ++i) out.insert(u32(p, 8 + 4 * i));
      trunk = u32(p, 0);
    }
    return out;
  }

  static uint32_t u32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
  }

 private:
  std::string_view file_;
  uint32_t size_ = 4096, usable_ = 4096, count_ = 0;
};

// SQLite's variable-length integer at `at`, moving `at` past it.
std::optional<uint64_t> varint(std::string_view s, size_t& at) {
  uint64_t v = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= s.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(s[at++]);
    // Eight bytes give 7 bits each and the ninth all 8, which makes 64. The bytes 0x81 0x48 give 1
    // * 128 + 72 = 200.
    if (i == 8) return v << 8 | byte;
    v = v << 7 | (byte & 0x7f);
    if ((byte & 0x80) == 0) return v;
  }
  return v;
}

// The payload of the cell at `at` of a table leaf page, with its overflow pages.
std::optional<std::string> payload(const Pages& pages, std::string_view page, size_t at, int64_t& rowid) {
  const auto size = varint(page, at);
  const auto id = varint(page, at);
  if (!size || !id) return std::nullopt;
  rowid = static_cast<int64_t>(*id);
  const uint64_t u = pages.usable();
  // The format's rule for how much of a payload stays on the leaf. With 4096 usable bytes the
  // limits are 4061 and 489; a payload of 5000 keeps 489 + 4511 % 4092 = 908 bytes, and the other
  // 4092 fill one overflow page exactly.
  const uint64_t most_local = u - 35, least_local = (u - 12) * 32 / 255 - 23;
  uint64_t local = *size;
  if (*size > most_local) {
    const uint64_t k = least_local + (*size - least_local) % (u - 4);
    local = k <= most_local ? k : least_local;
  }
  if (at + local > page.size() || (local < *size && at + local + 4 > page.size())) return std::nullopt;
  std::string out(page.substr(at, local));
  if (local == *size) return out;
  std::set<uint32_t> seen;
  for (uint32_t next = Pages::u32(page, at + local); out.size() < *size;) {
    const std::string_view overflow = pages.page(next);
    // Page 0, which ends a chain, has no bytes, so a chain that stops too early fails here, as
    // does one that returns to a page.
    if (overflow.size() < 4 || !seen.insert(next).second) return std::nullopt;
    const size_t take = std::min<uint64_t>(*size - out.size(), overflow.size() - 4);
    out.append(overflow.substr(4, take));
    next = Pages::u32(overflow, 0);
  }
  return out;
}

std::optional<std::vector<LooseValue>> record(std::string_view r) {
  size_t at = 0;
  const auto header = varint(r, at);
  if (!header || *header > r.size()) return std::nullopt;
  std::vector<uint64_t> types;
  // The header's size includes its own varint, so the types run from `at` up to that size.
  while (at < *header)
    if (const auto type = varint(r, at))
      types.push_back(*type);
    else
      return std::nullopt;
  std::vector<LooseValue> out;
  size_t body = *header;
  for (uint64_t type : types) {
    LooseValue v;
    static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (type >= 1 && type <= 6) {
      const int n = kIntBytes[type];
      if (body + n > r.size()) return std::nullopt;
      // Starting from all ones extends the sign: the single byte 0xFE becomes -2.
      uint64_t u = static_cast<unsigned char>(r[body]) & 0x80 ? ~uint64_t{0} : 0;
      for (int i = 0; i < n; ++i) u = u << 8 | static_cast<unsigned char>(r[body + i]);
      v.kind = LooseValue::Kind::Integer;
      v.integer = static_cast<int64_t>(u);
      body += n;
    } else if (type == 7) {
      if (body + 8 > r.size()) return std::nullopt;
      uint64_t u = 0;
      for (int i = 0; i < 8; ++i) u = u << 8 | static_cast<unsigned char>(r[body + i]);
      v.kind = LooseValue::Kind::Real;
      std::memcpy(&v.real, &u, sizeof u);
      body += 8;
    } else if (type == 8 || type == 9) {
      // Types 8 and 9 are the constants 0 and 1 and take no bytes from the body.
      v.kind = LooseValue::Kind::Integer;
      v.integer = type == 9;
    } else if (type >= 12) {
      // Odd types are text and even ones blobs: 21 is 4 bytes of text, 20 a blob of 4 bytes.
      const uint64_t n = (type - 12) / 2;
      if (body + n > r.size()) return std::nullopt;
      v.kind = type % 2 ? LooseValue::Kind::Text : LooseValue::Kind::Blob;
      v.bytes = r.substr(body, n);
      body += n;
    } else if (type != 0) {
      return std::nullopt;
    }
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

std::vector<LooseRow> rows_on_leaf_pages(std::string_view file) {
  std::vector<LooseRow> out;
  const Pages pages(file);
  const std::set<uint32_t> free = pages.free_pages();
  // Page 1 holds the schema, never a row of ours.
  for (uint32_t number = 2; number <= pages.count(); ++number) {
    const std::string_view page = pages.page(number);
    if (free.contains(number) || page.size() < 8 || static_cast<unsigned char>(page[0]) != kTableLeaf)
      continue;
    const uint32_t cells =
        static_cast<uint32_t>(static_cast<unsigned char>(page[3])) << 8 | static_cast<unsigned char>(page[4]);
    // The cell offsets follow the 8-byte page header, two bytes each; a damaged count stops at the
    // page's end.
    for (uint32_t i = 0; i < cells && 8 + 2 * (i + 1) <= page.size(); ++i) {
      const size_t at = static_cast<size_t>(static_cast<unsigned char>(page[8 + 2 * i])) << 8 |
                        static_cast<unsigned char>(page[9 + 2 * i]);
      LooseRow row;
      const auto bytes = at < page.size() ? payload(pages, page, at, row.rowid) : std::nullopt;
      auto columns = bytes ? record(*bytes) : std::nullopt;
      if (!columns) continue;
      row.columns = std::move(*columns);
      out.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace stv::prefs_detail
