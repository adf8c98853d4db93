// What a full-screen advert of the simulated SDKs covers the screen with: from its show until it closes,
// a layer over every canvas that takes every tap. Once its watch length is over the advert closes by
// itself, or, when the policy leaves the close to the viewer (the desktop player does), shows its close
// button and closes on a tap there, through the same close the SDK would run by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
    double opened_at;             // unscaled engine time of the show
    double watch_seconds;         // until the close button shows
    std::function<void()> close;  // set once the watch length is over and the close waits for the viewer
  };

  explicit AdScreen(Engine& engine);
  ~AdScreen() override;
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  // An advert begins to cover the screen.
  int open(const ShownAd& ad, double watch_seconds);
  // Its watch length is over: it closes now with `close`, or waits for the viewer's tap on its close
  // button when the policy says so.
  void watched(int id, std::function<void()> close);
  // Closes the topmost advert that shows its close button, as a tap there does; false if none does.
  bool close_top();

  const std::vector<Showing>& showing() const { return showing_; }
  // The close button of the topmost advert, in a screen of `screen` pixels.
  static ScreenRect close_button(Vec2 screen);

  bool covers(Vec2 point, Vec2 screen) const override;
  void tap_at(Vec2 point, Vec2 screen) override;

 private:
  Engine& engine_;
  std::vector<Showing> showing_;
  int next_id_ = 1;
};

}  // namespace stv
