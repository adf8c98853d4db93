/*
 * Draws text lines with SDL_ttf and keeps each as a GL texture. TextCache::get looks up the text
 * and its clamped height in textures_, and on a miss renders it with a face from Fonts and uploads
 * the pixels. Each hit stamps the entry with the current frame_; end_frame advances that counter
 * and deletes stale entries. It should run once per drawn frame, since the age limit is counted in
 * its calls.
 */
#include "platform/desktop/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stv::gl {

namespace {

constexpr long kKeepFrames = 120;  // a changing counter leaves one texture per value behind
constexpr int kLargest = 400;      // pixels; a larger line is drawn at this size

}  // namespace

// One opened face per line height.
struct TextCache::Fonts {
  std::map<int, TTF_Font*> by_height;
  // The faces must be closed before TTF_Quit, which shuts down the library they belong to.
  ~Fonts() {
    for (auto& [_, font] : by_height) TTF_CloseFont(font);
    TTF_Quit();
  }
  TTF_Font* open(int points) {
    TTF_Font* font = TTF_OpenFont(kFontFile, points);
    if (!font)
      throw std::runtime_error(std::string("cannot open the font ") + kFontFile +
                               " (Debian package fonts-dejavu-core): " + TTF_GetError());
    return font;
  }
  TTF_Font* at_height(int pixels) {
    if (auto it = by_height.find(pixels); it != by_height.end()) return it->second;
    // A face's line is taller than its point size; open it at the size whose line fits the height.
    TTF_Font* probe = open(pixels);
    const int line = TTF_FontHeight(probe);
    TTF_CloseFont(probe);
    // Scales the point size by wanted over measured height: for 24 pixels and a probe line of 28,
    // 24 * 24 / 28 rounds to 21 points.
    const int points =
        std::max(1, static_cast<int>(std::lround(pixels * static_cast<double>(pixels) / std::max(line, 1))));
    return by_height[pixels] = open(points);
  }
};

TextCache::TextCache() {
  if (TTF_Init() != 0)
    throw std::runtime_error(std::string("cannot start the text library: ") + TTF_GetError());
  // Made only after TTF_Init succeeded, because ~Fonts calls TTF_Quit.
  fonts_ = std::make_unique<Fonts>();
  fonts_->at_height(24);  // fails here, at start, when the font is missing
}

TextCache::~TextCache() {
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
}

const TextCache::Texture* TextCache::get(const std::string& text, int pixels) {
  if (text.empty()) return nullptr;
  // Clamped before the key is built, so requests for 500 and 400 pixels share one texture.
  pixels = std::clamp(pixels, 1, kLargest);
  const auto key = std::make_pair(text, pixels);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.last_used = frame_;
    return &it->second;
  }
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(fonts_->at_height(pixels), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  Texture t;
  t.width = rgba->w;
  t.height = rgba->h;
  t.last_used = frame_;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The pitch is in bytes and GL counts pixels of 4 bytes; without this, padded rows would come
  // out skewed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  // Map nodes do not move, so the returned pointer stays valid until end_frame drops the entry.
  return &(textures_[key] = t);
}

void TextCache::end_frame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();)
    if (frame_ - it->second.last_used > kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace stv::gl
