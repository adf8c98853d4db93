#include "missions/area_checker.hpp"

#include "ads/analytics_events.hpp"
#include "platform/physics/collider.hpp"

namespace {

bool is_player(const stv::Collider& other) {
  return other.object().compare_tag("Player") || other.object().compare_tag("Character");
}

}  // namespace

void Area_Checker::on_trigger_enter(stv::Collider& other) {
  if (is_player(other))
    AnalyticsEvents::Log_Event(Offroad ? "User_Enter_in_offroad_Area" : "User_Enter_in_City_Area");
}

void Area_Checker::on_trigger_exit(stv::Collider& other) {
  if (is_player(other))
    AnalyticsEvents::Log_Event(Offroad ? "User_Exit_From_offroad_Area" : "User_Exit_From_City_Area");
}

void Area_Checker::describe(stv::TypeBuilder<Area_Checker>& t) {
  t.field("Offroad", &Area_Checker::Offroad);
}
