// The baseline of the draw-list and HUD benchmarks: the walk a plain renderer makes over a scene kept in
// flat arrays, with none of the engine's model around it. Each node's pose (or rect) is composed from its
// parent's, and each item the view drew is written out again, placed by its node. The snapshot keeps the
// scene's active hierarchy as it stands and spreads the draw list's items evenly over its nodes: the
// numbers written are not the view's, the work is the same (as many nodes walked, as many items written,
// texts copied into the items as the view copies them).
#pragma once

#include <vector>

#include "platform/engine/math.hpp"
#include "platform/render/draw_list.hpp"

namespace stv {
class Engine;
}

namespace bench {

struct PlainNode {
  int parent;  // an earlier node, or -1
  stv::Vec3 position;
  stv::Quat rotation;
  stv::Vec3 scale;
  int first, count;  // the node's items
};

struct PlainPose {
  stv::Vec3 position;
  stv::Quat rotation = stv::Quat::identity();
  stv::Vec3 scale = stv::Vec3::one();
};

template <class Item>
struct PlainScene {
  std::vector<PlainNode> nodes;
  std::vector<Item> items;       // in their node's own frame
  std::vector<PlainPose> poses;  // one a node, filled by each walk
};

// Every object active in the hierarchy, with the draw list's solids spread over them.
PlainScene<stv::Solid> plain_world(const stv::Engine& engine, const std::vector<stv::Solid>& solids);
// Every object active under a canvas, with the overlay's items spread over them; a node's rect is its
// parent's, scaled and moved by the node's pose in the screen's plane.
PlainScene<stv::Item2> plain_overlay(const stv::Engine& engine, const std::vector<stv::Item2>& overlay);

// One walk: every node placed from its parent, every item written to `out` (cleared first).
void walk(PlainScene<stv::Solid>& scene, std::vector<stv::Solid>& out);
void walk(PlainScene<stv::Item2>& scene, std::vector<stv::Item2>& out);

}  // namespace bench
