/*
 * Keeps one Bullet body in step with the component's fields and its object's transform. Setters
 * that alter mass, gravity or constraints store the field and then call apply_mass, which rebuilds
 * the native settings from the fields. A change between dynamic and kinematic goes through refile,
 * which takes the body out of the world around that rebuild. Pose changes write the transform
 * first and then, where the body must follow at once, compute Bullet's pose from it. Wheels live
 * in a Bullet raycast vehicle made by the first add_wheel, and the later wheel calls address them
 * by index.
 */
#include "platform/physics/rigid_body.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_impl.hpp"

namespace stv {

namespace {
std::string text(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A set bit gives factor 0 and a clear bit 1. Constraints 10 (2 and 8) read with the position bits
// give (0, 1, 0), so the body can move along Y only.
btVector3 factors(int constraints, int x, int y, int z) {
  return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f};
}
}  // namespace

// The body starts with no motion state and no shape, so poses are read and written on it directly.
// Mass and inertia are replaced by apply_mass.
RigidBody::Native::Native() {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
  info.m_friction = 0.6f;
  // Close to rest before sleeping, so slow bodies keep moving.
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  body = std::make_unique<btRigidBody>(info);
}

RigidBody::RigidBody() : native_(std::make_unique<Native>()) {}
RigidBody::~RigidBody() = default;

// Callers test this before they store anything, so a refused value leaves the body and its fields
// as they were.
bool RigidBody::accepts(const char* what, Vec3 value) const {
  if (finite(value)) return true;
  engine().log().error("RigidBody on '" + object().path() + "': refused a non-finite " + what + " " +
                       text(value) + ".");
  return false;
}

bool RigidBody::accepts(const char* what, Quat value) const {
  if (finite(value)) return true;
  engine().log().error("RigidBody on '" + object().path() + "': refused a non-finite " + what + " " +
                       text({value.x, value.y, value.z}) + " w " + std::to_string(value.w) + ".");
  return false;
}

// May be null. The callers check for that and then skip the part that needs a world.
PhysicsWorld* RigidBody::world() const {
  return engine().find_service<PhysicsWorld>();
}

void RigidBody::on_enable() {
  engine().service<PhysicsWorld>().impl().add_body(*this);
}

void RigidBody::on_disable() {
  if (PhysicsWorld* w = world()) w->impl().remove_body(*this);
}

// Rebuilds mass, kind, activation, gravity and axis factors from the fields, so it can be called
// again after any of them changes. For a dynamic body each call also wakes it.
void RigidBody::apply_mass() {
  btRigidBody& b = *native_->body;
  // Taken before setMassProps, which marks a body of zero mass static. Writing this cleaned copy
  // back afterwards leaves a kinematic body kinematic and not static as well.
  const int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (is_kinematic()) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0.4f * mass_, 0.4f * mass_, 0.4f * mass_);  // a unit ball, for a body without colliders
    // With child shapes the compound's own inertia replaces the ball's. Without any, mass 10 gives
    // 4 about each axis.
    if (!native_->children.empty()) native_->compound.calculateLocalInertia(mass_, inertia);
    b.setMassProps(mass_, inertia);
    b.setCollisionFlags(flags);
    // Forced, because Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION, which
    // is the state a body has after being kinematic.
    b.forceActivationState(native_->vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  // setMassProps changes only the local inverse inertia; this carries it over to the world-space
  // tensor that torques use.
  b.updateInertiaTensor();
  const bool gravity = use_gravity_ && !is_kinematic();
  // The flag keeps Bullet's world from putting its own gravity on the body when the body is added
  // or the world's gravity is set.
  b.setFlags(gravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  PhysicsWorld* w = world();
  // Comes after setMassProps because Bullet stores gravity as a force, the acceleration times the
  // current mass.
  b.setGravity(gravity && w ? to_bt(w->gravity()) : btVector3(0, 0, 0));
  b.setLinearFactor(factors(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  b.setAngularFactor(factors(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
}

void RigidBody::set_mass(float mass) {
  // The negated test also catches NaN, which compares false with everything; infinity needs the
  // second test. The old mass stays in force.
  if (!(mass > 0) || !std::isfinite(mass)) {
    engine().log().error("RigidBody on '" + object().path() + "': mass must be above zero, got " +
                         std::to_string(mass) + ".");
    return;
  }
  mass_ = mass;
  apply_mass();
}

void RigidBody::set_use_gravity(bool on) {
  use_gravity_ = on;
  apply_mass();
}

// Callers read is_kinematic() before they change the setting or the holds and pass it in. A second
// hold on a held body goes from true to true, so nothing is touched.
void RigidBody::refile(bool was_kinematic) {
  if (was_kinematic == is_kinematic()) return;
  PhysicsWorld* w = world();
  // A body that was outside the world, such as a disabled one, gets its new settings but is not
  // added.
  const bool was_in = w && native_->in_world;
  // Re-entering the world lets Bullet file the body under its new kind.
  if (was_in) w->impl().remove_from_world(*this);
  apply_mass();
  if (was_in) w->impl().add_to_world(*this);
}

void RigidBody::set_kinematic(bool on) {
  const bool was = is_kinematic();
  // While a freeze hold exists this only stores the setting; it shows its effect when the last
  // hold is released.
  kinematic_ = on;
  refile(was);
}

void RigidBody::hold_freeze(std::string_view holder) {
  if (has_freeze_hold(holder)) return;
  const bool was = is_kinematic();
  freeze_holds_.emplace_back(holder);
  refile(was);
}

void RigidBody::release_freeze(std::string_view holder) {
  auto it = std::find(freeze_holds_.begin(), freeze_holds_.end(), holder);
  // Releasing a name that holds nothing is ignored. The body turns dynamic only when the last hold
  // goes and its own setting is off.
  if (it == freeze_holds_.end()) return;
  const bool was = is_kinematic();
  freeze_holds_.erase(it);
  refile(was);
}

bool RigidBody::has_freeze_hold(std::string_view holder) const {
  return std::find(freeze_holds_.begin(), freeze_holds_.end(), holder) != freeze_holds_.end();
}

void RigidBody::set_constraints(int bits) {
  constraints_ = bits;
  apply_mass();
  btRigidBody& b = *native_->body;
  // apply_mass has just stored the new factors, and multiplying by them removes speed already
  // present on frozen axes. Freezing X at velocity (3, 0, 4) leaves (0, 0, 4).
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

// Stores the point and marks the shape and the world dirty; the Bullet body is not changed here.
void RigidBody::set_center_of_mass(Vec3 local) {
  if (!accepts("centre of mass", local)) return;
  center_of_mass_ = local;
  native_->shape_dirty = true;
  if (PhysicsWorld* w = world()) w->impl().mark_dirty();
}

Vec3 RigidBody::velocity() const {
  return from_bt(native_->body->getLinearVelocity());
}

void RigidBody::set_velocity(Vec3 v) {
  // A kinematic body ignores the call silently, even for a non-finite value, because that test
  // comes first.
  if (is_kinematic() || !accepts("velocity", v)) return;
  // Frozen axes keep no speed.
  native_->body->setLinearVelocity(to_bt(v) * native_->body->getLinearFactor());
  // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body is not
  // moved.
  native_->body->activate(true);
}

Vec3 RigidBody::angular_velocity() const {
  return from_bt(native_->body->getAngularVelocity());
}

void RigidBody::set_angular_velocity(Vec3 w) {
  if (is_kinematic() || !accepts("angular velocity", w)) return;
  native_->body->setAngularVelocity(to_bt(w) * native_->body->getAngularFactor());
  native_->body->activate(true);
}

// With mass 2 and a value of 10, Impulse adds 5 to the velocity and VelocityChange adds 10, both
// at once. Force adds up 10 and Acceleration 20 for the next step.
void RigidBody::add_force(Vec3 force, ForceMode mode) {
  if (is_kinematic() || !accepts("force", force)) return;
  btRigidBody& b = *native_->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(to_bt(force));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(to_bt(force * mass_));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(to_bt(force));
      break;
    case ForceMode::VelocityChange:
      // Written straight to the velocity, so the frozen axes must be masked here; the central
      // force and impulse calls apply the linear factor themselves.
      b.setLinearVelocity(b.getLinearVelocity() + to_bt(force) * b.getLinearFactor());
      break;
  }
  b.activate(true);
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
  if (is_kinematic() || !accepts("torque", torque)) return;
  btRigidBody& b = *native_->body;
  const btVector3 t = to_bt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the world inverse inertia gives the inertia tensor, which turns the wanted
      // angular acceleration into a torque.
      b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

// The object's origin, not the centre of mass that Bullet's own pose is about.
Vec3 RigidBody::position() const {
  return transform().position();
}
Quat RigidBody::rotation() const {
  return transform().rotation();
}

void RigidBody::move_position(Vec3 p) {
  if (!accepts("position", p)) return;
  transform().set_position(p);
  // For a dynamic body only the transform moves here; the native pose is left alone.
  if (!is_kinematic()) return;
  // A kinematic body travels to its new pose during the step, pushing what it meets.
  native_->body->setWorldTransform(to_bt(p + rotation() * center_of_mass_, rotation()));
  // Read after the transform was written, so it marks the body as already matching this pose.
  native_->synced_stamp = transform().change_stamp();
}

void RigidBody::move_rotation(Quat q) {
  if (!accepts("rotation", q)) return;
  transform().set_rotation(q);
  if (!is_kinematic()) return;
  // The centre of mass swings about the object's origin, so the native origin moves even though
  // the position does not.
  native_->body->setWorldTransform(to_bt(position() + rotation() * center_of_mass_, rotation()));
  native_->synced_stamp = transform().change_stamp();
}

// Both values are checked before either is written, so a bad rotation cannot leave a half-done
// move.
void RigidBody::teleport(Vec3 p, Quat q, bool keep_velocity) {
  if (!accepts("position", p) || !accepts("rotation", q)) return;
  transform().set_position_and_rotation(p, q);
  btRigidBody& b = *native_->body;
  const btTransform pose = to_bt(position() + rotation() * center_of_mass_, rotation());
  b.setWorldTransform(pose);
  // Setting this pose too leaves no difference between old and new, so a kinematic body gets no
  // travel speed from the jump.
  b.setInterpolationWorldTransform(pose);
  // A later recovery from a non-finite pose then returns here and not to the place the body left.
  native_->last_finite = pose;
  native_->synced_stamp = transform().change_stamp();
  if (!keep_velocity) {
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Also drops forces added since the last step, which would otherwise act at the new place.
    b.clearForces();
  }
  // Refreshes the broadphase box now, so queries made before the next step find the body in its
  // new place.
  if (PhysicsWorld* w = world(); w && native_->in_world) w->impl().world.updateSingleAabb(&b);
  if (!is_kinematic()) b.activate(true);
}

void RigidBody::sleep() {
  if (is_kinematic()) return;
  btRigidBody& b = *native_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  // A body with wheels is stopped but stays awake, since this call does not override
  // DISABLE_DEACTIVATION.
  b.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wake_up() {
  if (!is_kinematic()) native_->body->activate(true);
}

bool RigidBody::is_sleeping() const {
  return !is_kinematic() && native_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------- wheels

int RigidBody::add_wheel(const WheelSetup& setup) {
  Native& n = *native_;
  PhysicsWorld::Impl& w = engine().service<PhysicsWorld>().impl();
  if (!n.vehicle) {
    n.raycaster = std::make_unique<WheelRaycaster>(w, *n.body);
    n.vehicle = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), n.body.get(),
                                                   n.raycaster.get());
    n.vehicle->setCoordinateSystem(0, 1, 2);
    // The vehicle is built with a pointer to the raycaster, so the link back can be set only once
    // the vehicle exists.
    n.raycaster->vehicle = n.vehicle.get();
    // Picks up a mask given to set_wheel_layers before there was any wheel.
    n.raycaster->layer_mask = n.wheel_layers;
    apply_mass();  // a vehicle never sleeps: its wheels must keep finding the ground
  }
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = setup.stiffness;
  tuning.m_suspensionCompression = setup.damping_compression;
  tuning.m_suspensionDamping = setup.damping_relaxation;
  // Bullet takes travel in centimetres: 0.25 becomes 25.
  tuning.m_maxSuspensionTravelCm = setup.max_travel * 100.0f;
  tuning.m_frictionSlip = setup.friction_slip;
  tuning.m_maxSuspensionForce = setup.max_suspension_force;
  // The chassis frame starts at the centre of mass, so the connection is shifted by it: height 0
  // with the centre at -0.3 becomes 0.3. The suspension points down and the axle along -X.
  btWheelInfo& info =
      n.vehicle->addWheel(to_bt(setup.connection - center_of_mass_), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          setup.rest_length, setup.radius, tuning, setup.front);
  info.m_rollInfluence = setup.roll_influence;
  // Both lists must grow with each wheel, because the vehicle's wheel index is used to look into
  // them.
  n.raycaster->enabled.push_back(true);
  n.raycaster->ground.emplace_back();
  return n.vehicle->getNumWheels() - 1;
}

// Zero before the first add_wheel, so the range checks in the wheel methods also keep them off a
// null vehicle.
int RigidBody::wheel_count() const {
  return native_->vehicle ? native_->vehicle->getNumWheels() : 0;
}

void RigidBody::set_wheel_drive(int wheel, const WheelDrive& drive) {
  if (wheel < 0 || wheel >= wheel_count()) return;
  btRaycastVehicle& v = *native_->vehicle;
  // Bullet keeps force, brake and steering until they are set again.
  v.applyEngineForce(drive.engine_force, wheel);
  v.setBrake(drive.brake, wheel);
  v.setSteeringValue(drive.steering_deg * kDeg2Rad, wheel);
}

void RigidBody::set_wheel_friction(int wheel, float friction_slip) {
  if (wheel >= 0 && wheel < wheel_count())
    native_->vehicle->getWheelInfo(wheel).m_frictionSlip = friction_slip;
}

void RigidBody::set_wheel_enabled(int wheel, bool on) {
  if (wheel >= 0 && wheel < wheel_count()) native_->raycaster->enabled[static_cast<size_t>(wheel)] = on;
}

void RigidBody::set_wheel_layers(int layer_mask) {
  native_->wheel_layers = layer_mask;
  if (native_->raycaster) native_->raycaster->layer_mask = layer_mask;
}

WheelContact RigidBody::wheel_contact(int wheel) const {
  WheelContact c;
  if (wheel < 0 || wheel >= wheel_count()) return c;
  const btWheelInfo& info = native_->vehicle->getWheelInfo(wheel);
  c.grounded = info.m_raycastInfo.m_isInContact;
  c.point = from_bt(info.m_raycastInfo.m_contactPointWS);
  c.normal = from_bt(info.m_raycastInfo.m_contactNormalWS);
  c.suspension_length = info.m_raycastInfo.m_suspensionLength;
  c.skid = info.m_skidInfo;
  // The ground entry is looked up only for a wheel in contact; otherwise the returned ground stays
  // empty.
  if (c.grounded)
    c.ground = static_cast<Collider*>(
        engine().resolve_component(native_->raycaster->ground[static_cast<size_t>(wheel)]));
  return c;
}

bool RigidBody::wheel_grounded(int wheel) const {
  return wheel >= 0 && wheel < wheel_count() &&
         native_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

WheelSetup RigidBody::wheel_setup(int wheel) const {
  WheelSetup s;
  if (wheel < 0 || wheel >= wheel_count()) return s;
  const btWheelInfo& info = native_->vehicle->getWheelInfo(wheel);
  // Undoes the shift made in add_wheel, giving the point in the object's frame again.
  s.connection = from_bt(info.m_chassisConnectionPointCS) + center_of_mass_;
  s.radius = info.m_wheelsRadius;
  s.rest_length = info.m_suspensionRestLength1;
  s.max_travel = info.m_maxSuspensionTravelCm / 100.0f;
  s.stiffness = info.m_suspensionStiffness;
  s.damping_compression = info.m_wheelsDampingCompression;
  s.damping_relaxation = info.m_wheelsDampingRelaxation;
  s.friction_slip = info.m_frictionSlip;
  s.roll_influence = info.m_rollInfluence;
  s.max_suspension_force = info.m_maxSuspensionForce;
  s.front = info.m_bIsFrontWheel;
  return s;
}

WheelDrive RigidBody::wheel_drive(int wheel) const {
  WheelDrive d;
  if (wheel < 0 || wheel >= wheel_count()) return d;
  const btWheelInfo& info = native_->vehicle->getWheelInfo(wheel);
  d.engine_force = info.m_engineForce;
  d.brake = info.m_brake;
  d.steering_deg = info.m_steering * kRad2Deg;
  return d;
}

// Goes from the suspension's upper end along its direction by its current length: from height 1,
// straight down by 0.3, the centre is at 0.7. A wheel that does not exist gives the body's
// position.
Vec3 RigidBody::wheel_position(int wheel) const {
  if (wheel < 0 || wheel >= wheel_count()) return position();
  const btWheelInfo& info = native_->vehicle->getWheelInfo(wheel);
  return from_bt(info.m_raycastInfo.m_hardPointWS +
                 info.m_raycastInfo.m_wheelDirectionWS * info.m_raycastInfo.m_suspensionLength);
}

float RigidBody::wheel_spin_deg(int wheel) const {
  if (wheel < 0 || wheel >= wheel_count()) return 0;
  // fmod keeps the sign: -450 degrees leaves -90, which becomes 270 below.
  const float turned = std::fmod(native_->vehicle->getWheelInfo(wheel).m_rotation * kRad2Deg, 360.0f);
  return turned < 0 ? turned + 360 : turned;
}

// ---------------------------------------------------------------- registry

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // Entries bound to setters keep their checks and side effects, while the two drags are written
  // as plain fields. The lambdas are there because the registry passes a std::string and the
  // methods take a string_view.
  t.property("mass", &RigidBody::mass, &RigidBody::set_mass)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .property("use_gravity", &RigidBody::use_gravity, &RigidBody::set_use_gravity)
      .property("is_kinematic", &RigidBody::is_kinematic, &RigidBody::set_kinematic)
      .op_with<std::string>("hold_freeze",
                            [](RigidBody& b, const std::string& holder) { b.hold_freeze(holder); })
      .op_with<std::string>("release_freeze",
                            [](RigidBody& b, const std::string& holder) { b.release_freeze(holder); })
      .property("constraints", &RigidBody::constraints, &RigidBody::set_constraints)
      .property("velocity", &RigidBody::velocity, &RigidBody::set_velocity)
      .property("angular_velocity", &RigidBody::angular_velocity, &RigidBody::set_angular_velocity)
      .property("center_of_mass", &RigidBody::center_of_mass, &RigidBody::set_center_of_mass)
      .property("is_sleeping", &RigidBody::is_sleeping)
      .op("sleep", &RigidBody::sleep)
      .op("wake_up", &RigidBody::wake_up);
}

}  // namespace stv
