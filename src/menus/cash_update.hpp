// A text that shows the coin or the gem balance. It follows the balance's change callback exactly
// while enabled and refreshes on its first start, not when enabled again.
#pragma once

#include "core/multicast.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/text.hpp"

class SaveData;

class CashUpdate : public stv::Component {
 public:
  stv::Ref<stv::Text> CashText;
  stv::Ref<stv::Text> GemsText;
  // Which balance this display shows; coins win when both are set.
  bool cash = false;
  bool gems = false;
  // The game state's SaveData, which outlives every object.
  SaveData* database = nullptr;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;

  void updateCash();

  static void describe(stv::TypeBuilder<CashUpdate>& t);

 private:
  Multicast* followed();
  // The balance subscribed to while enabled (the flags may change in between).
  Multicast* subscribed_to_ = nullptr;
  Multicast::Token subscription_ = 0;
};
