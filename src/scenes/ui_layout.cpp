/*
 * Turns the layout content into placement rules and applies them to the object tree of a built
 * scene. Reading checks shapes, ranges and patterns up front, so the code that applies the rules
 * does not check them again. Under each root listed as a canvas, every object's path is matched
 * against the scene's rules and then the shared ones; the first rule that fits wins and fills the
 * object's RectLayout. A number picked out of the path by '#' steps the position along a grid or
 * ring and goes into the label.
 */
#include "scenes/ui_layout.hpp"

#include <cctype>
#include <cmath>
#include <string_view>

#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"
#include "scenes/caption_text.hpp"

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

// The icons a caption may carry: generated shapes, each in the colour players know it by.
struct IconLook {
  const char* name;
  stv::RectLayout::Icon shape;
  stv::Color color;
};
constexpr IconLook kIcons[] = {
    {"coin", stv::RectLayout::Icon::Disc, {1, 0.8f, 0.15f, 1}},
    {"gem", stv::RectLayout::Icon::Diamond, {0.35f, 0.85f, 1, 1}},
    {"health", stv::RectLayout::Icon::Disc, {0.9f, 0.2f, 0.25f, 1}},
    {"fuel", stv::RectLayout::Icon::Diamond, {1, 0.55f, 0.1f, 1}},
    {"nos", stv::RectLayout::Icon::Diamond, {0.3f, 0.5f, 1, 1}},
    {"time", stv::RectLayout::Icon::Disc, {0.85f, 0.88f, 0.95f, 1}},
};

void read_icon(const ContentNode& n, UiPlacement& p) {
  const std::string name = n.to_text();
  std::string known;
  for (const IconLook& icon : kIcons) {
    if (name == icon.name) {
      p.icon = icon.shape;
      p.icon_color = icon.color;
      return;
    }
    known += (known.empty() ? "" : ", ") + std::string(icon.name);
  }
  n.fail("unknown icon \"" + name + "\" (icons: " + known + ")");
}

UiPlacement read_placement(const ContentNode& n) {
  n.allow_only({"path", "anchor", "pivot", "size", "position", "fill", "backdrop", "label", "caption", "icon",
                "modal", "first", "grid", "ring"});
  UiPlacement p;
  p.path = read_pattern(n.at("path"));
  p.fill = n.bool_or("fill", false);
  // A filling placement refuses the geometry fields; any other must give a size, while anchor,
  // pivot and position keep UiPlacement's defaults when absent.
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
  if (auto l = n.get("label")) p.label = read_caption(*l);
  if (auto c = n.get("caption")) p.caption = read_caption(*c);
  if (auto i = n.get("icon")) read_icon(*i, p);
  p.modal = n.bool_or("modal", false);
  p.first = n.int_or("first", 0, 0, 1000);
  if (auto g = n.get("grid")) {
    g->allow_only({"columns", "step"});
    // At least one column is required, since stepped_position divides by the count.
    p.grid = UiGridRule{g->at("columns").to_int(1, 100), read_pair(g->at("step"), -kLimit, kLimit)};
  }
  if (auto r = n.get("ring")) {
    if (p.grid) r->fail("a placement steps by a grid or by a ring, not both");
    r->allow_only({"radius", "start", "step"});
    p.ring = UiRingRule{r->at("radius").to_float(0, kLimit), r->at("start").to_float(-360, 360),
                        r->at("step").to_float(-360, 360)};
  }
  // Without a '#' the number stays 0 for every match, and the whole family would land on one spot.
  if ((p.grid || p.ring) && p.path.find('#') == std::string::npos)
    n.at("path").fail("\"" + p.path + "\" has no '#' for the grid or ring to step by");
  return p;
}

std::vector<UiPlacement> read_placements(const ContentNode& list) {
  std::vector<UiPlacement> out;
  for (const ContentNode& n : list.items()) out.push_back(read_placement(n));
  return out;
}

// Matching remembers the states that failed, so no pattern costs more than its length times the
// name's (a row of wildcards would otherwise take exponential time).
class Matcher {
 public:
  Matcher(std::string_view pattern, std::string_view name)
      : p_(pattern), n_(name), failed_((pattern.size() + 1) * (name.size() + 1), false) {}

  // Whether the name matches; `number` takes the digits a '#' matched (the first, if there are several).
  bool run(int& number) { return at(0, 0, number); }

 private:
  bool at(size_t pi, size_t ni, int& number) {
    // Only failures need remembering, as a success returns straight up through the callers. The
    // reference stays valid during the recursion because the table is never resized.
    char& failed = failed_[pi * (n_.size() + 1) + ni];
    if (failed) return false;
    if (step(pi, ni, number)) return true;
    failed = true;
    return false;
  }
  bool step(size_t pi, size_t ni, int& number) {
    // A used-up pattern matches only a used-up name, so a mere prefix does not count.
    if (pi == p_.size()) return ni == n_.size();
    if (p_[pi] == '*') {
      for (size_t k = ni; k <= n_.size(); ++k)
        if (at(pi + 1, k, number)) return true;
      return false;
    }
    if (p_[pi] == '#') {
      size_t end = ni;
      while (end < n_.size() && std::isdigit(static_cast<unsigned char>(n_[end]))) ++end;
      // Takes the longest run of digits first and gives back from the end, down to one digit:
      // "Slot#5" on "Slot125" tries 125, then settles on 12.
      for (size_t k = end; k > ni; --k) {
        if (!at(pi + 1, k, number)) continue;
        // Written after the rest has matched, so the leftmost '#' writes last: "A#_#" on "A3_7"
        // gives 3. The loop stops once the value reaches 100000, which keeps it below a million
        // and clear of overflow.
        number = 0;
        for (size_t i = ni; i < k && number < 100000; ++i) number = number * 10 + (n_[i] - '0');
        return true;
      }
      return false;
    }
    return ni < n_.size() && p_[pi] == n_[ni] && at(pi + 1, ni + 1, number);
  }

  std::string_view p_, n_;
  std::vector<char> failed_;
};

// The names are views into s, so the text must outlive them. An empty text gives one empty name.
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

// The same over names, "**" standing for any number of them.
class PathMatcher {
 public:
  PathMatcher(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& path)
      : p_(pattern), n_(path), failed_((pattern.size() + 1) * (path.size() + 1), false) {}

  bool run(int& number) { return at(0, 0, number); }

 private:
  bool at(size_t pi, size_t ni, int& number) {
    const size_t slot = pi * (n_.size() + 1) + ni;
    if (failed_[slot]) return false;
    if (step(pi, ni, number)) return true;
    failed_[slot] = true;
    return false;
  }
  bool step(size_t pi, size_t ni, int& number) {
    if (pi == p_.size()) return ni == n_.size();
    if (p_[pi] == "**") {
      for (size_t k = ni; k <= n_.size(); ++k)
        if (at(pi + 1, k, number)) return true;
      return false;
    }
    // Kept apart from number, because a name without '#' must not reset the one found earlier:
    // "Row#/Cell#" on "Row2/Cell5" gives 5, while "Row#/Cell" on "Row2/Cell" keeps 2.
    int here = 0;
    if (ni >= n_.size() || !Matcher(p_[pi], n_[ni]).run(here)) return false;
    // Set before the names after it, so the last numbered name of the path decides.
    if (p_[pi].find('#') != std::string_view::npos) number = here;
    return at(pi + 1, ni + 1, number);
  }

  // References, not copies: a matcher built from a temporary list has to be run in the same
  // expression, as match_ui_placement does.
  const std::vector<std::string_view>& p_;
  const std::vector<std::string_view>& n_;
  std::vector<char> failed_;
};

stv::Vec2 stepped_position(const UiPlacement& p, int number) {
  // Counted from the rule's first number; lower numbers share the first place. With first 1 and 3
  // columns, number 5 becomes 4: column 1, row 1, so one step each way. On a ring with start 90
  // and step -36 it lands at 90 - 144 = -54 degrees.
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
    // Moves to the last digit put in, so the next search begins just after it.
    at += n.size() - 1;
  }
  return out;
}

void place(stv::SceneObject& o, const UiPlacement& p, int number) {
  // An existing RectLayout is reused and its fields overwritten, so laying an object out again
  // does not add a second.
  auto* layout = o.get_component<stv::RectLayout>();
  if (!layout) layout = &o.add_component<stv::RectLayout>();
  layout->anchor = p.anchor;
  layout->pivot = p.pivot;
  layout->size = p.size;
  layout->position = stepped_position(p, number);
  layout->fill_parent = p.fill;
  layout->backdrop = p.backdrop;
  layout->label = label_for(p, number);
  layout->modal = p.modal;
  layout->caption = p.caption;
  layout->icon = p.icon;
  layout->icon_color = p.icon_color;
}

void place_subtree(stv::SceneObject& o, const UiLayoutContent& layout, const std::string& scene) {
  for (stv::SceneObject* child : o.children()) {
    if (UiMatch m = match_ui_placement(layout, scene, child->path()); m.placement)
      place(*child, *m.placement, m.number);
    // Goes down whether or not the child was placed, so rules can reach objects beneath an
    // unmatched parent.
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
    // Rules under a misspelt scene name would never be looked up, so the name is checked while
    // reading.
    if (!scene_from_name(name))
      list.fail("unknown scene \"" + name +
                "\" (scenes: Splash, MainMenu, PlayerSelection, LevelSelection, Gameplay)");
    c.scenes[name] = read_placements(list);
  }
  c.shared = read_placements(root.at("shared"));
  return c;
}

// The result points into layout, so layout must outlive it and stay unchanged; when nothing
// matches, the placement is null.
UiMatch match_ui_placement(const UiLayoutContent& layout, const std::string& scene, const std::string& path) {
  const std::vector<std::string_view> names = split(path);
  auto search = [&](const std::vector<UiPlacement>& list) -> UiMatch {
    for (const UiPlacement& p : list) {
      // Starts from 0 for each rule, as a failed match can leave a number behind.
      int number = 0;
      if (PathMatcher(split(p.path), names).run(number)) return {&p, number};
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
    // A root not listed among the canvases is passed over with everything below it.
    if (it == layout.canvases.end()) continue;
    auto* canvas = root->get_component<stv::Canvas>();
    if (!canvas) canvas = &root->add_component<stv::Canvas>();
    canvas->sort_order = it->second;
    // The root is matched here by its name alone, because place_subtree starts with the children.
    if (UiMatch m = match_ui_placement(layout, scene, root->name()); m.placement)
      place(*root, *m.placement, m.number);
    place_subtree(*root, layout, scene);
  }
}
