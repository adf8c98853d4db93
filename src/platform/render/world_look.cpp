/*
 * Tests scene objects against the conditions of look entries; the first entry in list order that
 * fits settles a collider's colour, or that it is not drawn. Nothing is cached, so each query
 * walks the entries again.
 */
#include "platform/render/world_look.hpp"

#include "platform/engine/registry.hpp"
#include "platform/engine/scene_object.hpp"

namespace stv {

namespace {

bool name_matches(const std::string& pattern, const std::string& name) {
  if (pattern.empty()) return true;
  if (pattern.back() != '*') return pattern == name;
  // "Ring*" gives a prefix of 4: "Ring" and "Ring7" match, "Rin" does not.
  const size_t prefix = pattern.size() - 1;
  return name.size() >= prefix && name.compare(0, prefix, pattern, 0, prefix) == 0;
}

// A component of the wanted type, whose bool field (when one is asked for) is true.
bool has_component(const SceneObject& object, const TypeInfo* wanted, const FieldInfo* field) {
  for (const auto& c : object.components()) {
    const TypeInfo* type = c->type();
    if (!type || !type->is_a(*wanted)) continue;
    if (!field) return true;
    const Value v = field->get(*c);
    // A false or non-bool field does not end the search, as a later component may still match.
    if (const bool* on = std::get_if<bool>(&v); on && *on) return true;
  }
  return false;
}

}  // namespace

bool LookMatch::matches(const SceneObject& object, std::optional<bool> collider_trigger) const {
  // An empty `collider_trigger`, as markers pass, differs from both true and false, so an entry
  // that sets `trigger` never matches there.
  if (trigger && collider_trigger != trigger) return false;
  if (layer >= 0 && object.layer() != layer) return false;
  if (!tag.empty() && object.tag() != tag) return false;
  if (!name_matches(name, object.name())) return false;
  return !component || has_component(object, component, field);
}

const SolidLook* WorldLook::collider_entry(const SceneObject& object, bool is_trigger) const {
  for (const SolidLook& entry : solids)
    if (entry.match.matches(object, is_trigger)) return &entry;
  return nullptr;
}

std::optional<Color> WorldLook::collider_color(const SceneObject& object, bool is_trigger) const {
  if (const SolidLook* entry = collider_entry(object, is_trigger)) {
    // Returning here keeps a hidden collider from falling through to the unmatched defaults.
    if (entry->hidden) return std::nullopt;
    return entry->color;
  }
  if (is_trigger && !unmatched_triggers) return std::nullopt;
  return is_trigger ? trigger : solid;
}

}  // namespace stv
