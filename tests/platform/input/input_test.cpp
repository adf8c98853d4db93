/*
 * Feeds keys, mouse, touches and tilt into the Input service and checks what a component sees in
 * the frames that follow. A test calls the input methods, runs frames and compares the lines that
 * Watcher or AxisWatcher wrote into `seen` from inside its hooks. Key and touch events take effect
 * in the Input phase of the next frame, so a frame must run between an event and the check of its
 * result. Values that last between frames are also read from the service directly. Wrong names and
 * impossible touches show up as log lines, which errors() counts.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

using stv::Input;
using stv::Key;

namespace {

// Reads the input state during each frame's update, as game code does: the edges of a frame are gone
// once the frame has ended.
class Watcher : public stv::Component {
 public:
  // Points to the test's list and is used without a check, so it must be set before the first
  // frame, as watch() does.
  std::vector<std::string>* seen = nullptr;
  Key key = Key::Back;

  void update() override {
    const Input& in = engine().service<Input>();
    std::string line = flags(in.get_key(key), in.get_key_down(key), in.get_key_up(key));
    line += " fire:" + flags(in.get_button("Fire1"), in.get_button_down("Fire1"), in.get_button_up("Fire1"));
    // Adds one part for each touch, with only the horizontal movement cut to a whole number: a
    // finger that goes from x 10 to 15 gives "moved(5)".
    for (const stv::Touch& t : in.touches())
      line += " touch" + std::to_string(t.finger_id) + ":" + kPhases[static_cast<int>(t.phase)] + "(" +
              std::to_string(static_cast<int>(t.delta.x)) + ")";
    seen->push_back(line);
  }

 private:
  // Indexed by the numeric value of the touch phase, so the order must match that of its
  // enumerators.
  static constexpr const char* kPhases[] = {"began", "moved", "still", "ended", "canceled"};
  // The edges are added independently of the held state, so a key pressed and released between two
  // frames reads "-+down+up".
  static std::string flags(bool held, bool down, bool up) {
    return std::string(held ? "held" : "-") + (down ? "+down" : "") + (up ? "+up" : "");
  }
};

// Reads the mouse axes in each physics step and each frame.
class AxisWatcher : public stv::Component {
 public:
  std::vector<std::string>* seen = nullptr;

  void fixed_update() override { note("step"); }
  void update() override { note("frame"); }

 private:
  void note(const char* when) {
    const Input& in = engine().service<Input>();
    char line[96];
    // One decimal is enough for the values used here and keeps float noise out of the compared
    // lines.
    std::snprintf(line, sizeof line, "%s x%.1f y%.1f wheel%.1f", when, in.get_axis("Mouse X"),
                  in.get_axis("Mouse Y"), in.get_axis("Mouse ScrollWheel"));
    seen->push_back(line);
  }
};

class InputTest : public ::testing::Test {
 protected:
  void watch(Key key) {
    auto& w = engine.create_object("watcher").add_component<Watcher>();
    w.seen = &seen;
    w.key = key;
  }
  int errors() { return engine.log().count("Input:"); }

  stv::Engine engine;
  // Declared after the engine because members are initialized in order and this one asks the
  // engine for the service.
  Input& input = engine.service<Input>();
  std::vector<std::string> seen;
};

TEST_F(InputTest, KeyEdgesLastExactlyTheFrameTheyHappen) {
  watch(Key::Back);
  input.press_key(Key::Back);
  EXPECT_FALSE(input.get_key(Key::Back)) << "applied in the Input phase";
  engine.frame(0.02f);
  engine.frame(0.02f);
  input.press_key(Key::Back);  // already held: no second edge
  engine.frame(0.02f);
  input.release_key(Key::Back);
  engine.frame(0.02f);
  engine.frame(0.02f);
  input.press_key(Key::Back);
  input.release_key(Key::Back);  // a press and release between two frames
  engine.frame(0.02f);
  engine.frame(0.02f);
  // One entry for each of the seven frames. Back is not bound to Fire1, so the button part stays
  // "-" throughout.
  EXPECT_EQ(seen, (std::vector<std::string>{"held+down fire:-", "held fire:-", "held fire:-", "-+up fire:-",
                                            "- fire:-", "-+down+up fire:-", "- fire:-"}));
}

TEST_F(InputTest, Fire1IsMouseButtonZeroOrLeftControl) {
  watch(Key::LeftControl);
  input.press_key(Key::LeftControl);
  engine.frame(0.02f);
  input.press_mouse_button(0);
  // The mouse button goes down in the same frame as the key comes up. Fire1 takes its edges from
  // both sources, so it reads held, down and up at once.
  input.release_key(Key::LeftControl);
  engine.frame(0.02f);
  input.release_mouse_button(0);
  engine.frame(0.02f);
  // Button 1 is held but does not belong to Fire1, so the last line stays empty.
  input.press_mouse_button(1);
  engine.frame(0.02f);
  EXPECT_TRUE(input.get_mouse_button(1));
  EXPECT_EQ(seen, (std::vector<std::string>{"held+down fire:held+down", "-+up fire:held+down+up",
                                            "- fire:-+up", "- fire:-"}));
  EXPECT_EQ(errors(), 0);
}

TEST_F(InputTest, NamedAxesHoldTheirValueAndUnknownNamesAreErrors) {
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
    EXPECT_TRUE(input.set_axis(axis, 0.5f)) << axis;
    engine.frame(0.02f);
    // An exact comparison works because 0.5 has an exact float value. The frame in between shows
    // that a set axis is not reset by the Input phase.
    EXPECT_EQ(input.get_axis(axis), 0.5f) << axis;
  }
  // Names are matched with their case: "Horizontal" was accepted above, "horizontal" is refused.
  EXPECT_FALSE(input.set_axis("horizontal", 1));
  EXPECT_EQ(input.get_axis("Jump"), 0.0f);
  EXPECT_FALSE(input.get_button("Fire2"));
  input.press_mouse_button(3);
  EXPECT_FALSE(input.get_mouse_button(-1));
  EXPECT_EQ(errors(), 4);
  EXPECT_EQ(engine.log().count("\"horizontal\""), 1);
}

TEST_F(InputTest, KeyNamesIncludeTheirAliases) {
  const std::pair<const char*, Key> names[] = {{"back", Key::Back},
                                               {"escape", Key::Back},
                                               {"left-alt", Key::LeftAlt},
                                               {"left-control", Key::LeftControl},
                                               {"up", Key::Up},
                                               {"right", Key::Right},
                                               {"w", Key::W},
                                               {"d", Key::D},
                                               {"space", Key::Space},
                                               {"left-shift", Key::Shift}};
  for (auto [name, key] : names) EXPECT_EQ(stv::key_from_name(name), key) << name;
  // Only whole, exact names count: a capital letter, a short form, a space for the hyphen or a
  // doubled letter finds no key.
  for (const char* bad : {"", "Back", "ctrl", "left control", "ww"})
    EXPECT_FALSE(stv::key_from_name(bad)) << bad;
  // Several names may lead to one key, but the way back gives a single name.
  EXPECT_STREQ(stv::key_name(Key::LeftControl), "left-control");
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneFrameEach) {
  watch(Key::Back);
  input.touch_begin(7, {10, 20});
  engine.frame(0.02f);
  engine.frame(0.02f);
  input.touch_move(7, {15, 20});
  input.touch_begin(8, {1, 1});
  engine.frame(0.02f);
  input.touch_end(7);
  engine.frame(0.02f);
  // An ended touch is listed for one frame and then removed, so finger 8 alone is left and moves
  // to index 0.
  engine.frame(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"- fire:- touch7:began(0)", "- fire:- touch7:still(0)",
                                            "- fire:- touch7:moved(5) touch8:began(0)",
                                            "- fire:- touch7:ended(0) touch8:still(0)",
                                            "- fire:- touch8:still(0)"}));
  EXPECT_EQ(input.touches()[0].position, (stv::Vec2{1, 1}));

  // Each of these three calls is an error: finger 8 is already down, and finger 9 never touched.
  // The touch that is down stays as it was.
  input.touch_begin(8, {0, 0});
  input.touch_move(9, {0, 0});
  input.touch_end(9);
  engine.frame(0.02f);
  EXPECT_EQ(input.touch_count(), 1);
  EXPECT_EQ(errors(), 3);
}

TEST_F(InputTest, TiltAndMouseHoldTheLastValueSet) {
  // Before any value is set, the tilt reads as one unit along negative z.
  EXPECT_EQ(input.acceleration(), (stv::Vec3{0, 0, -1}));
  input.set_acceleration({0.3f, -0.2f, -0.9f});
  input.set_mouse_position({100, 50});
  engine.frame(0.02f);
  // A second frame shows that these values are kept, unlike key edges, which last one frame.
  engine.frame(0.02f);
  EXPECT_EQ(input.acceleration(), (stv::Vec3{0.3f, -0.2f, -0.9f}));
  EXPECT_EQ(input.mouse_position(), (stv::Vec2{100, 50}));
}

TEST_F(InputTest, MouseMovementAndTheWheelCountInTheirAxesUntilTheNextInputPhase) {
  engine.create_object("watcher").add_component<AxisWatcher>().seen = &seen;
  input.set_axis("Mouse X", 0.5f);  // a value set by name stays under the movement
  // Placing sets the position without counting as movement, so the axis keeps just the 0.5 set by
  // name.
  input.place_mouse({100, 100});
  engine.frame(0.02f);
  EXPECT_EQ(input.mouse_position(), (stv::Vec2{100, 100}));
  input.move_mouse({130, 80});
  // Moves between two frames add up: x goes from 100 by way of 130 to 150, and y from 100 by way
  // of 80 to 90. At 0.1 per unit that is 5.0 and -1.0, and the 0.5 set by name brings x to 5.5.
  input.move_mouse({150, 90});
  input.scroll_mouse(-2);
  engine.frame(0.02f);
  EXPECT_EQ(input.mouse_position(), (stv::Vec2{150, 90}));
  engine.frame(0.02f);
  input.place_mouse({900, 900});  // a finger landing elsewhere moves nothing
  engine.frame(0.02f);
  // One physics step a frame, before the frame's Input phase: each movement is seen by one frame's
  // update and by the step of the frame after.
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "step x0.5 y0.0 wheel0.0", "frame x0.5 y0.0 wheel0.0",    // placed
                "step x0.5 y0.0 wheel0.0", "frame x5.5 y-1.0 wheel-0.2",  // 50 right, 10 down, 2 notches
                "step x5.5 y-1.0 wheel-0.2", "frame x0.5 y0.0 wheel0.0",  // nothing new
                "step x0.5 y0.0 wheel0.0", "frame x0.5 y0.0 wheel0.0",    // placed far away
            }));
}

}  // namespace
