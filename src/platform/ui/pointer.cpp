/*
 * Turns pointer input, given by object or by screen point, into queued events that deliver() hands
 * to the components in the Input phase. The point forms choose their target, and measure how far
 * along a slider the point lies, when they are called; handlers run later, against whatever is
 * still alive. held_ ties a press to its later moves and release, and an entry stands either for
 * an object or for the scene. What goes to the scene skips the queue and reaches the input model's
 * mouse at once.
 */
#include "platform/ui/pointer.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/screen_layers.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

namespace {

// Calls fn on each component of o that is live now and still live when its turn comes.
template <class F>
void each_live(Engine& engine, SceneObject& o, F fn) {
  // Handlers may add, remove or destroy components, so the loop keeps slot ids rather than
  // pointers or iterators and looks each one up again just before its call. A component added by a
  // handler waits for the next event.
  std::vector<SlotId> ids;
  for (const auto& c : o.components())
    if (c->is_active_and_enabled()) ids.push_back(c->slot_id());
  for (SlotId id : ids)
    if (Component* c = engine.resolve_component(id); c && c->is_active_and_enabled()) fn(*c);
}

// The point on the reference screen, whatever screen it was given on.
Vec2 to_reference(Vec2 point, Vec2 screen) {
  // Each axis scales on its own, so a point halfway across any screen lands halfway across the
  // reference one. An axis without a positive size passes through unscaled, which avoids a
  // division by zero.
  return {screen.x > 0 ? point.x * kReferenceScreen.x / screen.x : point.x,
          screen.y > 0 ? point.y * kReferenceScreen.y / screen.y : point.y};
}

// How far along the object's rect the point lies, left to right, 0..1.
float fraction_across(const SceneObject& o, Vec2 point, Vec2 screen) {
  // A rect from x = 100 to x = 300 with the point at 250 gives 150 / 200 = 0.75. A finger dragged
  // past either end stays at 0 or 1, and an object with no rect or no width gives 0.
  const std::optional<ScreenRect> rect = screen_rect(o, screen);
  if (!rect || rect->size().x <= 0) return 0;
  return clamp01((point.x - rect->min.x) / rect->size().x);
}

}  // namespace

// The registered callback captures this, so the object must stay at one address; the deleted copy
// operations keep it there.
Pointer::Pointer(Engine& engine)
    : engine_(engine), system_(engine.add_system(Phase::Input, [this] { deliver(); })) {}

Pointer::Pending Pointer::pending(SceneObject& o, Kind kind) {
  Pending p;
  p.target = Ref<SceneObject>(o);
  // Taken now because a destroyed object can no longer supply its path, and deliver() still
  // records a click for it.
  p.path = o.path();
  p.kind = kind;
  return p;
}

void Pointer::tap(SceneObject& object) {
  queue_.push_back(pending(object, Kind::Tap));
}
void Pointer::press(SceneObject& object) {
  hold(-1, object);
  queue_.push_back(pending(object, Kind::Press));
}
void Pointer::release(SceneObject& object) {
  // Several objects can be held under finger -1 at once, so the object is passed to end its own
  // hold and no other. The release is queued even when there was no hold.
  let_go(-1, &object);
  queue_.push_back(pending(object, Kind::Release));
}

void Pointer::queue_at(SceneObject& o, Kind kind, Vec2 point, Vec2 screen) {
  Pending p = pending(o, kind);
  // For other widgets slide keeps its -1, which tells deliver() to set no value.
  if (o.get_component<Slider>() || o.get_component<Scrollbar>()) p.slide = fraction_across(o, point, screen);
  queue_.push_back(std::move(p));
}

SceneObject* Pointer::tap_at(Vec2 point, Vec2 screen) {
  if (ScreenLayer* layer = engine_.service<ScreenLayers>().at(point, screen)) {
    layer->tap_at(point, screen);
    return nullptr;
  }
  SceneObject* o = ui_object_at(engine_, point, screen);
  if (o) {
    queue_at(*o, Kind::Tap, point, screen);
  } else if (scene_takes(kMouse)) {
    Input& input = engine_.service<Input>();
    // The mouse is placed before the button goes down, so the press happens at the tapped point
    // and not where the mouse was last.
    input.place_mouse(to_reference(point, screen));
    input.press_mouse_button(0);
    input.release_mouse_button(0);
  }
  return o;
}

SceneObject* Pointer::press_at(Vec2 point, Vec2 screen, int finger) {
  let_go(finger, nullptr);  // a finger pressing again has lifted in between
  // A press on a layer leaves no hold behind, which is what lets release_at pass the layer its tap
  // when the finger lifts.
  if (engine_.service<ScreenLayers>().at(point, screen)) return nullptr;
  SceneObject* o = ui_object_at(engine_, point, screen);
  if (!o) {
    press_scene(finger, point, screen);
    return nullptr;
  }
  hold(finger, *o);
  queue_at(*o, Kind::Press, point, screen);
  return o;
}

bool Pointer::scene_takes(int finger) const {
  // A modal panel takes every point, the scene behind it included.
  return finger == kMouse && !top_modal_panel(engine_);
}

void Pointer::press_scene(int finger, Vec2 point, Vec2 screen) {
  if (!scene_takes(finger)) return;
  Input& input = engine_.service<Input>();
  input.place_mouse(to_reference(point, screen));
  input.press_mouse_button(0);
  // The object stays empty for a scene hold; the flag alone tells it from a hold whose object is
  // gone.
  held_.push_back({finger, {}, true});
}

SceneObject* Pointer::release_at(Vec2 point, Vec2 screen, int finger) {
  const std::optional<Held> held = let_go(finger, nullptr);
  SceneObject* o = held ? held->object.get() : nullptr;
  if (held && held->scene) engine_.service<Input>().move_mouse(to_reference(point, screen));
  if (!o) {
    if (ScreenLayer* layer = engine_.service<ScreenLayers>().at(point, screen)) layer->tap_at(point, screen);
    return nullptr;
  }
  // The hit test runs again at the release point: a finger that slid off the object, or an object
  // now covered by another, gets the pointer up but no click.
  queue_at(*o, ui_object_at(engine_, point, screen) == o ? Kind::ReleaseClick : Kind::Release, point, screen);
  return o;
}

void Pointer::move_to(Vec2 point, Vec2 screen, int finger) {
  for (const Held& h : held_) {
    if (h.finger != finger) continue;
    if (h.scene) engine_.service<Input>().move_mouse(to_reference(point, screen));
    // Other held widgets queue nothing while the finger moves. Several moves in one frame are all
    // queued and applied in order, so the last one decides the value.
    if (SceneObject* o = h.object.get(); o && (o->get_component<Slider>() || o->get_component<Scrollbar>()))
      queue_at(*o, Kind::Move, point, screen);
  }
}

bool Pointer::is_held(const SceneObject& object) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.object.get() == &object; });
}

void Pointer::hold(int finger, SceneObject& o) {
  std::erase_if(held_,
                [](const Held& h) { return !h.scene && !h.object.get(); });  // presses on objects now gone
  held_.push_back({finger, Ref<SceneObject>(o)});
}

std::optional<Pointer::Held> Pointer::let_go(int finger, const SceneObject* o) {
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    // Without an object the finger's first hold matches; with one, both finger and object must
    // match.
    if (it->finger != finger || (o && it->object.get() != o)) continue;
    // Copied first, because erasing invalidates the iterator and the caller still needs the hold.
    Held was = *it;
    held_.erase(it);
    if (was.scene) engine_.service<Input>().release_mouse_button(0);
    return was;
  }
  return std::nullopt;
}

ClickRefusal Pointer::click_refusal(const SceneObject& object) {
  // Only a Button is asked here. A Toggle gets its click through on_pointer_click instead.
  const Button* b = object.get_component<Button>();
  return b ? b->click_refusal() : ClickRefusal::NoButton;
}

void Pointer::slide(SceneObject& o, float at) {
  // The fraction is spread over the slider's own range: with bounds 10 and 30, 0.25 sets 15. A
  // scrollbar's range is already 0 to 1, so it takes the fraction as it is.
  if (Slider* s = o.get_component<Slider>();
      s && selectable_refusal(*s, s->interactable) == ClickRefusal::None)
    s->set_value(s->min_value() + at * (s->max_value() - s->min_value()));
  if (Scrollbar* s = o.get_component<Scrollbar>();
      s && selectable_refusal(*s, s->interactable) == ClickRefusal::None)
    s->set_value(at);
}

void Pointer::deliver() {
  auto batch = std::move(queue_);  // what handlers queue now arrives next frame
  queue_.clear();
  const PointerEvent ev;
  for (const Pending& p : batch) {
    SceneObject* o = p.target.get();
    if (!o) {
      // Only the kinds that would have ended in a click leave a Gone record; a lost press, move or
      // plain release is dropped silently.
      if (p.kind == Kind::Tap || p.kind == Kind::ReleaseClick)
        clicks_.push_back({p.path, engine_.time().frame_count, ClickRefusal::Gone});
      continue;
    }
    // The value is set before the pointer handlers run, so they already see it. Releases are left
    // out: the value stays where the last press or move put it.
    if (p.slide >= 0 && p.kind != Kind::Release && p.kind != Kind::ReleaseClick) slide(*o, p.slide);
    switch (p.kind) {
      case Kind::Tap:
        // Each round checks the components afresh, so one that is disabled during pointer down
        // gets no pointer up.
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_down(ev); });
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_up(ev); });
        deliver_click(*o, p.path);
        break;
      case Kind::Press:
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_down(ev); });
        break;
      case Kind::Release:
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_up(ev); });
        break;
      case Kind::ReleaseClick:
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_up(ev); });
        deliver_click(*o, p.path);
        break;
      case Kind::Move:
        break;
    }
  }
}

void Pointer::deliver_click(SceneObject& o, const std::string& path) {
  const PointerEvent ev;
  each_live(engine_, o, [&](Component& c) { c.on_pointer_click(ev); });
  // Asked after the click handlers, so a handler that disables the button also keeps its listeners
  // from running. The record is added before the listeners run and is there for them to see.
  const ClickRefusal refusal = click_refusal(o);
  clicks_.push_back({path, engine_.time().frame_count, refusal});
  if (refusal != ClickRefusal::None) return;
  // The lookup cannot give null here, since a refusal of None comes only from an existing Button.
  o.get_component<Button>()->on_click.invoke();
}

}  // namespace stv
