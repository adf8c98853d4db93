/*
 * Flattens the active part of an engine's object tree into an array and replays a renderer's pass
 * over it. The snapshot functions collect the nodes and hand them to spread(), which deals the
 * items out as consecutive ranges and sizes the pose array. Each walk() then goes through the
 * nodes once in index order, reading parent poses written earlier in the same pass, so the nodes
 * must not be reordered.
 */
#include "plain_walk.hpp"

#include "platform/engine/engine.hpp"
#include "platform/ui/ui_rect.hpp"

namespace bench {

namespace {

// Depth first, the object before its children, so a parent's index is lower than theirs. An
// inactive object ends its whole branch.
void add_subtree(const stv::SceneObject& o, int parent, std::vector<PlainNode>& nodes) {
  if (!o.active_in_hierarchy()) return;
  const stv::Transform& t = o.transform();
  // Kept as an index because the recursion can grow the vector and move its elements.
  const int self = static_cast<int>(nodes.size());
  nodes.push_back({parent, t.local_position(), t.local_rotation(), t.local_scale(), 0, 0});
  for (const stv::SceneObject* child : o.children()) add_subtree(*child, self, nodes);
}

template <class Item>
PlainScene<Item> spread(std::vector<PlainNode> nodes, const std::vector<Item>& items) {
  PlainScene<Item> scene{std::move(nodes), items, {}};
  scene.poses.resize(scene.nodes.size());
  const size_t n = scene.nodes.size(), m = items.size();
  for (size_t k = 0; k < n; ++k) {
    // Rounding both ends down makes each range start where the one before stopped, and the last
    // one end at m. With 3 nodes and 7 items the ranges start at 0, 2 and 4 and hold 2, 2 and 3.
    // With fewer items than nodes some counts are 0.
    scene.nodes[k].first = static_cast<int>(k * m / n);
    scene.nodes[k].count = static_cast<int>((k + 1) * m / n - k * m / n);
  }
  return scene;
}

}  // namespace

PlainScene<stv::Solid> plain_world(const stv::Engine& engine, const std::vector<stv::Solid>& solids) {
  std::vector<PlainNode> nodes;
  for (const stv::SceneObject* root : engine.roots()) add_subtree(*root, -1, nodes);
  return spread(std::move(nodes), solids);
}

PlainScene<stv::Item2> plain_overlay(const stv::Engine& engine, const std::vector<stv::Item2>& overlay) {
  std::vector<PlainNode> nodes;
  for (const stv::SceneObject* root : engine.roots())
    if (stv::is_canvas(*root)) add_subtree(*root, -1, nodes);
  return spread(std::move(nodes), overlay);
}

namespace {

// A node's world pose from its parent's (placed earlier in the same walk).
const PlainPose& place(PlainScene<stv::Solid>& scene, size_t k) {
  const PlainNode& n = scene.nodes[k];
  PlainPose& pose = scene.poses[k];
  if (n.parent < 0) {
    pose = {n.position, n.rotation, n.scale};
  } else {
    const PlainPose& up = scene.poses[static_cast<size_t>(n.parent)];
    // Scale, then rotate, then move: a child at x = 1 under an unrotated parent at x = 10 with
    // scale 2 lands at x = 12.
    pose = {up.position + up.rotation * stv::scale(up.scale, n.position), up.rotation * n.rotation,
            stv::scale(up.scale, n.scale)};
  }
  return pose;
}

}  // namespace

void walk(PlainScene<stv::Solid>& scene, std::vector<stv::Solid>& out) {
  out.clear();
  for (size_t k = 0; k < scene.nodes.size(); ++k) {
    const PlainPose& pose = place(scene, k);
    const PlainNode& n = scene.nodes[k];
    for (int i = n.first; i < n.first + n.count; ++i) {
      stv::Solid& s = out.emplace_back(scene.items[static_cast<size_t>(i)]);
      s.position = pose.position + pose.rotation * stv::scale(pose.scale, s.position);
      s.rotation = pose.rotation * s.rotation;
      s.size = stv::scale(pose.scale, s.size);
    }
  }
}

// In the screen's plane: a node's offset moves its rect, its scale sizes it about the parent's corner.
void walk(PlainScene<stv::Item2>& scene, std::vector<stv::Item2>& out) {
  out.clear();
  for (size_t k = 0; k < scene.nodes.size(); ++k) {
    const PlainNode& n = scene.nodes[k];
    PlainPose& pose = scene.poses[k];
    if (n.parent < 0) {
      pose = {n.position, stv::Quat::identity(), n.scale};
    } else {
      const PlainPose& up = scene.poses[static_cast<size_t>(n.parent)];
      pose = {up.position + stv::scale(up.scale, n.position), stv::Quat::identity(),
              stv::scale(up.scale, n.scale)};
    }
    for (int i = n.first; i < n.first + n.count; ++i) {
      const stv::Item2& from = scene.items[static_cast<size_t>(i)];
      stv::Item2& item = out.emplace_back();
      item = from;  // the text copied into a kept string, as the view copies its texts
      item.min = {pose.position.x + pose.scale.x * from.min.x, pose.position.y + pose.scale.y * from.min.y};
      item.max = {pose.position.x + pose.scale.x * from.max.x, pose.position.y + pose.scale.y * from.max.y};
    }
  }
}

}  // namespace bench
