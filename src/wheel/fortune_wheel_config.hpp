// The wheel's prize table and spin tuning, one per scene: the coin value and picture of each segment,
// the tick sound, the turn count and spin length drawn when it starts, and the easing of a turn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "wheel/easing_curve.hpp"

class FortuneWheelConfig : public stv::Component {
 public:
  // Found by a type search of the loaded scenes on first use, then kept; null when there is none.
  static FortuneWheelConfig* Instance();

  std::vector<int> prizes = std::vector<int>(10, 0);
  stv::AudioClip tingSound;
  int speedMultiplier = 1;
  int duration = 2;
  bool timedTurn = false;
  std::array<std::string, 2> illuminatiDots;
  EasingCurve animationCurve;
  std::vector<std::string> AllReward;

  void start() override;

  // Thousands separators, no decimals: 1700 reads "1,700".
  static std::string GetValueFormated(int val);

  static void describe(stv::TypeBuilder<FortuneWheelConfig>& t);
};
