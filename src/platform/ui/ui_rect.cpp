/*
 * Works out where widgets lie in screen pixels and which one a point reaches. screen_rect goes
 * down one object's chain of parents, each rect being placed inside the one before it. The hit
 * test and the modal panel search instead walk the whole UI with visit_ui and watch for its layer
 * number to change, which marks the start of a modal panel. Canvas and panel lists live in
 * per-thread storage that later calls reuse.
 */
#include "platform/ui/ui_rect.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/interface_size.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/screen_layers.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace stv {

namespace {

ScreenRect whole_screen(Vec2 screen) {
  return {{0, 0}, screen};
}

template <class T>
bool has_enabled(const SceneObject& o) {
  // Looks at the component's own flag only, not at whether the object is active in the hierarchy.
  const T* c = o.get_component<T>();
  return c && c->enabled();
}

bool takes_pointer(const SceneObject& o) {
  // The interactable flags play no part: a greyed-out button still takes the hit, so the tap does
  // not fall through to what lies under it, and the refusal comes at delivery.
  return has_enabled<Button>(o) || has_enabled<Toggle>(o) || has_enabled<Slider>(o) ||
         has_enabled<Scrollbar>(o) || has_enabled<EventTrigger>(o);
}

bool stops_pointer(const SceneObject& o) {
  const RectLayout* layout = o.get_component<RectLayout>();
  // An image stops the pointer whatever its tint, while a backdrop must have some alpha.
  return has_enabled<Image>(o) || (layout && layout->enabled() && layout->backdrop.a > 0);
}

// A tap on what only stops the pointer goes to the nearest parent that takes it: a button's own
// highlight or picture is part of the button.
SceneObject* nearest_taker_above(const SceneObject& o) {
  for (SceneObject* p = o.parent(); p; p = p->parent())
    if (takes_pointer(*p)) return p;
  return nullptr;
}

// How far an object is turned about the screen's normal, in degrees counter-clockwise (a spinning wheel).
float turn_of(const SceneObject& o) {
  return o.transform().rotation().euler_angles().z;
}

// A rect whose parent is turned orbits the parent's centre with it; rects themselves stay upright.
ScreenRect orbit(const ScreenRect& r, const ScreenRect& parent, float degrees) {
  if (degrees == 0) return r;
  const float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  const Vec2 pivot = (parent.min + parent.max) * 0.5f, centre = (r.min + r.max) * 0.5f - pivot;
  // This is the shift of the centre, not its new place, so adding it to both corners keeps the
  // size. A centre 10 to the right of the parent's, turned by 90 degrees, ends 10 above it: the
  // shift is (-10, 10).
  const Vec2 moved{centre.x * c - centre.y * s - centre.x, centre.x * s + centre.y * c - centre.y};
  return {r.min + moved, r.max + moved};
}

int sort_order(const SceneObject& canvas) {
  // The object must have a Canvas; the sort passes only roots that is_canvas accepted.
  return canvas.get_component<Canvas>()->sort_order;
}

}  // namespace

float ui_scale(Vec2 screen) {
  // The smaller ratio wins, so a layout made for the reference screen fits on both axes: half the
  // width at full height gives 0.5. A negative size gives 0.
  return std::max(0.0f, std::min(screen.x / kReferenceScreen.x, screen.y / kReferenceScreen.y));
}

float ui_scale(const Engine& engine, Vec2 screen) {
  // An engine without the service uses a factor of 1.
  const InterfaceSize* size = engine.find_service<InterfaceSize>();
  return ui_scale(screen) * (size ? size->factor : 1.0f);
}

ScreenRect place_rect(const RectLayout& layout, const ScreenRect& parent, float scale) {
  if (layout.fill_parent) return parent;
  const Vec2 extent = parent.size();
  const Vec2 size = layout.size * scale;
  // Anchors are fractions of the parent's real pixels and need no scale; only position and size
  // do. For a parent 0 to 200 wide, anchor and pivot 0.5, position 10, size 50 and scale 2, the
  // pivot sits at 100 + 20 = 120 and the rect runs from 70 to 170.
  const Vec2 at{parent.min.x + layout.anchor.x * extent.x + layout.position.x * scale,
                parent.min.y + layout.anchor.y * extent.y + layout.position.y * scale};
  const Vec2 min{at.x - layout.pivot.x * size.x, at.y - layout.pivot.y * size.y};
  return {min, min + size};
}

bool is_canvas(const SceneObject& object) {
  return !object.parent() && has_enabled<Canvas>(object);
}

const SceneObject* canvas_of(const SceneObject& object) {
  const SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  return is_canvas(*root) ? root : nullptr;
}

std::optional<ScreenRect> screen_rect(const SceneObject& object, Vec2 screen) {
  if (!canvas_of(object)) return std::nullopt;
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
  const float scale = ui_scale(object.engine(), screen);
  ScreenRect rect = whole_screen(screen);
  // The chain was gathered from the object upwards, so it is read backwards: a rect needs its
  // parent's first. The canvas root goes through the same step, with the whole screen as its
  // parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    rect = ui_detail::rect_in(**it, (*it)->get_component<RectLayout>(), rect, scale);
  return rect;
}

namespace ui_detail {

const std::vector<SceneObject*>& canvases_in_draw_order(const Engine& engine) {
  // The returned reference points at this list, and the next call on the same thread refills it,
  // so callers must not keep it across calls.
  thread_local std::vector<SceneObject*> canvases;
  canvases.clear();
  for (SceneObject* root : engine.roots())
    if (root->active_in_hierarchy() && is_canvas(*root)) canvases.push_back(root);
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (this runs every frame).
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && sort_order(*canvases[j]) < sort_order(*canvases[j - 1]); --j)
      std::swap(canvases[j], canvases[j - 1]);
  return canvases;
}

ScreenRect rect_in(const SceneObject& o, const RectLayout* layout, const ScreenRect& parent, float scale) {
  // An object without a layout passes its parent's rect on, so plain grouping objects do not
  // disturb their children.
  if (!layout) return parent;
  const SceneObject* up = o.parent();
  return orbit(place_rect(*layout, parent, scale), parent, up ? turn_of(*up) : 0);
}

std::vector<LaterPanel>& later_panels() {
  // The list is not cleared here; whatever a caller leaves in it is there for the next call on the
  // thread.
  thread_local std::vector<LaterPanel> later;
  return later;
}

LaterPanel take_first_shown(std::vector<LaterPanel>& later) {
  // The list must not be empty, as the result is read without a check. Panels shown 7th, 3rd and
  // 5th come out as 3, 5, 7 over three calls, so the last shown is drawn on top.
  auto first = std::min_element(later.begin(), later.end(),
                                [](const LaterPanel& a, const LaterPanel& b) { return a.shown < b.shown; });
  const LaterPanel p = *first;
  later.erase(first);
  return p;
}

}  // namespace ui_detail

SceneObject* ui_object_at(const Engine& engine, Vec2 point, Vec2 screen) {
  if (const ScreenLayers* layers = engine.find_service<ScreenLayers>(); layers && layers->at(point, screen))
    return nullptr;
  SceneObject* hit = nullptr;
  int layer = 0;
  // Later objects are drawn over earlier ones, so the last one met at the point wins; a modal panel
  // takes the point from everything met before it, wherever the point lies.
  visit_ui(engine, screen, [&](const UiVisit& v) {
    // This comes before the tests below, so a panel clears earlier hits even where the point
    // misses its rect.
    if (v.layer != layer) {
      layer = v.layer;
      hit = nullptr;
    }
    if (!v.laid_out || !v.raycast || !v.rect.contains(point)) return;
    // A picture with no clickable parent sets the hit to null, hiding whatever was met earlier
    // beneath it.
    if (takes_pointer(v.object))
      hit = &v.object;
    else if (stops_pointer(v.object))
      hit = nearest_taker_above(v.object);
  });
  return hit;
}

const SceneObject* top_modal_panel(const Engine& engine) {
  const SceneObject* top = nullptr;
  int layer = 0;
  visit_ui(engine, kReferenceScreen, [&](const UiVisit& v) {
    // Only the layer number matters here, so the reference screen serves for any real one.
    // Everything outside modal panels is layer 0, and the result stays null if no other layer
    // comes.
    if (v.layer == layer) return;
    layer = v.layer;
    top = &v.object;  // a layer starts with its panel
  });
  return top;
}

std::optional<Vec2> reach_point(const Engine& engine, const SceneObject& object, Vec2 screen) {
  if (!object.active_in_hierarchy()) return std::nullopt;
  const std::optional<ScreenRect> rect = screen_rect(object, screen);
  // Written as a negated comparison so that a NaN size is turned away too.
  if (!rect || !(rect->size().x > 0) || !(rect->size().y > 0)) return std::nullopt;
  const Vec2 centre = (rect->min + rect->max) * 0.5f;
  if (ui_object_at(engine, centre, screen) == &object) return centre;
  constexpr int kAcross = 5;
  for (int row = 0; row < kAcross; ++row)
    for (int column = 0; column < kAcross; ++column) {
      // A child may cover the centre, so the middles of a 5 by 5 grid are tried next, from the
      // bottom row up: across a width of 100 they lie at 10, 30, 50, 70 and 90. An object that
      // takes no pointer is never the hit, so it ends with no point.
      const Vec2 at{rect->min.x + rect->size().x * (static_cast<float>(column) + 0.5f) / kAcross,
                    rect->min.y + rect->size().y * (static_cast<float>(row) + 0.5f) / kAcross};
      if (ui_object_at(engine, at, screen) == &object) return at;
    }
  return std::nullopt;
}

}  // namespace stv
