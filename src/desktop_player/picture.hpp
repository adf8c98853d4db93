// One frame's picture from the models, as the player and the replay viewer both draw it.
#pragma once

#include <string>
#include <vector>

#include "platform/render/colour_safe.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/world_look.hpp"
#include "platform/render/world_view.hpp"

namespace stv {
class Engine;
}

namespace desktop_player {

// The world's look in the game's own colours and in the colour-blind-safe palette, the player's choice
// read at every frame.
struct Looks {
  const stv::WorldLook& own;
  stv::WorldLook safe = stv::colour_safe(own);
};

// The picture, and the notice while it lasts. The list and the view live as long as the session: the view
// keeps its meshes in the list, and its scenery and chase view itself, from frame to frame.
void compose(stv::DrawList& list, stv::WorldView& view, stv::Vec2 screen, const stv::Engine& engine,
             const Looks& looks, const std::vector<std::string>& notice);

}  // namespace desktop_player
