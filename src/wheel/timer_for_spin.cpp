/*
 * Counts down to a free spin from a stored time stamp. Enabling loads the stamp, and each update
 * measures it against the clock and rewrites the caption. When the period is over, the shared flag
 * is set, the button is enabled and this object turns itself off. Disabling, pausing and quitting
 * save the stamp, so time spent away counts too.
 */
#include "wheel/timer_for_spin.hpp"

#include <cstdio>

#include "core/game_prefs.hpp"
#include "core/save_keys.hpp"
#include "wheel/stored_time.hpp"

void TimerForSpin::on_enable() {
  // With no usable stamp the first full period starts now.
  timeStamp = read_stored_time(SaveKeys::TIMER_KEY).value_or(local_now());
}

void TimerForSpin::update() {
  const stv::DateTime now = local_now();
  // A clock moved back counts from now, not from a stamp that lies ahead.
  if (timeStamp > now) timeStamp = now;
  remainingTime = nextFreeTurn - stv::seconds_between(timeStamp, now);
  stv::Text* caption = timerText.get();
  bool& flag = isSpinActivated();
  // Granting a spin turns this object off, so an update that finds the flag set means it was
  // enabled again; that ends the grant and shows the new countdown.
  if (remainingTime > 0 || flag) {
    const long total = static_cast<long>(remainingTime);
    char text[64];
    // The fraction is dropped: 5025.9 seconds left become 5025 and read 1:23:45.
    std::snprintf(text, sizeof text, "Next Free Spin: %ld:%02ld:%02ld", total / 3600 % 24, total / 60 % 60,
                  total % 60);
    if (caption) caption->text = text;
    flag = false;
  } else {
    if (caption) caption->text = "One Free Spin Available";
    ActivateFreeSpin();
  }
}

void TimerForSpin::ActivateFreeSpin() {
  isSpinActivated() = true;
  // The next period starts when this spin becomes available, not when it is used.
  timeStamp = local_now();
  if (stv::Button* button = SpinButton.get()) button->interactable = true;
  // Comes last, so the stamp saved on disabling is already the new one.
  object().set_active(false);
}

void TimerForSpin::save() {
  SaveKeys::TIMER_KEY.set(timeStamp.to_string());
  prefs().flush();
}

void TimerForSpin::on_disable() {
  save();
}

void TimerForSpin::on_application_pause(bool paused) {
  // Saved on the way into the pause, because a mobile system may end a paused app without a quit
  // call.
  if (paused) save();
}

void TimerForSpin::on_application_quit() {
  save();
}

void TimerForSpin::describe(stv::TypeBuilder<TimerForSpin>& t) {
  t.property<float>("remainingTime",
                    [](const TimerForSpin& c) { return static_cast<float>(c.remainingTime); })
      .property<std::string>("timeStamp", [](const TimerForSpin& c) { return c.timeStamp.to_string(); })
      .property<bool>(
          "isSpinActivated", [](const TimerForSpin&) { return isSpinActivated(); },
          [](TimerForSpin&, bool on) { isSpinActivated() = on; })
      .op("ActivateFreeSpin", &TimerForSpin::ActivateFreeSpin);
}
