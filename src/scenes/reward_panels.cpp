/*
 * Builds the fortune wheel, the reward calendar, the gameplay spin offer and the star-rating
 * prompts as trees of objects, and points component fields at the objects it makes. Small builders
 * fill one part each; the public ones join them and bind buttons to component operations. Order
 * matters where one part reads another's fields: the wheel's configuration is filled before its
 * segments and lights, and its spin button before the spin timer. The wheel itself is built before
 * any button that opens it.
 */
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
#include "scenes/menu_scene_parts.hpp"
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
// Pointer and pin touch when their centres are closer than 0.1 + 0.15 = 0.25. With ten segments,
// neighbouring pins on the 3.6 rim stand about 2.2 apart, so the pointer meets one at a time.
constexpr float kPointerRadius = 0.1f;
constexpr float kPinRadius = 0.15f;
constexpr float kRimRadius = 3.6f;  // where the pointer's tip and the pins meet
constexpr int kArcPoints = 4;

// A panel that buttons open and close through its switch.
stv::ActiveSwitch& panel(MenuBuild& b, const std::string& name, stv::SceneObject* parent) {
  stv::SceneObject& o = b.object(name, parent);
  auto& sw = o.add_component<stv::ActiveSwitch>();
  // Starts closed, so the button that opens it has to stand outside the panel and call the
  // returned switch.
  o.set_active(false);
  return sw;
}

// Angles run anticlockwise from the positive x axis, so 90 degrees is the top of the wheel: (0,
// radius).
stv::Vec2 on_circle(float radius, float degrees) {
  const float a = degrees * stv::kDeg2Rad;
  return {radius * std::cos(a), radius * std::sin(a)};
}

// Segments run clockwise from the top. With ten prizes the span is 36, so segment 0 is centred at
// 90 degrees and segment 1 at 54, covering 36 to 72. AllReward is read by segment index and needs
// a sprite for each prize.
void build_segments(MenuBuild& b, const WheelContent& content, FortuneWheelConfig& config,
                    stv::SceneObject& wheel) {
  const int segments = static_cast<int>(content.prizes.size());
  const float span = 360.0f / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const float centre = 90.0f - span * static_cast<float>(i);
    stv::SceneObject& segment = b.object("WheelPart" + std::to_string(i), &wheel);
    auto& part = segment.add_component<WheelPart>();
    auto& sprite = segment.add_component<stv::SpriteRenderer>();
    sprite.sprite = config.AllReward[i];
    segment.add_component<SetSortOrder>();
    part.spRend = sprite;
    // The outline starts at the hub and follows the arc from the lower angle to the higher; for
    // segment 0 of ten that is 72, 81, 90, 99 and 108 degrees.
    std::vector<stv::Vec2> outline{{0, 0}};
    for (int p = 0; p <= kArcPoints; ++p)
      outline.push_back(
          on_circle(kWheelRadius, centre - span / 2 + span * static_cast<float>(p) / kArcPoints));
    auto& shape = segment.add_component<stv::PolygonCollider2D>();
    shape.is_trigger = true;
    shape.set_points(std::move(outline));
    part.valueText = b.text("valueText", segment);

    // The pin on the segment's leading edge.
    stv::SceneObject& pin = b.object("pointCollider", &segment);
    // This edge is also the trailing edge of the segment before, so one pin per segment marks
    // every boundary. Of ten segments, segment 0 has its pin at 108 degrees, 18 away from the
    // pointer when it is centred there.
    const stv::Vec2 at = on_circle(kRimRadius, centre + span / 2);
    pin.transform().set_local_position({at.x, at.y, 0});
    pin.add_component<stv::CircleCollider2D>().radius = kPinRadius;
    pin.add_component<stv::SpriteRenderer>().sprite = "wheel_pin";
    part.pointCollider.emplace_back(pin.add_component<DotForSound>());
  }
}

void build_reward_panel(MenuBuild& b, FortuneWheel& wheel, stv::SceneObject& root) {
  stv::SceneObject& rew = b.object("RewPanel", &root, false);
  wheel.RewPanel = rew;
  wheel.RewImage = b.object("RewImage", &rew).add_component<stv::Image>();
  wheel.RewText = b.text("RewText", rew);
  wheel.RewardBtn = b.button("RewardBtn", rew, "Double it", {{wheel, "_2xReward"}}).object();
  wheel.NothanksBtn = b.button("NothanksBtn", rew, "No thanks", {{wheel, "OffRewPanel"}}).object();
  wheel.TryAgainBtn = b.button("TryAgainBtn", rew, "Try again", {{wheel, "TryAgain"}}).object();
}

TimerForSpin& build_spin_timer(MenuBuild& b, FortuneWheel& wheel, stv::SceneObject& root) {
  auto& timer = b.object("timer4Spin", &root, false).add_component<TimerForSpin>();
  // The caption stays when the timer's object hides at a free spin.
  timer.timerText = b.text("timerText", root);
  // Copied from the wheel, so the wheel's spinButton has to be set before this builder runs.
  timer.SpinButton = wheel.spinButton;
  return timer;
}

void build_stars(MenuBuild& b, ReviewHandling& stars, stv::SceneObject& panel) {
  stars.Hand = b.object("Hand", &panel);
  for (int i = 0; i < 5; ++i)
    stars.AllStars.emplace_back(b.object("AllStars" + std::to_string(i), &panel, false));
  // Stars are indexed from 0 but buttons are numbered from 1, and each passes its share of a full
  // rating: the third sends 0.6 and the fifth 1.0.
  for (int n = 1; n <= 5; ++n)
    b.button("FillStarsBtn" + std::to_string(n), panel, std::to_string(n) + (n == 1 ? " star" : " stars"),
             {{stars, "FillStars", 0.2f * static_cast<float>(n)}});
}

// A five-star panel under `root`, with the review object beside it so the review outlives the panel.
stv::SceneObject& build_star_panel(MenuBuild& b, stv::SceneObject& root, const std::string& name) {
  stv::SceneObject& panel = b.object(name, &root);
  auto& stars = panel.add_component<ReviewHandling>();
  stars.ReviewPannel = panel;
  build_stars(b, stars, panel);
  stv::SceneObject& review = b.object("ReviewObject", &root, false);
  review.add_component<ReviewManger>();
  stars.ReviewObject = review;
  panel.set_active(false);
  return panel;
}

}  // namespace

RewardTimer& build_reward_calendar(MenuBuild& b, stv::SceneObject& canvas) {
  b.engine.begin_build();
  stv::SceneObject& root = b.object("RewardTimer", &canvas);
  // The component sits on the root and not on the panel, so closing the panel leaves the
  // calendar's own object active.
  auto& calendar = root.add_component<RewardTimer>();
  calendar.timeRemaining = b.content.scenes.main_menu.dailyRewardTime;
  auto& sw = panel(b, "Panel", &root);
  calendar.Panel = sw.object();
  stv::SceneObject& days = sw.object();
  for (int i = 0; i < RewardTimer::kSlots; ++i) {
    const std::string n = std::to_string(i);
    // The slot index is bound into the call, so the claim buttons share one operation: button 3
    // calls ClaimReward with 3.
    calendar.ClaimBtns[i] = b.button("ClaimBtns" + n, days, "Claim", {{calendar, "ClaimReward", i}}).object();
    calendar.aCTIVATEDrEWARDiMG[i] = b.object("aCTIVATEDrEWARDiMG" + n, &days);
    calendar.Claimed[i] = b.object("Claimed" + n, &days);
    // The three objects of a slot start hidden, so no slot is built showing a state. The list
    // holds the fields' addresses, hence the double dereference.
    for (const auto* ref : {&calendar.ClaimBtns[i], &calendar.aCTIVATEDrEWARDiMG[i], &calendar.Claimed[i]})
      (*ref)->set_active(false);
  }
  calendar.timeText = b.text("timeText", days);
  calendar.timeText2 = b.text("timeText2", days);
  b.button("backBtn", days, "Back", {{calendar, "back"}});
  // Stands on the canvas, because inside the panel it would be hidden along with it.
  b.button("OpenCalendarBtn", canvas, "Daily rewards", {{sw, "SetActive", true}});
  b.engine.end_build();
  return calendar;
}

FortuneWheel& build_fortune_wheel(MenuBuild& b, stv::SceneObject* parent) {
  const WheelContent& wheel_content = b.content.wheel;
  b.engine.begin_build();
  auto& sw = panel(b, "WheelPanel", parent);
  stv::SceneObject& root = sw.object();
  // Inside the panel, so the turn count and spin length are drawn when the wheel is first opened.
  auto& config = b.object("FortuneWheelConfig", &root).add_component<FortuneWheelConfig>();
  config.prizes = wheel_content.prizes;
  config.AllReward = wheel_content.AllReward;
  config.tingSound = {"wheel_ting", 0.15f};
  config.illuminatiDots = {"wheel_light_off", "wheel_light_on"};
  auto& wheel = root.add_component<FortuneWheel>();
  wheel.cost = wheel_content.cost;
  wheel.coinsText = b.text("coinsText", root, "0");
  wheel.remainigs = b.text("remainigs", root);
  wheel.selectedText = b.text("selectedText", root);
  wheel.Selectedimage = b.object("Selectedimage", &root).add_component<stv::Image>();
  // Its click is registered by the wheel itself when it wakes.
  stv::Button& spin = b.button("spinButton", root, "SPIN", {});
  wheel.spinButton = spin;
  wheel.Ad = b.object("Ad", &spin.object());
  wheel.BackBtn = b.button("BackBtn", root, "Back", {{sw, "SetActive", false}}).object();
  wheel.winParticles = b.object("winParticles", &root, false);
  wheel.winParticles->add_component<stv::UiParticles>();
  wheel.timer4Spin = build_spin_timer(b, wheel, root);

  stv::SceneObject& disc = b.object("wheelToRotate", &root);
  wheel.wheelToRotate = disc;
  build_segments(b, wheel_content, config, disc);
  // Two lights per prize, twenty for ten prizes. The count is even, so the off and on sprites
  // alternate and the last light differs from the first. They hang on the root, not on the disc,
  // and so do not turn with it.
  for (int i = 0; i < 2 * static_cast<int>(wheel_content.prizes.size()); ++i) {
    stv::SceneObject& light = b.object("lightObjs" + std::to_string(i), &root);
    auto& sprite = light.add_component<stv::SpriteRenderer>();
    sprite.sprite = config.illuminatiDots[i % 2];
    auto& dot = light.add_component<DotLight>();
    dot.spRend = sprite;
    wheel.lightObjs.emplace_back(dot);
  }
  stv::SceneObject& pointer = b.object("Pointer", &root);
  // At the top of the rim, where the pins pass. As a child of the root it stays put while the disc
  // turns.
  pointer.transform().set_local_position({0, kRimRadius, 0});
  pointer.add_component<stv::Rigidbody2D>();
  pointer.add_component<stv::CircleCollider2D>().radius = kPointerRadius;

  build_reward_panel(b, wheel, root);
  b.engine.end_build();
  return wheel;
}

void build_main_menu_rewards(stv::Engine& engine, const GameContent& content) {
  MenuBuild b{engine, content};
  stv::SceneObject& canvas = b.object("RewardsCanvas", nullptr);
  FortuneWheel& wheel = build_fortune_wheel(b, &canvas);
  // The switch sits on the same object as the FortuneWheel, so the lookup finds it and can be
  // dereferenced; moving either to another object would break this.
  b.button("OpenWheelBtn", canvas, "Fortune wheel",
           {{*wheel.object().get_component<stv::ActiveSwitch>(), "SetActive", true}});
  build_reward_calendar(b, canvas);
}

void build_gameplay_rewards(stv::Engine& engine, const GameContent& content, stv::SceneObject* pause_button) {
  MenuBuild b{engine, content};
  stv::SceneObject& canvas = b.object("RewardsCanvas", nullptr);
  // Built first, in its own begin_build and end_build pair, because the offer's wheel button binds
  // to the switch on it.
  FortuneWheel& wheel = build_fortune_wheel(b, &canvas);

  engine.begin_build();
  stv::SceneObject& root = b.object("AutoAdWithSpin", &canvas);
  auto& countdown = root.add_component<AutoAdWithSpin>();
  countdown.SpinTimeRemaining = content.scenes.gameplay.SpinTimeRemaining;
  countdown.RestartTime = content.scenes.gameplay.SpinRestartTime;
  countdown.ContinueAdverts = content.scenes.gameplay.SpinContinueAdverts;
  countdown.SpinTimeTxt = b.text("SpinTimeTxt", root);
  countdown.AdsLoad = b.object("AdsLoad", &root, false);
  b.text("Notice", *countdown.AdsLoad, "Free spin coming up!");
  countdown.Coin = b.object("Coin", &root);
  countdown.PauseBg = pause_button;
  stv::SceneObject& offer = b.object("offerpanel", &root, false);
  countdown.offerpanel = offer;
  const char* captions[] = {"You won a free spin!", "A free spin is waiting on the wheel.",
                            "Spin the wheel for coins and NOS!"};
  // Each variant is inactive inside an inactive offer, so opening the offer alone shows its
  // buttons but no caption; a variant has to be switched on too.
  for (int i = 0; i < 3; ++i) {
    stv::SceneObject& variant = b.object("MyOfferPanel" + std::to_string(i), &offer, false);
    b.text("Caption", variant, captions[i]);
    countdown.MyOfferPanel.emplace_back(variant);
  }
  b.button("ResetspinTimerBtn", offer, "Continue", {{countdown, "ResetspinTimer"}});
  b.button("BackBtn", offer, "Back", {{countdown, "Back"}});
  b.button("OpenWheelBtn", offer, "Spin the wheel",
           {{*wheel.object().get_component<stv::ActiveSwitch>(), "SetActive", true}});

  stv::SceneObject& prompt_root = b.object("RatingPromo", &canvas);
  auto& prompt = prompt_root.add_component<RatingPromo>();
  prompt.ReviewPanel = build_star_panel(b, prompt_root, "ReviewPanel");
  engine.end_build();
}

void build_rate_us_holder(stv::Engine& engine, const GameContent& content) {
  MenuBuild b{engine, content};
  // The holder outlives scene changes, so a later call finds it here and stops before building a
  // second one.
  if (engine.find_object_of_type<rateUsManager>(true)) return;
  engine.begin_build();
  stv::SceneObject& root = b.object("rateUsManager", nullptr);
  auto& holder = root.add_component<rateUsManager>();
  holder.rateUsObject = build_star_panel(b, root, "rateUsObject");
  // Marked on the root, so the star panel and the review object below it persist too.
  engine.dont_destroy_on_load(root);
  engine.end_build();
}
