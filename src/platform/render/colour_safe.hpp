// A colour-blind-safe palette: every clearly coloured hue is drawn as the nearest of the eight colours
// chosen by Okabe and Ito to stay apart under every common colour blindness (red as vermillion, green as
// bluish green, ...); greys, black and white stay, and so does every alpha.
#pragma once

#include "platform/render/draw_list.hpp"
#include "platform/render/world_look.hpp"

namespace stv {

Color colour_safe(Color c);
// The look with its mission volumes (trigger colliders) and markers in the palette; the rest of the world
// keeps its colours.
WorldLook colour_safe(WorldLook look);
// The overlay's items (the HUD, menus and notices) from `first` on, in the palette.
void colour_safe_overlay(DrawList& list, size_t first = 0);

}  // namespace stv
