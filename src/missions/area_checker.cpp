/*
 * Turns trigger contacts into analytics events about the player entering or leaving a region. The
 * list of bodies inside links the two callbacks: an enter is logged only for a body not yet
 * listed, an exit only for one that was.
 */
#include "missions/area_checker.hpp"

#include <algorithm>

#include "ads/analytics_events.hpp"
#include "platform/physics/collider.hpp"

namespace {

// A trigger of the player's (the character's reach) is not the player's body.
bool is_player(const stv::Collider& other) {
  return !other.is_trigger() &&
         (other.object().compare_tag("Player") || other.object().compare_tag("Character"));
}

}  // namespace

void Area_Checker::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other)) return;
  stv::SceneObject* body = &other.object();
  std::erase_if(inside_, [](const stv::Ref<stv::SceneObject>& o) { return !o; });
  if (std::ranges::any_of(inside_, [body](const stv::Ref<stv::SceneObject>& o) { return o.get() == body; }))
    return;
  inside_.emplace_back(body);
  AnalyticsEvents::Log_Event(Offroad ? "User_Enter_in_offroad_Area" : "User_Enter_in_City_Area");
}

void Area_Checker::on_trigger_exit(stv::Collider& other) {
  // The exit of a hidden body is ignored and its entry kept, so when it is shown again the enter
  // finds it listed and logs nothing.
  if (!is_player(other) || !other.object().active_in_hierarchy()) return;
  stv::SceneObject* body = &other.object();
  std::erase_if(inside_, [](const stv::Ref<stv::SceneObject>& o) { return !o; });
  // Counted after the dead references are dropped, so only the removal of this body can change the
  // size and log an exit.
  const size_t before = inside_.size();
  std::erase_if(inside_, [body](const stv::Ref<stv::SceneObject>& o) { return o.get() == body; });
  if (inside_.size() == before) return;
  AnalyticsEvents::Log_Event(Offroad ? "User_Exit_From_offroad_Area" : "User_Exit_From_City_Area");
}

void Area_Checker::describe(stv::TypeBuilder<Area_Checker>& t) {
  t.field("Offroad", &Area_Checker::Offroad);
}
