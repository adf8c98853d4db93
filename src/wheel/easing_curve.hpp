// An easing curve over 0..1: keys of (time, value), straight lines between them, flat outside them.
#pragma once

#include <utility>
#include <vector>

class EasingCurve {
 public:
  using Key = std::pair<float, float>;

  // Starts slowly, turns fast, then slows to a stop: a smooth start and a long ease-out.
  EasingCurve();
  // Keys in rising time order; fewer than two, or out of order, keep the curve as it was (false).
  bool set_keys(std::vector<Key> keys);
  const std::vector<Key>& keys() const { return keys_; }

  float evaluate(float t) const;

 private:
  std::vector<Key> keys_;
};
