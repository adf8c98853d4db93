#include "platform/prefs/save_dir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/prefs/private_file.hpp"

namespace stv {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables are the same to us.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> home_dir() {
  if (auto home = env("HOME")) return home;
  // Services started without a login environment still have a passwd entry.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return std::string(pw->pw_dir);
  return std::nullopt;
}

}  // namespace

fs::path resolve_save_dir(const std::optional<fs::path>& cli_override) {
  if (cli_override && !cli_override->empty()) return *cli_override;
  if (auto dir = env("STUNTVILLE_HOME")) return *dir;
  // The XDG rules say relative values are to be ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / "stuntville";
  if (auto home = home_dir()) return fs::path(*home) / ".local" / "share" / "stuntville";
  return {};
}

bool ensure_save_dir(const fs::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "no save folder: set STUNTVILLE_HOME or HOME";
    return false;
  }
  const std::string where = "save folder '" + dir.string() + "'";
  std::error_code ec;
  // The final folder is created by hand below so that only it gets the private mode.
  fs::path target = dir.lexically_normal();
  if (!target.has_filename()) target = target.parent_path();  // "a/b/" names "a/b"
  const fs::path parent = target.parent_path();
  if (std::string problem; !create_private_folders(parent, problem)) {
    error = "cannot create " + where + ": " + problem;
    return false;
  }
  if (::mkdir(target.c_str(), 0700) == 0) {
    // mkdir applies the umask; set the mode exactly.
    if (::chmod(target.c_str(), 0700) != 0) {
      error = "cannot set the mode of " + where + ": " + std::strerror(errno);
      return false;
    }
  } else if (errno != EEXIST) {
    error = "cannot create " + where + ": " + std::strerror(errno);
    return false;
  }
  if (!fs::is_directory(target, ec)) {
    error = where + " exists and is not a folder";
    return false;
  }
  if (::access(target.c_str(), W_OK | X_OK) != 0) {
    error = where + " is not writable: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string save_dir_warning(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return {};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return "save folder '" + dir.string() + "' can be written by " +
         ((st.st_mode & S_IWOTH) ? "every user" : "its group") + " (mode " + mode +
         "): others can change or replace the saves; chmod 700 makes it private";
}

}  // namespace stv
