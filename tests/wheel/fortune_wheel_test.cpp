// The fortune wheel as the panel is built: draws, turns, the segment under the pointer, the prize and the
// reward panel's flows, with and without adverts.
#include "wheel/fortune_wheel.hpp"

#include <climits>
#include <set>

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/random.hpp"
#include "platform/physics/physics_2d.hpp"
#include "rewards_game.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/reward_panels.hpp"
#include "wheel/fortune_wheel_config.hpp"
#include "wheel/wheel_parts.hpp"

namespace {

// Segments 1, 3, 6 and 9 pay coins. The zeros are segments with another outcome: a free spin on 0
// and 7, NOS on 5 and 8, try again on 2 and 4.
WheelContent shipped_table() {
  WheelContent w;
  w.prizes = {0, 500, 0, 300, 0, 0, 200, 0, 0, 500};
  for (int i = 0; i < 10; ++i) w.AllReward.push_back("prize" + std::to_string(i));
  return w;
}

// Looks at the whole hierarchy, so an active button inside a closed panel counts as hidden, as
// does a null reference.
bool shown(const stv::Ref<stv::SceneObject>& o) {
  return o && o->active_in_hierarchy();
}

// A missing label yields a readable mismatch in the test output instead of a null dereference.
std::string text_of(const stv::Ref<stv::Text>& t) {
  return t ? t->text : "(none)";
}

// Holds the set-up apart from gtest's base class, so that fixtures with different prize tables can
// share it. In the initializer the inner name is the parameter, and open() runs in the body once
// the table is stored.
struct WheelGame : RewardsGame {
  explicit WheelGame(WheelContent table = shipped_table()) : table(std::move(table)) { open(); }

  // Also called after a relaunch, to build the panel anew on the engine of that moment and point
  // wheel at it.
  void open() {
    GameContent content;
    content.wheel = table;
    MenuBuild b{*engine, content};
    wheel = build_fortune_wheel(b, nullptr);
    wheel->object().set_active(true);
    frames(1);
  }
  FortuneWheelConfig& config() { return *FortuneWheelConfig::Instance(); }
  // Creates the advert facade on the first call. Until a test calls this there is none, which is
  // how the flows without adverts are reached; a bare call is enough to add it.
  RewardingAds& ads() {
    if (!ads_) ads_ = engine->create_object("Ads").add_component<RewardingAds>();
    return *ads_;
  }
  // The segment under the pointer, from the wheel's resting angle: segment i sits under it at 36 i degrees.
  int segment_under_pointer() {
    const float z = wheel->wheelToRotate->transform().euler_angles().z;
    // Rounds to the nearest segment and folds the result into 0..9: 324 degrees give 9, and 359.9
    // degrees round to 10 and become 0. Adding 10 before the second remainder keeps a negative
    // angle in range too.
    return ((static_cast<int>(std::lround(z / 36.0f)) % 10) + 10) % 10;
  }
  bool turn_to_prize() {
    return wait_until([&] { return shown(wheel->RewPanel); }, 15);
  }
  int coins() { return SaveData::Instance().Coins(); }
  // Spins with stored spins until the draws have reached both k = 0 and k = 10, checking each stop.
  void spin_through_every_draw();

  WheelContent table;
  stv::Ref<FortuneWheel> wheel;
  stv::Ref<RewardingAds> ads_;
};

struct FortuneWheelTest : ::testing::Test, WheelGame {};

TEST_F(FortuneWheelTest, EveryTurnStopsOnItsDrawAndPaysTheSegmentUnderThePointer) {
  // The shipped easing, and a turn that covers half its angle in its last frame, so the wheel comes to
  // rest on a segment the pointer has not reported before the final pose.
  EasingCurve abrupt;
  // At 0.999 of the time only half the angle is covered; the rest follows in the last thousandth.
  ASSERT_TRUE(abrupt.set_keys({{0.0f, 0.0f}, {0.999f, 0.5f}, {1.0f, 1.0f}}));
  for (const EasingCurve& curve : {EasingCurve{}, abrupt}) {
    config().animationCurve = curve;
    spin_through_every_draw();
  }
  EXPECT_EQ(error_text(), "");
}

// Draws run from 0 to 10, eleven values for ten segments, so both ends have to be seen to prove
// that they share a segment. The loop stops as soon as they are, or after 60 spins.
void WheelGame::spin_through_every_draw() {
  std::set<int> draws;
  // Starting from the stored draw holds the very first spin to the rule against repeats as well.
  int last = SaveKeys::RadomValue.get();
  for (int spin = 0; spin < 60 && !(draws.count(0) && draws.count(10)); ++spin) {
    // Exactly one stored spin per round, so what is left afterwards can only be a prize.
    SaveKeys::SpinAvail.set(1);
    const int before_coins = coins(), before_nos = SaveKeys::NOS.get();
    wheel->onClickSpinNow();
    const int k = SaveKeys::RadomValue.get();
    ASSERT_NE(k, last) << "spin " << spin;
    ASSERT_TRUE(wait_until([&] { return shown(wheel->winParticles); }, 12)) << "spin " << spin;
    // Taken when the particles appear and compared again once the reward panel is open, to show
    // that the wheel stays where it stopped.
    const int segment = segment_under_pointer();
    wait(FortuneWheel::kCountUp + 0.1);
    // The count-up right after the stop already shows the prize of the segment it rests on.
    EXPECT_EQ(text_of(wheel->coinsText),
              FortuneWheelConfig::GetValueFormated(before_coins + table.prizes[segment]))
        << "k " << k;
    ASSERT_TRUE(turn_to_prize()) << "spin " << spin;
    EXPECT_EQ(segment_under_pointer(), segment);
    // k = 10 turns a full ten segments further than k = 0, so both rest on segment 0.
    EXPECT_EQ(segment, k % 10) << "k " << k;
    EXPECT_EQ(wheel->SelectedReward(), segment) << "k " << k;
    EXPECT_EQ(coins() - before_coins, table.prizes[segment]) << "k " << k;
    const bool free_spin = segment == 0 || segment == 7, nos = segment == 5 || segment == 8;
    // The press has used up the one stored spin, so a 1 here is the free spin won on segment 0 or
    // 7.
    EXPECT_EQ(SaveKeys::SpinAvail.get(), free_spin ? 1 : 0) << "k " << k;
    EXPECT_EQ(SaveKeys::NOS.get() - before_nos, nos ? 1 : 0) << "k " << k;
    // Closes the reward panel, as the next round waits for it to open again.
    wheel->RewShowOff();
    draws.insert(k);
    last = k;
  }
  EXPECT_TRUE(draws.count(0) && draws.count(10)) << "the draws never reached both ends";
}

TEST_F(FortuneWheelTest, ADrawNeverRepeatsTheStoredOneAlsoAfterARestart) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // The stored value is what this seed draws first, so the wheel must draw again.
    stv::Random probe;
    // A separate generator with the same seed and range foretells the wheel's first draw without
    // using up any of the engine's numbers.
    probe.seed(seed);
    const int first = probe.range(0, 11);
    SaveKeys::RadomValue.set(first);
    // The stored draw has to survive the restart, because the new panel knows the previous result
    // only from there.
    relaunch();
    open();
    // Seeded after the panel is built, so that nothing drawn while building can shift the
    // sequence.
    engine->random().seed(seed);
    SaveKeys::SpinAvail.set(1);
    wheel->onClickSpinNow();
    EXPECT_TRUE(wheel->spinning) << "seed " << seed;
    EXPECT_NE(SaveKeys::RadomValue.get(), first) << "seed " << seed;
  }
}

TEST_F(FortuneWheelTest, WhileTurningTheButtonIsLockedAndFurtherSpinsAreIgnored) {
  SaveKeys::SpinAvail.set(3);
  wheel->onClickSpinNow();
  const int k = SaveKeys::RadomValue.get();
  frames(30);
  EXPECT_TRUE(wheel->spinning);
  EXPECT_FALSE(wheel->spinButton->interactable);
  EXPECT_FALSE(shown(wheel->BackBtn));
  // Called directly as well as through the button's handler, since each of the two must refuse a
  // second turn by itself.
  wheel->StartSpin();
  wheel->onClickSpinNow();
  EXPECT_EQ(SaveKeys::RadomValue.get(), k);
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 2) << "a press while turning takes no spin";
  SaveKeys::SpinAvail.set(0);
  wheel->onClickSpinNow();
  EXPECT_TRUE(ads().pending.empty()) << "nor asks for an advert it could not spin for";
  // Puts a known count back before the turn ends; the checks below then look for one prize from
  // the original draw.
  SaveKeys::SpinAvail.set(2);
  const int before = coins();
  ASSERT_TRUE(turn_to_prize());
  EXPECT_EQ(segment_under_pointer(), k % 10);
  EXPECT_EQ(coins() - before, table.prizes[k % 10]) << "one prize for one turn";
  EXPECT_TRUE(wheel->spinButton->interactable);
  EXPECT_TRUE(shown(wheel->BackBtn));
  EXPECT_FALSE(wheel->spinning);
}

TEST_F(FortuneWheelTest, AStoredSpinIsSpentOnlyWhenTheWheelTurns) {
  // With a stored spin but too small a balance the turn is refused, and the spin must not be lost.
  wheel->cost = 100;  // more than the player has
  SaveKeys::SpinAvail.set(1);
  wheel->onClickSpinNow();
  EXPECT_FALSE(wheel->spinning);
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 1);
  EXPECT_TRUE(shown(wheel->BackBtn)) << "the panel can still be left";

  // The free spin turns it whatever the balance, and is used up.
  TimerForSpin::isSpinActivated() = true;
  wheel->onClickSpinNow();
  EXPECT_TRUE(wheel->spinning);
  // The one press clears both the stored spin and the free-spin flag.
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 0);
  EXPECT_FALSE(TimerForSpin::isSpinActivated());
}

TEST_F(FortuneWheelTest, WithoutSpinsThePressAsksForAnAdvertAndTheBackButtonStaysUntilItTurns) {
  SaveKeys::SpinAvail.set(0);
  // Called by hand so that the panel picks up the changed spin count.
  wheel->on_enable();
  EXPECT_TRUE(shown(wheel->Ad));
  wheel->onClickSpinNow();
  EXPECT_FALSE(wheel->spinning) << "no facade: nothing happens";
  EXPECT_TRUE(shown(wheel->BackBtn));

  ads();
  wheel->onClickSpinNow();
  ASSERT_EQ(ads().pending.size(), 1u);
  EXPECT_TRUE(shown(wheel->BackBtn)) << "an advert that never finishes must not trap the player";
  ads().complete();
  EXPECT_TRUE(wheel->spinning);
  EXPECT_FALSE(shown(wheel->BackBtn));
  // The advert's spin goes straight into the turn, so none remains stored.
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 0);
}

TEST_F(FortuneWheelTest, ASpinPaidByAnAdvertWhileTheWheelWasClosedIsKeptForTheNextVisit) {
  SaveKeys::SpinAvail.set(0);
  wheel->on_enable();
  ads();
  wheel->onClickSpinNow();
  ASSERT_EQ(ads().pending.size(), 1u);
  wheel->object().set_active(false);  // the panel's back button, under the advert
  // The reward arrives while the wheel is inactive and cannot turn, so it has to be stored as a
  // spin.
  ads().complete();
  EXPECT_FALSE(wheel->spinning);
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 1);
  // The engine's log must show no attempt to start the turn on the inactive object.
  EXPECT_EQ(engine->log().count("couldn't be started"), 0);

  wheel->object().set_active(true);
  wheel->onClickSpinNow();
  EXPECT_TRUE(wheel->spinning) << "the kept spin turns the wheel without another advert";
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 0);
}

// With the same prize on every segment, the expected payout does not depend on the draw.
WheelContent every_segment(int prize) {
  WheelContent w = shipped_table();
  w.prizes.assign(10, prize);
  return w;
}

struct RichWheelTest : ::testing::Test, WheelGame {
  RichWheelTest() : WheelGame(every_segment(1200)) {}
};

// From 500 coins, a prize of 1200 makes the label read 1,700 as soon as the count-up ends, while
// the stored balance stays at 500 until the reward panel opens. The label therefore runs ahead of
// the balance and must not be read as the amount owned.
TEST_F(RichWheelTest, TheCountUpShowsThePrizeAtOnceWhileThePrizeIsPaidAfterTheCelebration) {
  SaveData::Instance().Coins(500);
  SaveKeys::SpinAvail.set(1);
  wheel->onClickSpinNow();
  ASSERT_TRUE(wait_until([&] { return shown(wheel->winParticles); }, 12));
  wait(FortuneWheel::kCountUp + 0.1);
  EXPECT_EQ(text_of(wheel->coinsText), "1,700");
  EXPECT_EQ(coins(), 500) << "not paid before the celebration ends";
  ASSERT_TRUE(turn_to_prize());
  EXPECT_EQ(coins(), 1700);
  EXPECT_FALSE(shown(wheel->winParticles));
}

TEST_F(FortuneWheelTest, StoredSpinsReadWithALeadingZeroAndTryAgainShowsTheCountItSpins) {
  SaveKeys::SpinAvail.set(10);
  wheel->on_enable();
  // The zero is put in front of the number whatever its length, so 10 reads 010.
  EXPECT_EQ(text_of(wheel->remainigs), "010");
  EXPECT_FALSE(shown(wheel->Ad));

  ads();
  SaveKeys::SpinAvail.set(2);
  // Choosing the segment and calling GivePrize directly skips the turn, which makes the outcome
  // independent of the draw.
  wheel->SelectedReward(2);
  wheel->GivePrize();
  ASSERT_TRUE(shown(wheel->TryAgainBtn));
  wheel->TryAgain();
  ads().complete();
  // Two stored spins and one from the advert make 3. The label shows that count, and the spin that
  // follows at once brings the stored number back to 2.
  EXPECT_EQ(text_of(wheel->remainigs), "Remaining Spins :3");
  EXPECT_FALSE(shown(wheel->RewPanel));
  EXPECT_TRUE(wheel->spinning) << "try again spins at once";
  EXPECT_EQ(SaveKeys::SpinAvail.get(), 2);
}

// Goes through all ten segments without turning the wheel, first the base award and then the
// doubled one. Segment 3, for example, takes the balance from 1000 to 1300 and then to 1600, and
// its caption from 300 to 600.
TEST_F(FortuneWheelTest, EachSegmentPaysAndDoublesWhatItsPanelSays) {
  struct Case {
    int segment;
    const char* caption;
    const char* doubled_caption;
    bool offers_double;
    int coins, spins, nos;  // the base award; the doubled award gives the same again
  } cases[] = {
      {0, "FREE SPIN", "FREE SPIN", true, 0, 1, 0},
      {1, "500", "1000", true, 500, 0, 0},
      {2, "TRY AGAIN", "TRY AGAIN", false, 0, 0, 0},
      {3, "300", "600", true, 300, 0, 0},
      {4, "TRY AGAIN", "TRY AGAIN", false, 0, 0, 0},
      {5, "NOS", "NOS", true, 0, 0, 1},
      {6, "200", "400", true, 200, 0, 0},
      {7, "FREE SPIN", "FREE SPIN", true, 0, 1, 0},
      {8, "NOS", "NOS", true, 0, 0, 1},
      {9, "500", "1000", true, 500, 0, 0},
  };
  ads();
  for (const Case& c : cases) {
    // Fixed starting values for each segment, so that awards of earlier cases do not add up.
    SaveData::Instance().Coins(1000);
    SaveKeys::SpinAvail.set(0);
    SaveKeys::NOS.set(0);
    wheel->SelectedReward(c.segment);
    wheel->GivePrize();
    EXPECT_EQ(text_of(wheel->RewText), c.caption) << c.segment;
    EXPECT_EQ(shown(wheel->RewardBtn), c.offers_double) << c.segment;
    EXPECT_EQ(shown(wheel->TryAgainBtn), !c.offers_double) << c.segment;
    EXPECT_EQ(coins(), 1000 + c.coins) << c.segment;
    EXPECT_EQ(SaveKeys::SpinAvail.get(), c.spins) << c.segment;
    EXPECT_EQ(SaveKeys::NOS.get(), c.nos) << c.segment;

    // Called for the try-again segments too, although their double button is hidden: the award
    // there stays nothing.
    wheel->_2xReward();
    ads().complete();
    EXPECT_EQ(text_of(wheel->RewText), c.doubled_caption) << c.segment;
    EXPECT_EQ(coins(), 1000 + 2 * c.coins) << c.segment;
    EXPECT_EQ(SaveKeys::SpinAvail.get(), 2 * c.spins) << c.segment;
    EXPECT_EQ(SaveKeys::NOS.get(), 2 * c.nos) << c.segment;
    EXPECT_FALSE(shown(wheel->RewardBtn)) << c.segment;
    EXPECT_TRUE(shown(wheel->RewPanel)) << c.segment;
    // Just over the second after which the panel closes by itself.
    wait(1.05);
    EXPECT_FALSE(shown(wheel->RewPanel)) << c.segment << ": closed a second after the award";
  }
  EXPECT_EQ(error_text(), "") << "the NOS prize needs no gameplay controller";
}

// No facade is created here, so each button has to close the panel at once rather than wait for an
// advert. Segment 1 has already paid its 500, and that is all the player gets.
TEST_F(FortuneWheelTest, WithoutAdvertsTheRewardPanelsButtonsCloseIt) {
  using Op = void (FortuneWheel::*)();
  for (Op op : {&FortuneWheel::_2xReward, &FortuneWheel::TryAgain, &FortuneWheel::OffRewPanel}) {
    const int coins_before = coins();
    wheel->SelectedReward(1);
    wheel->GivePrize();
    ASSERT_TRUE(shown(wheel->RewPanel));
    (wheel.get()->*op)();
    EXPECT_FALSE(shown(wheel->RewPanel));
    EXPECT_EQ(coins(), coins_before + 500) << "nothing doubled without an advert";
  }
}

TEST_F(FortuneWheelTest, TicksShareFiveSourcesAndAStrikeBeyondThemIsDropped) {
  auto& plays = engine->service<stv::AudioPlays>();
  const auto pins = engine->find_objects_of_type<DotForSound>();
  // Six different pins are needed, so that the sixth strike meets five busy sources and not a
  // limit of its own pin.
  ASSERT_GE(pins.size(), 6u);
  // Six pins strike the pointer within one tick's length.
  for (int pin = 0; pin < 6; ++pin) pins[pin]->on_collision_enter_2d(stv::Collision2D{});
  EXPECT_EQ(plays.count("wheel_ting"), 5);
  wait(0.2);  // longer than the tick
  pins[0]->on_collision_enter_2d(stv::Collision2D{});
  // Once the ticks have ended a source is free again: the five earlier plays and this one make 6.
  EXPECT_EQ(plays.count("wheel_ting"), 6);
}

TEST_F(FortuneWheelTest, SegmentsPrintTheirValuesAndReportTheirIndex) {
  const auto parts = engine->find_objects_of_type<WheelPart>();
  ASSERT_EQ(parts.size(), 10u);
  // Compares by each part's own index, so this loop does not depend on the order in which the
  // parts are found.
  for (const WheelPart* part : parts) {
    EXPECT_EQ(text_of(part->valueText), std::to_string(table.prizes[part->myIndex])) << part->myIndex;
    EXPECT_EQ(part->object().name(), "WheelPart" + std::to_string(part->myIndex));
  }
  EXPECT_EQ(text_of(parts[0]->valueText), "0") << "a prize of 0 prints 0";
}

// The sign must not count as a digit, or -1200 would be grouped wrongly. INT_MIN is included
// because its positive value does not fit in an int, so simply negating it would overflow.
TEST(FortuneWheelFormat, ThousandsSeparatorsWithoutDecimals) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1700, "1,700"},
      {-1200, "-1,200"},
      {1234567, "1,234,567"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(FortuneWheelConfig::GetValueFormated(value), text) << value;
}

struct CountUpTest : ::testing::Test, WheelGame {};

TEST_F(CountUpTest, RisesFromThePlainStartToTheSeparatedTargetInOneAndAHalfSeconds) {
  // The target comes before the start in the arguments: this counts up from 1200 to 1700.
  wheel->start_routine(wheel->IncrementRoutine(wheel->coinsText, 1700, 1200));
  // The start value is written as soon as the routine starts, before any frame, and without a
  // separator.
  EXPECT_EQ(text_of(wheel->coinsText), "1200");
  std::vector<std::string> seen;
  for (int frame = 0; frame < 100; ++frame) {
    frames(1);
    seen.push_back(text_of(wheel->coinsText));
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NE(seen[0], "1200");
  int previous = 1200;
  for (const std::string& s : seen) {
    // Each value from 1,200 to 1,700 has its comma after the first digit, so a plain number or one
    // out of range fails here.
    ASSERT_EQ(s.find(','), 1u) << s;
    std::string digits = s;
    std::erase(digits, ',');
    const int value = std::stoi(digits);
    // Equal neighbours are allowed, but the count must never step back.
    EXPECT_GE(value, previous) << s;
    previous = value;
  }
  // At 60 frames per second 1.5 s is 90 frames. Entry 91 is the 92nd frame, about 1.53 s, and
  // shows the target; entry 85 is the 86th, about 1.43 s, and must not show it yet.
  EXPECT_EQ(seen[91], "1,700") << "1.5 s in";
  EXPECT_NE(seen[85], "1,700");
}

}  // namespace
