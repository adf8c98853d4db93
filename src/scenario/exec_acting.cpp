// The acting commands: what a tester's fingers, the device's sensors and the physics step do to the game.
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/slider.hpp"
#include "scenario/executor.hpp"
#include "scenario/members.hpp"
#include "scenario/names.hpp"
#include "scenario/script_failure.hpp"

namespace scenario {

namespace {

// Called once an object is known to be inactive in the hierarchy. Its own flag is tested first,
// then each parent from the nearest up, so the nearest one switched off is named: with the object
// and its parent on and the grandparent off, the message gives the grandparent's path.
std::string why_inactive(const stv::SceneObject& o) {
  if (!o.active_self()) return "it is inactive";
  for (const stv::SceneObject* p = o.parent(); p; p = p->parent())
    if (!p->active_self()) return "its parent " + p->path() + " is inactive";
  return "it is inactive";
}

// The collider that takes part in a trigger event for a named object: its own, else the first in its
// children. A body prefers a solid collider to a trigger of its own.
stv::Collider& collider_of(stv::SceneObject& o, bool trigger, const char* role) {
  std::vector<stv::Collider*> all;  // its own first, then its children's
  o.get_components_in_children(all, true);
  // The first collider of the wanted sort wins, so one on the object itself goes before one on a
  // child.
  for (stv::Collider* c : all)
    if (c->is_trigger() == trigger) return *c;
  // Only a body falls back to a collider of the other sort. A trigger object with nothing but
  // solid colliders fails below.
  if (!trigger && !all.empty()) return *all.front();
  cannot_run(std::string(role) + " " + o.path() + " has no " + (trigger ? "trigger collider" : "collider"));
}

}  // namespace

void Executor::exec(const Tap& c) {
  // An optional tap goes ahead only on exactly one match; none or several skip it. The frame is
  // still delivered, so the script's frame count is the same whether or not the object was there.
  if (c.if_there && match_objects(engine(), c.object).size() != 1) return deliver_frame();
  stv::SceneObject& o = resolve_object(engine(), c.object);
  // An unchecked tap skips both tests and goes straight to the pointer, even for an inactive
  // object.
  if (c.checked) {
    if (!o.active_in_hierarchy()) check_failed("cannot tap " + o.path() + ": " + why_inactive(o));
    const stv::ClickRefusal refusal = stv::Pointer::click_refusal(o);
    // NoButton does not stop the tap: an object without a button can still be tapped, while any
    // other refusal fails the line.
    if (refusal != stv::ClickRefusal::None && refusal != stv::ClickRefusal::NoButton)
      check_failed("cannot tap " + o.path() + ": " + stv::refusal_text(refusal));
  }
  engine().service<stv::Pointer>().tap(o);
  // Input arrives in a frame's input phase.
  deliver_frame();
}

// Press and release are separate lines with a frame each, so a script holds an object down by
// putting frames between them.
void Executor::exec(const PointerEdge& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  auto& pointer = engine().service<stv::Pointer>();
  if (c.down)
    pointer.press(o);
  else
    pointer.release(o);
  deliver_frame();
}

// Takes effect within the line and runs no frame of its own, unlike the pointer and key commands.
void Executor::exec(const Call& c) {
  call_operation(engine(), c.operation, c.argument);
}

void Executor::exec(const SetField& c) {
  FieldAccess f = resolve_field(engine(), c.field);
  // Tested before the value is converted, so a read-only field is reported as such even when the
  // value would not fit it.
  if (!f.set) cannot_run(f.name + " is read-only");
  f.set(convert_value(c.value, f.kind, f.name));
}

// A Slider is preferred when the object has both. The value is set directly, without a pointer
// drag or a frame.
void Executor::exec(const Slide& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  if (auto* slider = o.get_component<stv::Slider>())
    slider->set_value(c.value);
  else if (auto* bar = o.get_component<stv::Scrollbar>())
    bar->set_value(c.value);
  else
    cannot_run_for(o, "Slider or Scrollbar", "value to slide");
}

void Executor::exec(const KeyEdge& c) {
  auto& input = engine().service<stv::Input>();
  const stv::Key key = *stv::key_from_name(c.key);
  if (c.down)
    input.press_key(key);
  else
    input.release_key(key);
  deliver_frame();
}

void Executor::exec(const ScreenSize& c) {
  // Only remembered here: the point commands below pass it along with their point, so it affects
  // the lines that follow and not earlier ones.
  screen_ = c.size;
}

// Works by place on the screen: no object is resolved, and none of the checks of an object tap
// apply.
void Executor::exec(const PointerAt& c) {
  auto& pointer = engine().service<stv::Pointer>();
  switch (c.kind) {
    case PointerAt::Kind::Tap:
      pointer.tap_at(c.point, screen_);
      break;
    case PointerAt::Kind::Press:
      pointer.press_at(c.point, screen_);
      break;
    case PointerAt::Kind::Release:
      pointer.release_at(c.point, screen_);
      break;
    case PointerAt::Kind::Move:
      pointer.move_to(c.point, screen_);
      break;
  }
  deliver_frame();
}

void Executor::exec(const Scroll& c) {
  engine().service<stv::Input>().scroll_mouse(c.notches);
  deliver_frame();
}

void Executor::exec(const AxisSet& c) {
  // No frame runs, so several axes and a tilt can be set before the next frame sees them together.
  engine().service<stv::Input>().set_axis(c.axis, c.value);
}
void Executor::exec(const Tilt& c) {
  engine().service<stv::Input>().set_acceleration(c.acceleration);
}

void Executor::exec(const TriggerEvent& c) {
  stv::SceneObject& trigger = resolve_object(engine(), c.trigger);
  stv::SceneObject& body = resolve_object(engine(), c.body);
  // Both colliders are found before anything is delivered, so a missing one fails the line with no
  // event sent.
  stv::Collider& volume = collider_of(trigger, true, "TRIGGER");
  stv::Collider& collider = collider_of(body, false, "BODY");
  const stv::TriggerPhase phase = c.phase == TriggerEvent::Phase::Enter  ? stv::TriggerPhase::Enter
                                  : c.phase == TriggerEvent::Phase::Stay ? stv::TriggerPhase::Stay
                                                                         : stv::TriggerPhase::Exit;
  engine().service<stv::PhysicsWorld>().deliver_trigger(volume, collider, phase);
}

void Executor::exec(const Collide& c) {
  stv::SceneObject& a = resolve_object(engine(), c.object);
  stv::SceneObject& b = resolve_object(engine(), c.other);
  engine().service<stv::PhysicsWorld>().deliver_collision(a, b, c.speed, c.contacts);
}

void Executor::exec(const Teleport& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  // Without a yaw the object keeps its whole rotation. With one, the other two angles become zero:
  // a yaw of 90 gives (0, 90, 0), whatever the tilt was before.
  const stv::Quat rotation = c.yaw ? stv::Quat::euler(0, *c.yaw, 0) : o.transform().rotation();
  // The physics world gets the first chance to move the object; the transform is written directly
  // only when it reports that it did not.
  if (!engine().service<stv::PhysicsWorld>().teleport(o, c.position, rotation))
    o.transform().set_position_and_rotation(c.position, rotation);
}

void Executor::exec(const SetActive& c) {
  resolve_object(engine(), c.object).set_active(c.active);
}

}  // namespace scenario
