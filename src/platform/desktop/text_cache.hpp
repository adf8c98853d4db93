// Texts rendered once with the DejaVu Sans font into GL textures (white, coverage in alpha), kept while
// they keep being drawn. Needs the window's context current.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace stv::gl {

class TextCache {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;  // pixels; row 0 is the top
    long last_used = 0;
  };

  // Throws std::runtime_error naming the font file (and its package) when it cannot be opened.
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text at a line height of `pixels` (ascent and descent); null for an empty text or one the font
  // cannot render.
  const Texture* get(const std::string& text, int pixels);
  // Forgets textures not drawn in the last few frames.
  void end_frame();

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
  std::map<std::pair<std::string, int>, Texture> textures_;
  long frame_ = 0;
};

}  // namespace stv::gl
