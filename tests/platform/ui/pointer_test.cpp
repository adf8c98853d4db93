/*
 * Checks how taps, presses and releases reach UI objects, given either the object itself or a
 * point on the screen. What the pointer is asked to do waits for the next engine.frame, so the
 * tests act, run a frame and then compare the journal, where probes and listeners add lines as
 * events arrive. The pointer's list of clicks tells whether a click was taken or why it was
 * refused. The tests that use points run on a half-size screen and also follow what the input
 * model's mouse sees.
 */
#include "platform/ui/pointer.hpp"

#include "platform/input/input.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_particles.hpp"
#include "ui_fixture.hpp"

using stv::Button;
using stv::ClickRefusal;
using stv::SceneObject;

namespace {

class PointerTest : public UiTest {
 protected:
  stv::Pointer& pointer = engine.service<stv::Pointer>();
};

// The whole journal is compared, so order counts: the live probe hears down, up and click before
// the button's listener runs. If the second, disabled probe were heard too, its lines would appear
// twice.
TEST_F(PointerTest, TapDeliversDownUpClickToEveryLiveComponentThenTheButtonListeners) {
  SceneObject& canvas = engine.create_object("Canvas");
  SceneObject& btn = engine.create_object("PlayBtn", &canvas);
  probe(btn);
  auto& b = btn.add_component<Button>();
  probe(btn).set_enabled(false);  // a disabled component hears nothing
  b.on_click.add_listener([&](const stv::Value&) { journal.push_back("on_click"); });

  pointer.tap(btn);
  EXPECT_TRUE(journal.empty()) << "delivered before the Input phase";
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"PlayBtn.down", "PlayBtn.up", "PlayBtn.click", "on_click"}));
  ASSERT_EQ(pointer.clicks().size(), 1u);
  EXPECT_EQ(pointer.clicks()[0].object, "Canvas/PlayBtn");
  EXPECT_EQ(pointer.clicks()[0].frame, 1);
  EXPECT_EQ(pointer.clicks()[0].refusal, ClickRefusal::None);

  journal.clear();
  engine.frame(1.0f / 60);
  EXPECT_TRUE(journal.empty()) << "a tap is delivered once";
}

// How the button, its object and the canvas groups above it decide whether the listeners run.
struct RefusalCase {
  const char* name;
  // Runs once the Button is in place, since several cases look it up and write through the result.
  // The table's lambdas convert to this plain pointer because they capture nothing.
  void (*arrange)(SceneObject& root, SceneObject& btn);
  ClickRefusal expected;
  bool pointer_events;  // whether the object's other components still hear the tap
};

// Refusals come in two strengths. An inactive object or parent silences the whole object, so its
// probe hears nothing; a refusing button or group holds back only the listeners. A group counts on
// the button itself or two levels up, while a disabled group, or one at alpha 0, refuses nothing.
const RefusalCase kRefusals[] = {
    {"plain", [](SceneObject&, SceneObject&) {}, ClickRefusal::None, true},
    {"button not interactable",
     [](SceneObject&, SceneObject& b) { b.get_component<Button>()->interactable = false; },
     ClickRefusal::NotInteractable, true},
    {"button disabled", [](SceneObject&, SceneObject& b) { b.get_component<Button>()->set_enabled(false); },
     ClickRefusal::Disabled, true},
    {"object inactive", [](SceneObject&, SceneObject& b) { b.set_active(false); }, ClickRefusal::Inactive,
     false},
    {"parent inactive", [](SceneObject& r, SceneObject&) { r.set_active(false); }, ClickRefusal::Inactive,
     false},
    {"parent group not interactable",
     [](SceneObject& r, SceneObject&) { r.add_component<stv::CanvasGroup>().interactable = false; },
     ClickRefusal::GroupNotInteractable, true},
    {"own group not interactable",
     [](SceneObject&, SceneObject& b) { b.add_component<stv::CanvasGroup>().interactable = false; },
     ClickRefusal::GroupNotInteractable, true},
    {"disabled group does not count",
     [](SceneObject& r, SceneObject&) {
       auto& g = r.add_component<stv::CanvasGroup>();
       g.interactable = false;
       g.set_enabled(false);
     },
     ClickRefusal::None, true},
    {"transparent but interactable group",
     [](SceneObject& r, SceneObject&) { r.add_component<stv::CanvasGroup>().set_alpha(0); },
     ClickRefusal::None, true},
};

// All cases share one engine and one pointer, so the journal is cleared first and the newest click
// is read with back(). Row stands between Panel and Btn, so a setting on Panel must be found
// beyond the direct parent.
TEST_F(PointerTest, ButtonTakesTheClickOnlyWhenActiveEnabledAndInteractableThroughItsGroups) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    journal.clear();
    SceneObject& root = engine.create_object("Panel");
    SceneObject& mid = engine.create_object("Row", &root);
    SceneObject& btn = engine.create_object("Btn", &mid);
    probe(btn);
    btn.add_component<Button>().on_click.add_listener(
        [&](const stv::Value&) { journal.push_back("on_click"); });
    c.arrange(root, btn);

    EXPECT_EQ(stv::Pointer::click_refusal(btn), c.expected);
    pointer.tap(btn);
    engine.frame(1.0f / 60);
    // The plain case expects four lines, a button that is not interactable the first three, and an
    // inactive object none. A click record is expected in all of them, even where no event
    // arrived.
    Lines want;
    if (c.pointer_events) want = {"Btn.down", "Btn.up", "Btn.click"};
    if (c.expected == ClickRefusal::None) want.push_back("on_click");
    EXPECT_EQ(journal, want);
    EXPECT_EQ(pointer.clicks().back().refusal, c.expected);
    engine.destroy(root);
  }
}

// Press and release aimed at an object give down and up but no click, unlike press_at and
// release_at, which click when both land on it.
TEST_F(PointerTest, PressAndReleaseDeliverOnlyTheirOwnEventsAndTapsOnDestroyedObjectsAreRecorded) {
  SceneObject& pedal = engine.create_object("Throttle");
  probe(pedal);
  pedal.add_component<Button>().on_click.add_listener(
      [&](const stv::Value&) { journal.push_back("on_click"); });
  pointer.press(pedal);
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Throttle.down"}));
  pointer.release(pedal);
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Throttle.down", "Throttle.up"}));
  EXPECT_TRUE(pointer.clicks().empty());

  pointer.tap(pedal);
  // The tap is queued first and the object is gone before the frame delivers it, so the record
  // must still name Throttle with no object left to ask.
  engine.destroy(pedal);
  engine.flush_destroyed();
  engine.frame(1.0f / 60);
  ASSERT_EQ(pointer.clicks().size(), 1u);
  EXPECT_EQ(pointer.clicks()[0].object, "Throttle");
  EXPECT_EQ(pointer.clicks()[0].refusal, ClickRefusal::Gone);
}

// A tap queued during delivery waits for the next frame, so B is silent in the first one. The
// refusal is judged when the click is due, after up, so A, switched off by its own up handler,
// does not run its listener.
TEST_F(PointerTest, TapQueuedByAHandlerArrivesNextFrameAndDeactivationMidTapStopsTheClick) {
  SceneObject& a = engine.create_object("A");
  SceneObject& b = engine.create_object("B");
  probe(b);
  auto& trigger = a.add_component<stv::EventTrigger>();
  trigger.pointer_up.add_listener([&](const stv::Value&) {
    pointer.tap(b);
    a.set_active(false);
  });
  a.add_component<Button>().on_click.add_listener(
      [&](const stv::Value&) { journal.push_back("A.on_click"); });

  pointer.tap(a);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(pointer.clicks().back().refusal, ClickRefusal::Inactive);
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"B.down", "B.up", "B.click"}));
  EXPECT_EQ(pointer.clicks().back().refusal, ClickRefusal::NoButton);
}

// Binds a target and the name of an operation instead of a callable. The play count of 1 shows
// that the release stopped the particles without starting them again.
TEST_F(PointerTest, EventTriggerBindsPointerEventsToOperationsByName) {
  SceneObject& brake = engine.create_object("Brake");
  auto& particles = engine.create_object("Sparks").add_component<stv::UiParticles>();
  auto& trigger = brake.add_component<stv::EventTrigger>();
  trigger.pointer_down.add_persistent(&particles, "play");
  trigger.pointer_up.add_persistent(&particles, "stop");
  pointer.press(brake);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(particles.is_playing());
  pointer.release(brake);
  engine.frame(1.0f / 60);
  EXPECT_FALSE(particles.is_playing());
  EXPECT_EQ(particles.play_count(), 1);
}

// Only one change is heard in the whole test: the first tap turns the toggle from on to off. The
// second tap is refused by the parent's group, set_is_on_without_notify stays silent, and
// set_is_on(true) then finds the toggle already on.
TEST_F(PointerTest, ToggleFlipsOnATakenClickAndAnnouncesTheNewState) {
  SceneObject& canvas = engine.create_object("Canvas");
  SceneObject& o = engine.create_object("Sound", &canvas);
  auto& t = o.add_component<stv::Toggle>();
  std::vector<stv::Value> heard;
  t.on_value_changed.add_listener([&](const stv::Value& v) { heard.push_back(v); });
  pointer.tap(o);
  engine.frame(1.0f / 60);
  EXPECT_FALSE(t.is_on());
  auto& group = canvas.add_component<stv::CanvasGroup>();
  group.interactable = false;
  pointer.tap(o);
  engine.frame(1.0f / 60);
  EXPECT_FALSE(t.is_on());
  group.interactable = true;
  t.set_is_on_without_notify(true);
  t.set_is_on(true);
  EXPECT_EQ(heard, (std::vector<stv::Value>{false}));
}

// Notes each frame what the game's readers of the mouse see.
class MouseWatcher : public stv::Component {
 public:
  // Must be set before a frame in which the mouse does something, since update writes through it.
  Lines* journal = nullptr;

  void update() override {
    const stv::Input& in = engine().service<stv::Input>();
    if (in.get_button_down("Fire1")) journal->push_back("fire");
    if (in.get_mouse_button(0)) journal->push_back("held");
    if (in.get_axis("Mouse X") != 0) journal->push_back("moved");
  }
};

class PointerAtTest : public UiTest {
 protected:
  PointerAtTest() { canvas.add_component<stv::Canvas>(); }

  // Places an object by its centre, in reference units from the parent's bottom left corner;
  // without a parent it goes on the canvas. A centre of 400 with size 200 spans 300 to 500, which
  // is 150 to 250 on this screen.
  SceneObject& at(const char* name, stv::Vec2 centre, stv::Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = engine.create_object(name, parent ? parent : &canvas);
    auto& l = o.add_component<stv::RectLayout>();
    l.anchor = {0, 0};
    l.position = centre;
    l.size = size;
    return o;
  }

  stv::Pointer& pointer = engine.service<stv::Pointer>();
  SceneObject& canvas = engine.create_object("Canvas");
  const stv::Vec2 screen{960, 540};  // half the reference: reference points are halved below
};

// Down and up go to the object the press found, and a click follows if the release is over it as
// well. Points 160 and 240 both lie within the button's 150 to 250, while 900 does not.
TEST_F(PointerAtTest, APressHeldAndReleasedOverItsObjectClicksAndOneReleasedElsewhereDoesNot) {
  SceneObject& btn = at("Btn", {400, 400}, {200, 200});
  probe(btn);
  btn.add_component<Button>().on_click.add_listener(
      [&](const stv::Value&) { journal.push_back("on_click"); });

  EXPECT_EQ(pointer.tap_at({200, 200}, screen), &btn);
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Btn.down", "Btn.up", "Btn.click", "on_click"}));

  journal.clear();
  EXPECT_EQ(pointer.press_at({160, 160}, screen), &btn);
  // The hold starts and ends with the call itself, before a frame delivers the event.
  EXPECT_TRUE(pointer.is_held(btn));
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Btn.down"}));
  EXPECT_EQ(pointer.release_at({240, 240}, screen), &btn);  // still over it
  EXPECT_FALSE(pointer.is_held(btn));
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Btn.down", "Btn.up", "Btn.click", "on_click"}));

  journal.clear();
  pointer.press_at({200, 200}, screen);
  // Returns the object that was held, not what lies under the release point.
  EXPECT_EQ(pointer.release_at({900, 500}, screen), &btn) << "released away from it";
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Btn.down", "Btn.up"}));
  EXPECT_EQ(pointer.clicks().size(), 2u);

  journal.clear();
  EXPECT_EQ(pointer.tap_at({900, 500}, screen), nullptr);
  EXPECT_EQ(pointer.release_at({200, 200}, screen), nullptr) << "nothing held";
  engine.frame(1.0f / 60);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PointerAtTest, FingersHoldTheirOwnObjectsAndAHeldSliderFollowsItsFinger) {
  SceneObject& gas = at("Gas", {1700, 200}, {200, 200});
  SceneObject& steer = at("Steer", {200, 200}, {200, 200});
  probe(gas);
  probe(steer);
  gas.add_component<stv::EventTrigger>();
  steer.add_component<stv::EventTrigger>();
  // Reference 1700 is 850 on this screen, so finger 1 lands on Gas and finger 2 on Steer. Lifting
  // finger 2 must end Steer's hold alone.
  pointer.press_at({850, 100}, screen, 1);
  pointer.press_at({100, 100}, screen, 2);
  engine.frame(1.0f / 60);
  pointer.release_at({100, 100}, screen, 2);
  engine.frame(1.0f / 60);
  EXPECT_EQ(journal, (Lines{"Gas.down", "Steer.down", "Steer.up", "Steer.click"}));
  EXPECT_TRUE(pointer.is_held(gas));
  EXPECT_FALSE(pointer.is_held(steer));

  // The slider spans reference x 600..1400 (screen 300..700).
  SceneObject& volume = at("Volume", {1000, 800}, {800, 60});
  auto& slider = volume.add_component<stv::Slider>();
  slider.set_max_value(10);
  // The value follows the place along the width: (400 - 300) / 400 is 0.25, and a maximum of 10
  // makes it 2.5.
  pointer.press_at({400, 400}, screen);
  engine.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  // Height does not matter during the hold: (600 - 300) / 400 of 10 is 7.5. Past the right end, as
  // at 5000 below, the value stops at 10.
  pointer.move_to({600, 100}, screen);  // off the slider: a held one still follows
  engine.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  pointer.move_to({5000, 100}, screen);
  pointer.release_at({5000, 100}, screen);
  engine.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 10);
  slider.interactable = false;
  // This is the slider's left end, so a tap it took would bring the value to 0.
  pointer.tap_at({300, 400}, screen);
  engine.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 10) << "a slider that is not interactable keeps its value";
}

TEST_F(PointerAtTest, WhereNoWidgetTakesThePointerTheMouseOfTheInputModelDoes) {
  at("Btn", {400, 400}, {200, 200}).add_component<Button>();
  engine.create_object("watcher").add_component<MouseWatcher>().journal = &journal;
  const stv::Input& input = engine.service<stv::Input>();
  // Clears first and returns a copy, so each call gives the lines of one frame alone.
  auto frame = [&] {
    journal.clear();
    engine.frame(1.0f / 60);
    return journal;
  };

  // A drag across the scene: the mouse, at the point on the reference screen (twice this one).
  EXPECT_EQ(pointer.press_at({600, 300}, screen), nullptr);
  EXPECT_EQ(frame(), (Lines{"fire", "held"}));
  EXPECT_EQ(input.mouse_position(), (stv::Vec2{1200, 600}));
  // A move of 50 here is 100 on the reference screen, which the axis is reckoned from. The button
  // went down a frame earlier, so fire is not repeated.
  pointer.move_to({650, 300}, screen);
  EXPECT_EQ(frame(), (Lines{"held", "moved"}));
  EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 100 * stv::Input::kMouseAxisPerPixel);
  EXPECT_EQ(pointer.release_at({650, 300}, screen), nullptr);
  EXPECT_EQ(frame(), Lines{});

  // A press on the button is the button's alone.
  pointer.press_at({200, 200}, screen);
  // The drag leaves the button for open scene, yet the hold still keeps it from the mouse.
  pointer.move_to({700, 300}, screen);
  EXPECT_EQ(frame(), Lines{});
  pointer.release_at({700, 300}, screen);
  // Lets the release be handled now, so it does not fall into the frame of the tap below.
  frame();

  // A tap beside it clicks the scene where it landed, for one frame.
  EXPECT_EQ(pointer.tap_at({800, 100}, screen), nullptr);
  // Unlike a press, a tap is seen going down but not as held.
  EXPECT_EQ(frame(), (Lines{"fire"}));
  EXPECT_EQ(input.mouse_position(), (stv::Vec2{1600, 200}));

  // Another finger, or any finger while a modal panel is up, reaches no mouse.
  pointer.press_at({600, 300}, screen, 1);
  EXPECT_EQ(frame(), Lines{});
  pointer.release_at({600, 300}, screen, 1);
  // The dialog covers 800 to 900 by 400 to 500 on this screen, so the points below miss it, and it
  // still keeps them from the mouse. It is hidden and shown after the flag is set, so that it
  // comes up as a modal panel.
  SceneObject& dialog = at("Dialog", {1700, 900}, {200, 200});
  dialog.get_component<stv::RectLayout>()->modal = true;
  dialog.set_active(false);
  dialog.set_active(true);
  pointer.press_at({600, 300}, screen);
  pointer.tap_at({700, 300}, screen);
  EXPECT_EQ(frame(), Lines{});
}

}  // namespace
