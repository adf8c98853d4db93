#include "platform/render/colour_safe.hpp"

#include <algorithm>
#include <cmath>

namespace stv {

namespace {

// Okabe and Ito's colours, each for the hues (degrees) up to `below`.
struct Band {
  float below;
  Color colour;
};
constexpr Band kBands[] = {
    {15, {0.835f, 0.369f, 0.0f, 1}},     // vermillion
    {45, {0.902f, 0.624f, 0.0f, 1}},     // orange
    {75, {0.941f, 0.894f, 0.259f, 1}},   // yellow
    {165, {0.0f, 0.620f, 0.451f, 1}},    // bluish green
    {200, {0.337f, 0.706f, 0.914f, 1}},  // sky blue
    {260, {0.0f, 0.447f, 0.698f, 1}},    // blue
    {335, {0.8f, 0.475f, 0.655f, 1}},    // reddish purple
    {361, {0.835f, 0.369f, 0.0f, 1}},    // vermillion again
};
// Below these a colour reads as a grey (or black), whatever its hue.
constexpr float kGreySaturation = 0.2f, kBlack = 0.08f;

}  // namespace

Color colour_safe(Color c) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  if (!(high > kBlack) || (high - low) / high < kGreySaturation) return c;
  const float d = high - low;
  float hue = high == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : high == c.g ? (c.b - c.r) / d + 2
                            : (c.r - c.g) / d + 4;
  hue *= 60;
  if (hue < 0) hue += 360;
  for (const Band& b : kBands)
    if (hue < b.below) return {b.colour.r, b.colour.g, b.colour.b, c.a};
  return c;
}

WorldLook colour_safe(WorldLook look) {
  look.trigger = colour_safe(look.trigger);
  for (SolidLook& s : look.solids)
    if (s.match.trigger == true) s.color = colour_safe(s.color), s.accent = colour_safe(s.accent);
  for (MarkerLook& m : look.markers) m.color = colour_safe(m.color);
  return look;
}

void colour_safe_overlay(DrawList& list, size_t first) {
  for (size_t i = first; i < list.overlay.size(); ++i) {
    Item2& item = list.overlay[i];
    item.fill = colour_safe(item.fill);
    item.outline = colour_safe(item.outline);
    item.text_color = colour_safe(item.text_color);
  }
}

}  // namespace stv
