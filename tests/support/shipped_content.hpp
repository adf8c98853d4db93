// The content folder the game ships, found by the source path the build gives each test program, so a
// test program reads it from whatever folder it is started in.
#pragma once

#include <filesystem>

namespace test_support {

inline std::filesystem::path shipped_content_dir() {
  return std::filesystem::path(STV_SOURCE_DIR) / "content";
}

}  // namespace test_support
