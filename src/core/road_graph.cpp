/*
 * Holds a road network of nodes and pieces, referred to by index, and answers where the nearest
 * road point is, what the shortest route between two positions is, and which nodes are cut off. A
 * piece gets its centre line when it is added, but align_curves() reads the neighbours' headings,
 * so it belongs after the last piece and before any query that relies on lengths. route() snaps
 * both positions to pieces, searches from both ends of the first one, and joins the parts of the
 * lines into one path.
 */
#include "core/road_graph.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A uniform Catmull-Rom line through every point, ends included, in steps of at most `step`. At an end
// with a heading given it leaves (or arrives) along that heading; otherwise towards the next point.
std::vector<stv::Vec3> smooth_line(const std::vector<stv::Vec3>& through, float step, stv::Vec3 start_heading,
                                   stv::Vec3 end_heading) {
  std::vector<stv::Vec3> out{through.front()};
  const size_t n = through.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const stv::Vec3 p1 = through[i], p2 = through[i + 1];
    const float span = stv::distance(p1, p2);
    // p0 serves only to set the tangent at p1, which is (p2 - p0) / 2. With a heading that comes
    // to start_heading * span; without one, p0 = 2 * p1 - p2 makes it p2 - p1. A zero vector means
    // that no heading is given.
    const stv::Vec3 p0 = i > 0                          ? through[i - 1]
                         : start_heading == stv::Vec3{} ? p1 * 2 - p2
                                                        : p2 - start_heading * (2 * span);
    // The mirror case: (p3 - p1) / 2 is the tangent at p2, here end_heading * span.
    const stv::Vec3 p3 = i + 2 < n                    ? through[i + 2]
                         : end_heading == stv::Vec3{} ? p2 * 2 - p1
                                                      : p1 + end_heading * (2 * span);
    // A span of 10 with a step of 4 gives ceil(2.5) = 3 steps; the minimum of one keeps p2 in the
    // line even when both points coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(stv::distance(p1, p2) / step)));
    // Starts at 1 because p1 is already in the line; at t = 1 the cubic comes out at p2.
    for (int s = 1; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                            (3 * p1 - p0 - 3 * p2 + p3) * t3));
    }
  }
  return out;
}

float line_length(const std::vector<stv::Vec3>& line) {
  float length = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) length += stv::distance(line[i], line[i + 1]);
  return length;
}

// The part of a piece's centre line between two distances along it, in the order asked for.
std::vector<stv::Vec3> part_of(const RoadPiece& piece, float a, float b) {
  const float lo = std::min(a, b), hi = std::max(a, b);
  std::vector<stv::Vec3> out{point_along(piece, lo)};
  float at = 0;
  for (size_t i = 0; i + 1 < piece.line.size(); ++i) {
    at += stv::distance(piece.line[i], piece.line[i + 1]);
    // Strict bounds, since the points at lo and hi are added separately.
    if (at > lo && at < hi) out.push_back(piece.line[i + 1]);
  }
  out.push_back(point_along(piece, hi));
  // A part from 8 to 3 is collected as 3 to 8 and then turned round.
  if (a > b) std::reverse(out.begin(), out.end());
  return out;
}

void append(std::vector<stv::Vec3>& line, const std::vector<stv::Vec3>& more) {
  // Consecutive parts meet at a node, so a point within 0.001 of the last one is dropped and the
  // joint appears once.
  for (const stv::Vec3& p : more)
    if (line.empty() || stv::distance(line.back(), p) > 1e-3f) line.push_back(p);
}

}  // namespace

// Distances outside the piece are clamped to its first or last point. With segments of 4 and 6,
// along = 7 passes the first and lands at (7 - 4) / 6 = 0.5 of the second.
stv::Vec3 point_along(const RoadPiece& piece, float along) {
  float at = 0;
  for (size_t i = 0; i + 1 < piece.line.size(); ++i) {
    const float segment = stv::distance(piece.line[i], piece.line[i + 1]);
    if (along <= at + segment)
      return stv::lerp(piece.line[i], piece.line[i + 1],
                       segment > 0 ? std::max(0.0f, along - at) / segment : 0);
    at += segment;
  }
  return piece.line.back();
}

int RoadGraph::add_node(std::string name, stv::Vec3 position) {
  nodes_.push_back({std::move(name), position});
  return static_cast<int>(nodes_.size()) - 1;
}

int RoadGraph::add_piece(std::string name, RoadKind kind, int from, int to, float width,
                         const std::vector<stv::Vec3>& via) {
  RoadPiece piece{std::move(name), kind, from, to, width, {}, 0, via, {}, {}};
  pieces_.push_back(std::move(piece));
  // Laid without headings, as the neighbours may not exist yet. Both nodes must already be there:
  // at() throws for an index out of range.
  lay_line(pieces_.back(), {}, {});
  return static_cast<int>(pieces_.size()) - 1;
}

void RoadGraph::lay_line(RoadPiece& piece, stv::Vec3 start_heading, stv::Vec3 end_heading) const {
  std::vector<stv::Vec3> through{nodes_.at(static_cast<size_t>(piece.from)).position};
  through.insert(through.end(), piece.via.begin(), piece.via.end());
  through.push_back(nodes_.at(static_cast<size_t>(piece.to)).position);
  // Without via points the piece stays a straight line between its nodes, whatever headings are
  // given.
  piece.line = piece.via.empty() ? through : smooth_line(through, kStep, start_heading, end_heading);
  piece.length = line_length(piece.line);
  const std::vector<stv::Vec3>& l = piece.line;
  // Height is dropped, so a slope does not affect how headings compare.
  const auto flat_unit = [](stv::Vec3 v) { return stv::Vec3{v.x, 0, v.z}.normalized(); };
  piece.start_heading = start_heading == stv::Vec3{} ? flat_unit(l[1] - l[0]) : flat_unit(start_heading);
  piece.end_heading =
      end_heading == stv::Vec3{} ? flat_unit(l.back() - l[l.size() - 2]) : flat_unit(end_heading);
}

// Both stored headings point in the direction from `from` to `to`, so the one at the far end is
// negated to look back into the piece.
stv::Vec3 RoadGraph::heading_away(const RoadPiece& piece, int node) {
  return piece.from == node ? piece.start_heading : -piece.end_heading;
}

bool RoadGraph::runs_on(int node) const {
  const std::vector<int> here = pieces_at(node);
  if (here.size() != 2) return false;
  const RoadPiece &a = pieces_[static_cast<size_t>(here[0])], &b = pieces_[static_cast<size_t>(here[1])];
  return a.width == b.width && stv::dot(heading_away(a, node), heading_away(b, node)) < -0.9999f;
}

void RoadGraph::align_curves() {
  for (size_t k = 0; k < pieces_.size(); ++k) {
    RoadPiece& piece = pieces_[k];
    if (piece.kind != RoadKind::Curve) continue;
    stv::Vec3 ends[2];
    for (int side = 0; side < 2; ++side) {
      const int node = side ? piece.to : piece.from;
      const std::vector<int> here = pieces_at(node);
      // At a dead end or a junction there is no single neighbour to follow, so that heading stays
      // zero, meaning none.
      if (here.size() != 2) continue;
      const RoadPiece& other =
          pieces_[static_cast<size_t>(here[0] == static_cast<int>(k) ? here[1] : here[0])];
      // Skipping curves means that headings are read only from pieces this loop does not re-lay,
      // so the order of the pieces does not matter.
      if (other.kind == RoadKind::Curve) continue;
      // On along the straight: into the curve at its start; out of the curve, the straight's way, at its end.
      const stv::Vec3 on = -heading_away(other, node);
      // If the straight extends towards +x from the node, `on` is -x: a curve starting there
      // leaves along -x, and one ending there arrives along +x.
      ends[side] = side ? -on : on;
    }
    lay_line(piece, ends[0], ends[1]);
  }
}

int RoadGraph::find_node(const std::string& name) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<int> RoadGraph::pieces_at(int node) const {
  std::vector<int> out;
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (pieces_[i].from == node || pieces_[i].to == node) out.push_back(static_cast<int>(i));
  return out;
}

std::optional<RoadPoint> RoadGraph::nearest(stv::Vec3 p) const {
  std::optional<RoadPoint> best;
  for (size_t k = 0; k < pieces_.size(); ++k) {
    const std::vector<stv::Vec3>& line = pieces_[k].line;
    float at = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const stv::Vec3 a = line[i], b = line[i + 1];
      // The projection ignores height, while `at` adds up full segment lengths to match
      // piece.length. For a segment from (0, 0) to (10, 0) in x and z and a point at (4, 3), t is
      // 0.4 and the distance 3.
      const float dx = b.x - a.x, dz = b.z - a.z, flat2 = dx * dx + dz * dz;
      const float t = flat2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / flat2, 0.0f, 1.0f) : 0;
      const stv::Vec3 on = stv::lerp(a, b, t);
      const float d = stv::flat_distance(p, on);
      const float segment = stv::distance(a, b);
      if (!best || d < best->distance) best = RoadPoint{on, static_cast<int>(k), at + t * segment, d};
      at += segment;
    }
  }
  return best;
}

// Dijkstra's algorithm over pieces usable in both directions. via_piece names the piece a node was
// best reached by, and stays -1 for unreached nodes and for seeds whose own distance was never
// beaten.
void RoadGraph::search(const std::vector<std::pair<int, float>>& seeds, std::vector<float>& dist,
                       std::vector<int>& via_piece) const {
  dist.assign(nodes_.size(), kInfinity);
  via_piece.assign(nodes_.size(), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (auto [node, d] : seeds)
    if (d < dist[static_cast<size_t>(node)]) {
      dist[static_cast<size_t>(node)] = d;
      open.push({d, node});
    }
  while (!open.empty()) {
    const auto [d, node] = open.top();
    open.pop();
    // An improved node is pushed again rather than updated, so its older, longer entries are
    // discarded here.
    if (d > dist[static_cast<size_t>(node)]) continue;
    for (size_t k = 0; k < pieces_.size(); ++k) {
      const RoadPiece& piece = pieces_[k];
      if (piece.from != node && piece.to != node) continue;
      const int other = piece.from == node ? piece.to : piece.from;
      const float through = d + piece.length;
      if (through < dist[static_cast<size_t>(other)]) {
        dist[static_cast<size_t>(other)] = through;
        via_piece[static_cast<size_t>(other)] = static_cast<int>(k);
        open.push({through, other});
      }
    }
  }
}

std::optional<RoadGraph::Route> RoadGraph::route(stv::Vec3 from, stv::Vec3 to) const {
  const std::optional<RoadPoint> a = nearest(from), b = nearest(to);
  if (!a || !b) return std::nullopt;
  const RoadPiece& start = pieces_[static_cast<size_t>(a->piece)];
  const RoadPiece& end = pieces_[static_cast<size_t>(b->piece)];
  std::vector<float> dist;
  std::vector<int> via_piece;
  // At 30 along a piece of 100, the search begins with 30 at its `from` node and 70 at its `to`
  // node.
  search({{start.from, a->along}, {start.to, start.length - a->along}}, dist, via_piece);

  // Onto the end piece from one of its nodes, or along the start piece alone when that is shorter.
  float best = kInfinity;
  int last = -1;
  for (auto [node, rest] : {std::pair{end.from, b->along}, {end.to, end.length - b->along}})
    if (dist[static_cast<size_t>(node)] + rest < best) {
      best = dist[static_cast<size_t>(node)] + rest;
      last = node;
    }
  Route r;
  // The way round can be shorter even on one piece: from 10 to 90 on a piece of 100 is 80
  // directly, but 10 + 15 + 10 = 35 if another piece of 15 joins its ends.
  if (a->piece == b->piece && std::fabs(a->along - b->along) <= best) {
    r.length = std::fabs(a->along - b->along);
    append(r.line, part_of(start, a->along, b->along));
    return r;
  }
  // Unreached nodes are infinitely far and never beat best, so last is still -1 when the two
  // pieces are not connected.
  if (last < 0) return std::nullopt;
  r.length = best;

  // Back from the last node to the start piece's node the search set off from.
  std::vector<int> steps;
  int node = last;
  while (via_piece[static_cast<size_t>(node)] >= 0) {
    const int k = via_piece[static_cast<size_t>(node)];
    steps.push_back(k);
    const RoadPiece& piece = pieces_[static_cast<size_t>(k)];
    node = piece.from == node ? piece.to : piece.from;
  }
  std::reverse(steps.begin(), steps.end());
  // node is now the end by which the route leaves the start piece; leaving by `from` means running
  // from along back down to 0.
  append(r.line, part_of(start, a->along, node == start.from ? 0 : start.length));
  for (int k : steps) {
    const RoadPiece& piece = pieces_[static_cast<size_t>(k)];
    // A piece may be travelled against its own direction, so each is turned to begin at the node
    // reached so far.
    const bool forwards = piece.from == node;
    append(r.line, part_of(piece, forwards ? 0 : piece.length, forwards ? piece.length : 0));
    node = forwards ? piece.to : piece.from;
  }
  append(r.line, part_of(end, last == end.from ? 0 : end.length, b->along));
  return r;
}

// An empty line stands for no route.
std::vector<stv::Vec3> RoadGraph::path(stv::Vec3 from, stv::Vec3 to) const {
  std::optional<Route> r = route(from, to);
  return r ? std::move(r->line) : std::vector<stv::Vec3>{};
}

std::optional<float> RoadGraph::path_length(stv::Vec3 from, stv::Vec3 to) const {
  const std::optional<Route> r = route(from, to);
  return r ? std::optional<float>(r->length) : std::nullopt;
}

std::vector<int> RoadGraph::unreachable_nodes() const {
  std::vector<int> out;
  if (nodes_.empty()) return out;
  std::vector<float> dist;
  std::vector<int> via_piece;
  // Node 0 is the reference: anything not connected to it is listed, even if those nodes are
  // joined among themselves.
  search({{0, 0.0f}}, dist, via_piece);
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (dist[i] == kInfinity) out.push_back(static_cast<int>(i));
  return out;
}
