/*
 * Turns the state of the simulated ad services into overlay items, appended to the draw list in
 * drawing order. A service the engine does not have is skipped. Banners go in first, so the opaque
 * cover of a full-screen advert, appended later, hides them. Text sizes are reference pixels times
 * one UI scale, then fitted to their rectangles.
 */
#include "platform/render/advert_view.hpp"

#include <cmath>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/render/text_fit.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

namespace {

constexpr Color kBanner{0.93f, 0.93f, 0.86f, 1};
constexpr Color kBannerText{0.15f, 0.15f, 0.2f, 1};
constexpr Color kCover{0.12f, 0.1f, 0.16f, 1};
constexpr Color kClose{0.85f, 0.85f, 0.85f, 1};
constexpr Color kDim{0.7f, 0.7f, 0.75f, 1};

// The reference points into out.overlay, and the next add may move that storage. Finish with one
// item before adding another, as full_screen does with its title.
Item2& add(DrawList& out, Vec2 min, Vec2 max, Color fill) {
  Item2& item = out.overlay.emplace_back();
  item.min = min;
  item.max = max;
  item.fill = fill;
  return item;
}

void banners(const SimulatedPrimaryAds& sdk, float scale, DrawList& out) {
  sdk.for_each_banner([&](const BannerView& view) {
    if (!view.visible() || !view.loaded()) return;
    const ScreenRect r = banner_rect(view.size(), view.position(), out.screen);
    Item2& item = add(out, r.min, r.max, kBanner);
    item.outline = kBannerText;
    const char* what = view.size() == BannerSize::MediumRectangle ? "Simulated medium banner advert: "
                                                                  : "Simulated banner advert: ";
    item.text.reserve(std::char_traits<char>::length(what) + view.unit_id().size());
    item.text.append(what);
    item.text.append(view.unit_id());
    item.text_color = kBannerText;
    item.text_size = fitted_text_size(r, item.text, 28 * scale, 0.35f);
  });
}

void full_screen(const AdScreen::Showing& s, double now, float scale, DrawList& out) {
  const Vec2 screen = out.screen;
  add(out, {0, 0}, screen, kCover);
  Item2& title = add(out, {0, screen.y * 0.55f}, {screen.x, screen.y * 0.7f}, Color::clear());
  title.text = "Simulated advert";
  title.text_size = fitted_text_size({title.min, title.max}, title.text, 64 * scale);
  Item2& what = add(out, {0, screen.y * 0.42f}, {screen.x, screen.y * 0.52f}, Color::clear());
  what.text = std::string("Format: ") + shown_format_name(s.ad.format) + "   Placement: " + s.ad.unit_id;
  what.text_size = fitted_text_size({what.min, what.max}, what.text, 36 * scale);
  const ScreenRect close = AdScreen::close_button(screen);
  // Until the advert may be closed the button has no fill or outline, just the dim countdown text
  // in the same place.
  Item2& button = add(out, close.min, close.max, s.close ? kClose : Color::clear());
  if (s.close) {
    button.text = "Close";
    button.text_color = kCover;
    button.outline = Color::white();
  } else {
    // Rounded up, so the count reaches 0 when the time is really over: opened at 10 with 5 seconds
    // to watch, 12.3 leaves 2.7 and reads 3. The max holds it at 0 if the close flag comes later
    // than that.
    const int left = static_cast<int>(std::ceil(std::max(0.0, s.opened_at + s.watch_seconds - now)));
    button.text = "Close in " + std::to_string(left);
    button.text_color = kDim;
  }
  button.text_size = fitted_text_size(close, button.text, 32 * scale);
}

}  // namespace

void collect_adverts(const Engine& engine, DrawList& out) {
  const float scale = ui_scale(out.screen);
  if (const SimulatedPrimaryAds* sdk = engine.find_service<SimulatedPrimaryAds>()) banners(*sdk, scale, out);
  if (const AdScreen* screen = engine.find_service<AdScreen>())
    for (const AdScreen::Showing& s : screen->showing())
      full_screen(s, engine.time().unscaled_time, scale, out);
}

}  // namespace stv
