// Screen rectangles of UI objects, the draw order of the canvases, and what the pointer hits.
//
// Layouts are made for a landscape reference screen of 1920 x 1080 pixels. On a real screen every
// canvas covers the whole screen, so anchors spread with it, while sizes and offsets scale by the
// smaller of the width and height ratios: a layout keeps its proportions and stays on screen at any
// aspect (a wider screen gains room between the edges, a narrower one between top and bottom).
// Screen pixels have (0, 0) at the bottom left.
#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_layout.hpp"

namespace stv {

class Engine;

inline constexpr Vec2 kReferenceScreen{1920, 1080};

struct ScreenRect {
  Vec2 min;
  Vec2 max;

  Vec2 size() const { return max - min; }
  // Edges included at the bottom left, excluded at the top right, so neighbours never share a point.
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Screen pixels per reference pixel.
float ui_scale(Vec2 screen);
// The same for the game's interface in `engine`: times its InterfaceSize.
float ui_scale(const Engine& engine, Vec2 screen);
// Where `layout` puts its object inside the parent's rect, at `scale` screen pixels per reference pixel.
ScreenRect place_rect(const RectLayout& layout, const ScreenRect& parent, float scale);
// The object's rect: through the layouts of its parents from its canvas (which covers the screen) down;
// an object without a layout covers its parent's rect. A parent turned about the screen's normal (its
// rotation's z angle, counter-clockwise) carries its children's rects round its centre, upright (the
// fortune wheel's segments). Nothing for an object under no canvas.
std::optional<ScreenRect> screen_rect(const SceneObject& object, Vec2 screen);

// A canvas is a root object with an enabled Canvas component.
bool is_canvas(const SceneObject& object);
// The canvas the object belongs to, or null.
const SceneObject* canvas_of(const SceneObject& object);

// One object of a canvas, met in draw order.
struct UiVisit {
  SceneObject& object;
  ScreenRect rect;
  float alpha;               // product of the enabled canvas groups' alphas on the way down, its own included
  bool laid_out;             // the object has a RectLayout of its own
  const RectLayout* layout;  // that layout, or null
  bool raycast;              // no enabled canvas group on the way down lets the pointer through
  bool interactable;         // no enabled canvas group on the way down refuses clicks
  int layer;                 // 0 for what no modal panel holds; n for the n-th modal panel shown, counted up
};
// Every object active in the hierarchy under the active canvases, in draw order. First the modal layer's
// base: canvases by ascending sort order (ties in hierarchy order), each object before its children,
// children in order, leaving out the subtrees of modal panels. Then each shown modal panel with its
// subtree (a modal panel inside it left out again), in the order they were shown, so the one shown last
// is drawn last. `visit` (called with a const UiVisit&) must not change the hierarchy nor visit the UI
// itself. Allocates nothing once warm.
template <class F>
void visit_ui(const Engine& engine, Vec2 screen, F&& visit);

// The topmost object drawn at `point` that takes pointer input (an enabled Button, Toggle, Slider,
// Scrollbar or EventTrigger on a laid-out object), or null when nothing does or when something that
// stops the pointer lies above it there: an enabled Image, a layout's backdrop, a screen layer. What
// stops the pointer inside a widget (its highlight, its picture) passes the tap up to that widget.
// While a modal panel is up, only objects in the panel shown last can be met: it takes the pointer
// everywhere below it, over its own rect and outside it.
// A widget that refuses clicks (not interactable) is still returned: the pointer reaches it and the
// tap is refused there, as on a phone.
SceneObject* ui_object_at(const Engine& engine, Vec2 point, Vec2 screen);

// The modal panel shown last that is still up, which takes every pointer input; null when none is up.
const SceneObject* top_modal_panel(const Engine& engine);
// Where a finger can reach the object now: its centre when a tap there reaches it, else the first point
// of a grid over its rect that does; nothing when no point does (it is hidden, covered, under a modal
// panel, or takes no pointer input).
std::optional<Vec2> reach_point(const Engine& engine, const SceneObject& object, Vec2 screen);

namespace ui_detail {

// The active canvases in draw order, in a buffer reused by every call (valid until the next one).
const std::vector<SceneObject*>& canvases_in_draw_order(const Engine& engine);
// Where `layout` (null: none) puts the object inside its parent's rect.
ScreenRect rect_in(const SceneObject& o, const RectLayout* layout, const ScreenRect& parent, float scale);

// The component when it is exactly a T. Widgets are never subclassed, and comparing types is far cheaper
// than casting down the hierarchy for every component of every object of every frame.
template <class T>
const T* exactly(const Component& c) {
  return typeid(c) == typeid(T) ? static_cast<const T*>(&c) : nullptr;
}

// A modal panel met on the way down, kept to be visited with what lay above it.
struct LaterPanel {
  SceneObject* panel;
  ScreenRect parent;
  float alpha;
  bool raycast;
  bool interactable;
  uint64_t shown;
};
// The panels met and not yet visited, in a buffer reused by every call.
std::vector<LaterPanel>& later_panels();
// Takes out the one of them shown first.
LaterPanel take_first_shown(std::vector<LaterPanel>& later);

template <class F>
void visit_subtree(SceneObject& o, const ScreenRect& parent, float scale, float alpha, bool raycast,
                   bool interactable, int layer, const SceneObject* layer_root,
                   std::vector<LaterPanel>& later, F& visit) {
  if (!o.active_in_hierarchy()) return;
  const float alpha_above = alpha;
  const bool raycast_above = raycast, interactable_above = interactable;
  const RectLayout* layout = nullptr;
  for (const auto& c : o.components()) {
    if (!layout) layout = exactly<RectLayout>(*c);
    if (const CanvasGroup* g = exactly<CanvasGroup>(*c); g && g->enabled()) {
      alpha *= g->alpha();
      raycast = raycast && g->blocks_raycasts;
      interactable = interactable && g->interactable;
    }
  }
  if (layout && layout->modal && layout->enabled() && &o != layer_root) {
    later.push_back({&o, parent, alpha_above, raycast_above, interactable_above, layout->shown_order()});
    return;
  }
  const ScreenRect rect = rect_in(o, layout, parent, scale);
  visit(UiVisit{o, rect, alpha, layout != nullptr, layout, raycast, interactable, layer});
  for (SceneObject* c : o.children())
    visit_subtree(*c, rect, scale, alpha, raycast, interactable, layer, layer_root, later, visit);
}

}  // namespace ui_detail

template <class F>
void visit_ui(const Engine& engine, Vec2 screen, F&& visit) {
  const float scale = ui_scale(engine, screen);
  std::vector<ui_detail::LaterPanel>& later = ui_detail::later_panels();
  later.clear();
  for (SceneObject* c : ui_detail::canvases_in_draw_order(engine))
    ui_detail::visit_subtree(*c, ScreenRect{{0, 0}, screen}, scale, 1, true, true, 0, nullptr, later, visit);
  for (int layer = 1; !later.empty(); ++layer) {
    const ui_detail::LaterPanel p = ui_detail::take_first_shown(later);
    ui_detail::visit_subtree(*p.panel, p.parent, scale, p.alpha, p.raycast, p.interactable, layer, p.panel,
                             later, visit);
  }
}

}  // namespace stv
