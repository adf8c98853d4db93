// The level tables of the four mission kinds. Each level's object holds what belongs to it (its ramp,
// finish volume and, in a race, its course of checkpoints, the rivals' waypoints along the roads and the
// rivals) and is shown only while it is current.
#include <cmath>

#include "missions/checkpoint_scaler.hpp"
#include "missions/drift_finish.hpp"
#include "missions/race_course.hpp"
#include "missions/race_finish.hpp"
#include "missions/ramp_finish.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"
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

constexpr float kWaypointSpacing = 12;  // metres between the rivals' waypoints along a leg
constexpr float kCheckpointSize = 18;   // a square trigger that covers the road whichever way it runs

constexpr float kRunOut = 15;  // metres a rival drives on past the finish, so it does not stop in it

// The way from the grid through every checkpoint to the finish, along the roads, in short legs, and on
// past the finish along the road the way it arrived.
std::vector<stv::Vec3> course_line(const RoadGraph& roads, const LevelContent& race) {
  std::vector<stv::Vec3> stops{race.SpawnPoint.position};
  stops.insert(stops.end(), race.checkpoints.begin(), race.checkpoints.end());
  stops.push_back(race.finish.volume.position);
  std::vector<stv::Vec3> line;
  const auto add = [&line](stv::Vec3 p) {
    if (!line.empty()) {
      const stv::Vec3 from = line.back();
      const float gap = stv::distance(from, p);
      if (gap < 0.5f) return;
      const int parts = static_cast<int>(std::ceil(gap / kWaypointSpacing));
      for (int k = 1; k < parts; ++k) line.push_back(stv::lerp(from, p, static_cast<float>(k) / parts));
    }
    line.push_back(p);
  };
  for (size_t i = 0; i + 1 < stops.size(); ++i)
    for (const stv::Vec3& p : roads.path(stops[i], stops[i + 1])) add(p);
  if (line.size() >= 2) {
    const stv::Vec3 last = line.back(), way = (last - line[line.size() - 2]).normalized();
    if (const std::optional<RoadPoint> on = roads.nearest(last + way * kRunOut)) add(on->position);
  }
  return line;
}

// The checkpoints with their markers, the course that counts them, and the rivals' waypoints.
void course(GameplayBuild& b, stv::SceneObject& level, const LevelContent& race, stv::Text* notice) {
  auto& c = level.add_component<RaceCourse>();
  c.notice = notice;
  for (size_t i = 0; i < race.checkpoints.size(); ++i) {
    stv::SceneObject& o = b.object("Checkpoint" + std::to_string(i), &level);
    o.transform().set_position(race.checkpoints[i]);
    auto& trigger = o.add_component<stv::BoxCollider>();
    trigger.set_size({kCheckpointSize, 6, kCheckpointSize});
    trigger.set_trigger(true);
    auto& checkpoint = o.add_component<RaceCheckpoint>();
    checkpoint.index = static_cast<int>(i);
    checkpoint.course = c;
    stv::SceneObject& marker = b.object("Marker", &o);
    marker.transform().set_position(race.checkpoints[i]);
    marker.add_component<CheckpointScaler>();
    c.checkpoints.push_back(o);
  }
  if (auto* finish = level.get_component_in_children<RaceLevelComp>(true)) finish->course = c;
  const std::vector<stv::Vec3> line = course_line(b.content.world.roads, race);
  for (size_t w = 0; w < line.size(); ++w)
    b.object("Waypoint" + std::to_string(w), &level).transform().set_position(line[w]);
}

std::vector<Level_Data> level_table(GameplayBuild& b, const std::string& name,
                                    const std::vector<LevelContent>& rows, stv::Text* notice = nullptr) {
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
    if (row.finish.kind == "RaceLevelComp") course(b, level, row, notice);
    table.push_back(d);
  }
  return table;
}

}  // namespace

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
  // The course's line on the driving screen: the next checkpoint, or the one missed.
  stv::Text& notice = b.text("RaceNotice", *gc.RccCanvas);
  gc.Race_Levels = level_table(b, "Race_Levels", levels.Race_Levels, &notice);
  gc.WoodRamp_Levels = level_table(b, "WoodRamp_Levels", levels.WoodRamp_Levels);

  gc.Racing_Track = b.object("Racing_Track", nullptr, false);
}
