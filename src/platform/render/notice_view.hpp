// A notice of the front end's own over the frame (a file of the player's that it could not use as it
// is): a dark box across the screen below the banners' top strips, one item per line, all at one size.
#pragma once

#include <string>
#include <vector>

#include "platform/render/draw_list.hpp"

namespace stv {

void collect_notice(const std::vector<std::string>& lines, DrawList& out);

}  // namespace stv
