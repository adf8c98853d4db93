// The wheel panel's 24-hour countdown to one free spin, counted across runs through a stored time stamp.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/services/date_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

class TimerForSpin : public stv::Component {
 public:
  static constexpr const char* TIMER_KEY = "TIMER_KEY";
  static constexpr double nextFreeTurn = 24 * 3600;

  struct Statics {
    bool isSpinActivated = false;
  };
  // A free spin is available. Never stored: one not used before the game quits is lost.
  static bool& isSpinActivated() { return stv::per_game_state<Statics>().isSpinActivated; }

  stv::Ref<stv::Text> timerText;
  double remainingTime = 0;  // seconds
  stv::DateTime timeStamp;
  stv::Ref<stv::Button> SpinButton;
  stv::Ref<stv::SceneObject> SpinadsBtn;

  void on_enable() override;
  void update() override;
  void on_disable() override;
  void on_application_pause(bool paused) override;
  void on_application_quit() override;

  void ActivateFreeSpin();

  static void describe(stv::TypeBuilder<TimerForSpin>& t);

 private:
  void save();
};
