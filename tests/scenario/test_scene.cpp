/*
 * Builds two small scenes and the components that tests drive and observe through names given as
 * text. Probe's ops each push one effect into an engine service, the log or the prefs, while
 * Ticker and Sensor store what they see during updates and collisions. Environment mostly reads
 * simulated services at the moment a property is asked for. The describe functions tie text names
 * to members, and the menu's click listeners depend on those names too. The components share no
 * state directly; they meet through the engine's services and the objects that the scene builder
 * wires together.
 */
#include "scenario/test_scene.hpp"

#include "core/game_prefs.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/device.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/os_bridge.hpp"
#include "platform/sim/remote_config.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_types.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"

void Probe::Send(std::string name) {
  engine().service<stv::SimulatedAnalytics>().log_event(name);
}
void Probe::Write(std::string text) {
  engine().log().plain(text);
}
// Writes the same text every time, so the lines cannot be told apart by content. A count of zero
// or less writes nothing.
void Probe::Flood(int lines) {
  for (int i = 0; i < lines; ++i) engine().log().plain("flood");
}
// Adds the play record straight to the service, stamped with this object's name and the current
// frame, so no audio source component is needed.
void Probe::Play(std::string clip) {
  engine().service<stv::AudioPlays>().add({clip, object().name(), engine().time().frame_count, true, 1});
}
// The format text must be one that parse_shown_format accepts, because its result is dereferenced
// without a check.
void Probe::Advert(std::string format) {
  engine().service<stv::ShownAds>().record(
      {*stv::parse_shown_format(format), "unit", engine().time().frame_count});
}
void Probe::Open(std::string url) {
  engine().service<stv::Application>().open_url(url);
}
void Probe::Wifi() {
  auto& os = engine().service<stv::SimulatedOsBridge>();
  os.start_activity(os.current_activity(), {"android.settings.WIFI_SETTINGS"});
}
void Probe::Scale(float s) {
  engine().set_time_scale(s);
}
// Does nothing while target is unset; build_menu points it at the object named "Target".
void Probe::Hide() {
  if (target) target->set_active(false);
}
void Probe::Throw() {
  throw std::out_of_range("index 7 of 3");
}
// Looks the car up by name at call time and does nothing if none is found. An object called "Car"
// must carry a VehicleController, since the component pointer is dereferenced directly.
void Probe::TakeCar() {
  if (stv::SceneObject* car = engine().find("Car"))
    engine().service<stv::VehicleManager>().register_player(*car->get_component<stv::VehicleController>());
}
// Leaves a mark in the prefs from which a test can tell that the quit callback ran.
void Probe::on_application_quit() {
  prefs().set_int("quit_seen", 1);
}
// Adds to the stored balance on every disable, not just the first: starting at 5 coins, two
// disables give 25. The flag keeps other tests' prefs untouched.
void Probe::on_disable() {
  if (pays_on_disable) prefs().set_int("coins", prefs().get_int("coins") + 10);
}

// The text names are what callers use, and they can differ from the C++ ones, as "paysOnDisable"
// does. Renaming "Bump" here also means changing the listeners set up in button and build_menu.
void Probe::describe(stv::TypeBuilder<Probe>& t) {
  t.field("count", &Probe::count)
      .field("paysOnDisable", &Probe::pays_on_disable)
      .field("ratio", &Probe::ratio)
      .field("flag", &Probe::flag)
      .field("label", &Probe::label)
      .property<int>("clicks", [](const Probe& p) { return p.clicks; })
      .op("Bump", &Probe::Bump)
      .op("Add", &Probe::Add)
      .op("Send", &Probe::Send)
      .op("Write", &Probe::Write)
      .op("Flood", &Probe::Flood)
      .op("Play", &Probe::Play)
      .op("Advert", &Probe::Advert)
      .op("Open", &Probe::Open)
      .op("Wifi", &Probe::Wifi)
      .op("Scale", &Probe::Scale)
      .op("HideLater", &Probe::HideLater)
      .op("Hide", &Probe::Hide)
      .op("Throw", &Probe::Throw)
      .op("TakeCar", &Probe::TakeCar);
}

// Stores the draw in a field, so repeated reads give the same number until the next Roll.
void Environment::Roll() {
  roll = engine().random().range(0, 1000000);
}

// Activation runs inside the fetch callback, so it cannot come before the fetch reports back. The
// lambda holds the service by reference, which must therefore outlive the pending fetch.
void Environment::FetchRemote() {
  auto& remote = engine().service<stv::SimulatedRemoteConfig>();
  remote.fetch(0, [&remote] { remote.activate([](bool) {}); });
}

// Apart from the two fields, each value is computed on read, so a change in a service shows up at
// once with nothing to refresh.
void Environment::describe(stv::TypeBuilder<Environment>& t) {
  using E = Environment;
  // Every value other than Fill reads as "nofill". The getters capture this helper by copy because
  // it is local to describe.
  const auto fill = [](stv::AdFill f) { return std::string(f == stv::AdFill::Fill ? "fill" : "nofill"); };
  t.field("paused", &E::paused)
      .field("roll", &E::roll)
      .op("Roll", &E::Roll)
      .op("FetchRemote", &E::FetchRemote)
      .property<std::string>(
          "platform",
          [](const E& e) {
            return std::string(e.engine().service<stv::Application>().is_android() ? "android" : "desktop");
          })
      .property<std::string>("version",
                             [](const E& e) { return e.engine().service<stv::Application>().version(); })
      .property<int>("memory",
                     [](const E& e) { return e.engine().service<stv::Device>().system_memory_mb(); })
      .property<bool>("online", [](const E& e) { return e.engine().service<stv::Network>().reachable(); })
      .property<std::string>("clock",
                             [](const E& e) { return e.engine().service<stv::Clock>().now().to_string(); })
      .property<float>("frame_time", [](const E& e) { return e.engine().time().unscaled_delta_time; })
      .property<std::string>(
          "rewarded",
          [fill](const E& e) {
            return fill(e.engine().service<stv::AdsPolicy>().primary_fill(stv::AdFormat::Rewarded, ""));
          })
      .property<std::string>(
          "banner",
          [fill](const E& e) {
            return fill(e.engine().service<stv::AdsPolicy>().primary_fill(stv::AdFormat::Banner, ""));
          })
      .property<std::string>("secondary_interstitial",
                             [fill](const E& e) {
                               return fill(e.engine().service<stv::AdsPolicy>().secondary_fill(
                                   stv::PlacementKind::Interstitial));
                             })
      .property<std::string>(
          "secondary_rewarded",
          [fill](const E& e) {
            return fill(e.engine().service<stv::AdsPolicy>().secondary_fill(stv::PlacementKind::Rewarded));
          })
      .property<bool>(
          "viewer_skips",
          [](const E& e) { return e.engine().service<stv::AdsPolicy>().viewer() == stv::ViewerAction::Skip; })
      .property<float>("init_delay",
                       [](const E& e) { return float(e.engine().service<stv::AdsPolicy>().init_delay()); })
      .property<float>("load_delay",
                       [](const E& e) { return float(e.engine().service<stv::AdsPolicy>().load_delay()); })
      .property<float>("live",
                       [](const E& e) {
                         return float(e.engine().service<stv::SimulatedRemoteConfig>().get_double("live"));
                       })
      .property<bool>("fetch_failed", [](const E& e) {
        // Only an outright Failure gives true, so false does not prove that a fetch has succeeded
        // or even been made.
        return e.engine().service<stv::SimulatedRemoteConfig>().last_fetch_status() ==
               stv::FetchStatus::Failure;
      });
}

// Samples input and position once per update. Fifty updates with a delta_time of 0.02 leave frames
// at 50 and game_time near 1.0; Environment's frame_time reads the unscaled delta instead.
void Ticker::update() {
  ++frames;
  game_time += engine().time().delta_time;
  auto& input = engine().service<stv::Input>();
  back = input.get_key(stv::Key::Back);
  horizontal = input.get_axis("Horizontal");
  tilt_z = input.acceleration().z;
  x = transform().position().x;
  // Without an active player, throttle and steer keep their last values, so a nonzero reading does
  // not show that a player is still active.
  if (auto* player = engine().service<stv::VehicleManager>().active_player()) {
    throttle = player->inputs().throttle;
    steer = player->inputs().steer;
  }
}

void Ticker::describe(stv::TypeBuilder<Ticker>& t) {
  t.field("frames", &Ticker::frames)
      .field("game_time", &Ticker::game_time)
      .field("back", &Ticker::back)
      .field("horizontal", &Ticker::horizontal)
      .field("tilt_z", &Ticker::tilt_z)
      .field("x", &Ticker::x)
      .field("throttle", &Ticker::throttle)
      .field("steer", &Ticker::steer);
}

// Counts every collision but keeps only the latest speed: impacts at 2, 5 and 1 leave hits at 3
// and speed at 1.
void Sensor::on_collision_enter(const stv::Collision& c) {
  ++hits;
  speed = c.relative_speed();
}

void Sensor::describe(stv::TypeBuilder<Sensor>& t) {
  t.field("entered", &Sensor::entered)
      .field("stayed", &Sensor::stayed)
      .field("exited", &Sensor::exited)
      .field("hits", &Sensor::hits)
      .field("speed", &Sensor::speed);
}

void register_test_types() {
  stv::register_ui_types();
  stv::register_physics_types();
  stv::register_vehicle_package_types();
  stv::registry().add<Probe>("Probe");
  stv::registry().add<Ticker>("Ticker");
  stv::registry().add<Sensor>("Sensor");
  stv::registry().add<Environment>("Environment");
}

namespace {

// The listener stores the op's name as text, so it must match the one in Probe::describe.
// Returning the component lets the caller adjust the button's state afterwards.
stv::Button& button(stv::Engine& e, stv::SceneObject& parent, const char* name, Probe& probe) {
  auto& b = e.create_object(name, &parent).add_component<stv::Button>();
  b.on_click.add_persistent(stv::Ref<stv::Component>(probe), "Bump");
  return b;
}

// The probe is created before the canvas because every button, and the slider, needs it as
// listener target.
void build_menu(stv::Engine& e) {
  e.create_object("Env").add_component<Environment>();
  auto& world = e.create_object("World");
  auto& probe_obj = e.create_object("ProbeObj", &world);
  auto& probe = probe_obj.add_component<Probe>();
  probe_obj.add_component<Ticker>();
  probe.target = e.create_object("Target", &world);
  auto& zone = e.create_object("Zone", &world);
  zone.add_component<stv::BoxCollider>().set_trigger(true);
  zone.add_component<Sensor>();
  e.create_object("Ball", &world).add_component<stv::BoxCollider>();
  // TakeCar relies on both this name and the VehicleController added below.
  auto& car = e.create_object("Car", &world);
  car.add_component<stv::RigidBody>();
  car.add_component<stv::BoxCollider>();
  car.add_component<stv::VehicleController>();
  // Two objects share a name under different parents, so the name alone is ambiguous and only the
  // parent tells them apart.
  e.create_object("Dup", &e.create_object("A"));
  e.create_object("Dup", &e.create_object("B"));

  auto& canvas = e.create_object("Canvas");
  button(e, canvas, "ActiveBtn", probe);
  // Here the whole object is inactive, whereas LockedBtn stays active and only its component
  // refuses interaction.
  button(e, canvas, "HiddenBtn", probe).object().set_active(false);
  button(e, canvas, "LockedBtn", probe).interactable = false;
  auto& group = e.create_object("Group", &canvas);
  auto& g = group.add_component<stv::CanvasGroup>();
  // The block sits on the parent group; GroupBtn's own interactable flag is left alone, so
  // checking the button by itself does not reveal it.
  g.interactable = false;
  g.set_alpha(0.5f);
  button(e, group, "GroupBtn", probe);
  auto& title = e.create_object("Title", &canvas).add_component<stv::Text>();
  title.text = "Hello world";
  title.color = stv::Color::red();
  e.create_object("Bar", &canvas).add_component<stv::Image>().set_fill_amount(0.25f);
  auto& volume = e.create_object("Volume", &canvas).add_component<stv::Slider>();
  // Set before the listener is attached, so the initial 0.5 cannot trigger "Bump".
  volume.set_value(0.5f);
  volume.on_value_changed.add_persistent(stv::Ref<stv::Component>(probe), "Bump");
}

}  // namespace

void register_test_scenes(stv::Engine& engine, const GameContent&) {
  // Keeper is marked to survive scene changes, so it should still exist once MainMenu has replaced
  // Splash.
  engine.scenes().register_scene(
      {"Splash", 0, [](stv::Engine& e) { e.dont_destroy_on_load(e.create_object("Keeper")); }});
  engine.scenes().register_scene({"MainMenu", 1, build_menu});
}
