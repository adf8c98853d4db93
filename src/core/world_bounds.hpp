// The edges of the Gameplay world: a vehicle or the character that drives or falls out of it (beyond the
// square of the map or below the kill height) is put back on the nearest road, at rest, as the reset
// button would set it: three units above the road (and clear of the edge), keeping only its heading.
#pragma once

#include <string>
#include <vector>

#include "core/road_graph.hpp"
#include "platform/engine/engine.hpp"

namespace stv {
class RigidBody;
}

class WorldBounds : public stv::Component {
 public:
  float edge = 1000;        // the world is the square |x| <= edge, |z| <= edge
  float kill_height = -50;  // anything lower has fallen out of the world
  RoadGraph roads;
  std::vector<stv::Ref<stv::RigidBody>> watched;  // the vehicles and the character

  bool inside(stv::Vec3 p) const;
  // Where a body at `p` goes back to: the nearest point of the nearest road, kept inside its edges, lifted
  // (without roads, the nearest point of the map at height 0, lifted). `road` names the road's piece, or
  // is left empty.
  stv::Vec3 return_point(stv::Vec3 p, std::string& road) const;

  void fixed_update() override;

  static void describe(stv::TypeBuilder<WorldBounds>& t);

 private:
  void put_back(stv::RigidBody& body);
};
