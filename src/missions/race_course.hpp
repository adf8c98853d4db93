// The course of a race: checkpoints on the roads, to be driven through in order. Only the player's next
// checkpoint shows; one taken out of order is not counted and the screen says which one was missed; a
// racer's arrival at the finish counts once it has passed every checkpoint, so a short cut wins nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"

namespace stv {
class Text;
}

class RaceCourse : public stv::Component {
 public:
  // In driving order; each has a RaceCheckpoint and a child "Marker" shown while it is the player's next.
  std::vector<stv::Ref<stv::SceneObject>> checkpoints;
  stv::Ref<stv::Text> notice;  // the line on the driving screen, shared by the races

  void start() override;
  // The level shows while its race runs: the line says the first checkpoint, and nothing once it is gone.
  void on_enable() override;
  void on_disable() override;
  // A vehicle tagged "Player" or "AI" drove into checkpoint `index`.
  void reached(const stv::SceneObject& racer, int index);
  // Whether it has passed every checkpoint; a racer the course does not know has passed none.
  bool completed_by(const stv::SceneObject& racer) const;
  // The player came to the finish early: the screen says which checkpoint is missing.
  void finish_too_early();
  int next_checkpoint() const { return player_next_; }
  // The race is run again: nobody has passed a checkpoint, and the first one shows.
  void Rearm();

  static void describe(stv::TypeBuilder<RaceCourse>& t);

 private:
  int& progress_of(const stv::SceneObject& racer);
  int count() const { return static_cast<int>(checkpoints.size()); }
  void say(const std::string& line);
  void show_next();

  int player_next_ = 0;
  std::vector<std::pair<stv::SlotId, int>> rivals_next_;  // by the rival's object
};

// One checkpoint's trigger volume.
class RaceCheckpoint : public stv::Component {
 public:
  int index = 0;
  stv::Ref<RaceCourse> course;

  void on_trigger_enter(stv::Collider& other) override;

  static void describe(stv::TypeBuilder<RaceCheckpoint>& t);
};
