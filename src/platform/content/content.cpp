/*
 * Parses JSON text into a tree and reads typed values out of it, with errors that name the place
 * of the problem. The parser's events drive TreeBuilder, which fills a ContentTree; parse_content
 * then hands out a node for the root, from which further nodes are reached by key or index. Nodes
 * share ownership of the tree and point into it, so it must not change after parsing. The typed
 * reads check the kind and range and report through fail(), which throws ContentError.
 * override_content works on text instead: it edits nlohmann's own document and returns new text to
 * be parsed again.
 */
#include "platform/content/content.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/echo.hpp"

namespace stv {

// One JSON value; `kind` says which of the other fields count. `number` is set for a Float only.
// An Int has its value in `integer`, unless `beyond_int64` is set: then `integer` stays 0 and must
// not be used.
struct ContentValue {
  enum Kind { Null, Bool, Int, Float, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  int64_t integer = 0;
  bool beyond_int64 = false;  // an unsigned literal too large for int64; `text` holds it
  double number = 0;
  std::string text;                 // a string's value, or a number's literal
  std::vector<ContentValue> items;  // an array's elements, or an object's member values
  std::vector<std::string> keys;    // an object's member keys, matching `items`
};

// Shared by the nodes of one document. They point straight at values inside `root`, so growing or
// reordering it after parsing would leave them dangling.
struct ContentTree {
  std::string source;
  ContentValue root;
};

namespace {

// Deep enough for any content file, shallow enough that nothing recurses out of stack.
constexpr size_t kMaxDepth = 64;
// The JSON library's messages quote what it read last, which can be a whole document.
constexpr size_t kMessageLimit = 300;
constexpr size_t kTokenLimit = 40;

// A key as a JSON pointer token, as messages show it: escaped and cut, so a pointer of any depth stays
// readable and bounded.
std::string escape_pointer_token(std::string_view key) {
  // `~` has to be escaped as well as `/`, or the keys "a/b" and "a~1b" would both read "a~1b"; as
  // it is, the second becomes "a~01b". The cut comes last, and a cut token no longer identifies
  // its key, so these pointers suit messages and not lookups.
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return stv::echoed(out, kTokenLimit);
}

std::string format_number(double v) {
  char buf[32];
  // Six significant digits without trailing zeros: 0.5 prints as 0.5 and 1234567 as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Builds our tree from the parser's events, refusing duplicate keys and excessive nesting.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(ContentValue& root) : root_(root) {}

  // Set when a handler refuses the input. Returning false ends the parse, so this holds the first
  // problem, and the tree built up to then is incomplete and must not be used.
  std::string error;

  bool null() override { return add(ContentValue{}); }
  bool boolean(bool v) override {
    ContentValue c;
    c.kind = ContentValue::Bool;
    c.boolean = v;
    return add(std::move(c));
  }
  // nlohmann sends negative integers here and the others to number_unsigned.
  bool number_integer(number_integer_t v) override {
    ContentValue c;
    c.kind = ContentValue::Int;
    c.integer = v;
    c.text = std::to_string(v);
    return add(std::move(c));
  }
  // Covers 0 to 2^64-1. From 9223372036854775808 on, the value does not fit `integer` and is kept
  // as digits in `text`. Integers too large even for 64 bits arrive in number_float, so to_int
  // refuses them as not being integers.
  bool number_unsigned(number_unsigned_t v) override {
    ContentValue c;
    c.kind = ContentValue::Int;
    c.text = std::to_string(v);
    if (v > static_cast<number_unsigned_t>(INT64_MAX))
      c.beyond_int64 = true;
    else
      c.integer = static_cast<int64_t>(v);
    return add(std::move(c));
  }
  bool number_float(number_float_t v, const string_t& literal) override {
    ContentValue c;
    c.kind = ContentValue::Float;
    c.number = v;
    // Kept as written, so that 1.50 is shown and returned as 1.50 and not as a reprinted double.
    c.text = literal;
    return add(std::move(c));
  }
  bool string(string_t& v) override {
    ContentValue c;
    c.kind = ContentValue::String;
    c.text = std::move(v);
    return add(std::move(c));
  }
  bool binary(binary_t&) override { return fail_here("binary values are not supported"); }
  bool start_object(std::size_t) override { return open(ContentValue::Object); }
  bool key(string_t& k) override {
    // A key comes only while an object is open, so the stack is not empty and its top is that
    // object. The key then waits in pending_key_ until its value is placed.
    ContentValue& obj = *stack_.back();
    for (const std::string& existing : obj.keys)
      if (existing == k) {
        // path_ leads to the enclosing object; the extra token makes the message point at the
        // repeated field itself. It needs no pop, because the parse ends here.
        path_.push_back(escape_pointer_token(k));
        return fail_here("duplicate field");
      }
    pending_key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(ContentValue::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> from "line".
    std::string what = ex.what();
    size_t at = what.find("at line ");
    // Its "last read" part holds the document's own bytes.
    error = stv::printable_line(at == std::string::npos ? what : what.substr(at + 3), kMessageLimit);
    return false;
  }

 private:
  std::string pointer() const {
    std::string p;
    for (const auto& t : path_) p += "/" + t;
    return p;
  }
  bool fail_here(std::string_view problem) {
    std::string p = pointer();
    error = (p.empty() ? std::string("top level") : p) + ": " + std::string(problem);
    return false;
  }
  // Places a finished value into the open container (or as the root) and returns where it lives.
  ContentValue* place(ContentValue v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    ContentValue& parent = *stack_.back();
    // `keys` and `items` grow together here, which is what lets one index serve both in member().
    if (parent.kind == ContentValue::Object) parent.keys.push_back(std::move(pending_key_));
    parent.items.push_back(std::move(v));
    // The address stays good while the new value is an open container: its parent receives no
    // further items until that container is closed and off the stack, so the parent's vector
    // cannot reallocate meanwhile.
    return &parent.items.back();
  }
  // Names a child that is about to be opened, so it must run before place(): an array's size is
  // then the child's index (2 for the third element), and pending_key_ has not been moved away
  // yet.
  std::string child_token() const {
    const ContentValue& parent = *stack_.back();
    return parent.kind == ContentValue::Array ? std::to_string(parent.items.size())
                                              : escape_pointer_token(pending_key_);
  }
  bool add(ContentValue v) {
    place(std::move(v));
    return true;
  }
  bool open(ContentValue::Kind kind) {
    // The root has no token, so path_ stays one shorter than stack_. The token goes in before the
    // depth test so that the message names the refused container: the 64th level is accepted, the
    // 65th is not.
    if (!stack_.empty()) path_.push_back(child_token());
    if (stack_.size() >= kMaxDepth) return fail_here("nested deeper than 64 levels");
    ContentValue v;
    v.kind = kind;
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    // Popped first, because an empty stack afterwards means the root was closed, and the root has
    // no token to remove.
    stack_.pop_back();
    if (!stack_.empty()) path_.pop_back();
    return true;
  }

  ContentValue& root_;
  std::vector<ContentValue*> stack_;
  std::vector<std::string> path_;
  std::string pending_key_;
};

// Only follows the nesting. nlohmann's own tree copies, compares and prints itself recursively, so no
// text reaches it before this has said it is shallow enough.
class NestingCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool too_deep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  // Syntax errors are the full parse's to report, with its wording.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool open() {
    // Counts as TreeBuilder does: depth 64 passes, and 65 stops the parse at once.
    too_deep = ++depth_ > kMaxDepth;
    return !too_deep;
  }
  bool close() {
    --depth_;
    return true;
  }
  size_t depth_ = 0;
};

// True only for excessive nesting. Text with a syntax error before that point gives false, so the
// caller still has to parse it and handle the failure.
bool nested_too_deep(std::string_view text) {
  NestingCheck check;
  nlohmann::json::sax_parse(text.begin(), text.end(), &check);
  return check.too_deep;
}

const char* kind_words(int kind) {
  switch (kind) {
    case ContentValue::Null:
      return "null";
    case ContentValue::Bool:
      return "true or false";
    case ContentValue::Int:
      return "an integer";
    case ContentValue::Float:
      return "a number";
    case ContentValue::String:
      return "a text";
    case ContentValue::Array:
      return "an array";
    case ContentValue::Object:
      return "an object";
  }
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- parsing

ContentNode parse_content(std::string_view text, std::string source) {
  auto tree = std::make_shared<ContentTree>();
  // `source` is moved from here on, so the error below takes the name from the tree.
  tree->source = std::move(source);
  TreeBuilder builder(tree->root);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) throw ContentError(stv::echoed(tree->source) + ": " + builder.error);
  // Taken before the shared pointer is moved into the node. The move leaves the tree itself in
  // place, so the address remains valid.
  const ContentValue* root = &tree->root;
  return ContentNode(std::move(tree), root, "");
}

std::string read_content_text(const std::filesystem::path& file, const std::string& source) {
  std::error_code ec;
  // Some platforms let a directory be opened like a file, so the type is checked first, which also
  // gives a clearer message. A missing file passes this test and is reported when the stream fails
  // to open.
  const auto status = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw ContentError(stv::echoed(source) + ": cannot read the file: it is " +
                       (std::filesystem::is_directory(status) ? "a directory" : "not a regular file"));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(stv::echoed(source) + ": cannot read the file: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(stv::echoed(source) + ": cannot read the file: " + std::strerror(errno));
  return text.str();
}

ContentNode read_content_file(const std::filesystem::path& file, std::string source) {
  // Read first, while `source` still holds the name that a read error needs; only then is it moved
  // on.
  std::string text = read_content_text(file, source);
  return parse_content(text, std::move(source));
}

namespace {

// nlohmann's messages without their "[json.exception.…] " prefix.
std::string plain_message(const nlohmann::json::exception& e) {
  std::string m = e.what();
  // Cuts through the first "] ", so "[json.exception.parse_error.101] parse error" becomes "parse
  // error".
  if (size_t close = m.find("] "); m.starts_with("[json.exception") && close != std::string::npos)
    m.erase(0, close + 2);
  return stv::printable_line(m, kMessageLimit);
}

}  // namespace

// Checks the inputs, finds the parent of the named place, then sets the last token inside that
// parent. For "/race/2" the parent is "/race" and the last token "2". Nodes already read from the
// same text keep their old values, as they belong to a separate tree.
std::string override_content(std::string_view text, std::string_view pointer, std::string_view value,
                             const std::string& source) {
  const std::string where = stv::echoed(source) + ": " + stv::echoed(pointer) + ": ";
  // Our own reader first: it bounds the nesting and refuses what nlohmann would take silently (a
  // second field of the same name).
  parse_content(text, source);
  // The value needs its own check, since parse_content above saw only the document. A syntax error
  // in it passes here and is reported by the parse below.
  if (nested_too_deep(value))
    throw ContentError(where + "the new value is nested deeper than " + std::to_string(kMaxDepth) +
                       " levels");
  nlohmann::json doc, replacement;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(stv::echoed(source) + ": " + plain_message(e));
  }
  try {
    replacement = nlohmann::json::parse(value);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(where + "the new value is not JSON: " + plain_message(e));
  }
  nlohmann::json::json_pointer ptr;
  try {
    ptr = nlohmann::json::json_pointer(std::string(pointer));
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(where + plain_message(e));
  }
  // back() below needs at least one token, and the root has no parent in which it could be
  // replaced.
  if (ptr.empty()) throw ContentError(where + "the pointer names the whole document");
  const nlohmann::json::json_pointer parent_ptr = ptr.parent_pointer();
  const std::string last = ptr.back();
  // Indexing a non-const document by pointer would create missing members, so a misspelt path has
  // to be refused before that. Only the last token may name something new.
  if (!doc.contains(parent_ptr))
    throw ContentError(where + "there is no " + stv::echoed(parent_ptr.to_string()) + " to change");
  nlohmann::json& parent = doc[parent_ptr];
  if (parent.is_object()) {
    // Replaces the member or adds it; both are wanted here.
    parent[last] = std::move(replacement);
  } else if (parent.is_array()) {
    const bool digits =
        !last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
    const size_t size = parent.size();
    // With 3 entries, "-" and "3" append, "0" to "2" replace, and "4" is refused. The digit test
    // stands first because std::stoul throws on other text, and fewer than ten digits cannot
    // overflow it.
    if (last == "-" || (digits && last.size() < 10 && std::stoul(last) == size))
      parent.push_back(std::move(replacement));
    else if (digits && last.size() < 10 && std::stoul(last) < size)
      parent[std::stoul(last)] = std::move(replacement);
    else
      throw ContentError(where + "the array has " + std::to_string(size) + " entries; " + stv::quoted(last) +
                         " is not one of them or the end");
  } else {
    throw ContentError(where + stv::echoed(parent_ptr.to_string()) + " is neither an object nor an array");
  }
  // nlohmann's default object sorts its members by key, so the result does not keep the order or
  // layout of the input text.
  return doc.dump(2);
}

// ---------------------------------------------------------------- nodes

const std::string& ContentNode::source() const {
  return tree_->source;
}
bool ContentNode::is_null() const {
  return value_->kind == ContentValue::Null;
}
bool ContentNode::is_object() const {
  return value_->kind == ContentValue::Object;
}
bool ContentNode::is_array() const {
  return value_->kind == ContentValue::Array;
}

void ContentNode::fail(std::string_view problem) const {
  throw ContentError(stv::echoed(tree_->source) + ": " +
                     (pointer_.empty() ? std::string("top level") : pointer_) + ": " + std::string(problem));
}

std::string ContentNode::describe() const {
  const ContentValue& v = *value_;
  switch (v.kind) {
    case ContentValue::Null:
      return "null";
    case ContentValue::Bool:
      return v.boolean ? "true" : "false";
    case ContentValue::Int:
    case ContentValue::Float:
      return v.text;
    case ContentValue::String:
      return stv::quoted(v.text, 40);
    case ContentValue::Array:
      return "an array";
    case ContentValue::Object:
      return "an object";
  }
  return "?";
}

// `kind` is an int because the header only forward declares ContentValue and so cannot name its
// nested enum.
const ContentValue& ContentNode::expect_kind(int kind, std::string_view expected) const {
  if (value_->kind != kind) fail("expected " + std::string(expected) + ", got " + describe());
  return *value_;
}

// Null means absent, while a value that is not an object throws; has(), get() and at() inherit
// both. Duplicates were refused while parsing, so the first match is the only one.
const ContentValue* ContentNode::member(std::string_view key) const {
  const ContentValue& obj = expect_kind(ContentValue::Object, "an object");
  for (size_t i = 0; i < obj.keys.size(); ++i)
    if (obj.keys[i] == key) return &obj.items[i];
  return nullptr;
}

bool ContentNode::has(std::string_view key) const {
  return member(key) != nullptr;
}

ContentNode ContentNode::at(std::string_view key) const {
  const ContentValue* v = member(key);
  std::string child = pointer_ + "/" + escape_pointer_token(key);
  // The temporary node exists to carry the missing member's pointer, so that the message names the
  // field and not its parent. Its value is just a filler that fail() does not read.
  if (!v) ContentNode(tree_, value_, child).fail("required field is missing");
  return ContentNode(tree_, v, child);
}

// A member written as null counts as present: it comes back as a node, and a typed read of it then
// fails.
std::optional<ContentNode> ContentNode::get(std::string_view key) const {
  const ContentValue* v = member(key);
  if (!v) return std::nullopt;
  return ContentNode(tree_, v, pointer_ + "/" + escape_pointer_token(key));
}

void ContentNode::allow_only(std::initializer_list<std::string_view> keys) const {
  const ContentValue& obj = expect_kind(ContentValue::Object, "an object");
  for (size_t i = 0; i < obj.keys.size(); ++i) {
    if (std::find(keys.begin(), keys.end(), obj.keys[i]) != keys.end()) continue;
    std::string known;
    for (std::string_view name : keys) known += (known.empty() ? "" : ", ") + std::string(name);
    // Reported at the unknown member's own pointer. With "a" and "b" allowed, the problem reads
    // "unknown field (known: a, b)".
    ContentNode(tree_, &obj.items[i], pointer_ + "/" + escape_pointer_token(obj.keys[i]))
        .fail("unknown field (known: " + known + ")");
  }
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::members() const {
  const ContentValue& obj = expect_kind(ContentValue::Object, "an object");
  std::vector<std::pair<std::string, ContentNode>> out;
  out.reserve(obj.keys.size());
  for (size_t i = 0; i < obj.keys.size(); ++i)
    out.emplace_back(obj.keys[i],
                     ContentNode(tree_, &obj.items[i], pointer_ + "/" + escape_pointer_token(obj.keys[i])));
  return out;
}

size_t ContentNode::size() const {
  return expect_kind(ContentValue::Array, "an array").items.size();
}

ContentNode ContentNode::at(size_t index) const {
  const ContentValue& arr = expect_kind(ContentValue::Array, "an array");
  std::string child = pointer_ + "/" + std::to_string(index);
  // The message carries the pointer of the entry asked for: index 3 of a three-entry array at
  // /race fails at /race/3.
  if (index >= arr.items.size())
    ContentNode(tree_, value_, child)
        .fail("no such entry (the array has " + std::to_string(arr.items.size()) + ")");
  return ContentNode(tree_, &arr.items[index], child);
}

std::vector<ContentNode> ContentNode::items() const {
  const ContentValue& arr = expect_kind(ContentValue::Array, "an array");
  std::vector<ContentNode> out;
  out.reserve(arr.items.size());
  for (size_t i = 0; i < arr.items.size(); ++i)
    out.push_back(ContentNode(tree_, &arr.items[i], pointer_ + "/" + std::to_string(i)));
  return out;
}

std::vector<ContentNode> ContentNode::items_at_least(size_t n) const {
  std::vector<ContentNode> out = items();
  if (out.size() < n)
    fail("expected at least " + std::to_string(n) + (n == 1 ? " entry" : " entries") + ", got " +
         std::to_string(out.size()));
  return out;
}

int ContentNode::to_int(int min, int max) const {
  const ContentValue& v = expect_kind(ContentValue::Int, kind_words(ContentValue::Int));
  // `beyond_int64` is tested first because `integer` is 0 then and could pass the range. The
  // comparison happens before narrowing, so 4294967297 is refused and does not wrap to 1.
  if (v.beyond_int64 || v.integer < min || v.integer > max) {
    // Both limits at their defaults mean the caller set no range, so the message speaks of the
    // type's size and not of numbers the caller never chose.
    if (min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max())
      fail(stv::echoed(v.text) + " does not fit a 32-bit integer");
    fail(stv::echoed(v.text) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
  }
  return static_cast<int>(v.integer);
}

// Accepts integers too, so a file may say 4 for 4.0. One beyond int64 is converted from its
// digits.
float ContentNode::to_float(float min, float max) const {
  const ContentValue& v = *value_;
  double d;
  if (v.kind == ContentValue::Float)
    d = v.number;
  else if (v.kind == ContentValue::Int)
    d = v.beyond_int64 ? std::strtod(v.text.c_str(), nullptr) : double(v.integer);
  else
    fail("expected a number, got " + describe());
  // The negated form also refuses a NaN, for which both comparisons are false. Testing the double
  // before the cast stops 1e39, which a float cannot hold.
  if (!(d >= min && d <= max)) {
    if (min == -std::numeric_limits<float>::max() && max == std::numeric_limits<float>::max())
      fail(stv::echoed(v.text) + " does not fit a 32-bit float");
    fail(stv::echoed(v.text) + " is out of range " + format_number(min) + ".." + format_number(max));
  }
  return static_cast<float>(d);
}

bool ContentNode::to_bool() const {
  return expect_kind(ContentValue::Bool, kind_words(ContentValue::Bool)).boolean;
}

std::string ContentNode::to_string() const {
  return expect_kind(ContentValue::String, kind_words(ContentValue::String)).text;
}

std::string ContentNode::to_text() const {
  std::string s = to_string();
  if (s.empty()) fail("expected a non-empty text");
  return s;
}

// A text comes back without quotes, so true and "true" give the same result; null and containers
// fail.
std::string ContentNode::to_scalar_text() const {
  const ContentValue& v = *value_;
  switch (v.kind) {
    case ContentValue::Bool:
      return v.boolean ? "true" : "false";
    case ContentValue::Int:
    case ContentValue::Float:
    case ContentValue::String:
      return v.text;
    default:
      fail("expected true or false, a number or a text, got " + describe());
  }
}

Vec3 ContentNode::to_vec3() const {
  // is_array() has to come first: size() throws on other kinds, with a message that does not
  // mention the three numbers. A bad element is reported at its own index, such as /1.
  if (!is_array() || size() != 3) fail("expected an array of 3 numbers [x, y, z], got " + describe());
  return {at(size_t{0}).to_float(), at(size_t{1}).to_float(), at(size_t{2}).to_float()};
}

// The fallback stands in for an absent member only and is not checked against the range. A member
// that is present with a wrong kind or value still throws. float_or and bool_or follow the same
// rule.
int ContentNode::int_or(std::string_view key, int fallback, int min, int max) const {
  auto v = get(key);
  return v ? v->to_int(min, max) : fallback;
}

float ContentNode::float_or(std::string_view key, float fallback, float min, float max) const {
  auto v = get(key);
  return v ? v->to_float(min, max) : fallback;
}

bool ContentNode::bool_or(std::string_view key, bool fallback) const {
  auto v = get(key);
  return v ? v->to_bool() : fallback;
}

}  // namespace stv
