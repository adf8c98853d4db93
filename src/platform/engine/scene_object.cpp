/*
 * World poses are derived on demand: each world getter recurses through the parents up to the
 * root, and each world setter converts back to local values. Every setter that stores a value also
 * takes a fresh stamp, which caches compare through change_stamp(). SceneObject keeps the tree and
 * component data, but activation, re-parenting and attachment pass through the engine.
 */
#include "platform/engine/scene_object.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

// ---------------------------------------------------------------- transform

Transform* Transform::parent() const {
  return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

// The counter is shared by all transforms, so a new stamp is larger than any stamp given before
// it.
void Transform::touch() {
  static uint64_t counter = 0;
  stamp_ = ++counter;
}

// Takes the largest stamp on the chain to the root. With 5 here and 9 on the parent the result is
// 9; the next touch of either exceeds it.
uint64_t Transform::change_stamp() const {
  uint64_t s = stamp_;
  for (const Transform* p = parent(); p; p = p->parent()) s = p->stamp_ > s ? p->stamp_ : s;
  return s;
}

void Transform::set_local_position(Vec3 p) {
  local_position_ = p;
  touch();
}
void Transform::set_local_rotation(Quat q) {
  local_rotation_ = q.normalized();
  touch();
}
void Transform::set_local_scale(Vec3 s) {
  local_scale_ = s;
  touch();
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * local_rotation_ : local_rotation_;
}

// Multiplies scales along the chain without regard to rotation, so skew from a rotated child under
// a non-uniform scale is not represented.
Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  return p ? scale(p->lossy_scale(), local_scale_) : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
  return position() + rotation() * scale(lossy_scale(), local);
}

// Undoes transform_point in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse and yields 0 instead of dividing.
Vec3 Transform::inverse_transform_point(Vec3 world) const {
  Vec3 s = lossy_scale();
  Vec3 v = rotation().inverse() * (world - position());
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::set_position(Vec3 p) {
  const Transform* parent_t = parent();
  local_position_ = parent_t ? parent_t->inverse_transform_point(p) : p;
  touch();
}

void Transform::set_rotation(Quat q) {
  const Transform* parent_t = parent();
  local_rotation_ = (parent_t ? parent_t->rotation().inverse() * q : q).normalized();
  touch();
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
  set_position(p);
  set_rotation(q);
}

void Transform::look_at(Vec3 world_target, Vec3 up) {
  Vec3 dir = world_target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (dir.sqr_magnitude() < 1e-12f) return;
  set_rotation(Quat::look_rotation(dir, up));
}

// ---------------------------------------------------------------- object

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), handle_engine_(engine.handle_index()), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_layer(int layer) {
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void SceneObject::set_active(bool active) {
  engine_.set_object_active(*this, active);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
  // The world pose must be read before reparent, because afterwards the same local values resolve
  // through the new parent.
  Vec3 p = transform_.position();
  Quat q = transform_.rotation();
  engine_.reparent(*this, parent);
  // Local values may be unchanged while the world pose is not, so the stamp has to move here.
  // keep_world restores position and rotation only; the local scale is kept.
  transform_.touch();
  if (keep_world) transform_.set_position_and_rotation(p, q);
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::is_descendant_of(const SceneObject& other) const {
  // The walk starts at the parent, so an object is not its own descendant.
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

void SceneObject::attach_component(std::unique_ptr<Component> c, uint8_t hooks, const TypeInfo* type) {
  // The reference outlives the move below, since only ownership changes hands. The back pointer,
  // hooks and type are set before the engine sees the component.
  Component& ref = *c;
  ref.object_ = this;
  ref.hooks_ = hooks;
  ref.type_ = type;
  components_.push_back(std::move(c));
  engine_.attach(ref);
}

}  // namespace stv
