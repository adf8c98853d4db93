/*
 * Judges the player's arrival at the finish against the score target of the level. A win is first
 * claimed from the controller, then CallOnce shuts out further arrivals and a routine completes
 * the level after a delay; a miss fails it at once and sets missed_. When the controller announces
 * a decided mission, drop_pending stops that routine unless the decision was this component's own.
 */
#include "missions/drift_finish.hpp"

#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "missions/score_manager.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/vehicle_drag.hpp"

namespace {

constexpr double kCompletionDelay = 3.5;

void next_camera_view(stv::Engine& engine) {
  if (auto* camera = engine.find_object_of_type<stv::ChaseCamera>()) camera->next_view();
}

}  // namespace

int DriftLevelCom::target() const {
  // The first set flag wins: with lvl2 and lvl4 both set the target is 300.
  const std::array<bool, 5> flags = {lvl1, lvl2, lvl3, lvl4, lvl5};
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) return kTargets[i];
  return 0;
}

void DriftLevelCom::start() {
  if (GameController* gc = GameController::instance.get())
    gc->mission_decided.subscribe(*this, &DriftLevelCom::drop_pending);
}

void DriftLevelCom::drop_pending() {
  const GameController* gc = GameController::instance.get();
  if (!gc || !gc->decided_by(*this)) stop_all_routines();
}

void DriftLevelCom::on_trigger_enter(stv::Collider& other) {
  if (!other.object().compare_tag("Player") || CallOnce || missed_) return;
  const int goal = target();
  // Without a level flag there is nothing to judge; a goal of 0 would be met by a score of 0.
  if (goal == 0) return;
  engine().log().plain("aya");
  const ScoreManager* scores = ScoreManager::instance().get();
  // Without a score manager the arrival counts as a miss.
  const bool reached = scores && (scores->ScoreCounter >= goal || scores->TotalScoreCounter >= goal);
  GameController* gc = GameController::instance.get();
  if (reached) {
    // A refused claim returns before CallOnce is set, so nothing of the win starts.
    if (gc && !gc->claim_win(*this)) return;
    CallOnce = true;
    next_camera_view(engine());
    AddDragToPlayerCar();
    start_routine(waitforsometime());
    return;
  }
  engine().log().plain("Fail");
  missed_ = true;
  if (gc) {
    gc->waterfail();
    hide(gc->TargetDriftObj);
  }
}

void DriftLevelCom::AddDragToPlayerCar() {
  set_vehicle_drag(engine().service<stv::VehicleManager>().active_player(), kDrag);
}

stv::Routine DriftLevelCom::waitforsometime() {
  co_await stv::seconds(kCompletionDelay);
  if (OneTime) co_return;
  if (GameController* gc = GameController::instance.get()) {
    gc->levelCompleted();
    hide(gc->TargetDriftObj);
  }
  // Second step of the camera view; the first was taken on arrival.
  next_camera_view(engine());
  OneTime = true;
}

void DriftLevelCom::describe(stv::TypeBuilder<DriftLevelCom>& t) {
  t.field("lvl1", &DriftLevelCom::lvl1)
      .field("lvl2", &DriftLevelCom::lvl2)
      .field("lvl3", &DriftLevelCom::lvl3)
      .field("lvl4", &DriftLevelCom::lvl4)
      .field("lvl5", &DriftLevelCom::lvl5)
      .field("CallOnce", &DriftLevelCom::CallOnce)
      .field("OneTime", &DriftLevelCom::OneTime)
      .op("AddDragToPlayerCar", &DriftLevelCom::AddDragToPlayerCar);
}
