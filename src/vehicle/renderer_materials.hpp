// The materials of a renderer: tables of named colours and numbers per material slot (the brake lights'
// "_EmissionColor", a paint colour, the "_Transparency" an obstacle fades by...).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

struct Material {
  std::string name;
  std::map<std::string, stv::Color, std::less<>> colors{};
  std::map<std::string, float, std::less<>> floats{};
  stv::Vec2 main_texture_offset{};  // in texture widths and heights

  // A colour the material does not have reads as transparent black.
  stv::Color get_color(std::string_view property) const;
  void set_color(std::string_view property, stv::Color c);
  // A number the material does not have reads as 0.
  float get_float(std::string_view property) const;
  void set_float(std::string_view property, float v);
};

class RendererMaterials : public stv::Component {
 public:
  std::vector<Material> materials;

  // False, with an error line naming the renderer, for a slot it does not have.
  bool set_color(int slot, std::string_view property, stv::Color c);

  static void describe(stv::TypeBuilder<RendererMaterials>& t);
};
