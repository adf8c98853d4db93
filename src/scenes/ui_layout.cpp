#include "scenes/ui_layout.hpp"

#include <cctype>
#include <cmath>
#include <string_view>

#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"

using stv::ContentNode;

namespace {

constexpr float kLimit = 10000;  // reference pixels

stv::Vec2 read_pair(const ContentNode& n, float min, float max) {
  if (!n.is_array() || n.size() != 2) n.fail("expected an array of 2 numbers [x, y], got " + n.describe());
  return {n.at(size_t{0}).to_float(min, max), n.at(size_t{1}).to_float(min, max)};
}

stv::Color read_colour(const ContentNode& n) {
  if (!n.is_array() || n.size() != 4) n.fail("expected a colour [r, g, b, a], got " + n.describe());
  return {n.at(size_t{0}).to_float(0, 1), n.at(size_t{1}).to_float(0, 1), n.at(size_t{2}).to_float(0, 1),
          n.at(size_t{3}).to_float(0, 1)};
}

std::string read_pattern(const ContentNode& n) {
  const std::string s = n.to_text();
  size_t from = 0;
  while (true) {
    const size_t to = s.find('/', from);
    const std::string_view name = std::string_view(s).substr(from, to == std::string::npos ? to : to - from);
    if (name.empty()) n.fail("\"" + s + "\" has an empty name between slashes");
    if (name.find("**") != std::string_view::npos && name != "**")
      n.fail("\"" + s + "\": \"**\" must stand alone between slashes");
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (s == "**") n.fail("\"**\" alone would match every object");
  return s;
}

UiPlacement read_placement(const ContentNode& n) {
  n.allow_only(
      {"path", "anchor", "pivot", "size", "position", "fill", "backdrop", "label", "first", "grid", "ring"});
  UiPlacement p;
  p.path = read_pattern(n.at("path"));
  p.fill = n.bool_or("fill", false);
  if (p.fill) {
    for (const char* key : {"anchor", "pivot", "size", "position", "grid", "ring"})
      if (n.has(key)) n.at(key).fail("a placement that fills its parent takes no " + std::string(key));
  } else {
    p.size = read_pair(n.at("size"), 1, kLimit);
    if (auto a = n.get("anchor")) p.anchor = read_pair(*a, 0, 1);
    if (auto a = n.get("pivot")) p.pivot = read_pair(*a, 0, 1);
    if (auto a = n.get("position")) p.position = read_pair(*a, -kLimit, kLimit);
  }
  if (auto b = n.get("backdrop")) p.backdrop = read_colour(*b);
  if (auto l = n.get("label")) p.label = l->to_text();
  p.first = n.int_or("first", 0, 0, 1000);
  if (auto g = n.get("grid")) {
    g->allow_only({"columns", "step"});
    p.grid = UiGridRule{g->at("columns").to_int(1, 100), read_pair(g->at("step"), -kLimit, kLimit)};
  }
  if (auto r = n.get("ring")) {
    if (p.grid) r->fail("a placement steps by a grid or by a ring, not both");
    r->allow_only({"radius", "start", "step"});
    p.ring = UiRingRule{r->at("radius").to_float(0, kLimit), r->at("start").to_float(-360, 360),
                        r->at("step").to_float(-360, 360)};
  }
  if ((p.grid || p.ring) && p.path.find('#') == std::string::npos)
    n.at("path").fail("\"" + p.path + "\" has no '#' for the grid or ring to step by");
  return p;
}

std::vector<UiPlacement> read_placements(const ContentNode& list) {
  std::vector<UiPlacement> out;
  for (const ContentNode& n : list.items()) out.push_back(read_placement(n));
  return out;
}

// Matches one name against one pattern name; `number` takes the digits '#' matched.
bool match_name(std::string_view pattern, std::string_view name, int& number) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (match_name(pattern.substr(1), name.substr(skip), number)) return true;
    return false;
  }
  if (pattern[0] == '#') {
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    for (size_t take = digits; take >= 1; --take) {
      if (!match_name(pattern.substr(1), name.substr(take), number)) continue;
      number = 0;
      for (size_t i = 0; i < take && number < 100000; ++i) number = number * 10 + (name[i] - '0');
      return true;
    }
    return false;
  }
  return !name.empty() && pattern[0] == name[0] && match_name(pattern.substr(1), name.substr(1), number);
}

std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (true) {
    const size_t to = s.find('/', from);
    out.push_back(s.substr(from, to == std::string_view::npos ? to : to - from));
    if (to == std::string_view::npos) return out;
    from = to + 1;
  }
}

bool match_path(const std::vector<std::string_view>& pattern, size_t p,
                const std::vector<std::string_view>& path, size_t i, int& number) {
  if (p == pattern.size()) return i == path.size();
  if (pattern[p] == "**") {
    for (size_t k = i; k <= path.size(); ++k)
      if (match_path(pattern, p + 1, path, k, number)) return true;
    return false;
  }
  return i < path.size() && match_name(pattern[p], path[i], number) &&
         match_path(pattern, p + 1, path, i + 1, number);
}

stv::Vec2 stepped_position(const UiPlacement& p, int number) {
  const float i = static_cast<float>(std::max(0, number - p.first));
  if (p.grid) {
    const int n = static_cast<int>(i);
    return p.position + stv::Vec2{p.grid->step.x * static_cast<float>(n % p.grid->columns),
                                  p.grid->step.y * static_cast<float>(n / p.grid->columns)};
  }
  if (p.ring) {
    const float a = (p.ring->start + p.ring->step * i) * stv::kDeg2Rad;
    return p.position + stv::Vec2{p.ring->radius * std::cos(a), p.ring->radius * std::sin(a)};
  }
  return p.position;
}

// '#' in a label counts the family's members from 1, as people count them.
std::string label_for(const UiPlacement& p, int number) {
  std::string out = p.label;
  for (size_t at = out.find('#'); at != std::string::npos; at = out.find('#', at + 1)) {
    const std::string n = std::to_string(std::max(0, number - p.first) + 1);
    out.replace(at, 1, n);
    at += n.size() - 1;
  }
  return out;
}

void place(stv::SceneObject& o, const UiPlacement& p, int number) {
  auto* layout = o.get_component<stv::RectLayout>();
  if (!layout) layout = &o.add_component<stv::RectLayout>();
  layout->anchor = p.anchor;
  layout->pivot = p.pivot;
  layout->size = p.size;
  layout->position = stepped_position(p, number);
  layout->fill_parent = p.fill;
  layout->backdrop = p.backdrop;
  layout->label = label_for(p, number);
}

void place_subtree(stv::SceneObject& o, const UiLayoutContent& layout, const std::string& scene) {
  for (stv::SceneObject* child : o.children()) {
    if (UiMatch m = match_ui_placement(layout, scene, child->path()); m.placement)
      place(*child, *m.placement, m.number);
    place_subtree(*child, layout, scene);
  }
}

}  // namespace

UiLayoutContent read_ui_layout_content(const ContentNode& root) {
  root.allow_only({"canvases", "scenes", "shared"});
  UiLayoutContent c;
  for (const auto& [name, order] : root.at("canvases").members())
    c.canvases[name] = order.to_int(-1000, 1000);
  for (const auto& [name, list] : root.at("scenes").members()) {
    if (!scene_from_name(name))
      list.fail("unknown scene \"" + name +
                "\" (scenes: Splash, MainMenu, PlayerSelection, LevelSelection, Gameplay)");
    c.scenes[name] = read_placements(list);
  }
  c.shared = read_placements(root.at("shared"));
  return c;
}

UiMatch match_ui_placement(const UiLayoutContent& layout, const std::string& scene, const std::string& path) {
  const std::vector<std::string_view> names = split(path);
  auto search = [&](const std::vector<UiPlacement>& list) -> UiMatch {
    for (const UiPlacement& p : list) {
      int number = 0;
      if (match_path(split(p.path), 0, names, 0, number)) return {&p, number};
    }
    return {};
  };
  if (auto it = layout.scenes.find(scene); it != layout.scenes.end())
    if (UiMatch m = search(it->second); m.placement) return m;
  return search(layout.shared);
}

void apply_ui_layout(stv::Engine& engine, const UiLayoutContent& layout, const std::string& scene) {
  for (stv::SceneObject* root : engine.roots()) {
    auto it = layout.canvases.find(root->name());
    if (it == layout.canvases.end()) continue;
    auto* canvas = root->get_component<stv::Canvas>();
    if (!canvas) canvas = &root->add_component<stv::Canvas>();
    canvas->sort_order = it->second;
    if (UiMatch m = match_ui_placement(layout, scene, root->name()); m.placement)
      place(*root, *m.placement, m.number);
    place_subtree(*root, layout, scene);
  }
}
