// Reading content files (JSON) with typed, path-aware reads. Every problem names the source, the JSON
// pointer of the value and what was wrong:
//   content/levels.json: /race/2/Minutes: expected an integer, got "5"
// No JSON library shows in this header; documents are parsed into a small tree of our own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math.hpp"

namespace stv {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ContentTree;
struct ContentValue;

// A value inside a parsed document, with the place it came from. Cheap to copy; keeps its document alive.
class ContentNode {
 public:
  const std::string& source() const;
  // JSON pointer of this value, its keys escaped and cut as messages show them; empty for the document.
  const std::string& pointer() const { return pointer_; }

  bool is_null() const;
  bool is_object() const;
  bool is_array() const;

  // Object members. `at` requires the member; `get` gives nothing when it is absent.
  bool has(std::string_view key) const;
  ContentNode at(std::string_view key) const;
  std::optional<ContentNode> get(std::string_view key) const;
  // Fails on the first member whose key is not listed (a misspelt field must not pass silently).
  void allow_only(std::initializer_list<std::string_view> keys) const;
  // Every member in document order, with its key.
  std::vector<std::pair<std::string, ContentNode>> members() const;

  // Array elements.
  size_t size() const;
  ContentNode at(size_t index) const;
  std::vector<ContentNode> items() const;
  // The array, failing when it has fewer than `n` entries.
  std::vector<ContentNode> items_at_least(size_t n) const;

  // Typed reads; ranges are inclusive.
  int to_int(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
  float to_float(float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max()) const;
  bool to_bool() const;
  std::string to_string() const;
  // A text that is not empty.
  std::string to_text() const;
  // A boolean ("true" / "false"), a number (as written) or a text (as it is).
  std::string to_scalar_text() const;
  // [x, y, z]
  Vec3 to_vec3() const;

  // Member reads with a fallback for an absent member.
  int int_or(std::string_view key, int fallback, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max()) const;
  float float_or(std::string_view key, float fallback, float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max()) const;
  bool bool_or(std::string_view key, bool fallback) const;

  // A short form of the value for messages: scalars as JSON, containers as "an object" / "an array".
  std::string describe() const;
  // Throws ContentError "<source>: <pointer>: <problem>".
  [[noreturn]] void fail(std::string_view problem) const;

 private:
  friend ContentNode parse_content(std::string_view, std::string);
  ContentNode(std::shared_ptr<const ContentTree> tree, const ContentValue* value, std::string pointer)
      : tree_(std::move(tree)), value_(value), pointer_(std::move(pointer)) {}
  const ContentValue& expect_kind(int kind, std::string_view expected) const;
  const ContentValue* member(std::string_view key) const;

  std::shared_ptr<const ContentTree> tree_;
  const ContentValue* value_;
  std::string pointer_;
};

// Parses JSON text; `source` names it in messages. Syntax errors give the line and column.
ContentNode parse_content(std::string_view text, std::string source);
// Reads and parses a file; `source` is how messages name it.
ContentNode read_content_file(const std::filesystem::path& file, std::string source);
// The text of a content file, with the same errors as read_content_file.
std::string read_content_text(const std::filesystem::path& file, const std::string& source);
// The JSON text with the value at `pointer` replaced by `value` (JSON text), or added when the pointer
// names a new member of an existing object or the end ("-" or the size) of an existing array.
// Throws ContentError "<source>: <pointer>: <problem>".
std::string override_content(std::string_view text, std::string_view pointer, std::string_view value,
                             const std::string& source);

}  // namespace stv
