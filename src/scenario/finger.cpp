/*
 * Finds the screen point where a tap lands on an object, or nothing when a click is refused, no
 * point is reached or a screen layer covers it, and prints such a point as a script line.
 */
#include "scenario/finger.hpp"

#include <cstdio>

#include "platform/engine/echo.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/screen_layers.hpp"

namespace scenario {

std::optional<stv::Vec2> finger_point(const stv::Engine& engine, const stv::SceneObject& object,
                                      bool clicks) {
  if (clicks && stv::Pointer::click_refusal(object) != stv::ClickRefusal::None) return std::nullopt;
  const std::optional<stv::Vec2> point = stv::reach_point(engine, object, kFingerScreen);
  if (!point) return std::nullopt;
  // Without a ScreenLayers service nothing can cover the point, so it stands.
  if (const stv::ScreenLayers* layers = engine.find_service<stv::ScreenLayers>();
      layers && layers->at(*point, kFingerScreen))
    return std::nullopt;
  return point;
}

std::string tap_at_line(stv::Vec2 point, std::string_view name) {
  char at[64];
  // Coordinates are rounded to whole numbers: 412.6 prints as 413.
  std::snprintf(at, sizeof at, "tap-at %.0f %.0f", point.x, point.y);
  return std::string(at) + "  # " + stv::echoed(name, 60);
}

}  // namespace scenario
