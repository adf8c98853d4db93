/*
 * Keeps slider and scrollbar values within bounds and announces real changes. Every write goes
 * through one clamping helper, whose result decides whether listeners are called.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace stv {

namespace {

// Stores v clamped to [lo, hi] (lo <= hi); true when the stored value changed.
bool store_clamped(float& slot, float v, float lo, float hi) {
  if (std::isnan(v)) return false;
  const float next = std::clamp(v, lo, hi);
  // Compared after clamping, so pushing further past a bound counts as no change.
  if (next == slot) return false;
  slot = next;
  return true;
}

}  // namespace

void Slider::set_value(float v) {
  // The value is stored before listeners run, so one that sets the same value again causes no
  // further call.
  if (store_clamped(value_, v, min_, max_)) on_value_changed.invoke(value_);
}

void Slider::set_value_without_notify(float v) {
  store_clamped(value_, v, min_, max_);
}

void Slider::set_min_value(float v) {
  if (std::isnan(v)) return;
  min_ = v;
  // Must precede the re-clamp, since std::clamp needs lo <= hi. With 0..1 and value 0.5, a minimum
  // of 5 makes all three 5 and notifies once.
  max_ = std::max(max_, v);
  set_value(value_);
}

void Slider::set_max_value(float v) {
  if (std::isnan(v)) return;
  max_ = v;
  min_ = std::min(min_, v);
  set_value(value_);
}

void Slider::describe(TypeBuilder<Slider>& t) {
  t.property("value", &Slider::value, &Slider::set_value)
      .property("min_value", &Slider::min_value, &Slider::set_min_value)
      .property("max_value", &Slider::max_value, &Slider::set_max_value)
      .field("interactable", &Slider::interactable);
}

void Scrollbar::set_value(float v) {
  if (store_clamped(value_, v, 0, 1)) on_value_changed.invoke(value_);
}

void Scrollbar::set_value_without_notify(float v) {
  store_clamped(value_, v, 0, 1);
}

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
  t.property("value", &Scrollbar::value, &Scrollbar::set_value)
      .field("interactable", &Scrollbar::interactable);
}

}  // namespace stv
