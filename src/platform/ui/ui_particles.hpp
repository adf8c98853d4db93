// A UI particle effect (a coin burst): the state a front end needs to draw it.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class UiParticles : public Component {
 public:
  void play();
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  // Plays since creation, for checks.
  int play_count() const { return play_count_; }

  static void describe(TypeBuilder<UiParticles>& t);

 private:
  bool playing_ = false;
  int play_count_ = 0;
};

}  // namespace stv
