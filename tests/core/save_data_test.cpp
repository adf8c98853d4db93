/*
 * Checks how saved progress and balances are read, written and announced. Accessors of SaveData
 * and the SaveKeys entries go straight to the preference store, while the current level and player
 * indexes live in memory and end with the game state. Writing a balance stores it and then raises
 * that currency's callback before returning, so subscribers can read the new value. Payouts keep
 * balances between 0 and kMaxBalance, and a read mends a negative one. Tests that need several
 * game states, or one without a store, build their own instead of using the fixture.
 */
#include "core/save_data.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save_keys.hpp"
#include "game_state.hpp"

namespace {

class SaveDataTest : public GameStateTest {};

// Ties the name by which a property is looked up to the key it is stored under. The two can
// differ, as with ModeID and playMode, so a mix-up of the names shows here.
struct PropertyCase {
  const char* property;
  const char* key;
  int absent;
};

// The key and absent value of each property, as the saved-data format fixes them.
const PropertyCase kProperties[] = {
    {"Coins", "coins", 0},
    {"Gems", "gems", 0},
    {"finalPlayer", "selectedPlayer", 0},
    {"Level", "Level", 1},
    {"LevelDrift", "LevelDrift", 1},
    {"LevelWood", "LevelWood", 1},
    {"LevelRace", "LevelRace", 1},
    {"ModeID", "playMode", 1},
};

TEST_F(SaveDataTest, PropertiesReadAndWriteTheirKeysOnEveryAccess) {
  SaveData& data = SaveData::Instance();
  for (const auto& c : kProperties) {
    SCOPED_TRACE(c.property);
    const SaveData::Field* f = SaveData::find_field(c.property);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get(data), c.absent);
    // Reading an absent value must not create its key, or a later check for the key would find one
    // that nobody wrote.
    EXPECT_FALSE(store.has_key(c.key));

    store.set_int(c.key, 42);  // written behind the object's back: nothing is cached
    EXPECT_EQ(f->get(data), 42);
    f->set(data, -7);  // any integer is accepted, unclamped
    // Looks in the store rather than through the property, because reading Coins or Gems mends a
    // balance below 0 and would hide the -7.
    EXPECT_EQ(store.get_int(c.key), -7);
    EXPECT_EQ(store.type_of(c.key), stv::PrefType::Int);
  }
}

TEST_F(SaveDataTest, CatalogueKeysReadTheirAbsentValues) {
  struct IntCase {
    const IntKey& key;
    const char* name;
    int absent;
  };
  // Mode and playMode are separate keys with different absent values, 0 and 1. Level and playMode
  // must also agree here with the Level and ModeID properties above.
  const IntCase ints[] = {
      {SaveKeys::NOS, "NOS", 0},
      {SaveKeys::JumpCar, "JumpCar", 0},
      {SaveKeys::SpinAvail, "SpinAvail", 0},
      {SaveKeys::Mode, "Mode", 0},
      {SaveKeys::cotrolset, "cotrolset", 0},
      {SaveKeys::GRAPH, "GRAPH", 0},
      {SaveKeys::RateUsStatus, "RateUsStatus", 0},
      {SaveKeys::COINS_COUNT, "COINS_COUNT", 0},
      {SaveKeys::Level, "Level", 1},
      {SaveKeys::playMode, "playMode", 1},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.key.name, c.name);
    EXPECT_EQ(c.key.get(), c.absent);
    EXPECT_FALSE(c.key.exists());
  }
  EXPECT_EQ(SaveKeys::Day(3).name, "Day3");
  EXPECT_EQ(SaveKeys::musicVolume.get(), 0.0f);
  EXPECT_EQ(SaveKeys::TIMER_KEY.get(), "");
  // None of the reads above, whether integer, float or string, may leave an entry behind.
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(SaveDataTest, IndexesStartAtTheirValues) {
  const SaveData& data = SaveData::Instance();
  EXPECT_EQ(data.CurrentLevel, 1);
  EXPECT_EQ(data.CurrentLevelDrift, 0);
  EXPECT_EQ(data.CurrentLevelRace, 0);
  EXPECT_EQ(data.CurrentPlayer, 0);
  EXPECT_EQ(data.CurrentLevelWood, 0);
  // Instance() gives the same object again within one game state, which is why the write through
  // it below shows in data.
  EXPECT_EQ(&data, &SaveData::Instance());

  // Scripts reach them by name; they live in memory only.
  const SaveData::Field* f = SaveData::find_field("CurrentLevelDrift");
  ASSERT_NE(f, nullptr);
  f->set(SaveData::Instance(), 4);
  EXPECT_EQ(data.CurrentLevelDrift, 4);
  EXPECT_EQ(f->get(data), 4);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(SaveData::find_field("coins"), nullptr);  // the property's name, not the key's
}

TEST_F(SaveDataTest, WritesAreCommittedAtTheEndOfTheFrame) {
  SaveData::Instance().Coins(300);
  // The write is visible to readers at once but still counts as pending; running one frame commits
  // it without an explicit save call.
  EXPECT_GT(store.pending_changes(), 0u);
  engine.frame(0.02f);
  EXPECT_EQ(store.pending_changes(), 0u);
}

// Each currency raises its own callback, inside the write, after storing the value.
TEST(SaveDataCallbacks, CurrencyCallbacksRunInsideTheWriteAndSeeTheNewValue) {
  // The members are held as pointers so that both currencies run the same steps. Coins and Gems
  // are overloaded, and the pointer's type picks the writer or the reader.
  struct Currency {
    const char* name;
    void (SaveData::*write)(int);
    int (SaveData::*read)() const;
    Multicast SaveData::*own;
    Multicast SaveData::*other;
  };
  const Currency currencies[] = {
      {"Coins", &SaveData::Coins, &SaveData::Coins, &SaveData::allCashUpdate, &SaveData::allGemsUpdate},
      {"Gems", &SaveData::Gems, &SaveData::Gems, &SaveData::allGemsUpdate, &SaveData::allCashUpdate},
  };
  for (const auto& c : currencies) {
    SCOPED_TRACE(c.name);
    // A fresh state for each currency, made before Instance() is called. The subscribers capture
    // locals of this loop by reference, so they must not be carried into the next round.
    GameState state;
    SaveData& data = SaveData::Instance();
    std::vector<int> seen;
    int other_raised = 0;
    (data.*c.own).subscribe([&] { seen.push_back((data.*c.read)()); });
    (data.*c.other).subscribe([&] { ++other_raised; });

    (data.*c.write)(150);
    EXPECT_EQ(seen, (std::vector<int>{150}));  // already ran when the write returned
    (data.*c.write)(150);                      // the same value raises again
    (data.*c.write)(20);
    // Spending raises the callback as well: going from 150 down to 20 is announced like a gain.
    EXPECT_EQ(seen, (std::vector<int>{150, 150, 20}));
    EXPECT_EQ(other_raised, 0);
  }
}

// A payout stops at the maximum instead of wrapping round to a debt; a stored balance below 0, which no
// rule leaves, is said once and mended in the store.
TEST_F(SaveDataTest, BalancesStayWithinZeroAndTheMaximum) {
  struct Currency {
    const char* key;
    int (SaveData::*read)() const;
    void (SaveData::*write)(int);
    void (SaveData::*add)(int, const PayReason&);
  };
  const Currency currencies[] = {{"coins", &SaveData::Coins, &SaveData::Coins, &SaveData::add_coins},
                                 {"gems", &SaveData::Gems, &SaveData::Gems, &SaveData::add_gems}};
  struct Case {
    int stored, paid, after;
  };
  // 2000000000 + 200000000 does not fit in an int and must stop at kMaxBalance. A negative balance
  // is mended before the payout is added, so -5 paid 10 ends at 10, not at 5.
  const Case cases[] = {
      {kMaxBalance, 498, kMaxBalance},
      {kMaxBalance - 1, 1, kMaxBalance},
      {kMaxBalance, kMaxBalance, kMaxBalance},
      {2000000000, 200000000, kMaxBalance},
      {100, 25, 125},
      {-5, 10, 10},
      {INT32_MIN, 1, 1},
  };
  SaveData& data = SaveData::Instance();
  for (const Currency& currency : currencies) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(currency.key) + " " + std::to_string(c.stored) + " + " +
                   std::to_string(c.paid));
      store.set_int(currency.key, c.stored);
      (data.*currency.add)(c.paid, {"Test.pay"});
      EXPECT_EQ(store.get_int(currency.key), c.after);
      EXPECT_EQ((data.*currency.read)(), c.after);
    }
  }
  // The cases stored at -5 and INT32_MIN have already been reported, so the log is emptied before
  // the messages are compared exactly.
  engine.log().clear();
  for (const Currency& currency : currencies) {
    store.set_int(currency.key, -300);
    EXPECT_EQ((data.*currency.read)(), 0);
    EXPECT_EQ(store.get_int(currency.key), 0);
    // The first read wrote 0 back, so this one finds a valid balance and adds no second message.
    EXPECT_EQ((data.*currency.read)(), 0);
  }
  EXPECT_EQ(error_text(),
            "SaveData: the stored \"coins\" balance -300 is below 0; it is set to 0\n"
            "SaveData: the stored \"gems\" balance -300 is below 0; it is set to 0\n");
}

// One below the maximum plus 2 stops at the maximum. SpinAvail has no stored value yet, so its
// addition starts from 0.
TEST_F(SaveDataTest, StoredCountsAddWithinTheSameBounds) {
  SaveKeys::NOS.set(kMaxBalance - 1);
  SaveKeys::NOS.add(2, {"Test.pay"});
  EXPECT_EQ(SaveKeys::NOS.get(), kMaxBalance);
  SaveKeys::SpinAvail.add(1, {"Test.pay"});
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 1);
}

// A balance display of the kind the menus use: subscribed exactly while enabled.
class CoinLabel : public stv::Component {
 public:
  // No balance reads as -1, so this value shows a label that has not been refreshed yet.
  int shown = -1;
  // Subscribing does not refresh the label; it keeps its old value until the next raise.
  void on_enable() override { SaveData::Instance().allCashUpdate.subscribe(*this, &CoinLabel::refresh); }
  void on_disable() override { SaveData::Instance().allCashUpdate.unsubscribe(*this); }
  void refresh() { shown = SaveData::Instance().Coins(); }
};

TEST_F(SaveDataTest, ComponentSubscribersFollowTheirLifecycle) {
  SaveData& data = SaveData::Instance();
  data.Coins(10);  // no subscriber yet: stored, nothing to raise
  EXPECT_EQ(data.Coins(), 10);

  stv::SceneObject& a = engine.create_object("a");
  stv::SceneObject& b = engine.create_object("b");
  auto& la = a.add_component<CoinLabel>();
  auto& lb = b.add_component<CoinLabel>();
  // Adding the component to an active object has already run on_enable, with no frame in between.
  EXPECT_EQ(data.allCashUpdate.size(), 2u);

  data.Coins(25);
  EXPECT_EQ(la.shown, 25);
  EXPECT_EQ(lb.shown, 25);

  b.set_active(false);
  data.Coins(40);
  EXPECT_EQ(la.shown, 40);
  EXPECT_EQ(lb.shown, 25);  // disabled while the balance changed: keeps its old text
  b.set_active(true);
  // Enabling it again has subscribed it but raised nothing, so it still shows 25 although the
  // balance is 40. The write of 50 further down brings it up to date.
  EXPECT_EQ(lb.shown, 25);

  // A subscriber destroyed without unsubscribing is skipped, not called on a dead object.
  struct Leaky : stv::Component {
    int calls = 0;
    // Subscribes on awake and has no on_disable to undo it, so the callback list itself must
    // notice that the component is gone.
    void awake() override { SaveData::Instance().allCashUpdate.subscribe(*this, &Leaky::hit); }
    void hit() { ++calls; }
  };
  stv::SceneObject& c = engine.create_object("c");
  c.add_component<Leaky>();
  data.Coins(41);
  engine.destroy(c);
  engine.flush_destroyed();
  // Back to the two labels: the destroyed subscriber no longer counts, even before the next raise.
  EXPECT_EQ(data.allCashUpdate.size(), 2u);
  data.Coins(50);
  EXPECT_EQ(la.shown, 50);
  EXPECT_EQ(lb.shown, 50);
}

// Subscribers run in the order they were added. The first raise gives 123, with the removal made
// during it; the second gives 23, where the third subscriber unsubscribes the same token again
// without harm.
TEST_F(SaveDataTest, TokenUnsubscribeRemovesOnlyThatSubscriber) {
  Multicast& m = SaveData::Instance().allGemsUpdate;
  std::string order;
  auto first = m.subscribe([&] { order += "1"; });
  m.subscribe([&] { order += "2"; });
  m.subscribe([&] {
    order += "3";
    m.unsubscribe(first);  // takes effect from the next raise
  });
  SaveData::Instance().Gems(1);
  SaveData::Instance().Gems(2);
  EXPECT_EQ(order, "12323");
}

// A subscriber bound to a component runs while that component lives, also once a second engine has been
// made, and is dropped when the component is destroyed.
TEST_F(SaveDataTest, BoundSubscriberRunsAsLongAsItsComponentLives) {
  struct Hearer : stv::Component {
    int heard = 0;
    void Hear() { ++heard; }
  };
  Multicast m;
  Hearer& hearer = engine.create_object("hearer").add_component<Hearer>();
  m.subscribe(hearer, &Hearer::Hear);
  {
    // The second engine is still alive during the raise, so finding the component must not depend
    // on which engine was made last.
    stv::Engine other;
    EXPECT_EQ(m.size(), 1u);
    m.raise();
  }
  EXPECT_EQ(hearer.heard, 1);
  engine.destroy(hearer.object());
  engine.flush_destroyed();
  m.raise();
  // hearer refers to a destroyed component by now, so the test looks at the size of the list and
  // not at its count.
  EXPECT_EQ(m.size(), 0u);
}

// The stored word is compared exactly: a different case, a space at either end or an empty string
// leaves the player locked.
TEST_F(SaveDataTest, UnlockedPlayerNeedsExactlyPurchased) {
  struct Case {
    const char* stored;
    bool unlocked;
  };
  const Case cases[] = {
      {"Purchased", true},   {"purchased", false},  {"PURCHASED", false},
      {"Purchased ", false}, {" Purchased", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store.set_string("UnlockedPlayer7", c.stored);
    EXPECT_EQ(is_player_unlocked(7), c.unlocked);
  }
  EXPECT_FALSE(is_player_unlocked(3));  // never written
  unlock_player(12);
  EXPECT_EQ(store.get_string("UnlockedPlayer12"), "Purchased");
  EXPECT_TRUE(is_player_unlocked(12));
  // UnlockedPlayer1 is the beginning of UnlockedPlayer12, so unlocking 12 must not unlock 1.
  EXPECT_FALSE(is_player_unlocked(1));
}

TEST(SaveDataRestart, IndexesStartAfreshWhileStoredValuesRemain) {
  stv::Log log;
  // Declared outside both engines so that it outlives the first, as a save outlives a run of the
  // game. The log comes before it because the store is built on it.
  stv::PrefStore store(log);
  {
    stv::Engine first;
    use_prefs(store);
    SaveData& data = SaveData::Instance();
    data.CurrentLevel = 9;
    data.CurrentLevelRace = 3;
    data.CurrentLevelWood = 2;
    data.Coins(777);
    // Must be gone with the first engine; the write near the end of this test would run it and
    // fail if it had been carried over.
    data.allCashUpdate.subscribe([] { FAIL() << "a subscriber of an ended game state ran"; });
  }
  stv::Engine second;
  use_prefs(store);
  SaveData& data = SaveData::Instance();
  EXPECT_EQ(data.CurrentLevel, 1);
  EXPECT_EQ(data.CurrentLevelRace, 0);
  EXPECT_EQ(data.CurrentLevelWood, 0);
  EXPECT_TRUE(data.allCashUpdate.empty());
  // Reads the 777 left by the first run and adds 1, so 778 shows that the stored value remained
  // while the indexes began again.
  data.Coins(data.Coins() + 1);
  EXPECT_EQ(data.Coins(), 778);
}

// No use_prefs call is made here. The value still reads back from memory, and the notice appears
// once although the store is needed for both the write and the read.
TEST(SaveDataWithoutStore, FallsBackToMemoryAndSaysSo) {
  stv::Engine engine;
  SaveData::Instance().Coins(5);
  EXPECT_EQ(SaveData::Instance().Coins(), 5);
  EXPECT_EQ(engine.log().count("No preference store is linked"), 1);
}

}  // namespace
