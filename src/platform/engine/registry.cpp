#include "platform/engine/registry.hpp"

#include <stdexcept>

namespace stv {

const OpInfo* TypeInfo::find_op(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& op : t->ops)
      if (op.name == name) return &op;
  return nullptr;
}

const FieldInfo* TypeInfo::find_field(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == name) return &f;
  return nullptr;
}

bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : by_name_) out.push_back(name);
  return out;
}

// Registering the same type under the same name again is harmless (every game state registers its types);
// anything else would leave scenes and scripts reaching a different type than the code means.
TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  auto& slot = by_type_[info->type];
  if (slot) {
    if (slot->name != info->name)
      throw std::logic_error("component type '" + slot->name + "' is registered again as '" + info->name +
                             "'");
    return *slot;  // components keep pointers to their type
  }
  if (by_name_.contains(info->name)) {
    by_type_.erase(info->type);
    throw std::logic_error("component type name '" + info->name + "' is already registered for another type");
  }
  slot = std::move(info);
  by_name_[slot->name] = slot.get();
  return *slot;
}

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace stv
