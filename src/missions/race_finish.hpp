// The finish of a race level: whoever reaches it first, the player or an AI rival, decides the race, unless
// the mission was decided before (the level timer). With a course, an arrival counts only once that racer
// has passed every checkpoint. A win has the race row paid and shows the completion
// panel after an interstitial; a loss shows the failure dialogue after one. Either way the world goes back
// to free roaming.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"

class RaceCourse;

namespace stv {
class VehicleController;
}

class RaceLevelComp : public stv::Component {
 public:
  bool playerEntered = false;
  bool aiEntered = false;
  bool levelEnded = false;
  int aiArrivals = 0;  // rival arrivals at the finish this race
  stv::Ref<stv::SceneObject> RacingTrack;
  // This level's rivals, set by the scene; their grid is where they stand when the finish starts.
  std::vector<stv::Ref<stv::VehicleController>> rivals;
  stv::Ref<RaceCourse> course;  // none: the first arrival decides

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void LevelWin();
  void Com();
  void CompletePanel();
  void AfterAd();
  void LevelFail();
  void Failed();
  void AfetrAdFailed();
  // The race is run again: nothing has arrived, and the rivals stand on their grid with their route
  // from the start.
  void Rearm();

  static void describe(stv::TypeBuilder<RaceLevelComp>& t);

 private:
  // The mission was decided elsewhere or given up: nothing of this race is pending any more.
  void drop_pending();
  bool decided_here() const;
  struct GridPlace {
    stv::Vec3 position;
    stv::Quat rotation;
  };
  std::vector<GridPlace> grid_;
};
