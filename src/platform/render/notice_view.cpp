/*
 * Appends one box and then one text item per line to the overlay, or nothing at all for an empty
 * list.
 */
#include "platform/render/notice_view.hpp"

#include <algorithm>

#include "platform/render/text_fit.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

namespace {
constexpr Color kBox{0.35f, 0.05f, 0.05f, 0.92f};
constexpr Color kText{1, 0.92f, 0.85f, 1};
constexpr float kTop = 120, kLine = 48, kMargin = 40;  // reference pixels
}  // namespace

void collect_notice(const std::vector<std::string>& lines, DrawList& out) {
  if (lines.empty()) return;
  const float s = ui_scale(out.screen), line = kLine * s, margin = kMargin * s;
  const float top = out.screen.y - kTop * s;
  // Half a margin stays free below the last row: two lines at scale 1 make a box of 2 * 48 + 20 =
  // 116 pixels.
  const float bottom = top - line * static_cast<float>(lines.size()) - margin / 2;
  Item2& box = out.overlay.emplace_back();
  box.min = {margin, bottom};
  box.max = {out.screen.x - margin, top};
  box.fill = kBox;
  float size = kLine * s;
  // The line that fits worst sets the size for all. The width tried is the box less one margin,
  // which is what the rows below get with half a margin at each side.
  for (const std::string& l : lines)
    size = std::min(size,
                    fitted_text_size({{0, 0}, {box.max.x - box.min.x - margin, line}}, l, kLine * s, 0.6f));
  for (size_t i = 0; i < lines.size(); ++i) {
    Item2& item = out.overlay.emplace_back();
    item.min = {margin * 1.5f, top - line * static_cast<float>(i + 1)};
    item.max = {out.screen.x - margin * 1.5f, top - line * static_cast<float>(i)};
    item.text = lines[i];
    item.text_color = kText;
    item.text_size = size;
    item.align = Item2::Align::Left;
  }
}

}  // namespace stv
