// Narration of a headless play-through (the tour): scene changes, adverts shown and events sent as they
// happen, and a closing summary with the stored values. It follows the game across restarts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/registration.hpp"
#include "session/game_session.hpp"

namespace scenario {

class Narrator {
 public:
  Narrator(session::GameSession& session, std::ostream& out);
  void summary();

 private:
  void attach(stv::Engine& engine);
  // "  [  12.34s] ": real seconds since the first game state started.
  std::string when(double real_seconds) const;

  session::GameSession& session_;
  std::ostream& out_;
  std::vector<std::string> scenes_;
  std::vector<std::string> adverts_;
  std::vector<std::string> events_;
  double earlier_time_ = 0;  // real seconds played by game states before a restart
  double last_time_ = 0;
  // What it listens to in the current game state; they end with the narrator or the next state.
  std::vector<stv::Registration> listening_;
};

}  // namespace scenario
