// What a full-screen advert of the simulated SDKs covers the screen with: from its show until it closes,
// a layer over every canvas that takes every tap. From the moment its SDK says it is open, the game is
// covered by it (the application's cover, so no game frame runs). Its watch length runs on the real
// clock, also while the game waits: then the advert closes by itself, or, when the policy leaves the
// close to the viewer (the desktop player does), shows its close button and closes on a tap there. Its
// cover lifts before the SDK's close runs, so what that close tells the game arrives in the game's frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/registration.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/ui/screen_layers.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

class Engine;

class AdScreen : public ScreenLayer {
 public:
  struct Showing {
    int id;
    ShownAd ad;
    double opened_at;                 // unscaled engine time of the show
    double watch_seconds;             // until it closes, or its close button shows
    bool in_front = false;            // its SDK has reported it open: it covers the game
    bool close = false;               // the watch length is over and its close button waits for the viewer
    std::function<void()> on_closed;  // the SDK's close
  };

  explicit AdScreen(Engine& engine);
  ~AdScreen() override;
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  // An advert begins to show; `on_closed` runs when it has closed.
  int open(const ShownAd& ad, double watch_seconds, std::function<void()> on_closed);
  // Its SDK reports it open: from now until it closes the game is covered.
  void in_front(int id);
  // Closes the topmost advert that shows its close button, as a tap there does; false if none does.
  bool close_top();

  const std::vector<Showing>& showing() const { return showing_; }
  // The close button of the topmost advert, in a screen of `screen` pixels.
  static ScreenRect close_button(Vec2 screen);

  bool covers(Vec2 point, Vec2 screen) const override;
  void tap_at(Vec2 point, Vec2 screen) override;

 private:
  void watch();
  void close(std::vector<Showing>::iterator it);
  void refresh_cover();

  Engine& engine_;
  Registration system_;
  std::vector<Showing> showing_;
  int next_id_ = 1;
};

}  // namespace stv
