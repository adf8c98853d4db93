// The inspector's view of registered fields, and its checked writes.
#include "platform/engine/field_edit.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "recorder.hpp"

namespace {

// on is bound directly to its member, while brightness goes through a setter that cuts values
// above 1.
struct Lamp : stv::Component {
  bool on = false;
  float brightness_ = 0.5f;
  float brightness() const { return brightness_; }
  void set_brightness(float b) { brightness_ = std::min(b, 1.0f); }
  static void describe(stv::TypeBuilder<Lamp>& t) {
    t.field("on", &Lamp::on).property("brightness", &Lamp::brightness, &Lamp::set_brightness);
  }
};
struct StreetLamp : Lamp {
  int pole = 3;
  std::string street = "Main";
  stv::Vec3 aim{0, -1, 0};
  float brightness_twice() const { return 2 * brightness_; }
  static void describe(stv::TypeBuilder<StreetLamp>& t) {
    // brightness is declared here without a setter, so on a StreetLamp it hides the writable one
    // from Lamp and writes to it are refused.
    t.field("pole", &StreetLamp::pole)
        .field("street", &StreetLamp::street)
        .field("aim", &StreetLamp::aim)
        .property("glow", &StreetLamp::brightness_twice)
        .property("brightness", &StreetLamp::brightness_twice);  // declared again: the type's own wins
  }
};
struct Unlisted : stv::Component {};

class FieldEdit : public EngineTest {
 protected:
  FieldEdit() {
    stv::registry().add<Lamp>("Lamp");
    // The second type names the base, which is how the field "on" is found on a StreetLamp.
    stv::registry().add<StreetLamp, Lamp>("StreetLamp");
  }
};

TEST_F(FieldEdit, InspectListsEachComponentsFieldsTypeFirstThenItsBases) {
  stv::SceneObject& o = engine.create_object("corner");
  o.add_component<Unlisted>();
  o.add_component<StreetLamp>();
  const std::vector<stv::ComponentRows> rows = stv::inspect(o);
  ASSERT_EQ(rows.size(), 2u);
  // An unregistered component still gets its entry, with an empty type and no fields, so the
  // entries match the components in order.
  EXPECT_EQ(rows[0].type, "");
  EXPECT_TRUE(rows[0].fields.empty());
  EXPECT_EQ(rows[1].type, "StreetLamp");
  std::string listed;
  for (const stv::FieldRow& f : rows[1].fields)
    listed += f.name + "=" + stv::to_display(f.value) + (f.writable ? " " : "(ro) ");
  // The type's own fields come first in declared order, then "on" from the base. Lamp's brightness
  // is not listed a second time, and both computed values are 2 * 0.5 = 1.
  EXPECT_EQ(listed, "pole=3 street=\"Main\" aim=(0, -1, 0) glow=1(ro) brightness=1(ro) on=false ");
}

TEST_F(FieldEdit, WritesCheckTheFieldAndTheValueFirst) {
  StreetLamp& lamp = engine.create_object("corner").add_component<StreetLamp>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* field;
    stv::Value value;
    const char* refused;  // part of the reason; null when the write goes through
  };
  // The cases share one lamp and run in order, so the refused writes come after the good ones and
  // must leave those values alone.
  for (const Case& c : {
           Case{"pole", 7, nullptr},
           Case{"street", std::string("Harbour"), nullptr},
           Case{"aim", stv::Vec3{1, 0, 0}, nullptr},
           Case{"on", true, nullptr},
           Case{"pole", 2.5f, "takes int, not float 2.5"},
           Case{"street", 4, "takes string"},
           Case{"on", std::string("yes"), "takes bool"},
           Case{"glow", 1.0f, "read-only"},
           Case{"brightness", 0.2f, "read-only"},
           Case{"colour", 1, "StreetLamp.colour: no such registered field"},
           Case{"aim", stv::Vec3{0, nan, 0}, "not a finite number"},
       }) {
    // An empty string means that the value was written; otherwise it holds the reason for the
    // refusal.
    const std::string why = stv::write_field(lamp, c.field, c.value);
    if (c.refused)
      EXPECT_NE(why.find(c.refused), std::string::npos) << c.field << ": " << why;
    else
      EXPECT_EQ(why, "") << c.field;
  }
  // Still 7 after the refused 2.5. In the same way aim.x keeps its 1 after the vector with a NaN,
  // so no part of that vector was stored.
  EXPECT_EQ(lamp.pole, 7);
  EXPECT_EQ(lamp.street, "Harbour");
  EXPECT_EQ(lamp.aim.x, 1);
  EXPECT_TRUE(lamp.on);

  Lamp& plain = engine.create_object("desk").add_component<Lamp>();
  // Widening goes one way: an int may fill a float field, but 2.5 was refused for the int field
  // above. The setter then cuts 3 to 1.
  EXPECT_EQ(stv::write_field(plain, "brightness", 3), "") << "an integer widens to a number";
  EXPECT_EQ(plain.brightness(), 1.0f) << "through the setter";
  // The reason has to be checked here, because the setter would cut infinity to 1 and leave the
  // same brightness as a refusal.
  EXPECT_NE(stv::write_field(plain, "brightness", std::numeric_limits<float>::infinity()), "");
  EXPECT_EQ(plain.brightness(), 1.0f);
  Unlisted& other = engine.create_object("x").add_component<Unlisted>();
  EXPECT_NE(stv::write_field(other, "on", true).find("unregistered"), std::string::npos);
}

}  // namespace
