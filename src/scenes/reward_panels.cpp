#include "scenes/reward_panels.hpp"

#include <cmath>
#include <string>

#include "platform/physics/physics_2d.hpp"
#include "platform/ui/active_switch.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite_renderer.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particles.hpp"
#include "wheel/auto_ad_with_spin.hpp"
#include "wheel/fortune_wheel.hpp"
#include "wheel/fortune_wheel_config.hpp"
#include "wheel/rating_promo.hpp"
#include "wheel/reward_timer.hpp"
#include "wheel/timer_for_spin.hpp"
#include "wheel/wheel_parts.hpp"

namespace {

// The wheel's geometry in the 2D layer: segment i is centred at 90 - 36 i degrees of the wheel, so a turn
// of 36 k degrees brings segment k mod 10 under the pointer at the top.
constexpr float kWheelRadius = 4.0f;
constexpr float kPointerRadius = 0.1f;
constexpr float kPinRadius = 0.15f;
constexpr float kRimRadius = 3.6f;  // where the pointer's tip and the pins meet
constexpr int kArcPoints = 4;

stv::SceneObject& child(stv::Engine& engine, const std::string& name, stv::SceneObject* parent,
                        bool active = true) {
  stv::SceneObject& o = engine.create_object(name, parent);
  o.set_active(active);
  return o;
}

stv::Text& text(stv::Engine& engine, const std::string& name, stv::SceneObject& parent,
                std::string shown = "") {
  auto& t = child(engine, name, &parent).add_component<stv::Text>();
  t.text = std::move(shown);
  return t;
}

stv::Button& button(stv::Engine& engine, const std::string& name, stv::SceneObject& parent,
                    stv::Component& target, const std::string& op, stv::Value arg = {}) {
  auto& b = child(engine, name, &parent).add_component<stv::Button>();
  b.on_click.add_persistent(stv::Ref<stv::Component>(target), op, std::move(arg));
  return b;
}

// A panel that buttons open and close through its switch.
stv::ActiveSwitch& panel(stv::Engine& engine, const std::string& name, stv::SceneObject* parent) {
  stv::SceneObject& o = child(engine, name, parent);
  auto& sw = o.add_component<stv::ActiveSwitch>();
  o.set_active(false);
  return sw;
}

stv::Vec2 on_circle(float radius, float degrees) {
  const float a = degrees * stv::kDeg2Rad;
  return {radius * std::cos(a), radius * std::sin(a)};
}

void build_segments(stv::Engine& engine, const WheelContent& content, FortuneWheelConfig& config,
                    stv::SceneObject& wheel) {
  const int segments = static_cast<int>(content.prizes.size());
  const float span = 360.0f / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const float centre = 90.0f - span * static_cast<float>(i);
    stv::SceneObject& segment = child(engine, "WheelPart" + std::to_string(i), &wheel);
    auto& part = segment.add_component<WheelPart>();
    auto& sprite = segment.add_component<stv::SpriteRenderer>();
    sprite.sprite = config.AllReward[i];
    segment.add_component<SetSortOrder>();
    part.spRend = sprite;
    std::vector<stv::Vec2> outline{{0, 0}};
    for (int p = 0; p <= kArcPoints; ++p)
      outline.push_back(
          on_circle(kWheelRadius, centre - span / 2 + span * static_cast<float>(p) / kArcPoints));
    auto& shape = segment.add_component<stv::PolygonCollider2D>();
    shape.is_trigger = true;
    shape.set_points(std::move(outline));
    part.valueText = text(engine, "valueText", segment);

    // The pin on the segment's leading edge.
    stv::SceneObject& pin = child(engine, "pointCollider", &segment);
    const stv::Vec2 at = on_circle(kRimRadius, centre + span / 2);
    pin.transform().set_local_position({at.x, at.y, 0});
    pin.add_component<stv::CircleCollider2D>().radius = kPinRadius;
    pin.add_component<stv::SpriteRenderer>().sprite = "wheel_pin";
    part.pointCollider.emplace_back(pin.add_component<DotForSound>());
  }
}

void build_reward_panel(stv::Engine& engine, FortuneWheel& wheel, stv::SceneObject& root) {
  stv::SceneObject& rew = child(engine, "RewPanel", &root, false);
  wheel.RewPanel = rew;
  wheel.RewImage = child(engine, "RewImage", &rew).add_component<stv::Image>();
  wheel.RewText = text(engine, "RewText", rew);
  wheel.RewardBtn = button(engine, "RewardBtn", rew, wheel, "_2xReward").object();
  wheel.NothanksBtn = button(engine, "NothanksBtn", rew, wheel, "OffRewPanel").object();
  wheel.TryAgainBtn = button(engine, "TryAgainBtn", rew, wheel, "TryAgain").object();
}

TimerForSpin& build_spin_timer(stv::Engine& engine, FortuneWheel& wheel, stv::SceneObject& root) {
  auto& timer = child(engine, "timer4Spin", &root, false).add_component<TimerForSpin>();
  // The caption stays when the timer's object hides at a free spin.
  timer.timerText = text(engine, "timerText", root);
  timer.SpinButton = wheel.spinButton;
  return timer;
}

void build_stars(stv::Engine& engine, ReviewHandling& stars, stv::SceneObject& panel) {
  stars.Hand = child(engine, "Hand", &panel);
  for (int i = 0; i < 5; ++i)
    stars.AllStars.emplace_back(child(engine, "AllStars" + std::to_string(i), &panel, false));
  for (int n = 1; n <= 5; ++n)
    button(engine, "FillStarsBtn" + std::to_string(n), panel, stars, "FillStars",
           0.2f * static_cast<float>(n));
}

// A five-star panel under `root`, with the review object beside it so the review outlives the panel.
stv::SceneObject& build_star_panel(stv::Engine& engine, stv::SceneObject& root, const std::string& name) {
  stv::SceneObject& panel = child(engine, name, &root);
  auto& stars = panel.add_component<ReviewHandling>();
  stars.ReviewPannel = panel;
  build_stars(engine, stars, panel);
  stv::SceneObject& review = child(engine, "ReviewObject", &root, false);
  review.add_component<ReviewManger>();
  stars.ReviewObject = review;
  panel.set_active(false);
  return panel;
}

}  // namespace

RewardTimer& build_reward_calendar(stv::Engine& engine, float first_countdown, stv::SceneObject& canvas) {
  engine.begin_build();
  stv::SceneObject& root = child(engine, "RewardTimer", &canvas);
  auto& calendar = root.add_component<RewardTimer>();
  calendar.timeRemaining = first_countdown;
  auto& sw = panel(engine, "Panel", &root);
  calendar.Panel = sw.object();
  stv::SceneObject& days = sw.object();
  for (int i = 0; i < RewardTimer::kSlots; ++i) {
    const std::string n = std::to_string(i);
    calendar.ClaimBtns[i] = button(engine, "ClaimBtns" + n, days, calendar, "ClaimReward", i).object();
    calendar.aCTIVATEDrEWARDiMG[i] = child(engine, "aCTIVATEDrEWARDiMG" + n, &days);
    calendar.Claimed[i] = child(engine, "Claimed" + n, &days);
    for (const auto* ref : {&calendar.ClaimBtns[i], &calendar.aCTIVATEDrEWARDiMG[i], &calendar.Claimed[i]})
      (*ref)->set_active(false);
  }
  calendar.timeText = text(engine, "timeText", days);
  calendar.timeText2 = text(engine, "timeText2", days);
  button(engine, "backBtn", days, calendar, "back");
  button(engine, "OpenCalendarBtn", canvas, sw, "SetActive", true);
  engine.end_build();
  return calendar;
}

FortuneWheel& build_fortune_wheel(stv::Engine& engine, const WheelContent& content,
                                  stv::SceneObject* parent) {
  engine.begin_build();
  auto& sw = panel(engine, "WheelPanel", parent);
  stv::SceneObject& root = sw.object();
  // Inside the panel, so the turn count and spin length are drawn when the wheel is first opened.
  auto& config = child(engine, "FortuneWheelConfig", &root).add_component<FortuneWheelConfig>();
  config.prizes = content.prizes;
  config.AllReward = content.AllReward;
  config.tingSound = {"wheel_ting", 0.15f};
  config.illuminatiDots = {"wheel_light_off", "wheel_light_on"};
  auto& wheel = root.add_component<FortuneWheel>();
  wheel.cost = content.cost;
  wheel.coinsText = text(engine, "coinsText", root, "0");
  wheel.remainigs = text(engine, "remainigs", root);
  wheel.selectedText = text(engine, "selectedText", root);
  wheel.Selectedimage = child(engine, "Selectedimage", &root).add_component<stv::Image>();
  stv::Button& spin = child(engine, "spinButton", &root).add_component<stv::Button>();
  wheel.spinButton = spin;
  wheel.Ad = child(engine, "Ad", &spin.object());
  wheel.BackBtn = button(engine, "BackBtn", root, sw, "SetActive", false).object();
  wheel.winParticles = child(engine, "winParticles", &root, false);
  wheel.winParticles->add_component<stv::UiParticles>();
  wheel.timer4Spin = build_spin_timer(engine, wheel, root);

  stv::SceneObject& disc = child(engine, "wheelToRotate", &root);
  wheel.wheelToRotate = disc;
  build_segments(engine, content, config, disc);
  for (int i = 0; i < 2 * static_cast<int>(content.prizes.size()); ++i) {
    stv::SceneObject& light = child(engine, "lightObjs" + std::to_string(i), &root);
    auto& sprite = light.add_component<stv::SpriteRenderer>();
    sprite.sprite = config.illuminatiDots[i % 2];
    auto& dot = light.add_component<DotLight>();
    dot.spRend = sprite;
    wheel.lightObjs.emplace_back(dot);
  }
  stv::SceneObject& pointer = child(engine, "Pointer", &root);
  pointer.transform().set_local_position({0, kRimRadius, 0});
  pointer.add_component<stv::Rigidbody2D>();
  pointer.add_component<stv::CircleCollider2D>().radius = kPointerRadius;

  build_reward_panel(engine, wheel, root);
  engine.end_build();
  return wheel;
}

void build_main_menu_rewards(stv::Engine& engine, const GameContent& content) {
  stv::SceneObject& canvas = child(engine, "RewardsCanvas", nullptr);
  FortuneWheel& wheel = build_fortune_wheel(engine, content.wheel, &canvas);
  button(engine, "OpenWheelBtn", canvas, *wheel.object().get_component<stv::ActiveSwitch>(), "SetActive",
         true);
  build_reward_calendar(engine, content.scenes.main_menu.dailyRewardTime, canvas);
}

void build_gameplay_rewards(stv::Engine& engine, const GameContent& content, stv::SceneObject* pause_button) {
  stv::SceneObject& canvas = child(engine, "RewardsCanvas", nullptr);
  FortuneWheel& wheel = build_fortune_wheel(engine, content.wheel, &canvas);

  engine.begin_build();
  stv::SceneObject& root = child(engine, "AutoAdWithSpin", &canvas);
  auto& countdown = root.add_component<AutoAdWithSpin>();
  countdown.SpinTimeRemaining = content.scenes.gameplay.SpinTimeRemaining;
  countdown.SpinTimeTxt = text(engine, "SpinTimeTxt", root);
  countdown.AdsLoad = child(engine, "AdsLoad", &root, false);
  text(engine, "Notice", *countdown.AdsLoad, "Free spin coming up!");
  countdown.Coin = child(engine, "Coin", &root);
  countdown.PauseBg = pause_button;
  stv::SceneObject& offer = child(engine, "offerpanel", &root, false);
  countdown.offerpanel = offer;
  const char* captions[] = {"You won a free spin!", "A free spin is waiting on the wheel.",
                            "Spin the wheel for coins and NOS!"};
  for (int i = 0; i < 3; ++i) {
    stv::SceneObject& variant = child(engine, "MyOfferPanel" + std::to_string(i), &offer, false);
    text(engine, "Caption", variant, captions[i]);
    countdown.MyOfferPanel.emplace_back(variant);
  }
  button(engine, "ResetspinTimerBtn", offer, countdown, "ResetspinTimer");
  button(engine, "BackBtn", offer, countdown, "Back");
  button(engine, "OpenWheelBtn", offer, *wheel.object().get_component<stv::ActiveSwitch>(), "SetActive",
         true);

  stv::SceneObject& prompt_root = child(engine, "RatingPromo", &canvas);
  auto& prompt = prompt_root.add_component<RatingPromo>();
  prompt.ReviewPanel = build_star_panel(engine, prompt_root, "ReviewPanel");
  engine.end_build();
}

void build_rate_us_holder(stv::Engine& engine) {
  if (engine.find_object_of_type<rateUsManager>(true)) return;
  engine.begin_build();
  stv::SceneObject& root = child(engine, "rateUsManager", nullptr);
  auto& holder = root.add_component<rateUsManager>();
  holder.rateUsObject = build_star_panel(engine, root, "rateUsObject");
  engine.dont_destroy_on_load(root);
  engine.end_build();
}
