// The fortune wheel's controller, one per panel: the spin button with stored spins, the free spin and the
// rewarded advert; the turn to a drawn stop; the celebration and the prize; the reward panel's double,
// try-again and close flows; the tick sounds and the coin count-up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "wheel/timer_for_spin.hpp"

class DotLight;

class FortuneWheel : public stv::Component {
 public:
  static constexpr int kTickSources = 5;
  static constexpr double kCelebration = 2.5;
  static constexpr double kCountUp = 1.5;

  // Found by a type search of the loaded scenes on first use, then kept; null when there is none.
  static FortuneWheel* Instance();

  stv::Ref<stv::Button> spinButton;
  stv::Ref<stv::Text> coinsText;
  stv::Ref<stv::Text> selectedText;
  stv::Ref<stv::Image> Selectedimage;
  stv::Ref<stv::Image> RewImage;
  stv::Ref<TimerForSpin> timer4Spin;
  std::string GameCurrencyPlayerPref = "COINS_COUNT";
  stv::Ref<stv::SceneObject> wheelToRotate;
  stv::Ref<stv::SceneObject> winParticles;
  int _selectReward = 0;
  int cost = 0;
  std::vector<stv::Ref<stv::AudioSource>> audSource;
  std::vector<stv::Ref<DotLight>> lightObjs;
  std::array<std::string, 2> dots;
  bool spinning = false;
  float anglePerReward = 0;
  stv::Ref<stv::SceneObject> Ad;
  stv::Ref<stv::SceneObject> BackBtn;
  stv::Ref<stv::SceneObject> RewPanel;
  stv::Ref<stv::SceneObject> RewardBtn;
  stv::Ref<stv::SceneObject> NothanksBtn;
  stv::Ref<stv::SceneObject> TryAgainBtn;
  stv::Ref<stv::Text> remainigs;
  stv::Ref<stv::Text> RewText;

  void awake() override;
  void on_enable() override;
  void on_application_pause(bool paused) override;
  void on_application_quit() override;

  void onClickSpinNow();
  void Spin1();
  void SpinAfterAd();
  void StartSpin();
  int SelectedReward() const { return _selectReward; }
  void SelectedReward(int value);
  void GivePrize();
  void RewardCheck();
  void _2xReward();
  void _2xRewardAfterAd();
  void TryAgain();
  void TryAgainAD();
  void OffRewPanel();
  void RewShowOff();
  void ChangeAdStatus();
  void PlayHitClip();
  void HitStart() { PlayHitClip(); }

  stv::Routine RotateWheel(float time, float target);
  stv::Routine IncrementRoutine(stv::Ref<stv::Text> l, int targetValue, int startingValue);

  static void describe(stv::TypeBuilder<FortuneWheel>& t);

 private:
  stv::Routine Celebration();
  // Turns the wheel for a spin that was paid for (a stored spin, the free spin or an advert).
  void turn();
  int prize_of(int segment) const;
  void count_up_prize();
  void copy_coins();
};
