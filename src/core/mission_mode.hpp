// One kind of mission: its level table, where the save keeps its level and its progress, its offer
// panel, and the rules of its accept, decline, activation, release and result. The controller holds one
// of each kind and forwards its required operations to them.
#pragma once

#include <string_view>
#include <vector>

#include "core/level_data.hpp"
#include "core/play_mode.hpp"

class GameController;
class Multicast;
class SaveData;
struct Game_Dialogues;
struct IntKey;

class MissionMode {
 public:
  // What tells the kinds apart beside the steps they override.
  struct Kind {
    PlayMode mode;  // stored under "Mode" on accept; the jump missions leave it as it is
    std::string_view table_name;
    int SaveData::*index;           // the level of this kind that the results read
    int GameController::*playable;  // how many of its levels can be played
    const IntKey* progress;         // null: the jump levels count no progress
    stv::Ref<stv::SceneObject> Game_Dialogues::*panel;
    Multicast GameController::*declined;
    const char* accept_event;
    const char* decline_event;
    void (GameController::*release_op)();  // the controller's operation that ends the start countdown
  };

  MissionMode(GameController& gc, const Kind& kind) : gc_(gc), kind_(kind) {}
  MissionMode(const MissionMode&) = delete;
  MissionMode& operator=(const MissionMode&) = delete;
  virtual ~MissionMode() = default;

  std::vector<Level_Data> table;

  PlayMode mode() const { return kind_.mode; }
  std::string_view table_name() const { return kind_.table_name; }
  void accept();
  void decline();
  // Shows the level, sets the timer from its timer row and lets the game run.
  virtual void activate(int level);
  // The start countdown is over: the vehicle is released and the level timer runs.
  virtual void play();
  // The row a win of this kind pays; null (with an error line) when the index is outside the table.
  const Level_Data* reward_row();
  // A win moves the kind's progress on by one when it was won at the furthest level reached.
  void advance_progress();
  void hide_levels();
  // Whether its missions leave the start points, pickups and speed cameras in the world.
  virtual bool keeps_free_roam_world() const { return false; }

 protected:
  virtual void before_accept() {}
  virtual int draw_level();
  // Where the vehicle starts, once the level is active.
  virtual void place(int) {}
  // The free-roam objects the mission puts away.
  virtual void clear_world() = 0;
  virtual const Level_Data* timer_row(int level);
  void place_at_spawn(int level);
  void show_drift_target(int level);
  void hide_free_roam_world();

  GameController& gc_;

 private:
  const Kind& kind_;
};
