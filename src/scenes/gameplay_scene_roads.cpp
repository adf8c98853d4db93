// The road network laid as meshes: straight pieces are flat strips from node to node, a curve one
// strip along its centre line with shared edges, and a node where pieces meet at other angles gets a flat
// pad that covers the joins, all at the same height, so a wheel rolls from piece to piece without a step.
// Beside them stand the town's buildings.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "scenes/gameplay_scene_parts.hpp"

namespace {

constexpr int kPadSides = 16;

stv::Vec3 flat(stv::Vec3 v) {
  return stv::Vec3{v.x, 0, v.z}.normalized();
}

// The triangles of a strip of rows of two points each (its edges), row after row.
void strip_triangles(size_t rows, std::vector<int>& triangles) {
  for (size_t r = 1; r < rows; ++r) {
    const int a0 = static_cast<int>(2 * (r - 1)), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
    triangles.insert(triangles.end(), {a0, a1, b0, b0, a1, b1});
  }
}

// The straight piece that runs straight on from `piece` through `node` at its width, or -1.
int straight_on(const RoadGraph& roads, int piece, int node) {
  const RoadPiece& p = roads.pieces()[static_cast<size_t>(piece)];
  for (int k : roads.pieces_at(node)) {
    const RoadPiece& q = roads.pieces()[static_cast<size_t>(k)];
    if (k != piece && q.kind != RoadKind::Curve && q.width == p.width &&
        stv::dot(RoadGraph::heading_away(p, node), RoadGraph::heading_away(q, node)) < -0.9999f)
      return k;
  }
  return -1;
}

// Two straights of one width that meet at a right angle and nothing else.
bool square_corner(const RoadGraph& roads, int node) {
  const std::vector<int> here = roads.pieces_at(node);
  if (here.size() != 2) return false;
  const RoadPiece &a = roads.pieces()[static_cast<size_t>(here[0])],
                  &b = roads.pieces()[static_cast<size_t>(here[1])];
  return a.kind != RoadKind::Curve && b.kind != RoadKind::Curve && a.width == b.width &&
         std::fabs(stv::dot(RoadGraph::heading_away(a, node), RoadGraph::heading_away(b, node))) < 1e-4f;
}

// Straight pieces that run straight on through their nodes are laid as one strip, so a long road has no
// join across it for a low chassis to catch.
void lay_straights(GameplayBuild& b, stv::SceneObject& root, const RoadGraph& roads) {
  std::vector<bool> laid(roads.pieces().size(), false);
  for (size_t first = 0; first < roads.pieces().size(); ++first) {
    const RoadPiece& piece = roads.pieces()[first];
    if (laid[first] || piece.kind == RoadKind::Curve) continue;
    laid[first] = true;
    // Out from each end of the piece for as long as the road runs straight on.
    stv::Vec3 ends[2];
    for (int side = 0; side < 2; ++side) {
      int k = static_cast<int>(first), node = side ? piece.to : piece.from;
      for (int next; (next = straight_on(roads, k, node)) >= 0 && !laid[static_cast<size_t>(next)];) {
        laid[static_cast<size_t>(next)] = true;
        const RoadPiece& q = roads.pieces()[static_cast<size_t>(next)];
        node = q.from == node ? q.to : q.from;
        k = next;
      }
      ends[side] = roads.nodes()[static_cast<size_t>(node)].position;
      // Round a square corner the strip runs on for half its width, over the outer corner's square.
      if (square_corner(roads, node)) {
        const RoadPiece& last = roads.pieces()[static_cast<size_t>(k)];
        ends[side] = ends[side] - RoadGraph::heading_away(last, node) * (last.width / 2);
      }
    }
    // A strip along the world's x axis is laid unturned, so its edges lie exactly where they are meant to.
    const stv::Vec3 along = ends[1] - ends[0];
    const bool along_x = along.y == 0 && along.z == 0;
    const float length = along.magnitude();
    stv::SceneObject& o = b.surface("Road_" + piece.name, &root, along_x ? length : piece.width,
                                    along_x ? piece.width : length);
    o.transform().set_position((ends[0] + ends[1]) * 0.5f + stv::Vec3{0, kRoadTop, 0});
    if (!along_x) o.transform().set_rotation(stv::Quat::look_rotation(along));
  }
}

// Each centre point gets its two edge points across the mean of the directions on either side of it.
void lay_curve(GameplayBuild& b, stv::SceneObject& root, const RoadPiece& piece) {
  stv::SceneObject& o = b.object("Curve_" + piece.name, &root);
  const stv::Vec3 origin = piece.line.front();
  o.transform().set_position(origin + stv::Vec3{0, kRoadTop, 0});
  const std::vector<stv::Vec3>& line = piece.line;
  const size_t n = line.size();
  std::vector<stv::Vec3> vertices;
  std::vector<int> triangles;
  for (size_t i = 0; i < n; ++i) {
    // The end rows lie across the piece's end headings, so a straight it runs on into meets it edge to edge.
    const stv::Vec3 along = i == 0       ? piece.start_heading
                            : i == n - 1 ? piece.end_heading
                                         : flat(line[i + 1] - line[i - 1]);
    const stv::Vec3 across = stv::cross(stv::Vec3::up(), along) * (piece.width / 2);
    vertices.push_back(line[i] - origin - across);
    vertices.push_back(line[i] - origin + across);
  }
  strip_triangles(n, triangles);
  o.add_component<stv::MeshCollider>().set_mesh(std::move(vertices), std::move(triangles));
}

// Pieces of one width that run straight on into each other (a curve leaving a straight along its line
// included), or straights that meet at right angles, cover their joins themselves (each ends in a square
// edge at the node); anything else leaves a wedge of ground between two pieces.
bool needs_pad(const RoadGraph& roads, int node) {
  const std::vector<int> here = roads.pieces_at(node);
  if (here.size() < 2 || roads.runs_on(node) || square_corner(roads, node)) return false;
  std::vector<float> headings;
  for (int k : here) {
    const RoadPiece& p = roads.pieces()[static_cast<size_t>(k)];
    if (p.kind == RoadKind::Curve || p.width != roads.pieces()[static_cast<size_t>(here[0])].width)
      return true;
    const stv::Vec3 away = RoadGraph::heading_away(p, node);
    headings.push_back(std::atan2(away.z, away.x) * stv::kRad2Deg);
  }
  std::sort(headings.begin(), headings.end());
  headings.push_back(headings.front() + 360);
  for (size_t i = 0; i + 1 < headings.size(); ++i) {
    const float gap = headings[i + 1] - headings[i];
    if (std::fabs(gap - 90) > 0.01f && std::fabs(gap - 180) > 0.01f) return true;
  }
  return false;
}

// A flat many-sided disc as wide as the widest piece that meets there.
void lay_pad(GameplayBuild& b, stv::SceneObject& root, const RoadGraph& roads, int node) {
  float width = 0;
  for (int k : roads.pieces_at(node)) width = std::max(width, roads.pieces()[static_cast<size_t>(k)].width);
  const RoadNode& n = roads.nodes()[static_cast<size_t>(node)];
  stv::SceneObject& o = b.object("Junction_" + n.name, &root);
  o.transform().set_position(n.position + stv::Vec3{0, kRoadTop, 0});
  // Wide enough that the polygon's flat sides, not only its corners, reach the road's edges.
  const float radius = width / 2 / std::cos(stv::kPi / kPadSides);
  std::vector<stv::Vec3> vertices{stv::Vec3::zero()};
  std::vector<int> triangles;
  for (int k = 0; k < kPadSides; ++k) {
    const float a = 2 * stv::kPi * static_cast<float>(k) / kPadSides;
    vertices.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    triangles.insert(triangles.end(), {0, 1 + (k + 1) % kPadSides, 1 + k});
  }
  o.add_component<stv::MeshCollider>().set_mesh(std::move(vertices), std::move(triangles));
}

}  // namespace

void build_gameplay_roads(GameplayBuild& b, stv::SceneObject& parent) {
  const RoadGraph& roads = b.content.world.roads;
  stv::SceneObject& root = b.object("Roads", &parent);
  lay_straights(b, root, roads);
  for (const RoadPiece& piece : roads.pieces())
    if (piece.kind == RoadKind::Curve) lay_curve(b, root, piece);
  for (size_t node = 0; node < roads.nodes().size(); ++node)
    if (needs_pad(roads, static_cast<int>(node))) lay_pad(b, root, roads, static_cast<int>(node));

  stv::SceneObject& town = b.object("Town", &parent);
  const std::vector<Volume>& buildings = b.content.world.buildings;
  for (size_t i = 0; i < buildings.size(); ++i) {
    const Volume& v = buildings[i];
    stv::SceneObject& o = b.object("Building" + std::to_string(i), &town);
    o.transform().set_position(v.position);
    o.transform().set_euler_angles({0, v.yaw, 0});
    o.add_component<stv::BoxCollider>().set_size(v.size);
  }
}
