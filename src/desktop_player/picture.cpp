/*
 * Rebuilds the overlay and refreshes the world in a draw list for one frame, using the palette the
 * accessibility setting asks for.
 */
#include "desktop_player/picture.hpp"

#include "core/accessibility.hpp"
#include "platform/render/notice_view.hpp"
#include "platform/render/overlay_view.hpp"

namespace desktop_player {

void compose(stv::DrawList& list, stv::WorldView& view, stv::Vec2 screen, const stv::Engine& engine,
             const Looks& looks, const std::vector<std::string>& notice) {
  const bool safe = accessibility().colour_safe;
  list.overlay.clear();
  list.screen = screen;
  view.collect(engine, safe ? looks.safe : looks.own, list);
  stv::collect_overlay(engine, list);
  // Runs before the notice is collected, so the notice is added afterwards.
  if (safe) stv::colour_safe_overlay(list);
  stv::collect_notice(notice, list);
}

}  // namespace desktop_player
