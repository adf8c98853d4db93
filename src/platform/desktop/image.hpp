// An RGBA picture with its rows from the top, as image files keep them, and PNG files of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stv {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(Rgba, Rgba) = default;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, the top row first

  // (x, y) from the top left.
  Rgba at(int x, int y) const;
  // (x, y) from the bottom left, as screen points are.
  Rgba at_screen(int x, int y) const { return at(x, height - 1 - y); }
};

// False with `problem` naming the file and what failed.
bool write_png(const Picture& image, const std::filesystem::path& file, std::string& problem);
// Reads an 8-bit PNG of any colour type as RGBA; nothing with `problem` set when the file is no such PNG.
std::optional<Picture> read_png(const std::filesystem::path& file, std::string& problem);

}  // namespace stv
