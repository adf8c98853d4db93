// The map in the corner of the Gameplay HUD: north up over a fixed square of the world, with a marker for
// every mission start point and parking spot, one for the active mission's finish, and the player's. In
// free roam the starts show; while a mission runs (its finish is active) only its finish and the player
// do. A place outside the square sits on the map's edge in its direction. Markers are UI objects under
// the map whose anchors follow their places, so the drawing and any script read the same positions.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"

class Minimap : public stv::Component {
 public:
  struct Place {
    stv::Ref<stv::SceneObject> world;   // what the marker stands for
    stv::Ref<stv::SceneObject> marker;  // its UI object, a child of the map
  };

  stv::Vec2 centre;     // world x, z at the map's middle
  float half_size = 1;  // metres from the middle to an edge
  std::vector<Place> starts;
  std::vector<Place> targets;  // shown while their world object is active
  stv::Ref<stv::SceneObject> player;

  void late_update() override;

  // Where a world position falls on the map, each axis 0..1 from the bottom left, kept on the map.
  stv::Vec2 map_point(stv::Vec3 world) const;

  static void describe(stv::TypeBuilder<Minimap>& t);

 private:
  const stv::SceneObject* player_object() const;
};
