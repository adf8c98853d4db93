// A banner view of the primary ad SDK: created hidden-or-shown at a corner, loaded once per request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ad_types.hpp"
#include "platform/ui/ui_rect.hpp"

namespace stv {

class PrimaryAdSdk;

enum class BannerSize { Banner, MediumRectangle };  // 320x50 and 300x250
enum class AdCorner { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Where a banner of `size` shows at `corner` of a screen of `screen` pixels: the SDK's sizes at twice
// their density-independent pixels, in reference pixels scaled as the UI is (see ui_rect.hpp).
ScreenRect banner_rect(BannerSize size, AdCorner corner, Vec2 screen);

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // Made by PrimaryAdSdk::create_banner; valid while its game state lives.
  BannerView(PrimaryAdSdk& sdk, std::string unit_id, BannerSize size, AdCorner corner);

  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_load_failed;

  // The view is visible from creation until hidden, as the SDK's views are.
  void load(const AdRequest& request);
  void show();
  void hide();
  void set_position(AdCorner corner) { corner_ = corner; }
  void destroy();
  const ResponseInfo& response_info() const { return response_; }

  const std::string& unit_id() const { return unit_id_; }
  BannerSize size() const { return size_; }
  AdCorner position() const { return corner_; }
  bool visible() const { return visible_ && !destroyed_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class PrimaryAdSdk;
  void finish_load(const ResponseInfo& response);

  PrimaryAdSdk& sdk_;
  std::string unit_id_;
  BannerSize size_;
  AdCorner corner_;
  ResponseInfo response_;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace stv
