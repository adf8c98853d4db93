/*
 * Keeps material colours and numbers in maps keyed by property name, and lets callers change a
 * colour by material slot. Reading a property that was never set gives a default and adds no
 * entry.
 */
#include "vehicle/renderer_materials.hpp"

#include "platform/engine/engine.hpp"

stv::Color Material::get_color(std::string_view property) const {
  auto it = colors.find(property);
  // An unset colour reads as clear, just as an unset float reads as 0.
  return it == colors.end() ? stv::Color::clear() : it->second;
}

void Material::set_color(std::string_view property, stv::Color c) {
  // Looking up first means a key string is built only for a new property.
  auto it = colors.find(property);
  if (it == colors.end())
    colors.emplace(std::string(property), c);
  else
    it->second = c;
}

float Material::get_float(std::string_view property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::set_float(std::string_view property, float v) {
  auto it = floats.find(property);
  if (it == floats.end())
    floats.emplace(std::string(property), v);
  else
    it->second = v;
}

bool RendererMaterials::set_color(int slot, std::string_view property, stv::Color c) {
  // With two materials, slots 0 and 1 are valid; slot 2 or -1 is logged and returns false with
  // nothing changed.
  if (slot < 0 || slot >= static_cast<int>(materials.size())) {
    engine().log().error("Renderer '" + object().path() + "' has no material " + std::to_string(slot) +
                         " (it has " + std::to_string(materials.size()) + ").");
    return false;
  }
  materials[static_cast<size_t>(slot)].set_color(property, c);
  return true;
}

void RendererMaterials::describe(stv::TypeBuilder<RendererMaterials>& t) {
  t.property<int>("material_count",
                  [](const RendererMaterials& r) { return static_cast<int>(r.materials.size()); });
}
