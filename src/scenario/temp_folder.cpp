/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "scenario/temp_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace scenario {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stuntville-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so `pattern` then holds the real name.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary save folder " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error_code a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace scenario
