// What stands beside the roads: lane lines and kerbs along each road (left out where another road crosses),
// trees and buildings off to its sides on the ground, clear of every collider of the scene. Made from the
// scene's own roads and ground with a fixed seed, so the same world always gets the same scenery; drawn
// only, nothing of it is in the physics world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/world_look.hpp"

namespace stv {

class Engine;

// The scenery of the engine's scene as it stands (look.scenery must be set), in pieces of at most a few tens
// of metres. Trigger volumes are in the way only where the look draws them.
std::vector<Solid> make_scenery(const Engine& engine, const WorldLook& look);

class Scenery {
 public:
  // Makes the scenery anew when the engine's scene is not the one it was made for (or the look changed);
  // none without look.scenery.
  void refresh(const Engine& engine, const WorldLook& look);
  // Appends the pieces whose patch of ground lies within the draw distance of `eye`. Room for all of them
  // is kept in `out`, so a steady frame allocates nothing.
  void append(Vec3 eye, std::vector<Solid>& out) const;
  const std::vector<Solid>& solids() const { return solids_; }

 private:
  struct Patch {
    Vec3 centre;
    float radius;
    uint32_t begin, end;
  };
  int scene_ = -1;
  const WorldLook* look_ = nullptr;
  float draw_distance_ = 0;
  std::vector<Solid> solids_;  // patch by patch
  std::vector<Patch> patches_;
};

}  // namespace stv
