/*
 * Gives the screen point where a finger could press an object, or nothing when the object refuses
 * clicks, has no reachable point or is covered there.
 */
#include "app/finger.hpp"

#include "platform/ui/pointer.hpp"
#include "platform/ui/screen_layers.hpp"

namespace scenario {

std::optional<stv::Vec2> finger_point(const stv::Engine& engine, const stv::SceneObject& object) {
  if (stv::Pointer::click_refusal(object) != stv::ClickRefusal::None) return std::nullopt;
  const std::optional<stv::Vec2> point = stv::reach_point(engine, object, kFingerScreen);
  if (!point) return std::nullopt;
  // An engine without the layers service skips the covering test.
  if (const stv::ScreenLayers* layers = engine.find_service<stv::ScreenLayers>();
      layers && layers->at(*point, kFingerScreen))
    return std::nullopt;
  return point;
}

}  // namespace scenario
