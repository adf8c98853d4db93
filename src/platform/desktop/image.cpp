/*
 * Looks up pixels in RGBA pictures and moves them to and from PNG files through libpng's
 * simplified API. Reading and writing both use tightly packed 8-bit RGBA rows, so the byte vector
 * is handed to libpng as it is, and failures come back as text in `problem`.
 */
#include "platform/desktop/image.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/prefs/private_file.hpp"

namespace stv {

Rgba Picture::at(int x, int y) const {
  // Points outside the picture read as transparent black, which also covers `at_screen` with a y
  // beyond the height.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool write_png(const Picture& image, const std::filesystem::path& file, std::string& problem) {
  const std::string name = "'" + file.string() + "'";
  // libpng gets only a pointer and the dimensions, so a buffer shorter than they promise would be
  // read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    problem = name + ": the picture has no pixels to write";
    return false;
  }
  // A screenshot shows the player's game: for the owner alone.
  if (std::string why; !own_private_file(file, why)) {
    problem = "cannot write " + name + ": " + why;
    return false;
  }
  File out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    problem = "cannot write " + name;
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_stdio(&png, out.get(), 0, image.rgba.data(), 0, nullptr) != 0;
  // Closing flushes buffered bytes and can fail, for example on a full disk; `release` lets that
  // result be checked and keeps the deleter from closing twice.
  const bool closed = std::fclose(out.release()) == 0;
  if (!written || !closed) {
    problem = "cannot write " + name + (written ? "" : std::string(": ") + png.message);
    return false;
  }
  return true;
}

std::optional<Picture> read_png(const std::filesystem::path& file, std::string& problem) {
  const std::string name = "'" + file.string() + "'";
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    problem = "cannot read " + name + ": " + png.message;
    return std::nullopt;
  }
  // Must precede the resize: PNG_IMAGE_SIZE depends on the format.
  png.format = PNG_FORMAT_RGBA;
  Picture image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    problem = "cannot read " + name + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace stv
