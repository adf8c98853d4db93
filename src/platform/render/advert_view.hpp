// The simulated adverts as overlay items: banners as labelled strips at their corners, and a showing
// full-screen advert as a screen-wide panel saying which format and placement it is, with its close
// button once its watch length is over (until then, how long is left).
#pragma once

#include "platform/render/draw_list.hpp"

namespace stv {

class Engine;

void collect_adverts(const Engine& engine, DrawList& out);

}  // namespace stv
