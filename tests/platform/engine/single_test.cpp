// One instance per game state: two engines side by side each keep their own, and a destroyed instance
// reads empty.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

namespace {

struct Probe : stv::Component {
  static inline stv::Single<Probe> instance;
  void awake() override { instance = this; }
};

TEST(Single, EachGameStateKeepsItsOwnInstance) {
  stv::Engine first;
  Probe& mine = first.create_object("mine").add_component<Probe>();
  EXPECT_EQ(Probe::instance.get(), &mine);

  stv::Engine second;  // now the current game state, with no probe yet
  EXPECT_FALSE(Probe::instance);
  EXPECT_EQ(stv::single<Probe>(first).get(), &mine);
  Probe& theirs = second.create_object("theirs").add_component<Probe>();
  EXPECT_EQ(Probe::instance.get(), &theirs);
  EXPECT_EQ(stv::single<Probe>(first).get(), &mine);

  first.frame(0.0f);  // a frame makes its engine the current one
  EXPECT_EQ(Probe::instance.get(), &mine);
  first.destroy(mine.object());
  first.flush_destroyed();
  EXPECT_FALSE(Probe::instance);
  EXPECT_EQ(stv::single<Probe>(second).get(), &theirs);
}

// An instance made while another game state is current is kept in its own.
TEST(Single, AnInstanceIsKeptInItsOwnGameState) {
  stv::Engine first;
  stv::Engine second;
  Probe& in_first = first.create_object("p").add_component<Probe>();
  EXPECT_EQ(stv::single<Probe>(first).get(), &in_first);
  EXPECT_FALSE(stv::single<Probe>(second));
}

}  // namespace
