// Where a widget sits on screen, so a front end can draw any scene without per-screen code.
// The anchor is a point of the parent's rect and the pivot a point of this rect, both in [0, 1] with
// (0, 0) at the bottom left; the pivot sits at the anchor moved by `position`. Position and size are in
// reference pixels (see ui_rect.hpp). A rect that fills its parent ignores anchor, pivot, size and
// position. A backdrop with alpha above 0 is drawn behind the widget and stops the pointer there.
// A modal panel, while it is shown, is drawn over everything that is not modal, and the one shown last
// takes the pointer everywhere on the screen: nothing outside it can be reached (see ui_rect.hpp).
// A caption and an icon say what a number or a gauge shows: drawn at the rect's left end, the widget's
// own look in the rest of the rect.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class RectLayout : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};
  bool fill_parent = false;
  Color backdrop = Color::clear();
  // A caption for a widget that has no text of its own (a driving button, a phone page's slot).
  std::string label;
  enum class Icon { None, Disc, Diamond };
  Icon icon = Icon::None;
  Color icon_color = Color::white();
  std::string caption;
  bool modal = false;

  void on_enable() override;
  // Rises each time a layout of this engine is enabled: modal panels shown later lie on top.
  uint64_t shown_order() const { return shown_order_; }

  static void describe(TypeBuilder<RectLayout>& t);

 private:
  uint64_t shown_order_ = 0;
};

}  // namespace stv
