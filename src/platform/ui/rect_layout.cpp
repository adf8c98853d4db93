/*
 * Numbers layouts in the order they are enabled, which decides how modal panels stack, and lists
 * the layout's fields for the registry, turning 2D vectors, the icon and the backdrop into kinds
 * it can carry.
 */
#include "platform/ui/rect_layout.hpp"

#include "platform/engine/engine.hpp"
#include "platform/ui/color_field.hpp"

namespace stv {

namespace {

// How many layouts an engine has enabled so far.
struct LayoutsShown {
  // Kept as a service, so each engine counts on its own. The first layout enabled gets 1, and 0
  // means never enabled.
  uint64_t count = 0;
};

// Registry values carry 3D vectors; the layout's 2D values travel with z = 0.
void add_vec2_field(TypeBuilder<RectLayout>& t, const char* name, Vec2 RectLayout::*member) {
  t.property<Vec3>(
      name,
      [member](const RectLayout& r) {
        return Vec3{(r.*member).x, (r.*member).y, 0};
      },
      [member](RectLayout& r, Vec3 v) {
        // A z written through the registry is dropped.
        r.*member = Vec2{v.x, v.y};
      });
}

}  // namespace

void RectLayout::on_enable() {
  // A panel that is hidden and shown again takes a new, higher number and so returns to the top.
  shown_order_ = ++engine().service<LayoutsShown>().count;
}

void RectLayout::describe(TypeBuilder<RectLayout>& t) {
  add_vec2_field(t, "anchor", &RectLayout::anchor);
  add_vec2_field(t, "pivot", &RectLayout::pivot);
  add_vec2_field(t, "position", &RectLayout::position);
  add_vec2_field(t, "size", &RectLayout::size);
  t.field("fill_parent", &RectLayout::fill_parent)
      .field("label", &RectLayout::label)
      .field("modal", &RectLayout::modal)
      .field("caption", &RectLayout::caption)
      .property<std::string>("icon",
                             [](const RectLayout& r) {
                               switch (r.icon) {
                                 case Icon::Disc:
                                   return std::string("disc");
                                 case Icon::Diamond:
                                   return std::string("diamond");
                                 case Icon::None:
                                   break;
                               }
                               // Icon::None reads as empty text. Neither icon nor backdrop has a
                               // setter, so both are read-only here.
                               return std::string();
                             })
      .property<std::string>("backdrop", [](const RectLayout& r) { return color_text(r.backdrop); });
}

}  // namespace stv
