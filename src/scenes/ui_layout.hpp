// Where every UI object sits on screen, read from content/ui_layout.json: which root objects are
// canvases (and their draw order), and for each scene an ordered list of path patterns with the
// rect of the objects they match. Families of objects (level buttons, calendar days, wheel segments)
// are placed by one rule: a grid or a ring, stepping by the number in their name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "platform/engine/math.hpp"
#include "platform/ui/rect_layout.hpp"

namespace stv {
class Engine;
}

struct UiGridRule {
  int columns = 1;
  stv::Vec2 step;  // reference pixels from one number to the next along a row, and from row to row
};

struct UiRingRule {
  float radius = 0;
  float start = 0;  // degrees, counter-clockwise from the right, of the first number
  float step = 0;   // degrees from one number to the next
};

struct UiPlacement {
  std::string path;  // pattern: names separated by '/'; '*' any run of characters inside a name,
                     // '#' a run of digits (the number the rules step by), "**" any number of names
  stv::Vec2 anchor{0.5f, 0.5f};
  stv::Vec2 pivot{0.5f, 0.5f};
  stv::Vec2 size{100, 100};
  stv::Vec2 position;
  bool fill = false;
  stv::Color backdrop = stv::Color::clear();
  std::string label;   // "#" in it stands for the member's place in its family, counting from 1
  bool modal = false;  // a panel that, while shown, takes the pointer from everything below it
  // What a number or a gauge shows, drawn at its left end: a word, and a small shape of the icon's colour.
  std::string caption;
  stv::RectLayout::Icon icon = stv::RectLayout::Icon::None;
  stv::Color icon_color = stv::Color::white();
  int first = 0;  // the number of the first of a family
  std::optional<UiGridRule> grid;
  std::optional<UiRingRule> ring;
};

struct UiLayoutContent {
  std::map<std::string, int> canvases;  // root object name -> sort order
  std::map<std::string, std::vector<UiPlacement>> scenes;
  std::vector<UiPlacement> shared;  // after the scene's own list, for objects every scene may hold
};

UiLayoutContent read_ui_layout_content(const stv::ContentNode& root);

// The placement for an object at `path` in `scene`, with the number its pattern matched (0 if none).
struct UiMatch {
  const UiPlacement* placement = nullptr;
  int number = 0;
};
UiMatch match_ui_placement(const UiLayoutContent& layout, const std::string& scene, const std::string& path);

// Marks the canvases among the engine's roots and gives each object under them the rect its first
// matching placement says (an object no placement matches keeps what it has).
void apply_ui_layout(stv::Engine& engine, const UiLayoutContent& layout, const std::string& scene);
