/*
 * Places banners on the screen and keeps the state of one banner view. Loading goes out to the SDK
 * and returns through finish_load, which stores the response but does not itself run on_loaded.
 */
#include "platform/sdk/banner_view.hpp"

#include "platform/sdk/primary_ads.hpp"

namespace stv {

ScreenRect banner_rect(BannerSize size, AdCorner corner, Vec2 screen) {
  const Vec2 extent =
      (size == BannerSize::MediumRectangle ? Vec2{600, 500} : Vec2{640, 100}) * ui_scale(screen);
  // The origin is bottom left with y upwards. Where ui_scale gives 1, a Banner at Top of a
  // 1080x1920 screen spans (220, 1820) to (860, 1920).
  const float left = 0, centre = (screen.x - extent.x) / 2, right = screen.x - extent.x;
  const float bottom = 0, middle = (screen.y - extent.y) / 2, top = screen.y - extent.y;
  Vec2 min{centre, bottom};
  switch (corner) {
    case AdCorner::Top:
      min = {centre, top};
      break;
    case AdCorner::Bottom:
      min = {centre, bottom};
      break;
    case AdCorner::TopLeft:
      min = {left, top};
      break;
    case AdCorner::TopRight:
      min = {right, top};
      break;
    case AdCorner::BottomLeft:
      min = {left, bottom};
      break;
    case AdCorner::BottomRight:
      min = {right, bottom};
      break;
    case AdCorner::Center:
      min = {centre, middle};
      break;
  }
  return {min, min + extent};
}

BannerView::BannerView(PrimaryAdSdk& sdk, std::string unit_id, BannerSize size, AdCorner corner)
    : sdk_(sdk), unit_id_(std::move(unit_id)), size_(size), corner_(corner) {}

void BannerView::load(const AdRequest&) {
  // shared_from_this needs a shared_ptr already owning the view, so one built on the stack would
  // throw here.
  if (!destroyed_) sdk_.load_banner(shared_from_this());
}

void BannerView::show() {
  visible_ = true;
}
void BannerView::hide() {
  visible_ = false;
}
void BannerView::destroy() {
  // Nothing resets this flag, so a later show() leaves visible() false.
  destroyed_ = true;
  visible_ = false;
}

void BannerView::finish_load(const ResponseInfo& response) {
  loaded_ = true;
  response_ = response;
}

}  // namespace stv
