// Where the program looks for its content: --content first, then beside the program, then the
// installed data folder; the message for nothing found names every folder tried.
#include "app/content_location.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

TEST(ContentLocation, GivenFolderThenBesideTheProgramThenInstalled) {
  struct Case {
    const char* what;
    std::vector<std::string> content_in;  // folders (below the root) that hold an app.json
    const char* program;                  // below the root
    std::optional<std::string> given;
    // Left empty when the search is expected to fail.
    std::optional<std::string> found;  // below the root
  };
  // The rows that list two content folders decide precedence; those with one show that each place
  // is enough alone. An installed program in prefix/bin looks in prefix/share/stuntville/content.
  const std::vector<Case> cases{
      {"build tree",
       {"build/content", "prefix/share/stuntville/content"},
       "build/stuntville",
       {},
       "build/content"},
      {"installed",
       {"prefix/share/stuntville/content"},
       "prefix/bin/stuntville",
       {},
       "prefix/share/stuntville/content"},
      {"installed, beside wins",
       {"prefix/bin/content", "prefix/share/stuntville/content"},
       "prefix/bin/stuntville",
       {},
       "prefix/bin/content"},
      {"given wins", {"build/content"}, "build/stuntville", "mine", "mine"},
      {"given is taken even when empty", {"build/content"}, "build/stuntville", "nowhere", "nowhere"},
      {"a folder without app.json does not count", {}, "build/stuntville", {}, {}},
  };
  for (const Case& c : cases) {
    test_support::TempFolder root;
    // Made for every row, so the last one has a folder beside the program and still finds nothing,
    // because app.json is missing from it.
    fs::create_directories(root / "build/content");  // an empty folder is passed over
    for (const std::string& dir : c.content_in) root.write(dir + "/app.json", "{}");
    // No option stays nullopt, which starts the search; a given folder is taken as it is, even if
    // it does not exist.
    const std::optional<fs::path> given = c.given ? std::optional<fs::path>(root / *c.given) : std::nullopt;
    const app::ContentLocation at = app::locate_content(given, root / c.program);
    if (c.found) {
      ASSERT_TRUE(at.found) << c.what << ": " << at.problem();
      // Paths compare by their spelling, so the result must already be in normal form, with no
      // "bin/.." left in it.
      EXPECT_EQ(*at.found, (root / *c.found).lexically_normal()) << c.what;
      EXPECT_EQ(at.problem(), "") << c.what;
    } else {
      EXPECT_FALSE(at.found) << c.what;
    }
  }
}

TEST(ContentLocation, NothingFoundNamesEveryFolderTriedAndTheOption) {
  test_support::TempFolder root;
  const app::ContentLocation at = app::locate_content(std::nullopt, root / "prefix/bin/stuntville");
  ASSERT_FALSE(at.found);
  // The message lists the folders in the order they are searched, beside the program first.
  const std::string beside = (root / "prefix/bin/content").string();
  const std::string installed = (root / "prefix/share/stuntville/content").string();
  EXPECT_EQ(at.problem(),
            "no game content found (looked in " + beside + ", " + installed + "); pass --content DIR");
}

TEST(ContentLocation, ThisProgramIsFoundOnDisk) {
  const fs::path self = app::executable_path("test_app");
  // The search starts from the program's path, so a relative one would make the result depend on
  // the working directory.
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

}  // namespace
