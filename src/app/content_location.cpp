/*
 * Works out the content folder and the bundled tour script from the executable's own path. Both
 * lookups walk the same candidate list in order, and a file that cannot be examined counts as
 * absent, since errors go to an error code that nobody reads.
 */
#include "app/content_location.hpp"

#include <system_error>

#ifndef STV_DATA_FROM_BIN
#define STV_DATA_FROM_BIN "../share/stuntville"
#endif

namespace fs = std::filesystem;

namespace app {

fs::path executable_path(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return fs::absolute(argv0 ? argv0 : "", ec);
}

std::vector<fs::path> content_candidates(const fs::path& executable) {
  const fs::path bin = executable.parent_path();
  // Normalising is purely textual. With the default setting, /usr/bin/stuntville gives
  // /usr/bin/content and then /usr/share/stuntville/content.
  return {(bin / "content").lexically_normal(), (bin / STV_DATA_FROM_BIN / "content").lexically_normal()};
}

std::string ContentLocation::problem() const {
  if (found) return "";
  std::string folders;
  for (const fs::path& p : tried) folders += (folders.empty() ? "" : ", ") + p.string();
  return "no game content found (looked in " + folders + "); pass --content DIR";
}

fs::path locate_tour(const fs::path& executable, const fs::path& content) {
  std::error_code ec;
  for (const fs::path& dir : content_candidates(executable)) {
    const fs::path tour = dir.parent_path() / "scenarios" / "tour.scn";
    if (fs::is_regular_file(tour, ec)) return tour;
  }
  fs::path dir = fs::absolute(content, ec).lexically_normal();
  // A trailing slash leaves an empty filename, and parent_path would then strip only the slash:
  // "/a/content/" becomes "/a/content" here, so the tour is looked for under /a.
  if (!dir.has_filename()) dir = dir.parent_path();
  return dir.parent_path() / "scenarios" / "tour.scn";
}

ContentLocation locate_content(const std::optional<fs::path>& given, const fs::path& executable) {
  ContentLocation out;
  if (given) {
    out.found = *given;
    return out;
  }
  for (const fs::path& dir : content_candidates(executable)) {
    out.tried.push_back(dir);
    std::error_code ec;
    if (fs::is_regular_file(dir / "app.json", ec)) {
      out.found = dir;
      break;
    }
  }
  return out;
}

}  // namespace app
