/*
 * Runs a bus stop as two components: the area does the physics and the marker, the stop passes the
 * result on. While the player's vehicle is inside, each stay contact hides the marker, brakes the
 * vehicle and checks its place, then its heading and speed; once it is nearly at rest, the report
 * goes to the parent stop, which raises its event if enabled. Areas begin closed, and Activate
 * opens them. The marker's bobbing relies on markerCurrent, the offset gathered since it was last
 * reset, which also lets it be put back.
 */
#include "missions/bus_stop.hpp"

#include <cmath>

#include "core/shown.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "util/enumerables.hpp"

namespace {

bool is_player(const stv::Collider& other) {
  return other.object().compare_tag("Player");
}

float degrees_0_360(float d) {
  // The remainder keeps the sign of its input, so -100 stays -100 here and becomes 260 on the next
  // line.
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

// ---------------------------------------------------------------- the stop

void BusStopScript::awake() {
  area = get_component_in_children<BusStopAreaScript>(true);
  if (BusStopAreaScript* a = area.get()) {
    // The area's own awake sets the same flags and hides its marker, so the outcome does not hang
    // on which of the two runs first.
    a->disabled = a->closed = true;
    hide(a->markerTransform);
  }
}

void BusStopScript::StopDetected(BusStopAreaScript&) {
  // What a stop leads to belongs to the route that listens.
  if (enabled) stopped.raise();
}

void BusStopScript::describe(stv::TypeBuilder<BusStopScript>& t) {
  t.field("enabled", &BusStopScript::enabled).field("id", &BusStopScript::id);
}

// ---------------------------------------------------------------- its area

bool BusStopAreaScript::across(float vehicle_yaw, float area_yaw, float tolerance) {
  // Zero means exactly at right angles one way, 180 the other. With the area at 0 and a tolerance
  // of 10, a vehicle at 95 gives 5 and one at 265 gives 175, and both pass; one at 120 gives 30
  // and fails. The comparisons are strict, so a tolerance of 0 accepts nothing.
  const float d = degrees_0_360(vehicle_yaw - area_yaw - 90.0f);
  return d < tolerance || d > 360.0f - tolerance || (180.0f - tolerance < d && d < 180.0f + tolerance);
}

void BusStopAreaScript::awake() {
  // A child with the expected name replaces the reference; without one, whatever the field already
  // held stays.
  if (stv::SceneObject* marker = object().find_child(kMarker)) markerTransform = marker;
  if (stv::SceneObject* pad = object().find_child(kPad)) Cube = pad;
  if (auto* own = get_component<RendererMaterials>()) mr = own;
  disabled = closed = true;
  hide(markerTransform);
  show_guides(false);
}

void BusStopAreaScript::show_guides(bool shown) {
  Enumerables::ForEach(Guides, [shown](const stv::Ref<stv::SceneObject>& g) { set_shown(g, shown); });
}

void BusStopAreaScript::paint_pad(stv::Color color) {
  if (stv::SceneObject* pad = Cube.get())
    if (auto* materials = pad->get_component<RendererMaterials>()) materials->set_color(0, kPadColor, color);
}

void BusStopAreaScript::show_mesh(bool shown) {
  if (RendererMaterials* mesh = mr.get()) mesh->set_enabled(shown);
}

void BusStopAreaScript::update() {
  stv::SceneObject* marker = markerTransform.get();
  if (!marketEnabled || !marker) return;
  const stv::Vec3 step =
      stv::Vec3::up() * (engine().time().delta_time * markerEffectDirection * markerEffectSpeed);
  markerCurrent = markerCurrent + step;
  marker->transform().translate(step);
  // The direction flips once on passing the height, above or below. The converted flag then blocks
  // further flips until the marker is back within range; without it, a marker still outside on the
  // next frame would turn round again and move away.
  if (markerCurrent.magnitude() > markerEffectHeight) {
    if (!converted) {
      markerEffectDirection = -markerEffectDirection;
      converted = true;
    }
  } else {
    converted = false;
  }
}

void BusStopAreaScript::Activate() {
  markerCurrent = {};
  disabled = closed = false;
  marketEnabled = true;
  show(markerTransform);
}

void BusStopAreaScript::Deactivate() {
  disabled = closed = true;
  hide(markerTransform);
}

void BusStopAreaScript::enableMarker() {
  markerCurrent = {};
  marketEnabled = true;
  show(markerTransform);
}

void BusStopAreaScript::disableMarker() {
  // Stay contacts call this repeatedly, so the flag makes sure the offset is taken back only once.
  if (!marketEnabled) return;
  marketEnabled = false;
  if (stv::SceneObject* marker = markerTransform.get()) {
    marker->transform().translate(stv::Vec3{} - markerCurrent);  // back to where it rests
    marker->set_active(false);
  }
}

void BusStopAreaScript::on_trigger_enter(stv::Collider&) {
  paint_pad(entercolor);
}

void BusStopAreaScript::on_trigger_exit(stv::Collider& other) {
  paint_pad(exitcolor);
  // Leaving brings the marker back only while the area is open; a closed one just gets its pad
  // repainted.
  if (!is_player(other) || closed) return;
  markerCurrent = {};
  disabled = false;
  marketEnabled = true;
  show(markerTransform);
}

void BusStopAreaScript::on_trigger_stay(stv::Collider& other) {
  if (!is_player(other)) return;
  disableMarker();
  stv::RigidBody* body = other.attached_rigidbody();
  if (!body) return;
  // Applied per contact callback, not per second: a friction of 0 changes nothing, 1 halves the
  // velocity each time.
  body->set_velocity(body->velocity() * (1.0f / (areaFriction + 1.0f)));
  const stv::Vec3 at = other.object().transform().position();
  const stv::Vec3 centre = transform().position();
  // Both offsets must be strictly below their limits, so the edge counts as outside and a zero
  // limit lets nothing in.
  if (!(std::fabs(at.x - centre.x) < tolarance.x) || !(std::fabs(at.z - centre.z) < tolarance.y)) {
    show_mesh(showOnEnter);
    return;
  }
  // Measured after the area's braking but before the extra braking below. The rest test uses this
  // same value.
  const float speed = body->velocity().magnitude();
  if (!across(body->object().transform().euler_angles().y, transform().euler_angles().y,
              angleDifferenceTolarance) ||
      !(speed < maxSpeed))
    return;
  body->set_velocity(body->velocity() * (1.0f / (tolaranceAreaFriction + 1.0f)));
  if (speed < kAtRest) {
    // Braking by a factor only creeps towards zero, so the last remnant of speed is removed
    // outright.
    body->set_velocity({});
    disabled = true;
    StopDetected();
  }
}

void BusStopAreaScript::StopDetected() {
  // Only the direct parent is asked, so an area must sit immediately under its stop to be heard.
  if (stv::SceneObject* parent = object().parent())
    if (auto* stop = parent->get_component<BusStopScript>()) stop->StopDetected(*this);
}

void BusStopAreaScript::describe(stv::TypeBuilder<BusStopAreaScript>& t) {
  t.field("maxSpeed", &BusStopAreaScript::maxSpeed)
      .field("areaFriction", &BusStopAreaScript::areaFriction)
      .field("tolaranceAreaFriction", &BusStopAreaScript::tolaranceAreaFriction)
      .field("angleDifferenceTolarance", &BusStopAreaScript::angleDifferenceTolarance)
      .field("showOnEnter", &BusStopAreaScript::showOnEnter)
      .field("disabled", &BusStopAreaScript::disabled)
      .field("closed", &BusStopAreaScript::closed)
      .field("marketEnabled", &BusStopAreaScript::marketEnabled)
      .field("markerEffectDirection", &BusStopAreaScript::markerEffectDirection)
      .field("markerEffectHeight", &BusStopAreaScript::markerEffectHeight)
      .field("markerEffectSpeed", &BusStopAreaScript::markerEffectSpeed)
      .field("converted", &BusStopAreaScript::converted)
      .op("Activate", &BusStopAreaScript::Activate)
      .op("Deactivate", &BusStopAreaScript::Deactivate)
      .op("enableMarker", &BusStopAreaScript::enableMarker)
      .op("disableMarker", &BusStopAreaScript::disableMarker);
}
