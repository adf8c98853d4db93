// The road network of the Gameplay world: nodes (ends, bends and junctions) joined by pieces of road.
// The builder lays each piece's centre line as a road mesh; a path search finds the shortest way along
// the roads between two points. Distances to the road are measured flat (x and z), as a driver sees them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.hpp"

// A road's top lies this far above its centre line, so that it covers flat ground at the same height.
constexpr float kRoadTop = 0.01f;

enum class RoadKind {
  Straight,  // node to node
  Curve,     // a smooth line from node to node through its via points
  RunUp,     // a straight up to a mission ramp; it ends at a node of its own
};

struct RoadNode {
  std::string name;
  stv::Vec3 position;
};

struct RoadPiece {
  std::string name;
  RoadKind kind = RoadKind::Straight;
  int from = 0, to = 0;  // node indexes
  float width = 12;
  std::vector<stv::Vec3> line;           // the centre line, from the `from` node to the `to` node
  float length = 0;                      // along the centre line
  std::vector<stv::Vec3> via;            // the points a curve passes through
  stv::Vec3 start_heading, end_heading;  // the way along the line at its two ends (flat, unit)
};

// A point on a piece's centre line.
struct RoadPoint {
  stv::Vec3 position;
  int piece = -1;
  float along = 0;     // metres from the piece's `from` node
  float distance = 0;  // flat distance from the point asked about to `position`
  // Flat distance beyond the road's edge (0 on the road).
  float beyond_edge(float half_width) const { return distance > half_width ? distance - half_width : 0; }
};

class RoadGraph {
 public:
  // Curves are laid as points at most this far apart.
  static constexpr float kStep = 4;

  int add_node(std::string name, stv::Vec3 position);
  // A piece between two existing nodes; `via` are the points a curve passes through (none for straights).
  int add_piece(std::string name, RoadKind kind, int from, int to, float width,
                const std::vector<stv::Vec3>& via = {});

  // Once every piece is in: a curve that meets a straight alone at a node leaves it along the straight's
  // line, so the two join without a kink.
  void align_curves();

  const std::vector<RoadNode>& nodes() const { return nodes_; }
  const std::vector<RoadPiece>& pieces() const { return pieces_; }
  bool empty() const { return pieces_.empty(); }
  // The index of the node so named, or -1.
  int find_node(const std::string& name) const;
  // The pieces that meet at a node.
  std::vector<int> pieces_at(int node) const;

  // The point of the network's centre lines nearest to `p`; nothing when there are no roads.
  std::optional<RoadPoint> nearest(stv::Vec3 p) const;
  // The shortest way along the roads from the road point nearest `from` to the one nearest `to`, as a
  // line of road points (both ends included); empty when there are no roads or no way between them.
  std::vector<stv::Vec3> path(stv::Vec3 from, stv::Vec3 to) const;
  // Its length along the roads, or nothing when there is no way.
  std::optional<float> path_length(stv::Vec3 from, stv::Vec3 to) const;
  // The nodes that cannot be reached from the first one (empty for a connected network).
  std::vector<int> unreachable_nodes() const;
  // Exactly two pieces of one width meet at the node and run straight on into each other.
  bool runs_on(int node) const;
  // The direction a piece leaves `node` by, one of its ends.
  static stv::Vec3 heading_away(const RoadPiece& piece, int node);

 private:
  struct Route {
    float length = 0;
    std::vector<stv::Vec3> line;
  };
  std::optional<Route> route(stv::Vec3 from, stv::Vec3 to) const;
  // The piece's centre line from its nodes and via points, leaving and arriving along the headings given.
  void lay_line(RoadPiece& piece, stv::Vec3 start_heading, stv::Vec3 end_heading) const;
  // Dijkstra from two seeded nodes: distances and the piece each node was reached by.
  void search(const std::vector<std::pair<int, float>>& seeds, std::vector<float>& dist,
              std::vector<int>& via_piece) const;

  std::vector<RoadNode> nodes_;
  std::vector<RoadPiece> pieces_;
};

// The point at `along` metres of a piece's centre line, clamped to its ends.
stv::Vec3 point_along(const RoadPiece& piece, float along);
