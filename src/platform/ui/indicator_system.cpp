/*
 * Shows the two player references by object name, as properties with no setter.
 */
#include "platform/ui/indicator_system.hpp"

#include "platform/engine/scene_object.hpp"

namespace stv {

namespace {
// A reference that tests false reads as empty text and is not dereferenced.
std::string name_of(const Ref<SceneObject>& o) {
  return o ? o->name() : std::string();
}
}  // namespace

void IndicatorSystem::describe(TypeBuilder<IndicatorSystem>& t) {
  t.property<std::string>("player_camera", [](const IndicatorSystem& s) {
     return name_of(s.player_camera);
   }).property<std::string>("player_transform", [](const IndicatorSystem& s) {
    return name_of(s.player_transform);
  });
}

}  // namespace stv
