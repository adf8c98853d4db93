/*
 * Enters the mission component types in the shared registry, each under a string equal to its C++
 * class name. The names are separate literals, so renaming a class does not rename its entry.
 */
#include "missions/missions_types.hpp"

#include "missions/area_checker.hpp"
#include "missions/bus_stop.hpp"
#include "missions/check_speed.hpp"
#include "missions/checkpoint_scaler.hpp"
#include "missions/drift_finish.hpp"
#include "missions/level_play.hpp"
#include "missions/parking_complete.hpp"
#include "missions/race_course.hpp"
#include "missions/race_finish.hpp"
#include "missions/ramp_finish.hpp"
#include "missions/score_manager.hpp"
#include "missions/water_fail.hpp"

// MissionStartPoint has no entry of its own: it is abstract, with claim and claimed left pure, and
// its four concrete kinds are entered instead.
void register_missions_types() {
  stv::registry().add<Level_Play>("Level_Play");
  stv::registry().add<Level_Play_MegaRamp>("Level_Play_MegaRamp");
  stv::registry().add<Level_Play_Race>("Level_Play_Race");
  stv::registry().add<Level_Play_WoodenRamp>("Level_Play_WoodenRamp");
  stv::registry().add<MegaRampLevelComp>("MegaRampLevelComp");
  stv::registry().add<WoodRampLevelComp>("WoodRampLevelComp");
  stv::registry().add<RampCheck>("RampCheck");
  stv::registry().add<RampComplete>("RampComplete");
  stv::registry().add<RaceLevelComp>("RaceLevelComp");
  stv::registry().add<RaceCourse>("RaceCourse");
  // A course and its checkpoints are separate components: each checkpoint object carries its own
  // RaceCheckpoint that reports to the RaceCourse, so both types need an entry.
  stv::registry().add<RaceCheckpoint>("RaceCheckpoint");
  stv::registry().add<ParkingComplete>("ParkingComplete");
  stv::registry().add<ScoreManager>("ScoreManager");
  stv::registry().add<DriftLevelCom>("DriftLevelCom");
  stv::registry().add<BusStopScript>("BusStopScript");
  stv::registry().add<BusStopAreaScript>("BusStopAreaScript");
  stv::registry().add<CheckpointScaler>("CheckpointScaler");
  stv::registry().add<waterFail>("waterFail");
  stv::registry().add<Area_Checker>("Area_Checker");
  stv::registry().add<CheckSpeed>("CheckSpeed");
}
