// How large a text is drawn in a rect: a share of the rect's height, no wider than the rect for that many
// characters (DejaVu Sans averages about 0.6 of its size per character), never below a readable size.
#pragma once

#include <algorithm>
#include <string>

#include "platform/ui/ui_rect.hpp"

namespace stv {

inline float fitted_text_size(const ScreenRect& r, const std::string& text, float largest,
                              float height_share = 0.6f) {
  constexpr float kAdvance = 0.6f, kSmallest = 10;
  const float chars = static_cast<float>(std::max<size_t>(1, text.size()));
  return std::max(kSmallest, std::min({r.size().y * height_share, largest, r.size().x / (chars * kAdvance)}));
}

}  // namespace stv
