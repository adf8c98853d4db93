#include "platform/render/colour_safe.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace stv {
namespace {

std::string text(Color c) {
  char s[64];
  std::snprintf(s, sizeof s, "%.3f %.3f %.3f %.2f", c.r, c.g, c.b, c.a);
  return s;
}

// Hues become the palette's colour of their band, alpha kept; greys, black and white stay as they are.
TEST(ColourSafe, HuesBecomeThePalettesColoursAndGreysStay) {
  struct Case {
    const char* name;
    Color in;
    const char* out;
  } cases[] = {
      {"red", {1, 0, 0, 1}, "0.835 0.369 0.000 1.00"},
      {"a green volume", {0.1f, 0.9f, 0.2f, 0.35f}, "0.000 0.620 0.451 0.35"},
      {"orange", {1, 0.55f, 0.1f, 1}, "0.902 0.624 0.000 1.00"},
      {"yellow", {0.95f, 0.9f, 0.1f, 1}, "0.941 0.894 0.259 1.00"},
      {"cyan", {0.1f, 0.8f, 0.9f, 1}, "0.337 0.706 0.914 1.00"},
      {"blue", {0.1f, 0.2f, 0.9f, 0.5f}, "0.000 0.447 0.698 0.50"},
      {"magenta", {0.9f, 0.1f, 0.8f, 1}, "0.800 0.475 0.655 1.00"},
      {"crimson", {0.9f, 0.1f, 0.3f, 1}, "0.835 0.369 0.000 1.00"},
      {"white", {1, 1, 1, 1}, "1.000 1.000 1.000 1.00"},
      {"a grey with a tint", {0.5f, 0.55f, 0.5f, 1}, "0.500 0.550 0.500 1.00"},
      {"near black", {0.05f, 0, 0, 1}, "0.050 0.000 0.000 1.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(colour_safe(c.in)), c.out) << c.name;
}

// Only the mission volumes and markers change in the world; the overlay's fills, frames and texts do.
TEST(ColourSafe, TheLookChangesItsVolumesAndMarkersAndTheOverlayItsItems) {
  WorldLook look;
  look.trigger = {0, 1, 0, 0.25f};
  SolidLook volume, road;
  volume.match.trigger = true;
  volume.color = {1, 0, 0, 0.3f};
  road.color = {0.2f, 0.6f, 0.2f, 1};
  look.solids = {volume, road};
  MarkerLook ring;
  ring.color = {0.1f, 0.9f, 0.1f, 1};
  look.markers = {ring};
  const WorldLook safe = colour_safe(look);
  EXPECT_EQ(text(safe.trigger), "0.000 0.620 0.451 0.25");
  EXPECT_EQ(text(safe.solids[0].color), "0.835 0.369 0.000 0.30");
  EXPECT_EQ(text(safe.solids[1].color), text(road.color)) << "the grass stays green";
  EXPECT_EQ(text(safe.markers[0].color), "0.000 0.620 0.451 1.00");

  DrawList list;
  Item2 kept, hud;
  kept.fill = {0, 1, 0, 1};
  hud.fill = {1, 0, 0, 1};
  hud.outline = {0, 0, 1, 1};
  hud.text_color = {1, 1, 0, 1};
  list.overlay = {kept, hud};
  colour_safe_overlay(list, 1);
  EXPECT_EQ(text(list.overlay[0].fill), "0.000 1.000 0.000 1.00");
  EXPECT_EQ(text(list.overlay[1].fill), "0.835 0.369 0.000 1.00");
  EXPECT_EQ(text(list.overlay[1].outline), "0.000 0.447 0.698 1.00");
  EXPECT_EQ(text(list.overlay[1].text_color), "0.941 0.894 0.259 1.00");
}

}  // namespace
}  // namespace stv
