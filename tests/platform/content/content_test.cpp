/*
 * Checks the content reader from the outside. parse_content turns JSON text and a source label
 * into a ContentNode, at() steps down to a child, and the typed reads turn that child into a
 * value. Failures arrive as a ContentError whose message is part of the contract: the label, the
 * JSON pointer of the place, and what was found there. error_of catches the message so that
 * failures can sit in tables. The last tests go through files on disk and through
 * override_content, whose resulting text is parsed again.
 */
#include "platform/content/content.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using stv::ContentError;
using stv::ContentNode;
using stv::parse_content;

namespace {

// Returns the message of the ContentError that fn throws. A read that wrongly succeeds gives "(no
// error)", which then shows up as an ordinary mismatch in the table. Exceptions of other types are
// not caught here.
std::string error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Content, TypedReadsReportSourcePointerAndValue) {
  // The third row holds values that are each wrong for some read below. The two empty rows before
  // it give it index 2, which the expected pointers must show.
  const ContentNode doc = parse_content(R"({
    "race": [{}, {}, {"Minutes": "5", "Seconds": 75, "Big": 99999999999, "Name": "", "Ratio": 1.5,
                     "Flag": 1, "Pos": [1, 2], "Whole": 5.0, "Huge": 18446744073709551615}],
    "a/b": {"c~d": null}
  })",
                                        "content/levels.json");
  // The size_t selects the overload of at() that takes an array index instead of a field name.
  const ContentNode row = doc.at("race").at(size_t{2});
  struct Case {
    // The lambdas hold row and doc by reference and run only in the loop at the end, so both nodes
    // must outlive the table.
    std::function<void()> read;
    std::string message;
  };
  // Messages are compared whole. A number written 5.0 is refused as an integer although its value
  // is whole, and Huge is 2^64 - 1, too large even for a signed 64-bit integer, yet it must be
  // printed exactly. In a pointer "/" inside a name becomes ~1 and "~" becomes ~0, so "a/b" then
  // "c~d" reads /a~1b/c~0d.
  const Case cases[] = {
      {[&] { row.at("Minutes").to_int(); },
       "content/levels.json: /race/2/Minutes: expected an integer, got \"5\""},
      {[&] { row.at("Seconds").to_int(0, 59); },
       "content/levels.json: /race/2/Seconds: 75 is out of range 0..59"},
      {[&] { row.at("Big").to_int(); },
       "content/levels.json: /race/2/Big: 99999999999 does not fit a 32-bit integer"},
      {[&] { row.at("Huge").to_int(); },
       "content/levels.json: /race/2/Huge: 18446744073709551615 does not fit a 32-bit integer"},
      {[&] { row.at("Whole").to_int(); }, "content/levels.json: /race/2/Whole: expected an integer, got 5.0"},
      {[&] { row.at("Name").to_text(); }, "content/levels.json: /race/2/Name: expected a non-empty text"},
      {[&] { row.at("Ratio").to_float(0, 1); },
       "content/levels.json: /race/2/Ratio: 1.5 is out of range 0..1"},
      {[&] { row.at("Flag").to_bool(); }, "content/levels.json: /race/2/Flag: expected true or false, got 1"},
      {[&] { row.at("Pos").to_vec3(); },
       "content/levels.json: /race/2/Pos: expected an array of 3 numbers [x, y, z], got an array"},
      {[&] { row.at("Coins"); }, "content/levels.json: /race/2/Coins: required field is missing"},
      {[&] { row.at("Seconds").at("x"); },
       "content/levels.json: /race/2/Seconds: expected an object, got 75"},
      {[&] { doc.at("race").items_at_least(4); },
       "content/levels.json: /race: expected at least 4 entries, got 3"},
      {[&] { doc.at("race").to_string(); }, "content/levels.json: /race: expected a text, got an array"},
      {[&] { doc.at("a/b").at("c~d").to_int(); },
       "content/levels.json: /a~1b/c~0d: expected an integer, got null"},
      {[&] { doc.size(); }, "content/levels.json: top level: expected an array, got an object"},
      {[&] { row.at("Pos").to_scalar_text(); },
       "content/levels.json: /race/2/Pos: expected true or false, a number or a text, got an array"},
      {[&] { doc.at("a/b").at("c~d").to_scalar_text(); },
       "content/levels.json: /a~1b/c~0d: expected true or false, a number or a text, got null"},
      {[&] { doc.at("race").members(); }, "content/levels.json: /race: expected an object, got an array"},
      {[&] {
         // Several fields are not listed here, but the message names only Big, the first of them
         // in the text.
         row.allow_only({"Minutes", "Seconds"});
       },
       "content/levels.json: /race/2/Big: unknown field (known: Minutes, Seconds)"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.read), c.message);
}

TEST(Content, GoodValuesReadBack) {
  const ContentNode doc = parse_content(
      R"({"i": -7, "f": 2, "g": 0.25, "b": true, "s": "x", "v": [1, 2.5, -3], "n": null})", "t");
  EXPECT_EQ(doc.at("i").to_int(-10, 10), -7);
  EXPECT_FLOAT_EQ(doc.at("f").to_float(), 2.0f);  // an integer literal is a number too
  EXPECT_FLOAT_EQ(doc.at("g").to_float(0, 1), 0.25f);
  EXPECT_TRUE(doc.at("b").to_bool());
  EXPECT_EQ(doc.at("s").to_text(), "x");
  // Whole and fractional numbers may be mixed within one vector.
  EXPECT_EQ(doc.at("v").to_vec3(), (stv::Vec3{1, 2.5f, -3}));
  EXPECT_TRUE(doc.at("n").is_null());
  EXPECT_EQ(doc.int_or("missing", 4), 4);
  // The fallback is for a missing field only: "i" is present, so its own -7 wins over 4.
  EXPECT_EQ(doc.int_or("i", 4), -7);
  // get() answers a missing field with an empty optional, where at() throws.
  EXPECT_FALSE(doc.get("missing").has_value());
  EXPECT_EQ(doc.at("v").items().size(), 3u);
  EXPECT_EQ(doc.at("v").at(size_t{1}).pointer(), "/v/1");
}

TEST(Content, MembersInDocumentOrderWithTheirScalarTexts) {
  // The keys are deliberately unsorted, so a reader that sorts them fails. The numbers must keep
  // their spelling: going through a floating-point value would lose the last zero of 1.50 and the
  // exponent of 2e3.
  const ContentNode doc =
      parse_content(R"({"z": 1.50, "a": "x y", "m": false, "e": 2e3, "n": -4, "k/": true})", "t");
  std::vector<std::string> seen;
  // The key comes back as written, "k/", while the pointer carries it escaped, as /k~1.
  for (const auto& [key, value] : doc.members())
    seen.push_back(key + "=" + value.to_scalar_text() + " @" + value.pointer());
  EXPECT_EQ(seen, (std::vector<std::string>{"z=1.50 @/z", "a=x y @/a", "m=false @/m", "e=2e3 @/e", "n=-4 @/n",
                                            "k/=true @/k~1"}));
  EXPECT_TRUE(parse_content("{}", "t").members().empty());
}

TEST(Content, BadDocumentsAreRejectedWithTheirPlace) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Seventy nested arrays pass the limit of 64. The outermost has the empty pointer, so the first
  // one refused is the 65th, whose pointer is "/0" repeated 64 times.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  // Syntax errors give a line and column, both counted from 1: in the first case the stray brace
  // is the eighth character of the third line. Duplicate fields and deep nesting give a pointer
  // instead.
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": }",
       "f.json: line 3, column 8: syntax error while parsing value - unexpected '}'; "
       "expected '[', '{', or a literal"},
      {"{\"a\": 1, \"a\": 2}", "f.json: /a: duplicate field"},
      {"{\"x\": {\"a\": [1, {\"k\": 1, \"k\": 2}]}}", "f.json: /x/a/1/k: duplicate field"},
      {deep, "f.json: " +
                 [] {
                   std::string p;
                   for (int i = 0; i < 64; ++i) p += "/0";
                   return p;
                 }() +
                 ": nested deeper than 64 levels"},
      {"",
       "f.json: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"{} {}",
       "f.json: line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of([&] { parse_content(c.text, "f.json"); }), c.message) << c.text;
}

TEST(Content, FilesAreNamedBySourceLabel) {
  const test_support::TempFolder temp;
  const std::filesystem::path& dir = temp.path();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read.
  std::ofstream(dir / "a.json") << R"({"k": "v"})";
  EXPECT_EQ(stv::read_content_file(dir / "a.json", "content/a.json").at("k").to_text(), "v");
  // The message carries the label and not the real path, which differs from run to run.
  EXPECT_EQ(error_of([&] { stv::read_content_file(dir / "missing.json", "content/missing.json"); }),
            "content/missing.json: cannot read the file: No such file or directory");
  // A folder does exist under this name, so a test for existence alone would let it through.
  std::filesystem::create_directories(dir / "folder.json");
  EXPECT_EQ(error_of([&] { stv::read_content_file(dir / "folder.json", "content/folder.json"); }),
            "content/folder.json: cannot read the file: it is a directory");
}

}  // namespace

namespace {

// An override changes one value of the text; the result is read back as any content file is.
TEST(ContentOverride, ReplacesAddsOrAppendsOneValue) {
  const std::string doc = R"({"rows": [{"pay": 5}, {"pay": 7}], "name": "a", "a/b": 1})";
  // rows has two entries, so "-" and the index 2 both append and both results are found at
  // /rows/2. A field that does not exist yet is added to its object.
  const struct {
    const char* pointer;
    const char* value;
    const char* check;  // a pointer of the result, read as text by describe()
    const char* seen;
  } ok[] = {
      {"/rows/1/pay", "0", "/rows/1/pay", "0"},
      {"/rows/0/extra", "[1, 2]", "/rows/0/extra", "an array"},
      {"/rows/-", "{\"pay\": 9}", "/rows/2/pay", "9"},
      {"/rows/2", "{\"pay\": 3}", "/rows/2/pay", "3"},
      {"/name", "\"b c\"", "/name", "\"b c\""},
      {"/a~1b", "true", "/a~1b", "true"},
  };
  for (const auto& c : ok) {
    const ContentNode root =
        parse_content(stv::override_content(doc, c.pointer, c.value, "f.json"), "f.json");
    // Follows check down by hand: "/rows/2/pay" loses its first slash and yields rows, 2 and pay.
    // The kind of node reached so far decides whether a part is an index or a field name.
    ContentNode at = root;
    std::string rest = std::string(c.check).substr(1);
    while (!rest.empty()) {
      const size_t slash = rest.find('/');
      std::string part = rest.substr(0, slash);
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      // This is the one escaped name in the table, so it is unescaped directly.
      if (part == "a~1b") part = "a/b";
      at = at.is_array() ? at.at(static_cast<size_t>(std::stoul(part))) : at.at(part);
    }
    EXPECT_EQ(at.describe(), c.seen) << c.pointer;
  }
  const struct {
    const char* pointer;
    const char* value;
    const char* message;
  } bad[] = {
      {"/rows/5", "1", "f.json: /rows/5: the array has 2 entries; \"5\" is not one of them or the end"},
      {"/rows/x", "1", "f.json: /rows/x: the array has 2 entries; \"x\" is not one of them or the end"},
      {"/nothing/here", "1", "f.json: /nothing/here: there is no /nothing to change"},
      {"/name/x", "1", "f.json: /name/x: /name is neither an object nor an array"},
      {"", "1", "f.json: : the pointer names the whole document"},
      {"/rows/0/pay", "01x", "f.json: /rows/0/pay: the new value is not JSON: "},
      {"/a~2", "1", "f.json: /a~2: "},
  };
  for (const auto& c : bad) {
    // Only the start is compared, because the cases "01x" and "/a~2" leave out the detail that
    // follows.
    const std::string message = error_of([&] { stv::override_content(doc, c.pointer, c.value, "f.json"); });
    EXPECT_TRUE(message.starts_with(c.message)) << c.pointer << ": " << message;
  }
}

}  // namespace
