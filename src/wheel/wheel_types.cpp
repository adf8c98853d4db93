/*
 * Adds the wheel's component classes, from the controller to the rating prompt, to the engine's
 * registry under text names.
 */
#include "wheel/wheel_types.hpp"

#include "wheel/auto_ad_with_spin.hpp"
#include "wheel/fortune_wheel.hpp"
#include "wheel/fortune_wheel_config.hpp"
#include "wheel/rating_promo.hpp"
#include "wheel/reward_timer.hpp"
#include "wheel/timer_for_spin.hpp"
#include "wheel/wheel_parts.hpp"

void register_wheel_types() {
  auto& r = stv::registry();
  // Each name repeats its class exactly, odd spellings such as ReviewManger included; changing one
  // means changing whatever looks the type up by it.
  r.add<FortuneWheelConfig>("FortuneWheelConfig");
  r.add<FortuneWheel>("FortuneWheel");
  r.add<WheelPart>("WheelPart");
  r.add<DotForSound>("DotForSound");
  r.add<DotLight>("DotLight");
  r.add<SetSortOrder>("SetSortOrder");
  r.add<TimerForSpin>("TimerForSpin");
  r.add<AutoAdWithSpin>("AutoAdWithSpin");
  r.add<RewardTimer>("RewardTimer");
  r.add<RatingPromo>("RatingPromo");
  r.add<ReviewHandling>("ReviewHandling");
  r.add<ReviewManger>("ReviewManger");
  r.add<rateUsManager>("rateUsManager");
}
