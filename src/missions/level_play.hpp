// Mission start points: trigger volumes in the open world. The player's vehicle driving in slows the
// game to a tenth and opens one mission's offer panel; leaving, or declining, closes it. Three of the
// four kinds run a small countdown text on the panel while the player stays inside; it is only shown,
// and starts again from 5 each time it runs out. Where a kind has several start points, the one driven into
// last is its class's `Instance` (the one a decline reaches), and only it or an offering one writes the
// panel's countdown, so idle points elsewhere do not overwrite it.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/text.hpp"

class MissionStartPoint : public stv::Component {
 public:
  // An open offer slows the game to a tenth; its countdown runs from 5 at 7 units per second of game time.
  static constexpr float kOfferTimeScale = 0.1f;
  static constexpr float kCountdownFrom = 5;
  static constexpr float kCountdownRate = 7;

  stv::Ref<stv::Text> Timer;
  // The offer panel this point opens and closes: one of the controller's dialogues, set by the scene.
  stv::Ref<stv::SceneObject> panel;
  float TimeRem = kCountdownFrom;
  bool TimerReset = false;

  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;
  // Closes the offer exactly as leaving the volume does; harmless while no offer is open.
  void declin();

 protected:
  void count_down();
  // Makes this point its class's `Instance`; whether it is.
  virtual void claim() = 0;
  virtual bool claimed() const = 0;
  template <class T>
  static void describe_start_point(stv::TypeBuilder<T>& t);

 private:
  void show_panel(bool shown) const;
};

// The ramp-jump offer.
class Level_Play : public MissionStartPoint {
 public:
  static inline stv::Single<Level_Play> Instance;

  void start() override { Instance = this; }
  void claim() override { Instance = this; }
  bool claimed() const override { return Instance.get() == this; }
  void update() override { count_down(); }

  static void describe(stv::TypeBuilder<Level_Play>& t) { describe_start_point(t); }
};

// The mega-ramp offer (mode 2).
class Level_Play_MegaRamp : public MissionStartPoint {
 public:
  static inline stv::Single<Level_Play_MegaRamp> Instance;

  void start() override { Instance = this; }
  void claim() override { Instance = this; }
  bool claimed() const override { return Instance.get() == this; }
  void update() override { count_down(); }

  static void describe(stv::TypeBuilder<Level_Play_MegaRamp>& t) { describe_start_point(t); }
};

// The race offer (mode 1).
class Level_Play_Race : public MissionStartPoint {
 public:
  static inline stv::Single<Level_Play_Race> Instance;

  void start() override { Instance = this; }
  void claim() override { Instance = this; }
  bool claimed() const override { return Instance.get() == this; }
  void update() override { count_down(); }

  static void describe(stv::TypeBuilder<Level_Play_Race>& t) { describe_start_point(t); }
};

// The wooden-ramp offer (mode 3): no countdown, so its text is never written.
class Level_Play_WoodenRamp : public MissionStartPoint {
 public:
  static inline stv::Single<Level_Play_WoodenRamp> Instance;

  void start() override { Instance = this; }
  void claim() override { Instance = this; }
  bool claimed() const override { return Instance.get() == this; }

  static void describe(stv::TypeBuilder<Level_Play_WoodenRamp>& t) { describe_start_point(t); }
};

template <class T>
void MissionStartPoint::describe_start_point(stv::TypeBuilder<T>& t) {
  t.template property<float>(
       "TimeRem", [](const T& p) { return p.TimeRem; }, [](T& p, float v) { p.TimeRem = v; })
      .template property<bool>(
          "TimerReset", [](const T& p) { return p.TimerReset; }, [](T& p, bool v) { p.TimerReset = v; })
      .op_fn("declin", [](T& p) { p.declin(); });
}
