// The UI model as the 2D part of a draw list: every active canvas's laid-out objects in draw order
// (images with their fill, texts, buttons in their normal, pressed and refusing looks, sliders,
// scrollbars, toggles), canvas-group alpha multiplying each subtree; then the simulated adverts on top.
#pragma once

#include "platform/render/draw_list.hpp"

namespace stv {

class Engine;

// Appends to out.overlay, laid out in out.screen.
void collect_overlay(const Engine& engine, DrawList& out);

}  // namespace stv
