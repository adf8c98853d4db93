/*
 * Checks how the save folder is chosen, created and judged, and how single files in it are made
 * private, using real folders, the real environment and the real umask. Environment variables and
 * the umask belong to the whole process, so the tests put back what they change: EnvVar does so by
 * scope, the umask by hand ahead of the assertions. Tests that touch the disk work in a TempDir of
 * their own and read modes back with stat, so they see what the system stored.
 */
#include "platform/prefs/save_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/prefs/prefs_test_support.hpp"
#include "platform/prefs/private_file.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Sets or unsets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  // No value unsets the variable, while an empty string sets it to empty; the cases below need
  // both. The old value is copied first, because setenv may invalidate the pointer getenv
  // returned.
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Kept as a pointer, not a copy, so the name must outlive this object; the string literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SaveDir, ResolutionOrder) {
  using Opt = std::optional<std::string>;
  struct Case {
    const char* name;
    std::optional<fs::path> cli;
    Opt stuntville_home, xdg_data_home, home;
    fs::path expected;
  };
  // An override or STUNTVILLE_HOME is used as it stands, while "/xdg" becomes "/xdg/stuntville".
  // The relative "rel/xdg" is passed over and the search falls through to HOME, yet the relative
  // override "saves" is accepted.
  const Case cases[] = {
      {"override wins", fs::path("/cli"), "/sv", "/xdg", "/home/u", "/cli"},
      {"empty override is no override", fs::path(), "/sv", "/xdg", "/home/u", "/sv"},
      {"STUNTVILLE_HOME", std::nullopt, "/sv", "/xdg", "/home/u", "/sv"},
      {"XDG_DATA_HOME", std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/stuntville"},
      {"empty STUNTVILLE_HOME is unset", std::nullopt, "", "/xdg", "/home/u", "/xdg/stuntville"},
      {"HOME", std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/stuntville"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/u",
       "/home/u/.local/share/stuntville"},
      {"relative override is kept", fs::path("saves"), std::nullopt, std::nullopt, "/home/u", "saves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three are set or unset in every case, so the values of whoever runs the tests cannot
    // decide a result.
    EnvVar sv("STUNTVILLE_HOME", c.stuntville_home);
    EnvVar xdg("XDG_DATA_HOME", c.xdg_data_home);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(resolve_save_dir(c.cli), c.expected);
  }
}

// The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray one of
// those fails a comparison with 0700 too.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST(SaveDir, EnsureCreatesParentsAndAPrivateFolder) {
  TempDir tmp;
  const mode_t old_umask = umask(0);  // the folder must be private whatever the umask
  const fs::path dir = tmp.path() / "a" / "b" / "stuntville";
  std::string error;
  const bool made = ensure_save_dir(dir, error);
  // Restored before the ASSERT, which leaves the test on failure and would keep the umask at 0 for
  // later tests.
  umask(old_umask);
  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(mode_of(dir), 0700u);
  // The folders made above it are private too.
  EXPECT_EQ(mode_of(tmp.path() / "a"), 0700u);
  EXPECT_EQ(mode_of(tmp.path() / "a" / "b"), 0700u);

  // Already there, and a trailing slash names the same folder.
  EXPECT_TRUE(ensure_save_dir(dir, error)) << error;
  // Joining an empty path adds only a separator, so the last component is empty. "c" does not
  // exist yet, so this covers creation through such a path.
  const fs::path slashed = tmp.path() / "c" / "";
  ASSERT_TRUE(ensure_save_dir(slashed, error)) << error;
  EXPECT_EQ(mode_of(tmp.path() / "c"), 0700u);
}

// Reports, recordings and pictures hold the player's data: the owner's alone whatever the umask, and never
// written through a link.
TEST(SaveDir, OwnedFilesAreTheOwnersWhateverTheUmask) {
  TempDir tmp;
  const mode_t old_umask = umask(0);
  const fs::path fresh = tmp.path() / "report.txt", open = tmp.path() / "open.txt",
                 link = tmp.path() / "link";
  { std::ofstream(open) << "kept"; }
  // Starts at 0777, so the 0600 expected later can only come from narrowing.
  fs::permissions(open, fs::perms::all);
  fs::create_symlink(open, link);
  std::string error;
  const bool made = own_private_file(fresh, error), narrowed = own_private_file(open, error);
  const bool linked = own_private_file(link, error);
  // A separate string, so the link's message stays in error for the check below.
  std::string folder_error;
  const bool folders = create_private_folders(tmp.path() / "x" / "y", folder_error);
  umask(old_umask);
  EXPECT_TRUE(made && narrowed) << error;
  EXPECT_EQ(mode_of(fresh), 0600u);
  EXPECT_EQ(mode_of(open), 0600u);
  // Narrowing must not truncate what the file already held.
  std::ifstream kept(open);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_FALSE(linked);
  EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
  EXPECT_FALSE(own_private_file(tmp.path(), error)) << "a folder is not a file";
  ASSERT_TRUE(folders) << folder_error;
  EXPECT_EQ(mode_of(tmp.path() / "x"), 0700u);
  EXPECT_EQ(mode_of(tmp.path() / "x" / "y"), 0700u);
}

TEST(SaveDir, AFolderOthersMayWriteIsReportedAndLeftAsItIs) {
  struct Case {
    mode_t mode;
    const char* warning;  // part of it; empty when there is none
  };
  // Writing by others outranks writing by the group: 0773 allows both and is reported as every
  // user. In 0755 the 5s grant reading and entering only, so nothing is reported.
  const Case cases[] = {
      {0777, "can be written by every user (mode 0777)"},
      {0773, "can be written by every user (mode 0773)"},
      {0770, "can be written by its group (mode 0770)"},
      {0755, ""},
      {0700, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir tmp;
    const fs::path dir = tmp.path() / "save";
    fs::create_directory(dir);
    // chmod ignores the umask, unlike the mode given at creation, so the folder has exactly the
    // case's mode.
    ASSERT_EQ(chmod(dir.c_str(), c.mode), 0);
    std::string error;
    ASSERT_TRUE(ensure_save_dir(dir, error)) << error;
    EXPECT_EQ(mode_of(dir), c.mode) << "a folder the game did not create keeps its mode";
    const std::string warning = save_dir_warning(dir);
    // An empty text would be found in any warning, so these cases compare for equality instead.
    if (*c.warning) {
      EXPECT_NE(warning.find("save folder '" + dir.string() + "' " + c.warning), std::string::npos)
          << warning;
    } else {
      EXPECT_EQ(warning, "");
    }
  }
}

TEST(SaveDir, EnsureReportsUnusablePaths) {
  TempDir tmp;
  const fs::path file = tmp.path() / "plain-file";
  testing_support::write_bytes(file, "x");
  struct Case {
    const char* name;
    fs::path dir;
  };
  const Case cases[] = {
      {"a file in the way", file},
      {"a file as a parent", file / "stuntville"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ensure_save_dir(c.dir, error));
    // The message must name the folder asked for, even when it is the parent that stands in the
    // way.
    EXPECT_NE(error.find(c.dir.string()), std::string::npos) << error;
  }
  std::string error;
  // An empty path leaves no name to look for, so any message will do.
  EXPECT_FALSE(ensure_save_dir(fs::path(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace stv
