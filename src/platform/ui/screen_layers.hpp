// Layers drawn over every canvas that take the pointer first wherever they cover the screen (a
// full-screen advert). An owner adds itself and removes itself before it goes.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/math.hpp"

namespace stv {

class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  // Whether the layer lies over `point` of a screen of `screen` pixels now.
  virtual bool covers(Vec2 point, Vec2 screen) const = 0;
  // A tap there, delivered in the engine's Input phase.
  virtual void tap_at(Vec2 point, Vec2 screen) = 0;
};

class ScreenLayers {
 public:
  void add(ScreenLayer& layer) { layers_.push_back(&layer); }
  void remove(ScreenLayer& layer) { std::erase(layers_, &layer); }
  // The topmost layer over the point (the one added last), or null.
  ScreenLayer* at(Vec2 point, Vec2 screen) const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
      if ((*it)->covers(point, screen)) return *it;
    return nullptr;
  }

 private:
  std::vector<ScreenLayer*> layers_;
};

}  // namespace stv
