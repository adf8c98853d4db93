// Sliders and scrollbars: a clamped value whose changes are announced with the new float.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/event_list.hpp"

namespace stv {

class Slider : public Component {
 public:
  bool interactable = true;
  EventList on_value_changed;

  float value() const { return value_; }
  // Clamped to [min, max]; listeners hear the new value when it changed. NaN is ignored.
  void set_value(float v);
  void set_value_without_notify(float v);

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // A new bound drags the other one along if they would cross, and re-clamps the value (notifying).
  void set_min_value(float v);
  void set_max_value(float v);

  static void describe(TypeBuilder<Slider>& t);

 private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
};

class Scrollbar : public Component {
 public:
  bool interactable = true;
  EventList on_value_changed;

  float value() const { return value_; }
  // Clamped to [0, 1]; listeners hear the new value when it changed. NaN is ignored.
  void set_value(float v);
  void set_value_without_notify(float v);

  static void describe(TypeBuilder<Scrollbar>& t);

 private:
  float value_ = 0;
};

}  // namespace stv
