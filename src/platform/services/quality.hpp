// The rendering quality tier a front end draws with.
#pragma once

namespace stv {

enum class QualityTier { Low = 0, Medium = 1, High = 2 };

class QualitySettings {
 public:
  QualityTier tier() const { return tier_; }
  void set_tier(QualityTier tier) { tier_ = tier; }

 private:
  QualityTier tier_ = QualityTier::Medium;
};

}  // namespace stv
