// Services: made on first ask, one per engine, torn down in reverse; an abstract service is made as the
// class provided for it and reached under both types.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"

namespace {

// Used without a null check by the services below, so they may be made and destroyed only between
// SetUp() and TearDown().
std::vector<std::string>* journal = nullptr;

// Abstract, so an engine cannot make it by itself and needs provide() to name a class for it.
struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string greet() const = 0;
};

struct Echo {
  Echo() { journal->push_back("make Echo"); }
  ~Echo() { journal->push_back("drop Echo"); }
};

// Needs another service while it is made and while it goes.
struct QuietGreeter : Greeter {
  // Asking for Echo here makes it first, so teardown in reverse order drops it after this service.
  explicit QuietGreeter(stv::Engine& e) : engine(e) {
    e.service<Echo>();
    journal->push_back("make QuietGreeter");
  }
  // Looks services up with find_service(), which makes nothing, and so records what can still be
  // reached at this moment: Greeter no longer, Echo still.
  ~QuietGreeter() override {
    journal->push_back(std::string("drop QuietGreeter, Greeter ") +
                       (engine.find_service<Greeter>() ? "still found" : "gone") + ", Echo " +
                       (engine.find_service<Echo>() ? "still found" : "gone"));
  }
  std::string greet() const override { return "hello"; }
  int loud = 0;
  stv::Engine& engine;
};

class Services : public ::testing::Test {
 protected:
  void SetUp() override { journal = &lines; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> lines;
};

TEST_F(Services, ProvidedImplementationIsMadeOnFirstAskAndSharedUnderBothTypes) {
  const std::vector<std::string> made{"make Echo", "make QuietGreeter"};
  // The instance must be the same whether the interface or the implementation is asked for first,
  // so both orders run.
  for (const bool interface_first : {true, false}) {
    lines.clear();
    {
      // The inner scope ends the engine before the full journal is compared, so the drop lines are
      // in it by then.
      stv::Engine engine;
      engine.provide<Greeter, QuietGreeter>();
      EXPECT_TRUE(lines.empty()) << "providing makes nothing";
      EXPECT_EQ(engine.find_service<Greeter>(), nullptr);
      QuietGreeter* impl = nullptr;
      if (interface_first) {
        EXPECT_EQ(engine.service<Greeter>().greet(), "hello");
        impl = &engine.service<QuietGreeter>();
      } else {
        impl = &engine.service<QuietGreeter>();
        impl->loud = 3;  // a simulation's hook, set before the game asks
      }
      Greeter& asked = engine.service<Greeter>();
      EXPECT_EQ(&asked, static_cast<Greeter*>(impl)) << "interface first: " << interface_first;
      EXPECT_EQ(engine.find_service<Greeter>(), &asked);
      // The mark of 3 is set through the implementation before the interface is asked for, so
      // finding it afterwards shows that no second instance was made.
      EXPECT_EQ(impl->loud, interface_first ? 0 : 3);
      EXPECT_EQ(lines, made) << "made once, with what it needs first";
    }
    const std::vector<std::string> all{"make Echo", "make QuietGreeter",
                                       "drop QuietGreeter, Greeter gone, Echo still found", "drop Echo"};
    EXPECT_EQ(lines, all) << "interface first: " << interface_first;
  }
}

TEST_F(Services, EachEngineChoosesItsOwn) {
  // Has no constructor that takes an engine, unlike QuietGreeter, so a provided class may have
  // either form.
  struct LoudGreeter : Greeter {
    std::string greet() const override { return "HELLO"; }
  };
  stv::Engine quiet;
  quiet.provide<Greeter, QuietGreeter>();
  stv::Engine loud;
  loud.provide<Greeter, LoudGreeter>();
  EXPECT_EQ(loud.service<Greeter>().greet(), "HELLO");
  EXPECT_EQ(quiet.service<Greeter>().greet(), "hello");
  EXPECT_EQ(loud.find_service<QuietGreeter>(), nullptr);
}

using ServicesDeathTest = Services;

void ask_unprovided() {
  stv::Engine engine;
  engine.service<Greeter>();
}

// The first provide() and the ask are valid, so only the second provide() can stop the process.
// The comma between the template arguments would split a macro argument, so these calls stand in a
// function and not directly in EXPECT_DEATH.
void provide_after_made() {
  stv::Engine engine;
  engine.provide<Greeter, QuietGreeter>();
  engine.service<Greeter>();
  engine.provide<Greeter, QuietGreeter>();
}

TEST_F(ServicesDeathTest, AnAbstractServiceNobodyProvidedOrAProviderTooLateStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern allows other text before Greeter, because the printed type name may carry its
  // namespace.
  EXPECT_DEATH(ask_unprovided(), "no implementation of the service .*Greeter was provided");
  EXPECT_DEATH(provide_after_made(), "a service is provided after it was made");
}

}  // namespace
