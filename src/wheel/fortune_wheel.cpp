/*
 * Runs a spin from the button press to the paid prize. A press goes to SpinAfterAd when spins are
 * stored, otherwise through an advert to Spin1; both reach StartSpin, which draws a stop and
 * starts RotateWheel. SelectedReward keeps the reported segment in _selectReward, and that index,
 * not the drawn number, decides the prize. Celebration then calls GivePrize, which pays and opens
 * the reward panel. The spinning flag is set from the start of RotateWheel until GivePrize and
 * blocks a second turn.
 */
#include "wheel/fortune_wheel.hpp"

#include <algorithm>

#include "ads/ads_package_handler.hpp"
#include "ads/analytics_events.hpp"
#include "core/game_controller.hpp"
#include "core/game_prefs.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "wheel/fortune_wheel_config.hpp"

namespace {

constexpr int kSegmentsPerDraw = 11;  // k = 0..10 inclusive

// What a segment's reward panel says and offers, by segment.
enum class Prize { FreeSpin, Coins, TryAgain, Nos, Other };

// Fixed by segment number, independent of the coin values in the config. The cases cover 0 to 9,
// so reordering the wheel means changing this switch too.
Prize prize_kind(int segment) {
  switch (segment) {
    case 0:
    case 7:
      return Prize::FreeSpin;
    case 1:
    case 9:
    case 3:
    case 6:
      return Prize::Coins;
    case 2:
    case 4:
      return Prize::TryAgain;
    case 5:
    case 8:
      return Prize::Nos;
    default:
      return Prize::Other;
  }
}

constexpr PayReason kPrize{"FortuneWheel.GivePrize"};
constexpr PayReason kDoubled{"FortuneWheel._2xRewardAfterAd", PayCause::Advert};

// Adds NOS charges; the HUD shows them only where a gameplay controller exists.
void add_nos(int charges, const PayReason& why) {
  SaveKeys::NOS.add(charges, why);
  if (GameController* gc = GameController::instance.get()) gc->ChangeNosValue();
}

void set_text(const stv::Ref<stv::Text>& text, std::string value) {
  if (stv::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace

FortuneWheel* FortuneWheel::Instance() {
  stv::Ref<FortuneWheel>& kept = stv::single<FortuneWheel>();
  if (!kept) kept = stv::Engine::current().find_object_of_type<FortuneWheel>(true);
  return kept.get();
}

void FortuneWheel::awake() {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  if (config) dots = config->illuminatiDots;
  if (TimerForSpin* timer = timer4Spin.get()) {
    timer->object().set_active(true);
    if (stv::Text* caption = timer->timerText.get())
      caption->object().set_active(SaveKeys::FirstTime.get() != 0);
  }
  if (stv::Button* button = spinButton.get()) {
    button->on_click.add_persistent(*this, "onClickSpinNow");
    button->interactable = true;
  }
  spinning = false;
  const int segments = config ? static_cast<int>(config->prizes.size()) : 0;
  // Whole degrees per segment: 10 prizes give 36. An empty table or a missing config gives 0
  // instead of a division by zero.
  anglePerReward = segments > 0 ? static_cast<float>(360 / segments) : 0.0f;
  audSource.clear();
  for (int i = 0; i < kTickSources; ++i) {
    auto& source = object().add_component<stv::AudioSource>();
    source.play_on_awake = false;
    source.loop = false;
    audSource.emplace_back(source);
  }
  stop_all_routines();
}

void FortuneWheel::on_enable() {
  ChangeAdStatus();
  set_text(coinsText, std::to_string(SaveData::Instance().Coins()));
}

// One zero goes in front, so 3 spins read 03. The Ad object appears when none are left, which is
// when a press leads to an advert.
void FortuneWheel::ChangeAdStatus() {
  const int spins = SaveKeys::SpinAvail.get();
  set_text(remainigs, "0" + std::to_string(spins));
  set_shown(Ad, spins <= 0);
}

// ---------------------------------------------------------------- spinning

void FortuneWheel::onClickSpinNow() {
  show(NothanksBtn);
  AnalyticsEvents::Log_Event("OnclickSpin_Pressed");
  // The back button stays until the wheel really turns: an advert that never comes must not leave the
  // panel without a way out.
  if (SaveKeys::SpinAvail.get() > 0) {
    SpinAfterAd();
    return;
  }
  // The free spin can wake the button mid-turn; an advert watched now would pay for a spin that the
  // turning wheel ignores.
  if (spinning) return;
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->Show_RAD(stv::weak_callback(*this, &FortuneWheel::Spin1));
}

void FortuneWheel::SpinAfterAd() {
  bool& free_spin = TimerForSpin::isSpinActivated();
  // The stored spin is spent only when the wheel turns for it.
  if (spinning) return;
  // The cost is compared, not deducted: with cost 50 and 30 coins the call ends here, before a
  // stored spin is spent, unless the free spin is active.
  if (SaveData::Instance().Coins() < cost && !free_spin) return;
  SaveKeys::SpinAvail.add(-1, {"FortuneWheel.SpinAfterAd"});
  free_spin = false;
  turn();
}

void FortuneWheel::Spin1() {
  TimerForSpin::isSpinActivated() = false;
  // The wheel was closed while its advert played: the spin it paid for is kept for the next visit.
  if (!object().active_in_hierarchy()) {
    SaveKeys::SpinAvail.add(1, {"FortuneWheel.Spin1", PayCause::Advert});
    return;
  }
  turn();
}

void FortuneWheel::turn() {
  // GivePrize makes the button usable again.
  if (stv::Button* button = spinButton.get()) button->interactable = false;
  StartSpin();
  if (TimerForSpin* timer = timer4Spin.get()) {
    // The countdown to the next free spin runs again from the stamp the free spin left.
    timer->object().set_active(true);
    if (stv::Text* caption = timer->timerText.get()) caption->object().set_active(true);
  }
}

void FortuneWheel::StartSpin() {
  if (spinning) return;
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  if (!config || config->prizes.empty()) {
    engine().log().error("FortuneWheel: no prize table; the wheel does not turn.");
    return;
  }
  const int last = SaveKeys::RadomValue.get();
  // Draws 0 to 10 until the number differs from the saved one. With 10 prizes, k = 10 is a full
  // 360 degrees and rests at the same angle as k = 0.
  int k = engine().random().range(0, kSegmentsPerDraw);
  while (k == last) k = engine().random().range(0, kSegmentsPerDraw);
  SaveKeys::RadomValue.set(k);
  // Whole turns plus the offset of stop k: a multiplier of 2, 36 degrees per segment and k = 3
  // give 720 + 108 = 828.
  const float target =
      static_cast<float>(config->speedMultiplier * 360) + anglePerReward * static_cast<float>(k);
  hide(BackBtn);
  stop_all_routines();
  start_routine(RotateWheel(static_cast<float>(config->duration), target));
}

// Computes each angle from the elapsed share of the time instead of adding steps, so uneven frames
// do not shift the stop. From 108 to 828 the delta is 720, and a curve value of 0.5 puts the wheel
// at 468.
stv::Routine FortuneWheel::RotateWheel(float time, float target) {
  spinning = true;
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  // A copy, so the easing holds for the whole turn even if the config goes away between frames.
  const EasingCurve curve = config ? config->animationCurve : EasingCurve{};
  float elapsed = 0;
  const auto rotate = [this](float z) {
    if (stv::SceneObject* wheel = wheelToRotate.get()) wheel->transform().set_euler_angles({0, 0, z});
  };
  const stv::SceneObject* wheel = wheelToRotate.get();
  const float start = wheel ? wheel->transform().euler_angles().z : 0.0f;
  const float delta = target - start;
  while (elapsed < time) {
    rotate(start + delta * curve.evaluate(elapsed / time));
    elapsed += engine().time().delta_time;
    co_await stv::next_frame();
  }
  // The loop ends without drawing the end of the curve, so the exact target is set here.
  rotate(start + delta);
  // One physics step, so the pointer has reported the segment the wheel came to rest on.
  co_await stv::fixed_step();
  start_routine(Celebration());
  count_up_prize();
}

stv::Routine FortuneWheel::Celebration() {
  show(winParticles);
  // This wait of 2.5 seconds outlasts the 1.5-second count-up, so the stop_all_routines in
  // GivePrize does not cut the numbers short.
  co_await stv::seconds(kCelebration);
  hide(winParticles);
  GivePrize();
}

// Clamps to the table: with 10 prizes, 12 becomes 9 and -1 becomes 0. The index is stored even
// when the wheel stands still, but then the text is cleared and the picture stays; the panel flows
// use this by passing 0.
void FortuneWheel::SelectedReward(int value) {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  const int segments = config ? static_cast<int>(config->prizes.size()) : 0;
  _selectReward = std::clamp(value, 0, std::max(segments - 1, 0));
  if (!spinning) {
    set_text(selectedText, "");
    return;
  }
  if (!config || segments == 0) return;
  if (stv::Image* image = Selectedimage.get();
      image && _selectReward < static_cast<int>(config->AllReward.size()))
    image->sprite = config->AllReward[_selectReward];
  set_text(selectedText, FortuneWheelConfig::GetValueFormated(config->prizes[_selectReward]));
}

// An index outside the table, or no table, is worth 0, so callers can add the result unchecked.
int FortuneWheel::prize_of(int segment) const {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  if (!config || segment < 0 || segment >= static_cast<int>(config->prizes.size())) return 0;
  return config->prizes[segment];
}

// Has to run before the prize is added to the save. With 1000 coins and a prize of 500 it counts
// from 1000 to 1500; after the payment it would count from 1500 to 2000.
void FortuneWheel::count_up_prize() {
  const int balance = SaveData::Instance().Coins();
  start_routine(IncrementRoutine(coinsText, balance + prize_of(_selectReward), balance));
}

// ---------------------------------------------------------------- the prize and the reward panel

void FortuneWheel::GivePrize() {
  // This also stops the Celebration routine that makes the call, so GivePrize has to stay its last
  // step.
  stop_all_routines();
  spinning = false;
  const int segment = _selectReward;
  // A segment pays what its panel names: a spin for "FREE SPIN", a charge for "NOS", else its coins.
  switch (prize_kind(segment)) {
    case Prize::FreeSpin:
      SaveKeys::SpinAvail.add(1, kPrize);
      break;
    case Prize::Nos:
      add_nos(1, kPrize);
      break;
    default:
      break;
  }
  // Runs for every kind of prize, so a free-spin, NOS or try-again segment also pays the coins its
  // table entry holds; 0 adds nothing.
  SaveData::Instance().add_coins(prize_of(segment), kPrize);
  if (stv::Image* image = RewImage.get())
    if (const stv::Image* selected = Selectedimage.get()) image->sprite = selected->sprite;
  RewardCheck();
  show(RewPanel);
  if (stv::Button* button = spinButton.get()) button->interactable = true;
  ChangeAdStatus();
  show(BackBtn);
}

// Offers either the doubling button or the try-again button, never both. Other leaves the caption
// and buttons as they were.
void FortuneWheel::RewardCheck() {
  engine().log().plain("Rew" + std::to_string(_selectReward));
  const auto offer = [this](const char* caption, bool doubled) {
    set_text(RewText, caption);
    set_shown(RewardBtn, doubled);
    set_shown(TryAgainBtn, !doubled);
  };
  switch (prize_kind(_selectReward)) {
    case Prize::FreeSpin:
      offer("FREE SPIN", true);
      break;
    case Prize::Coins:
      offer(std::to_string(prize_of(_selectReward)).c_str(), true);
      break;
    case Prize::TryAgain:
      offer("TRY AGAIN", false);
      break;
    case Prize::Nos:
      offer("NOS", true);
      break;
    case Prize::Other:
      break;
  }
}

void FortuneWheel::_2xReward() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->Show_RAD(stv::weak_callback(*this, &FortuneWheel::_2xRewardAfterAd));
  else
    RewShowOff();  // without adverts the panel's buttons only close it
}

// GivePrize has already paid once, so this adds one more share: a segment of 500 shows 1000 but
// adds 500. The count-up comes before add_coins because it starts from the current balance, and
// SelectedReward(0) comes last because the count-up still reads the index.
void FortuneWheel::_2xRewardAfterAd() {
  const int segment = _selectReward;
  engine().log().plain("Rew" + std::to_string(segment));
  switch (prize_kind(segment)) {
    case Prize::Coins: {
      const int prize = prize_of(segment);
      set_text(RewText, std::to_string(2 * prize));
      count_up_prize();
      SaveData::Instance().add_coins(prize, kDoubled);
      break;
    }
    case Prize::Nos:
      set_text(RewText, "NOS");
      add_nos(1, kDoubled);
      break;
    case Prize::TryAgain:
      set_text(RewText, "TRY AGAIN");
      break;
    case Prize::FreeSpin:
      set_text(RewText, "FREE SPIN");
      SaveKeys::SpinAvail.add(1, kDoubled);
      break;
    case Prize::Other:
      break;
  }
  ChangeAdStatus();
  hide(RewardBtn);
  hide(NothanksBtn);
  invoke(&FortuneWheel::RewShowOff, 1.0);
  SelectedReward(0);
}

void FortuneWheel::TryAgain() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->Show_RAD(stv::weak_callback(*this, &FortuneWheel::TryAgainAD));
  else
    RewShowOff();
}

// Stores the spin that the advert paid for, then runs the button's own handler, which finds it in
// the count and lets SpinAfterAd spend it.
void FortuneWheel::TryAgainAD() {
  SelectedReward(0);
  hide(RewPanel);
  SaveKeys::SpinAvail.add(1, {"FortuneWheel.TryAgainAD", PayCause::Advert});
  const int spins = SaveKeys::SpinAvail.get();
  set_text(remainigs, "Remaining Spins :" + std::to_string(spins));
  onClickSpinNow();
}

void FortuneWheel::OffRewPanel() {
  AdsPackageHandler* ads = AdsPackageHandler::find();
  // A nonzero Spin key or a missing advert handler closes the panel at once; otherwise the close
  // is left to the interstitial's callback.
  if (SaveKeys::Spin.get() != 0 || !ads)
    RewShowOff();
  else
    ads->ShowInt(stv::weak_callback(*this, &FortuneWheel::RewShowOff), false);
}

void FortuneWheel::RewShowOff() {
  SelectedReward(0);
  hide(RewPanel);
}

// ---------------------------------------------------------------- presentation

stv::Routine FortuneWheel::IncrementRoutine(stv::Ref<stv::Text> l, int targetValue, int startingValue) {
  float elapsed = 0;
  set_text(l, std::to_string(startingValue));
  co_await stv::next_frame();
  while (true) {
    elapsed += engine().time().delta_time;
    const float t = std::clamp(elapsed / static_cast<float>(kCountUp), 0.0f, 1.0f);
    // Linear in time: from 1000 to 1500, 0.75 of the 1.5 seconds gives t = 0.5 and the text 1,250.
    const float value =
        static_cast<float>(startingValue) + static_cast<float>(targetValue - startingValue) * t;
    set_text(l, FortuneWheelConfig::GetValueFormated(static_cast<int>(value)));
    if (elapsed >= kCountUp) break;
    co_await stv::next_frame();
  }
  // Writes the integer target itself, since a float cannot hold every whole number above
  // 16,777,216.
  set_text(l, FortuneWheelConfig::GetValueFormated(targetValue));
}

// Takes the first source that is not playing, so ticks can overlap; when all are busy the new tick
// is dropped and none is cut off.
void FortuneWheel::PlayHitClip() {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  for (const stv::Ref<stv::AudioSource>& ref : audSource) {
    stv::AudioSource* source = ref.get();
    if (!source || source->is_playing()) continue;
    if (config) source->clip = config->tingSound;
    source->play();
    return;
  }
}

// Mirrors the saved balance into the preference named by GameCurrencyPlayerPref. The flush is
// immediate because a paused app may be ended without a quit call.
void FortuneWheel::copy_coins() {
  IntKey{GameCurrencyPlayerPref}.set(SaveData::Instance().Coins());
  prefs().flush();
}

void FortuneWheel::on_application_pause(bool paused) {
  if (paused) copy_coins();
}

void FortuneWheel::on_application_quit() {
  copy_coins();
}

// SelectedReward is registered with its setter, so a value written by name is clamped like a
// direct call.
void FortuneWheel::describe(stv::TypeBuilder<FortuneWheel>& t) {
  t.field("spinning", &FortuneWheel::spinning)
      .field("cost", &FortuneWheel::cost)
      .field("anglePerReward", &FortuneWheel::anglePerReward)
      .field("GameCurrencyPlayerPref", &FortuneWheel::GameCurrencyPlayerPref)
      .property("SelectedReward", &FortuneWheel::SelectedReward, &FortuneWheel::SelectedReward)
      .op("onClickSpinNow", &FortuneWheel::onClickSpinNow)
      .op("Spin1", &FortuneWheel::Spin1)
      .op("SpinAfterAd", &FortuneWheel::SpinAfterAd)
      .op("StartSpin", &FortuneWheel::StartSpin)
      .op("GivePrize", &FortuneWheel::GivePrize)
      .op("_2xReward", &FortuneWheel::_2xReward)
      .op("_2xRewardAfterAd", &FortuneWheel::_2xRewardAfterAd)
      .op("TryAgain", &FortuneWheel::TryAgain)
      .op("TryAgainAD", &FortuneWheel::TryAgainAD)
      .op("OffRewPanel", &FortuneWheel::OffRewPanel)
      .op("RewShowOff", &FortuneWheel::RewShowOff)
      .op("ChangeAdStatus", &FortuneWheel::ChangeAdStatus)
      .op("PlayHitClip", &FortuneWheel::PlayHitClip)
      .op("HitStart", &FortuneWheel::HitStart);
}
