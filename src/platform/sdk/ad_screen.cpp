/*
 * Keeps a stack of running adverts, newest last, and blocks the screen while it is not empty.
 * open() hands out an id, watched() uses it to close the advert or store its close call, and a tap
 * on the newest advert's button runs that call.
 */
#include "platform/sdk/ad_screen.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/sdk/ads_policy.hpp"

namespace stv {

AdScreen::AdScreen(Engine& engine) : engine_(engine) {
  engine.service<ScreenLayers>().add(*this);
}

AdScreen::~AdScreen() {
  if (ScreenLayers* layers = engine_.find_service<ScreenLayers>()) layers->remove(*this);
}

int AdScreen::open(const ShownAd& ad, double watch_seconds) {
  showing_.push_back({next_id_, ad, engine_.time().unscaled_time, watch_seconds, nullptr});
  return next_id_++;
}

void AdScreen::watched(int id, std::function<void()> close) {
  auto it = std::find_if(showing_.begin(), showing_.end(), [id](const Showing& s) { return s.id == id; });
  if (it == showing_.end()) return;
  if (engine_.service<AdsPolicy>().viewer_closes()) {
    it->close = std::move(close);
    return;
  }
  // The entry goes before the callback runs, so close() finds the advert already gone and may open
  // another without upsetting the iterator.
  showing_.erase(it);
  close();
}

bool AdScreen::close_top() {
  for (auto it = showing_.rbegin(); it != showing_.rend(); ++it) {
    if (!it->close) continue;
    std::function<void()> close = std::move(it->close);
    // A reverse iterator's base is one element further on, so it is stepped once before base() to
    // erase the advert just found.
    showing_.erase(std::next(it).base());
    close();
    return true;
  }
  return false;
}

ScreenRect AdScreen::close_button(Vec2 screen) {
  const float s = ui_scale(screen), margin = 40 * s, side = 140 * s;
  // At scale 1 the button is 280 by 98 pixels, 40 from the right and bottom edges.
  return {{screen.x - margin - side * 2, screen.y - margin - side * 0.7f},
          {screen.x - margin, screen.y - margin}};
}

bool AdScreen::covers(Vec2, Vec2) const {
  return !showing_.empty();
}

void AdScreen::tap_at(Vec2 point, Vec2 screen) {
  if (!showing_.empty() && showing_.back().close && close_button(screen).contains(point)) close_top();
}

}  // namespace stv
