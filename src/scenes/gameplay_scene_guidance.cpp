// What shows the player where to go: the map's markers, over a square that holds every start point and
// parking spot, and the failure dialog's knowledge of which levels are jump missions.
#include <algorithm>

#include "camera/minimap.hpp"
#include "camera/readouts.hpp"
#include "missions/level_play.hpp"
#include "missions/parking_complete.hpp"
#include "platform/ui/rect_layout.hpp"
#include "scenes/gameplay_scene_parts.hpp"

namespace {

constexpr float kMargin = 40;  // metres of world round the outermost place

stv::SceneObject& marker(GameplayBuild& b, stv::SceneObject& map, const std::string& name) {
  stv::SceneObject& o = b.object(name, &map, false);
  o.add_component<stv::RectLayout>();  // the map moves it; its size and colour come from the layout
  return o;
}

// A marker for each child of `root` that carries a T.
template <class T>
void add_places(GameplayBuild& b, Minimap& map, stv::SceneObject* root, const char* name) {
  if (!root) return;
  int n = 0;
  for (stv::SceneObject* child : root->children())
    if (child->get_component<T>())
      map.starts.push_back({*child, marker(b, map.object(), name + std::to_string(n++))});
}

}  // namespace

void build_gameplay_guidance(GameplayBuild& b) {
  GameController& gc = b.gc;
  auto& map = b.engine.find("Minimap")->add_component<Minimap>();
  stv::SceneObject* starters = gc.StarterTriggers.get();
  add_places<Level_Play>(b, map, starters, "JumpStart");
  add_places<Level_Play_MegaRamp>(b, map, starters, "MegaRampStart");
  add_places<Level_Play_Race>(b, map, starters, "RaceStart");
  add_places<Level_Play_WoodenRamp>(b, map, starters, "WoodRampStart");
  add_places<ParkingComplete>(b, map, gc.ParkingPoint.get(), "ParkingStart");
  for (const auto* table : {&gc.levels, &gc.MegaRams_Levels, &gc.Race_Levels, &gc.WoodRamp_Levels})
    for (const Level_Data& level : *table)
      if (stv::SceneObject* finish = level.LevelObject ? level.LevelObject->find_child("finish") : nullptr)
        map.targets.push_back(
            {*finish, marker(b, map.object(), "Target" + std::to_string(map.targets.size()))});
  map.player = marker(b, map.object(), "Player");

  // The square round the start points: a finish or a player beyond it sits on the map's edge.
  stv::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  auto take = [&](const std::vector<Minimap::Place>& places) {
    for (const Minimap::Place& p : places) {
      const stv::Vec3 at = p.world->transform().position();
      low = {std::min(low.x, at.x), std::min(low.y, at.z)};
      high = {std::max(high.x, at.x), std::max(high.y, at.z)};
    }
  };
  take(map.starts);
  if (low.x > high.x) low = high = {};
  map.centre = (low + high) * 0.5f;
  map.half_size = std::max(high.x - low.x, high.y - low.y) / 2 + kMargin;

  if (FailureMessage* message = b.engine.find_object_of_type<FailureMessage>(true))
    for (const Level_Data& level : gc.levels) message->jump_levels.push_back(level.LevelObject);
}
