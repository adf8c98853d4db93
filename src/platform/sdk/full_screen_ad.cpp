/*
 * Hands a show to the SDK with shared ownership of the advert, so queued events can still reach it
 * after the caller drops its pointer.
 */
#include "platform/sdk/full_screen_ad.hpp"

#include "platform/sdk/primary_ads.hpp"

namespace stv {

FullScreenAd::FullScreenAd(PrimaryAdSdk& sdk, AdFormat format, std::string unit_id, ResponseInfo response)
    : sdk_(sdk), format_(format), unit_id_(std::move(unit_id)), response_(std::move(response)) {}

void FullScreenAd::show_with(std::function<void(const Reward&)> on_reward) {
  sdk_.present(shared_from_this(), std::move(on_reward));
}

}  // namespace stv
