/*
 * Walks a component's registered type and its bases to list fields, and puts named writes through
 * one check. write_field() gives the check a copy, which may be converted there, and hands that
 * copy to the field's setter only if no reason for refusal comes back. An empty string therefore
 * means success.
 */
#include "platform/engine/field_edit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/component.hpp"
#include "platform/engine/registry.hpp"
#include "platform/engine/scene_object.hpp"

namespace stv {
namespace {

bool finite(const Value& v) {
  if (const float* f = std::get_if<float>(&v)) return std::isfinite(*f);
  if (const Vec3* p = std::get_if<Vec3>(&v))
    return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
  return true;
}

}  // namespace

std::vector<ComponentRows> inspect(const SceneObject& object) {
  std::vector<ComponentRows> out;
  for (const auto& c : object.components()) {
    ComponentRows rows{Ref<Component>(c.get()), c->type() ? c->type()->name : std::string{}, {}};
    for (const TypeInfo* t = c->type(); t; t = t->base)
      for (const FieldInfo& f : t->fields) {
        // The walk goes from derived to base, so a name already listed belongs to the nearer type
        // and hides the base's field.
        const bool listed = std::any_of(rows.fields.begin(), rows.fields.end(),
                                        [&](const FieldRow& r) { return r.name == f.name; });
        if (!listed) rows.fields.push_back({f.name, f.kind, f.get(*c), static_cast<bool>(f.set)});
      }
    out.push_back(std::move(rows));
  }
  return out;
}

std::string check_field_write(const Component& component, std::string_view field, Value& value) {
  const TypeInfo* type = component.type();
  const FieldInfo* f = type ? type->find_field(field) : nullptr;
  const std::string what =
      (type ? type->name : std::string("an unregistered component")) + "." + std::string(field);
  if (!f) return what + ": no such registered field";
  if (!f->set) return what + ": read-only";
  // Must come before the kind test: 3 given to a Float field becomes 3.0f here, in the caller's
  // value, and then passes.
  if (f->kind == ValueKind::Float && kind_of(value) == ValueKind::Int)
    value = static_cast<float>(std::get<int>(value));
  if (kind_of(value) != f->kind)
    return what + ": takes " + kind_name(f->kind) + ", not " + kind_name(kind_of(value)) + " " +
           to_display(value);
  if (!finite(value)) return what + ": " + to_display(value) + " is not a finite number";
  return {};
}

std::string write_field(Component& component, std::string_view field, const Value& value) {
  Value v = value;
  std::string refused = check_field_write(component, field, v);
  // find_field() cannot give null here, since the check has just found this field and its setter.
  if (refused.empty()) component.type()->find_field(field)->set(component, v);
  return refused;
}

}  // namespace stv
