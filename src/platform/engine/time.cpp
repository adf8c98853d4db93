/*
 * Sets the game's time scale and keeps the list of named holds that stop time. The two are stored
 * apart, so a scale set during a hold takes effect once the last hold is released.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"

namespace stv {

bool Engine::set_time_scale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    log_.error("set_time_scale: " + std::to_string(scale) +
               " refused; the time scale is a finite number of at least 0, it stays " +
               std::to_string(time_.time_scale) + ".");
    return false;
  }
  time_.time_scale = scale;
  return true;
}

void Engine::hold_time(std::string_view name) {
  auto& holds = time_.holds;
  // The binary search keeps the list sorted and free of duplicates. Holds are not counted: two
  // calls with one name need a single release.
  auto at = std::lower_bound(holds.begin(), holds.end(), name);
  if (at == holds.end() || *at != name) holds.insert(at, std::string(name));
}

void Engine::release_time(std::string_view name) {
  auto& holds = time_.holds;
  auto at = std::lower_bound(holds.begin(), holds.end(), name);
  if (at != holds.end() && *at == name) holds.erase(at);
}

}  // namespace stv
