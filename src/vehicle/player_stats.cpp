/*
 * Keeps a player vehicle's ground probe, its levelling in the air, its reset and its brake lights.
 * ApplyDownForce casts the probe and stores the answer in GroundHit, for this component and for
 * the aerodynamics part; fixed_update later reads it, together with Inair and IsRayCasting, to
 * decide whether to turn the vehicle towards the slope below. VehicleSwitch sets IsRayCasting when
 * the player gets in and clears it when the vehicle is parked.
 */
#include "vehicle/player_stats.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {
constexpr float kProbeLength = 500.0f;
constexpr const char* kEmission = "_EmissionColor";
constexpr float kTouching = 0.05f;  // m between the chassis's lowest corner and the ground

// How high the lowest corner of the object's box stands above `ground`.
float lowest_corner_above(const stv::SceneObject& o, float ground) {
  const auto* box = o.get_component<stv::BoxCollider>();
  // Without a box the object counts as infinitely high, so the touching test in fixed_update never
  // holds back its levelling.
  if (!box) return INFINITY;
  const stv::Transform& t = o.transform();
  float lowest = INFINITY;
  for (int corner = 0; corner < 8; ++corner) {
    const stv::Vec3 half = box->size() * 0.5f;
    // The three bits of the corner number pick the sides: corner 5 is binary 101, so +x, -y, +z.
    // Going through the eight corners finds the lowest one however the vehicle is turned.
    const stv::Vec3 local =
        box->center() + stv::Vec3{(corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                  (corner & 4) ? half.z : -half.z};
    lowest = std::min(lowest, t.transform_point(local).y);
  }
  return lowest - ground;
}
}  // namespace

// Searches the children on first use and keeps the result; while nothing is found, the next call
// searches again.
stv::AeroDynamics* PlayerStats::aerodynamics() {
  if (!aero_) aero_ = get_component_in_children<stv::AeroDynamics>();
  return aero_.get();
}

void PlayerStats::start() {
  Instance = this;
  // Remembers the body's own drag as the ground value; set_vehicle_drag overwrites it later.
  if (stv::RigidBody* b = Rigidbody1.get()) currentDrag = b->drag;
}

void PlayerStats::ApplyDownForce() {
  stv::SceneObject* origin = Point1Z.get();
  if (!origin) return;
  // Cleared first, so that a miss does not leave the previous hit behind. Without a probe origin
  // the method has already returned and GroundHit keeps its last value.
  Point1ZRay = {};
  GroundHit = engine().service<stv::PhysicsWorld>().raycast(origin->transform().position(), stv::Vec3::down(),
                                                            Point1ZRay, kProbeLength, GorundLayer);
  if (stv::AeroDynamics* aero = aerodynamics()) aero->GroundHit = GroundHit;
}

void PlayerStats::fixed_update() {
  stv::AeroDynamics* aero = aerodynamics();
  if (!aero || !aero->Inair || !IsRayCasting || !GroundHit) return;
  stv::Transform& t = transform();
  stv::RaycastHit hit;
  if (!engine().service<stv::PhysicsWorld>().raycast(t.position(), stv::Vec3::down(), hit, kProbeLength,
                                                     AligmentGround))
    return;
  // A vehicle lying on the ground (on its side, say) with no wheel on it is not in the air: turned there, it
  // would be pushed into the ground, and the ground pushing back would roll it along it for good.
  if (lowest_corner_above(object(), hit.point.y) < kTouching) return;
  const stv::Quat current = t.rotation();
  // The shortest turn from the vehicle's up to the ground normal, applied in world space on top of
  // the current rotation, so the heading changes as little as possible.
  const stv::Quat target = stv::Quat::from_to_rotation(t.up(), hit.normal) * current;
  // Covers a fraction of the remaining angle per step: with TimeForRot 1 and a step of 0.02 s that
  // is 2%, so a tilt of 30 degrees loses 0.6 in the first step and less in later ones.
  t.set_rotation(stv::Quat::slerp(current, target, TimeForRot * engine().time().fixed_delta_time));
  // The air drag goes to the body alone; currentDrag still holds the ground value for the landing.
  if (stv::RigidBody* b = Rigidbody1.get()) b->drag = temp;
}

void PlayerStats::SwitchCamtoCinematic() {
  if (stv::ChaseCamera* c = Camera.get()) c->set_mode(stv::ChaseCamera::kThirdPerson);
}

void PlayerStats::SwitchCameratoTPS() {
  if (stv::ChaseCamera* c = Camera.get()) c->set_mode(stv::ChaseCamera::kThirdPerson);
}

// Acts on the vehicle being driven, which need not be this one. A height of 1 becomes 4 and the
// heading stays, while pitch and roll go to 0, so it drops onto its wheels.
void PlayerStats::ResetCar() {
  stv::VehicleController* car = engine().service<stv::VehicleManager>().active_player();
  if (!car) return;
  stv::Transform& t = car->transform();
  const float heading = t.euler_angles().y;
  t.set_position_and_rotation(t.position() + stv::Vec3{0, 3, 0}, stv::Quat::euler(0, heading, 0));
}

void PlayerStats::set_brake_light(stv::Color c) {
  if (RendererMaterials* body = myBody.get()) body->set_color(BrakLightIndex, kEmission, c);
}

void PlayerStats::OnBrakeDown() {
  set_brake_light({1, 1, 1, 1});
}
void PlayerStats::OnBrakeUp() {
  // Black emission adds no light, which turns the lamp off without touching its other colours.
  set_brake_light({0, 0, 0, 1});
}

void PlayerStats::describe(stv::TypeBuilder<PlayerStats>& t) {
  using P = PlayerStats;
  t.field("GroundHit", &P::GroundHit)
      .field("AligmentGround", &P::AligmentGround)
      .field("TimeForRot", &P::TimeForRot)
      .field("GorundLayer", &P::GorundLayer)
      .field("currentDrag", &P::currentDrag)
      .field("temp", &P::temp)
      .field("camShake", &P::camShake)
      .field("IsRayCasting", &P::IsRayCasting)
      .field("Lock", &P::Lock)
      .field("BrakLightIndex", &P::BrakLightIndex)
      .field("Distance", &P::Distance)
      .field("Height", &P::Height)
      .field("Pitch", &P::Pitch)
      .field("CarName", &P::CarName)
      .op("ApplyDownForce", &P::ApplyDownForce)
      .op("SwitchCamtoCinematic", &P::SwitchCamtoCinematic)
      .op("SwitchCameratoTPS", &P::SwitchCameratoTPS)
      .op("ResetCar", &P::ResetCar)
      .op("OnBrakeDown", &P::OnBrakeDown)
      .op("OnBrakeUp", &P::OnBrakeUp);
}
