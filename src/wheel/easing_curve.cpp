/*
 * Keeps a table of keys and reads it by linear interpolation. The constructor and set_keys both
 * leave at least two keys with strictly rising times, so evaluate can read both ends and divide by
 * a time step without checks.
 */
#include "wheel/easing_curve.hpp"

#include <cmath>

EasingCurve::EasingCurve() {
  // Samples of a smooth start over the first tenth, then a cubic ease-out to the end.
  keys_ = {{0.0f, 0.0f}, {0.05f, 0.01f}, {0.1f, 0.04f}};
  for (int i = 1; i <= 18; ++i) {
    const float t = 0.1f + 0.05f * static_cast<float>(i);
    // For i = 18, t and v both reach 1; for i = 1, t is 0.15 and v about 0.19.
    const float u = (t - 0.1f) / 0.9f;
    const float v = 0.04f + 0.96f * (1.0f - std::pow(1.0f - u, 3.0f));
    keys_.emplace_back(t, v);
  }
}

bool EasingCurve::set_keys(std::vector<Key> keys) {
  if (keys.size() < 2) return false;
  // The negated comparison also turns away equal times and NaN.
  for (size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].first > keys[i - 1].first)) return false;
  keys_ = std::move(keys);
  return true;
}

float EasingCurve::evaluate(float t) const {
  if (std::isnan(t) || t <= keys_.front().first) return keys_.front().second;
  if (t >= keys_.back().first) return keys_.back().second;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const auto [t1, v1] = keys_[i];
    if (t <= t1) {
      const auto [t0, v0] = keys_[i - 1];
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return keys_.back().second;
}
