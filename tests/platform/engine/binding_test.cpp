// Binding member functions: callbacks through a handle, and registry fields through getters and setters.
#include "platform/engine/weak_callback.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "recorder.hpp"

namespace {

// The setter limits the level to 1 from above only. calls counts pings and also collects the sums
// from add().
struct Gauge : stv::Component {
  float level_ = 0;
  std::string label_;
  int calls = 0;
  float level() const { return level_; }
  void set_level(float v) { level_ = v > 1 ? 1 : v; }
  const std::string& label() const { return label_; }
  // Assigns, then yields true through the comma operator: a setter bound as a property may return
  // something.
  bool rename(const std::string& s) { return label_ = s, true; }
  void ping() { ++calls; }
  void add(int n, const std::string& why) { calls += n + static_cast<int>(why.size()); }
};
// &BigGauge::level is really a pointer to a member of Gauge, because the base declares it. The
// builder must accept such pointers for the derived type.
struct BigGauge : Gauge {
  static void describe(stv::TypeBuilder<BigGauge>& t) {
    t.property("level", &BigGauge::level, &BigGauge::set_level)  // declared by the base
        .property("label", &Gauge::label, &Gauge::rename)
        .property("label_only", &Gauge::label);
  }
};

class Binding : public EngineTest {};

TEST_F(Binding, WeakCallbackCallsWhileItsComponentLivesThenNothing) {
  stv::SceneObject& o = engine.create_object("g");
  BigGauge& g = o.add_component<BigGauge>();
  std::function<void()> ping = stv::weak_callback(g, &Gauge::ping);
  std::function<void(int, const std::string&)> add = stv::weak_callback(g, &BigGauge::add);
  // Kept in its own type, because owner() and alive() are out of reach once it is wrapped in
  // std::function.
  const auto bound = stv::weak_callback(g, &Gauge::ping);
  EXPECT_EQ(bound.owner(), g.slot_id());

  ping();
  add(2, "abc");
  // One from ping(), then 2 plus the three letters of "abc".
  EXPECT_EQ(g.calls, 6);
  engine.destroy(o);
  // The component is gone after this, so g must not be used again; the calls below go through the
  // handle alone.
  engine.flush_destroyed();
  EXPECT_FALSE(bound.alive());
  ping();  // nothing to call, nothing to crash
  add(1, "x");
  bound();
}

TEST_F(Binding, PropertiesReadAndWriteThroughMemberFunctions) {
  const stv::TypeInfo& type = stv::registry().add<BigGauge>("BigGauge");
  BigGauge& g = engine.create_object("g").add_component<BigGauge>();
  struct Case {
    const char* field;
    stv::ValueKind kind;
    stv::Value written;
    stv::Value read;  // what the getter gives back afterwards
  };
  const Case cases[] = {
      {"level", stv::ValueKind::Float, 0.5f, 0.5f},
      {"level", stv::ValueKind::Float, 3.0f, 1.0f},  // through the setter, which clamps
      {"label", stv::ValueKind::String, std::string("fuel"), std::string("fuel")},
  };
  for (const Case& c : cases) {
    const stv::FieldInfo* f = type.find_field(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_EQ(f->kind, c.kind) << c.field;
    // An empty setter is how a field shows that it is read-only, as label_only does below.
    ASSERT_TRUE(f->set) << c.field;
    f->set(g, c.written);
    EXPECT_EQ(f->get(g), c.read) << c.field;
  }
  const stv::FieldInfo* read_only = type.find_field("label_only");
  ASSERT_NE(read_only, nullptr);
  EXPECT_FALSE(read_only->set);
  // "fuel" was left behind by the last case of the table.
  EXPECT_EQ(read_only->get(g), stv::Value(std::string("fuel")));
}

}  // namespace
