// A race's course: checkpoints count in order for each racer on its own, only the player's next one shows,
// the screen says which one is next or missed, and the finish counts for a racer only after all of them.
#include "missions/race_course.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gameplay_fixture.hpp"
#include "missions/race_finish.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"
#include "trigger_bodies.hpp"

namespace {

struct Course : GameplayHubTest {
  Course() {
    engine.begin_build();
    level = gc->Race_Levels[0].LevelObject.get();
    course = &level->add_component<RaceCourse>();
    course->notice = engine.create_object("RaceNotice").add_component<stv::Text>();
    for (int i = 0; i < 3; ++i) {
      stv::SceneObject& o = engine.create_object("Checkpoint" + std::to_string(i), level);
      o.add_component<stv::BoxCollider>().set_trigger(true);
      auto& checkpoint = o.add_component<RaceCheckpoint>();
      checkpoint.index = i;
      checkpoint.course = *course;
      engine.create_object("Marker", &o);
      course->checkpoints.push_back(o);
      checkpoints.push_back(&checkpoint);
    }
    stv::SceneObject& f = engine.create_object("finish", level);
    f.add_component<stv::BoxCollider>().set_trigger(true);
    finish = &f.add_component<RaceLevelComp>();
    finish->course = *course;
    engine.end_build();
    gc->AcceptMissionRace();
    gc->ActiveLevelRace(0);
    frames(1);
    player = &mission_test::tagged_body(engine, "car", "Player");
    rival = &mission_test::tagged_body(engine, "rival", "AI");
    other_rival = &mission_test::tagged_body(engine, "rival2", "AI");
  }

  void through(stv::Collider& who, int checkpoint) {
    mission_test::deliver(engine, *checkpoints[static_cast<size_t>(checkpoint)], who,
                          stv::TriggerPhase::Enter);
  }
  void arrive(stv::Collider& who) { mission_test::deliver(engine, *finish, who, stv::TriggerPhase::Enter); }
  bool marker_shown(int checkpoint) const {
    return level->find_child("Checkpoint" + std::to_string(checkpoint))->find_child("Marker")->active_self();
  }
  std::string notice() const { return course->notice->text; }

  stv::SceneObject* level = nullptr;
  RaceCourse* course = nullptr;
  std::vector<RaceCheckpoint*> checkpoints;
  RaceLevelComp* finish = nullptr;
  stv::Collider* player = nullptr;
  stv::Collider* rival = nullptr;
  stv::Collider* other_rival = nullptr;
};

TEST_F(Course, CheckpointsCountInOrderAndOnlyTheNextOneShows) {
  EXPECT_EQ(notice(), "Checkpoint 1 of 3 next");
  EXPECT_TRUE(marker_shown(0));
  EXPECT_FALSE(marker_shown(1));

  // Taken out of order: not counted, and the screen says which one is missing.
  through(*player, 1);
  EXPECT_EQ(course->next_checkpoint(), 0);
  EXPECT_EQ(engine.log().count("Checkpoint 1 missed."), 1);
  EXPECT_EQ(notice(), "Checkpoint 1 missed: go back for it");
  EXPECT_TRUE(marker_shown(0));

  through(*player, 0);
  EXPECT_EQ(notice(), "Checkpoint 2 of 3 next");
  EXPECT_FALSE(marker_shown(0));
  EXPECT_TRUE(marker_shown(1));
  through(*player, 0);  // a checkpoint already passed changes nothing
  EXPECT_EQ(course->next_checkpoint(), 1);
  through(*player, 1);
  through(*player, 2);
  EXPECT_TRUE(course->completed_by(player->object()));
  EXPECT_EQ(notice(), "Every checkpoint passed: on to the finish");
  EXPECT_EQ(engine.log().count("passed."), 3);
  EXPECT_EQ(engine.log().count("missed"), 1);
}

TEST_F(Course, EachRivalKeepsItsOwnCountApartFromThePlayer) {
  for (int i = 0; i < 3; ++i) through(*rival, i);
  through(*other_rival, 0);
  EXPECT_TRUE(course->completed_by(rival->object()));
  EXPECT_FALSE(course->completed_by(other_rival->object()));
  EXPECT_FALSE(course->completed_by(player->object()));
  EXPECT_EQ(course->next_checkpoint(), 0);
  // The rivals' checkpoints are not the player's business on screen.
  EXPECT_EQ(notice(), "Checkpoint 1 of 3 next");
  EXPECT_EQ(engine.log().count("Checkpoint"), 0);
}

TEST_F(Course, TheFinishCountsOnlyForARacerThatPassedEveryCheckpoint) {
  // The short way: the player at the finish with the course undone decides nothing.
  through(*player, 0);
  arrive(*player);
  EXPECT_FALSE(finish->playerEntered);
  EXPECT_FALSE(finish->levelEnded);
  EXPECT_EQ(engine.log().count("Player reached the finish with Checkpoint 2 missed."), 1);
  EXPECT_EQ(notice(), "Checkpoint 2 missed: the finish counts after every checkpoint");
  // A rival cutting short does not count either; one that drove the course does.
  arrive(*other_rival);
  EXPECT_FALSE(finish->aiEntered);
  for (int i = 0; i < 3; ++i) through(*rival, i);
  arrive(*rival);
  EXPECT_TRUE(finish->aiEntered);
  EXPECT_EQ(engine.log().count("AI entered first. Waiting for player."), 1);
  // The player drives the rest of the course and arrives after the rival.
  through(*player, 1);
  through(*player, 2);
  arrive(*player);
  EXPECT_EQ(engine.log().count("Player entered after AI. Level failed."), 1);
  EXPECT_TRUE(finish->levelEnded);
}

TEST_F(Course, ARaceRunAgainStartsTheCourseAfresh) {
  for (int i = 0; i < 3; ++i) {
    through(*player, i);
    through(*rival, i);
  }
  gc->race_level_activated.raise();
  EXPECT_EQ(course->next_checkpoint(), 0);
  EXPECT_FALSE(course->completed_by(rival->object()));
  EXPECT_EQ(notice(), "Checkpoint 1 of 3 next");
  EXPECT_TRUE(marker_shown(0));
  EXPECT_FALSE(marker_shown(2));
  // Put away with the level, the course leaves the screen's line empty.
  level->set_active(false);
  EXPECT_EQ(notice(), "");
}

}  // namespace
