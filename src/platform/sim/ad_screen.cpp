#include "platform/sim/ad_screen.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ads_policy.hpp"

namespace stv {

AdScreen::AdScreen(Engine& engine)
    : engine_(engine), system_(engine.add_system(Phase::Outside, [this] { watch(); })) {
  engine.service<ScreenLayers>().add(*this);
}

AdScreen::~AdScreen() {
  if (ScreenLayers* layers = engine_.find_service<ScreenLayers>()) layers->remove(*this);
}

int AdScreen::open(const ShownAd& ad, double watch_seconds, std::function<void()> on_closed) {
  showing_.push_back(
      {next_id_, ad, engine_.time().unscaled_time, watch_seconds, false, false, std::move(on_closed)});
  return next_id_++;
}

void AdScreen::in_front(int id) {
  for (Showing& s : showing_)
    if (s.id == id) s.in_front = true;
  refresh_cover();
}

void AdScreen::watch() {
  const double now = engine_.time().unscaled_time + 1e-9;
  const bool viewer_closes = engine_.service<AdsPolicy>().viewer_closes();
  // One at a time: a close may open or close others.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = showing_.begin(); it != showing_.end(); ++it) {
      if (it->close || now < it->opened_at + it->watch_seconds) continue;
      if (viewer_closes) {
        it->close = true;
        continue;
      }
      close(it);
      changed = true;
      break;
    }
  }
}

void AdScreen::close(std::vector<Showing>::iterator it) {
  std::function<void()> on_closed = std::move(it->on_closed);
  showing_.erase(it);
  refresh_cover();
  if (on_closed) on_closed();
}

bool AdScreen::close_top() {
  for (auto it = showing_.rbegin(); it != showing_.rend(); ++it) {
    if (!it->close) continue;
    close(std::next(it).base());
    return true;
  }
  return false;
}

void AdScreen::refresh_cover() {
  const bool covered =
      std::any_of(showing_.begin(), showing_.end(), [](const Showing& s) { return s.in_front; });
  Application& app = engine_.service<Application>();
  if (app.covered_by_advert() != covered) app.set_covered_by_advert(covered);
}

ScreenRect AdScreen::close_button(Vec2 screen) {
  const float s = ui_scale(screen), margin = 40 * s, side = 140 * s;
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
