#include "platform/render/overlay_view.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/render/advert_view.hpp"
#include "platform/render/text_fit.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/sprite_renderer.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

namespace {

// The widget look: plain fills that tell the states apart at a glance.
constexpr Color kButton{0.16f, 0.42f, 0.78f, 0.92f};
constexpr Color kButtonOutline{0.85f, 0.92f, 1.0f, 0.9f};
constexpr Color kRefusing{0.42f, 0.42f, 0.45f, 0.55f};
constexpr Color kRefusingOutline{0.6f, 0.6f, 0.62f, 0.5f};
constexpr Color kTrack{0.1f, 0.1f, 0.12f, 0.8f};
constexpr Color kSliderFill{0.25f, 0.7f, 0.35f, 0.95f};
constexpr Color kHandle{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color kToggleOn{0.25f, 0.7f, 0.35f, 0.95f};
constexpr Color kToggleOff{0.3f, 0.3f, 0.33f, 0.9f};
constexpr Color kCaption{0.85f, 0.88f, 0.95f, 1};
// Multiplies red, green and blue while a widget is held: a button's blue of 0.78 drops to about
// 0.47, its alpha stays.
constexpr float kPressedShade = 0.6f;
constexpr float kMaxTextSize = 44;  // reference pixels

// Works on its own copy, so the constants and the widget's colour stay as they were. A button fill
// of alpha 0.92 under a group alpha of 0.5 comes out at 0.46.
Color faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Alpha is left alone, so a pressed widget darkens without letting more of the background through.
Color shaded(Color c, float by) {
  return {c.r * by, c.g * by, c.b * by, c.a};
}

// Sprites have no pictures here: each sprite id gets a steady hue of its own, so a wheel's prizes or a
// light's on and off sprites tell apart, times the widget's own colour.
Color tinted(Color c, const std::string& sprite) {
  if (sprite.empty()) return c;
  // The hue lies in [0, 6), one unit for each 60 degrees, which keeps the sector below within the
  // six entries of each table.
  const float hue = static_cast<float>(std::hash<std::string>{}(sprite) % 360) / 60.0f;
  const float v = 0.75f, chroma = v * 0.6f, x = chroma * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  const int sector = static_cast<int>(hue);
  // One channel gets the full chroma, one the in-between x and one nothing, by sector. A hash
  // remainder of 90 gives hue 1.5, sector 1, chroma 0.45, x 0.225 and m 0.3, so the tint is
  // (0.525, 0.75, 0.3).
  const float r[] = {chroma, x, 0, 0, x, chroma}, g[] = {x, chroma, chroma, x, 0, 0},
              b[] = {0, 0, x, chroma, chroma, x};
  const float m = v - chroma;
  return {c.r * (r[sector] + m), c.g * (g[sector] + m), c.b * (b[sector] + m), c.a};
}

struct Painter {
  DrawList& out;
  float scale;

  // The caller sets outline, text or fill amount through the returned reference before it adds
  // another item, as a growing list may move its elements.
  Item2& box(const ScreenRect& r, Color fill) {
    Item2& item = out.overlay.emplace_back();
    item.min = r.min;
    item.max = r.max;
    item.fill = fill;
    return item;
  }

  float text_size(const ScreenRect& r, const std::string& text) const {
    // The limit is in reference pixels, so it is scaled to screen pixels before it is compared
    // with the rect.
    return fitted_text_size(r, text, kMaxTextSize * scale);
  }

  // The icon and the caption at the rect's left end; the rest of the rect, where the widget's own look
  // goes. The caption takes a fixed share of the width, so captioned bars of one width line up.
  ScreenRect head(const ScreenRect& r, const RectLayout& layout, float alpha) {
    if (layout.icon == RectLayout::Icon::None && layout.caption.empty()) return r;
    const float h = r.size().y, gap = h * 0.15f;
    float x = r.min.x;
    if (layout.icon != RectLayout::Icon::None) {
      const float side = std::min(h * 0.8f, r.size().x / 4);
      const float y = r.min.y + (h - side) / 2;
      Item2& icon = box({{x + gap / 2, y}, {x + gap / 2 + side, y + side}}, faded(layout.icon_color, alpha));
      icon.shape = layout.icon == RectLayout::Icon::Disc ? Item2::Shape::Disc : Item2::Shape::Diamond;
      x += side + gap;
    }
    if (!layout.caption.empty()) {
      const ScreenRect room{{x, r.min.y}, {std::max(x, r.min.x + r.size().x * 0.45f), r.max.y}};
      Item2& caption = box(room, Color::clear());
      caption.text = layout.caption;
      caption.text_color = faded(kCaption, alpha);
      caption.text_size = fitted_text_size(room, layout.caption, kMaxTextSize * scale * 0.8f, 0.55f);
      caption.align = Item2::Align::Left;
      x = room.max.x + gap;
    }
    return {{std::min(x, r.max.x - 1), r.min.y}, r.max};
  }

  void image(const UiVisit& v, const ScreenRect& r, const Image& image, bool refusing, bool pressed) {
    Color fill = tinted(image.color, image.sprite);
    if (refusing) fill = {fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, fill.a * 0.6f};
    if (pressed) fill = shaded(fill, kPressedShade);
    // A part-filled image is a gauge: its empty part shows as a track.
    if (image.fill_amount() < 1) box(r, faded(kTrack, v.alpha));
    box(r, faded(fill, v.alpha)).fill_amount = image.fill_amount();
  }

  void button(const UiVisit& v, bool refusing, bool pressed, bool has_image) {
    Color fill = refusing ? kRefusing : kButton;
    if (pressed) fill = shaded(fill, kPressedShade);
    // Over an image the button adds just its outline, as a filled box would hide the picture
    // painted just before it.
    Item2& item = box(v.rect, has_image ? Color::clear() : faded(fill, v.alpha));
    item.outline = faded(refusing ? kRefusingOutline : kButtonOutline, v.alpha);
  }

  void slider(const UiVisit& v, float at, bool refusing) {
    const ScreenRect& r = v.rect;
    // The band takes the middle third of the height. In a 300 by 60 rect it is 20 high, and at
    // 0.25 the 20 wide handle spans x 65 to 85 from the left edge.
    const float mid = (r.min.y + r.max.y) / 2, half = r.size().y / 6;
    box({{r.min.x, mid - half}, {r.max.x, mid + half}}, faded(kTrack, v.alpha));
    box({{r.min.x, mid - half}, {r.max.x, mid + half}}, faded(refusing ? kRefusing : kSliderFill, v.alpha))
        .fill_amount = at;
    // The handle is centred on the value, so at 0 or 1 half of it stands outside the rect. The
    // minimum of 4 pixels keeps it visible on a very low slider.
    const float x = r.min.x + at * r.size().x, w = std::max(4.0f, r.size().y / 3);
    box({{x - w / 2, r.min.y}, {x + w / 2, r.max.y}}, faded(kHandle, v.alpha));
  }

  void scrollbar(const UiVisit& v, float at) {
    const ScreenRect& r = v.rect;
    box(r, faded(kTrack, v.alpha));
    // The handle is a fifth of the width and travels over the other four fifths, so it stays
    // inside for values from 0 to 1. With a width of 200 and a value of 0.5 it spans 80 to 120.
    const float w = r.size().x / 5, x = r.min.x + at * (r.size().x - w);
    box({{x, r.min.y}, {x + w, r.max.y}}, faded(kHandle, v.alpha));
  }

  void toggle(const UiVisit& v, bool on, bool refusing) {
    // Refusing wins over the on and off colours, so the caption is what still tells the state of a
    // refusing toggle.
    Item2& item = box(v.rect, faded(refusing ? kRefusing : on ? kToggleOn : kToggleOff, v.alpha));
    item.outline = faded(kButtonOutline, v.alpha);
    item.text = on ? "ON" : "OFF";
    item.text_size = text_size(v.rect, item.text);
  }

  // A captioned text reads on from its caption, left aligned in the rest of the rect.
  void text(const UiVisit& v, const ScreenRect& r, const Text& t) {
    if (t.text.empty()) return;
    if (t.text.find('\n') != std::string::npos) return lines(v, r, t);
    Item2& item = box(r, Color::clear());
    item.text = t.text;
    item.text_color = faded(t.color, v.alpha);
    item.text_size = text_size(r, t.text);
    if (r.min.x > v.rect.min.x) item.align = Item2::Align::Left;
  }

  // A text of several lines: one item per line, top down, left aligned, all at the size the longest
  // fits; more than kMostRows lines go into two columns.
  void lines(const UiVisit& v, const ScreenRect& r, const Text& t) {
    constexpr size_t kMostRows = 7;
    size_t count = 1, longest = 0;
    for (size_t at = 0, end; at <= t.text.size(); at = end + 1) {
      end = std::min(t.text.find('\n', at), t.text.size());
      longest = std::max(longest, end - at);
      count += end < t.text.size();
    }
    const size_t columns = count > kMostRows ? 2 : 1, rows = (count + columns - 1) / columns;
    const Vec2 cell{r.size().x / static_cast<float>(columns), r.size().y / static_cast<float>(rows)};
    const float size =
        fitted_text_size({{0, 0}, cell}, std::string(longest, 'x'), kMaxTextSize * scale, 0.7f);
    size_t index = 0;
    for (size_t at = 0, end; at <= t.text.size(); at = end + 1, ++index) {
      end = std::min(t.text.find('\n', at), t.text.size());
      const Vec2 corner{r.min.x + cell.x * static_cast<float>(index / rows),
                        r.max.y - cell.y * static_cast<float>(index % rows + 1)};
      Item2& item = box({corner, corner + cell}, Color::clear());
      item.text.assign(t.text, at, end - at);
      item.text_color = faded(t.color, v.alpha);
      item.text_size = size;
      item.align = Item2::Align::Left;
    }
  }

  void label(const UiVisit& v, const std::string& caption) {
    Item2& item = box(v.rect, Color::clear());
    item.text = caption;
    item.text_color = faded(Color::white(), v.alpha);
    item.text_size = text_size(v.rect, caption);
  }
};

}  // namespace

void collect_overlay(const Engine& engine, DrawList& out) {
  Painter paint{out, ui_scale(engine, out.screen)};
  const Pointer* pointer = engine.find_service<Pointer>();
  visit_ui(engine, out.screen, [&](const UiVisit& v) {
    if (!v.laid_out || v.alpha <= 0) return;
    // One pass over the object's components finds its widgets (the first enabled one of each kind).
    const SpriteRenderer* sprite = nullptr;
    const Button* button = nullptr;
    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Scrollbar* scrollbar = nullptr;
    const Toggle* toggle = nullptr;
    const Text* text = nullptr;
    for (const auto& c : v.object.components()) {
      const Component& k = *c;
      if (!button) button = ui_detail::exactly<Button>(k);  // a disabled button still shows, refusing
      if (!k.enabled()) continue;
      if (!sprite) sprite = ui_detail::exactly<SpriteRenderer>(k);
      if (!image) image = ui_detail::exactly<Image>(k);
      if (!slider) slider = ui_detail::exactly<Slider>(k);
      if (!scrollbar) scrollbar = ui_detail::exactly<Scrollbar>(k);
      if (!toggle) toggle = ui_detail::exactly<Toggle>(k);
      if (!text) text = ui_detail::exactly<Text>(k);
    }
    const RectLayout& layout = *v.layout;
    const bool pressed = pointer && pointer->is_held(v.object);
    // The object is active (it is visited); the rest of what makes a widget refuse clicks.
    auto refusing = [&](const Component& w, bool interactable) {
      return !w.enabled() || !interactable || !v.interactable;
    };
    if (layout.enabled() && layout.backdrop.a > 0) paint.box(v.rect, faded(layout.backdrop, v.alpha));
    if (sprite) paint.box(v.rect, faded(tinted(sprite->color, sprite->sprite), v.alpha));
    // A caption labels a value: none is drawn beside a text that shows nothing yet.
    const bool labels = layout.enabled() && !(text && text->text.empty());
    const ScreenRect body = labels ? paint.head(v.rect, layout, v.alpha) : v.rect;
    const bool button_refuses = button && refusing(*button, button->interactable);
    if (image) paint.image(v, body, *image, button_refuses, pressed);
    if (button) paint.button(v, button_refuses, pressed, image != nullptr);
    if (slider) {
      const float span = slider->max_value() - slider->min_value();
      paint.slider(v, span > 0 ? (slider->value() - slider->min_value()) / span : 0,
                   refusing(*slider, slider->interactable));
    }
    if (scrollbar) paint.scrollbar(v, scrollbar->value());
    if (toggle) paint.toggle(v, toggle->is_on(), refusing(*toggle, toggle->interactable));
    if (text)
      paint.text(v, body, *text);
    else if (layout.enabled() && !layout.label.empty())
      paint.label(v, layout.label);
  });
  collect_adverts(engine, out);
}

}  // namespace stv
