// The runner's own test scene: a handful of objects and components registered for tests.
//   Splash:   Keeper (survives scene loads)
//   MainMenu: Environment, Canvas/{ActiveBtn, HiddenBtn (inactive), LockedBtn (not interactable),
//   Group/GroupBtn (group not
//             interactable), Title (text), Bar (image), Volume (slider)}, World/{ProbeObj (Probe, Ticker),
//             Target, Zone (trigger, Sensor), Ball (collider), Car (vehicle)}, A/Dup and B/Dup (one name, two
//             objects)
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

// Reports what the buttons and the script did.
struct Probe : stv::Component {
  int count = 0;
  float ratio = 0;
  bool flag = false;
  std::string label;
  int clicks = 0;  // pointer clicks on its own object
  stv::Ref<stv::SceneObject> target;

  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Send(std::string name);
  void Write(std::string text);
  void Flood(int lines);  // writes that many "flood" lines
  void Play(std::string clip);
  void Advert(std::string format);
  void Open(std::string url);
  void Wifi();
  void Scale(float s);
  // Hides the target after one second of game time.
  void HideLater() { invoke(&Probe::Hide, 1.0); }
  void Hide();
  void Throw();
  // Makes World/Car the player's vehicle.
  void TakeCar();

  void on_pointer_click(const stv::PointerEvent&) override { ++clicks; }
  void on_application_quit() override;
  // Pays 10 "coins" when disabled, as a reward panel does when it closes.
  bool pays_on_disable = false;
  void on_disable() override;

  static void describe(stv::TypeBuilder<Probe>& t);
};

// Reads back what the setup commands set on the services of the game state.
struct Environment : stv::Component {
  bool paused = false;  // the last application pause event
  int roll = 0;         // a draw of the shared random generator
  void Roll();
  // Fetches the remote configuration and activates it.
  void FetchRemote();
  void on_application_pause(bool p) override { paused = p; }
  static void describe(stv::TypeBuilder<Environment>& t);
};

// Counts frames and game time, and reads the input and its own position every frame.
struct Ticker : stv::Component {
  int frames = 0;
  float game_time = 0;
  bool back = false;
  float horizontal = 0;
  float tilt_z = 0;
  float x = 0;
  float throttle = 0, steer = 0;  // inputs of the active player vehicle

  void update() override;
  static void describe(stv::TypeBuilder<Ticker>& t);
};

// Counts the trigger and collision events of its object.
struct Sensor : stv::Component {
  int entered = 0, stayed = 0, exited = 0, hits = 0;
  float speed = 0;
  void on_trigger_enter(stv::Collider&) override { ++entered; }
  void on_trigger_stay(stv::Collider&) override { ++stayed; }
  void on_trigger_exit(stv::Collider&) override { ++exited; }
  void on_collision_enter(const stv::Collision& c) override;
  static void describe(stv::TypeBuilder<Sensor>& t);
};

void register_test_types();
void register_test_scenes(stv::Engine& engine, const GameContent& content);
