/*
 * Forwards loads to the owning SDK and keeps the view's flags, which the SDK updates through
 * finish_load when an answer succeeds.
 */
#include "platform/sdk/banner_view.hpp"

#include "platform/sdk/primary_ads.hpp"

namespace stv {

BannerView::BannerView(PrimaryAdSdk& sdk, std::string unit_id, BannerSize size, AdCorner corner)
    : sdk_(sdk), unit_id_(std::move(unit_id)), size_(size), corner_(corner) {}

void BannerView::load(const AdRequest&) {
  // shared_from_this needs the view to be held by a shared_ptr already, as create_banner arranges.
  if (!destroyed_) sdk_.load_banner(shared_from_this());
}

void BannerView::show() {
  visible_ = true;
}
void BannerView::hide() {
  visible_ = false;
}
void BannerView::destroy() {
  destroyed_ = true;
  visible_ = false;
}

void BannerView::finish_load(const ResponseInfo& response) {
  loaded_ = true;
  response_ = response;
}

}  // namespace stv
