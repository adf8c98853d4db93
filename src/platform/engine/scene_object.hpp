// Scene objects: name, tag, layer, active flag, parent and ordered children, a transform, components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Engine;

// Local position, rotation and scale; world values derived through the parents.
class Transform {
 public:
  // Only stores the reference, so it can run while the owning SceneObject is still being
  // constructed.
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  // Passes through set_local_rotation, so the result is normalized and the change stamp moves.
  void set_local_euler_angles(Vec3 deg) { set_local_rotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }
  void set_position_and_rotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  // Directions are only rotated: unlike transform_point, neither position nor scale affects them,
  // so a unit vector keeps its length.
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }
  // The delta is in world axes and is converted to the parent's space by set_position; under a
  // parent scaled by 2, a world step of 2 changes the local position by 1.
  void translate(Vec3 world_delta) { set_position(position() + world_delta); }
  // Multiplying on the right applies the turn about the object's own axes, after its present local
  // rotation.
  void rotate(Vec3 local_euler_deg) { set_local_rotation(local_rotation_ * Quat::euler(local_euler_deg)); }
  void look_at(Vec3 world_target, Vec3 up = Vec3::up());

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  // Changes when this transform, a parent's or the parenting changes (a process-wide counter, so it
  // only grows): caches of world poses compare it instead of recomputing them.
  uint64_t change_stamp() const;

 private:
  // Lets set_parent stamp the transform after the hierarchy changed, which no public setter would
  // do without writing a value.
  friend class SceneObject;
  void touch();

  SceneObject& owner_;
  // Zero until the first touch; the shared counter hands out 1 first, so any touched transform
  // ranks above an untouched one.
  uint64_t stamp_ = 0;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
};

// A node of the scene tree. It owns its transform and components but only points at its parent and
// children, so destroying one object does not delete its children through this class. The engine
// is a friend and works on the private state directly. Copying is disabled, as the transform and
// components refer back to this object by address.
class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool active_self() const { return active_self_; }
  // Returns a stored flag rather than walking the parents, so it is cheap enough for the recursive
  // searches below.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  // Re-parents keeping the local values (a scene file's hierarchy, not a world-space move).
  void set_parent(SceneObject* parent, bool keep_world = false);
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  SceneObject* find_child(std::string_view name) const;  // direct child by name
  // Path of names from the root, separated by '/'.
  std::string path() const;
  bool is_descendant_of(const SceneObject& other) const;

  template <class T, class... Args>
  T& add_component(Args&&... args);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Returns the first match in attachment order. The dynamic_cast accepts types derived from T,
  // and components waiting for destruction are skipped even though they are still in the list.
  // Null when nothing matches.
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    get_components(out);
    return out;
  }
  // Appends to `out`, for hot paths that reuse one vector.
  template <class T>
  void get_components(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) out.push_back(t);
  }
  // The search begins with this object and then climbs to the root. Inactive objects are searched
  // too, unlike the default of the search through children.
  template <class T>
  T* get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  // Self first, then children depth first in order; inactive children only when asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    // An inactive object ends the search of its whole branch, not only of itself. The check is on
    // the hierarchy flag, so starting from an inactive object gives null at once.
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (SceneObject* c : children_)
      if (T* t = c->template get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  // Appends to `out` without clearing it, so a caller that reuses the vector must clear it first.
  // The order is this object's components, then each child's branch in turn.
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* t : get_components<T>()) out.push_back(t);
    for (SceneObject* c : children_) c->template get_components_in_children<T>(out, include_inactive);
  }

  Engine& engine() const { return engine_; }
  SlotId slot_id() const { return id_; }
  uint32_t handle_engine() const { return handle_engine_; }
  int scene() const { return scene_; }
  bool destroy_pending() const { return destroy_pending_; }

 private:
  friend class Engine;
  friend class Transform;
  // The part of add_component that does not depend on T, kept out of the template. It takes
  // ownership of the component.
  void attach_component(std::unique_ptr<Component> c, uint8_t hooks, const TypeInfo* type);

  Engine& engine_;
  uint32_t handle_engine_;  // the engine's handle_index, kept here so handles are made without a lookup
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_pending_ = false;
  int scene_ = 0;
  SlotId id_;
  // Constructed from *this before the members below it exist, which works because Transform's
  // constructor does not read the owner.
  Transform transform_;
  SceneObject* parent_ = nullptr;
  // Not owning, in contrast to components_ below.
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The constructor of T runs before attach_component sets object_, so a component cannot reach its
// scene object from its constructor. The hooks and type entry are looked up for the static type T,
// which is also the type created here.
template <class T, class... Args>
T& SceneObject::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  attach_component(std::move(c), hooks_of<T>(), registry().find(typeid(T)));
  return ref;
}

// Defined in this header because it needs the complete SceneObject and its add_component template.
template <class T>
Component& Registry::add_component_to(SceneObject& o) {
  return o.add_component<T>();
}

// Gives 0 while the component is not attached to an object.
inline uint32_t Component::handle_engine() const {
  return object_ ? object_->handle_engine() : 0;
}

// This and the two lookups below dereference object_ unchecked, so they may be called only once
// the component is attached. The search covers the whole object, so a component can find itself
// when it matches T.
template <class T>
T* Component::get_component() const {
  return object_->get_component<T>();
}
template <class T>
T* Component::get_component_in_parent() const {
  return object_->get_component_in_parent<T>();
}
template <class T>
T* Component::get_component_in_children(bool include_inactive) const {
  return object_->get_component_in_children<T>(include_inactive);
}

}  // namespace stv
