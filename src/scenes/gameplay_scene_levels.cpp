// The level tables of the four mission kinds. Each level's object holds what belongs to it (its ramp,
// finish volume and, in a race, its waypoints and opponents) and is shown only while it is current.
#include "missions/drift_finish.hpp"
#include "missions/race_finish.hpp"
#include "missions/ramp_finish.hpp"
#include "platform/physics/collider.hpp"
#include "scenes/gameplay_scene_parts.hpp"

namespace {

// A wedge filling the volume, rising from its near end (local -z) to its far end.
void ramp(GameplayBuild& b, stv::SceneObject& level, const Volume& v) {
  stv::SceneObject& o = b.object("Ramp", &level);
  o.transform().set_position(v.position);
  o.transform().set_euler_angles({0, v.yaw, 0});
  // The volume's position is its centre, so the corners lie half a size to each side. A size of
  // {4, 2, 10} gives h = {2, 1, 5}: the slope starts at y -1, z -5 and reaches y 1 at z 5, a rise
  // of 2 over a length of 10.
  const stv::Vec3 h = v.size * 0.5f;
  // Corners 0 and 1 are the near bottom edge, 2 and 3 the far bottom edge, 4 and 5 the far top
  // edge. The triangles index them in this order and are wound so that their normals point out of
  // the wedge, so neither list can be reordered alone.
  std::vector<stv::Vec3> corners{{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                                 {h.x, -h.y, h.z},   {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
  // Slope, back, bottom and the two sides.
  std::vector<int> triangles{0, 4, 1, 1, 4, 5, 2, 3, 4, 3, 5, 4, 0, 1, 2, 1, 3, 2, 0, 2, 4, 1, 5, 3};
  o.add_component<stv::MeshCollider>().set_mesh(std::move(corners), std::move(triangles));
}

// Places a box trigger over the finish volume and picks the level's finishing behaviour by
// comparing the kind string. A kind that matches none of the names leaves a trigger without a
// behaviour.
void finish(GameplayBuild& b, stv::SceneObject& level, const FinishContent& f) {
  stv::SceneObject& o = b.object("finish", &level);
  o.transform().set_position(f.volume.position);
  o.transform().set_euler_angles({0, f.volume.yaw, 0});
  auto& trigger = o.add_component<stv::BoxCollider>();
  trigger.set_size(f.volume.size);
  // A trigger lets the vehicle drive through the volume instead of hitting it.
  trigger.set_trigger(true);
  // The race finish's rivals come with them.
  if (f.kind == "MegaRampLevelComp") o.add_component<MegaRampLevelComp>();
  if (f.kind == "WoodRampLevelComp") o.add_component<WoodRampLevelComp>();
  if (f.kind == "RampCheck") o.add_component<RampCheck>().TimeToComplete = f.TimeToComplete;
  if (f.kind == "RampComplete") o.add_component<RampComplete>();
  if (f.kind == "RaceLevelComp") o.add_component<RaceLevelComp>();
  if (f.kind == "DriftLevelCom") {
    auto& drift = o.add_component<DriftLevelCom>();
    // The table turns the level number into one of five separate flags: driftLevel 3 picks entry
    // 2, which is lvl3.
    bool* flags[] = {&drift.lvl1, &drift.lvl2, &drift.lvl3, &drift.lvl4, &drift.lvl5};
    *flags[f.driftLevel - 1] = true;  // the loader keeps driftLevel in 1..5
  }
}

// Road pieces from waypoint to waypoint, flush with the ground.
void track(GameplayBuild& b, stv::SceneObject& root, const std::string& name,
           const std::vector<stv::Vec3>& points) {
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list. Four points
  // give three pieces; one point or none gives no track.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const stv::Vec3 from = points[i], to = points[i + 1];
    const stv::Vec3 along = to - from;
    // The extra 12 equals the road's width, so each piece runs 6 past both its waypoints and
    // neighbouring pieces overlap at the bends. Points 100 apart get a piece 112 long.
    stv::SceneObject& piece = b.surface(name + "_" + std::to_string(i), &root, 12, along.magnitude() + 12);
    piece.transform().set_position((from + to) * 0.5f);
    // The height difference is left out of the direction, so a piece stays level, halfway between
    // the heights of its ends.
    piece.transform().set_rotation(stv::Quat::look_rotation({along.x, 0, along.z}));
  }
}

// Row i becomes table entry i and the inactive object named with i. Code that walks the content
// and the built table side by side, as build_rivals does, relies on the two indexes agreeing.
std::vector<Level_Data> level_table(GameplayBuild& b, const std::string& name,
                                    const std::vector<LevelContent>& rows) {
  std::vector<Level_Data> table;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LevelContent& row = rows[i];
    stv::SceneObject& level = b.object(name + std::to_string(i), nullptr, false);
    Level_Data d;
    d.LevelObject = level;
    d.SpawnPoint = b.posed("SpawnPoint", row.SpawnPoint, &level);
    d.Objectives = row.Objectives;
    d.isTimeBased = row.isTimeBased;
    d.Minutes = row.Minutes;
    d.Seconds = row.Seconds;
    d.isRewardBase = row.isRewardBase;
    d.coinReward = row.coinReward;
    d.gemReward = row.gemReward;
    if (row.ramp) ramp(b, level, *row.ramp);
    finish(b, level, row.finish);
    for (size_t w = 0; w < row.waypoints.size(); ++w) {
      // build_rivals looks these up by exactly this name below the level object, so the naming
      // must change in both places.
      stv::SceneObject& point = b.object("Waypoint" + std::to_string(w), &level);
      point.transform().set_position(row.waypoints[w]);
    }
    table.push_back(d);
  }
  return table;
}

}  // namespace

// Must run before build_gameplay_vehicles, which reads Race_Levels and Racing_Track.
void build_gameplay_levels(GameplayBuild& b) {
  GameController& gc = b.gc;
  const LevelsContent& levels = b.content.levels;
  gc.playableLevels = levels.playableLevels;
  gc.playableDriftLevels = levels.playableDriftLevels;
  gc.playableRaceLevels = levels.playableRaceLevels;
  gc.playableWOODRAMPLevels = levels.playableWOODRAMPLevels;
  gc.DriftTargetScore = levels.DriftTargetScore;
  gc.levels = level_table(b, "levels", levels.levels);
  gc.MegaRams_Levels = level_table(b, "MegaRams_Levels", levels.MegaRams_Levels);
  gc.Race_Levels = level_table(b, "Race_Levels", levels.Race_Levels);
  gc.WoodRamp_Levels = level_table(b, "WoodRamp_Levels", levels.WoodRamp_Levels);

  // One root holds the tracks of all the races, apart from the level objects, so showing a level
  // does not by itself show its road.
  stv::SceneObject& racing = b.object("Racing_Track", nullptr, false);
  gc.Racing_Track = racing;
  for (size_t i = 0; i < levels.Race_Levels.size(); ++i)
    track(b, racing, "Track" + std::to_string(i), levels.Race_Levels[i].waypoints);
}
