/*
 * Places, shows and hides the map's markers on each late update. Targets go first, because one
 * active target is enough to hide the starts; the player's marker comes last and depends on
 * neither. World positions become 0..1 anchors, which are written to each marker's layout.
 */
#include "camera/minimap.hpp"

#include <algorithm>

#include "core/game_controller.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

void put(stv::SceneObject& marker, stv::Vec2 at) {
  if (auto* layout = marker.get_component<stv::RectLayout>()) {
    layout->anchor = at;
    // Clears the offset so that the anchor alone decides the place.
    layout->position = {};
  }
}

}  // namespace

stv::Vec2 Minimap::map_point(stv::Vec3 world) const {
  // The floor keeps a zero or negative half_size from breaking the division. With centre.x 100 and
  // half_size 50, a world x of 125 gives 25 / 100 + 0.5 = 0.75, and 300 gives 2.5, held at 1.
  const float size = std::max(half_size, 0.001f) * 2;
  return {std::clamp((world.x - centre.x) / size + 0.5f, 0.0f, 1.0f),
          std::clamp((world.z - centre.y) / size + 0.5f, 0.0f, 1.0f)};
}

// The vehicle while the player drives, else the walking character.
const stv::SceneObject* Minimap::player_object() const {
  const GameController* gc = GameController::instance.get();
  if (!gc) return nullptr;
  if (gc->inCar)
    if (const stv::VehicleController* car = engine().service<stv::VehicleManager>().active_player())
      return &car->object();
  return gc->CharPlayer.get();
}

void Minimap::late_update() {
  bool mission = false;
  for (const Place& p : targets) {
    stv::SceneObject* marker = p.marker.get();
    const stv::SceneObject* world = p.world.get();
    const bool shown = world && world->active_in_hierarchy();
    // Counted before the marker check, so an active target without a marker still hides the
    // starts.
    mission = mission || shown;
    if (!marker) continue;
    marker->set_active(shown);
    if (shown) put(*marker, map_point(world->transform().position()));
  }
  for (const Place& p : starts) {
    stv::SceneObject* marker = p.marker.get();
    const stv::SceneObject* world = p.world.get();
    if (!marker) continue;
    marker->set_active(!mission && world);
    if (!mission && world) put(*marker, map_point(world->transform().position()));
  }
  stv::SceneObject* marker = player.get();
  const stv::SceneObject* who = player_object();
  if (!marker) return;
  marker->set_active(who != nullptr);
  if (who) put(*marker, map_point(who->transform().position()));
}

void Minimap::describe(stv::TypeBuilder<Minimap>& t) {
  t.field("half_size", &Minimap::half_size);
}
