/*
 * Carries out one player input on the engine. `apply_input` hands the variant to `std::visit`,
 * which picks the `Apply` overload for the type it holds; that overload looks up the engine
 * service concerned, or resolves the handle to an object or component, and makes the call. Nothing
 * is kept between calls, so the order in which inputs take effect is the order in which the caller
 * passes them.
 */
#include "desktop_player/player_input.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/field_edit.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/network.hpp"
#include "platform/ui/pointer.hpp"

namespace desktop_player {

namespace {

struct Apply {
  stv::Engine& engine;

  void operator()(const KeyInput& k) const {
    auto& input = engine.service<stv::Input>();
    if (k.down)
      input.press_key(k.key);
    else
      input.release_key(k.key);
  }
  void operator()(const ButtonInput& b) const {
    // The handle is resolved only now, so a tap on an object that no longer resolves does nothing;
    // the overlay's inputs below follow the same rule.
    if (stv::SceneObject* o = b.object.get()) engine.service<stv::Pointer>().tap(*o);
  }
  void operator()(const PointerInput& p) const {
    auto& pointer = engine.service<stv::Pointer>();
    switch (p.kind) {
      case PointerInput::Kind::Press:
        pointer.press_at(p.point, p.screen);
        return;
      case PointerInput::Kind::Release:
        pointer.release_at(p.point, p.screen);
        return;
      case PointerInput::Kind::Move:
        return pointer.move_to(p.point, p.screen);
    }
  }
  void operator()(const ScrollInput& s) const { engine.service<stv::Input>().scroll_mouse(s.notches); }
  void operator()(const AxisInput& a) const { engine.service<stv::Input>().set_axis(a.axis, a.value); }
  void operator()(const NetworkInput& n) const {
    engine.service<stv::SimulatedNetwork>().set_reachable(n.online);
  }
  void operator()(const BackgroundInput& b) const {
    engine.service<stv::Application>().set_in_background(b.in_background);
  }
  void operator()(const ClockInput& c) const { engine.service<stv::SimulatedClock>().set(c.at); }
  void operator()(const FieldInput& f) const {
    if (stv::Component* c = f.component.get()) stv::write_field(*c, f.field, f.value);
  }
  void operator()(const ActiveInput& a) const {
    if (stv::SceneObject* o = a.object.get()) o->set_active(a.active);
  }
  void operator()(const PlaceInput& p) const {
    stv::SceneObject* o = p.object.get();
    if (!o) return;
    // Only the heading survives: pitch and roll are set to zero, so a tilted object is put down
    // level.
    const stv::Quat rotation = stv::Quat::euler(0, p.yaw, 0);
    // The physics world gets the first try. When it returns false the transform is set directly,
    // so both paths use the same position and rotation.
    if (!engine.service<stv::PhysicsWorld>().teleport(*o, p.position, rotation))
      o->transform().set_position_and_rotation(p.position, rotation);
  }
};

}  // namespace

void apply_input(stv::Engine& engine, const PlayerInput& input) {
  std::visit(Apply{engine}, input);
}

}  // namespace desktop_player
