#include "core/payout_journal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "game_state.hpp"
#include "platform/sdk/shown_ads.hpp"

namespace {

class PayoutJournal : public GameStateTest {};

std::string row_text(const stv::JournalRow& r) {
  return r.key + " " + std::to_string(static_cast<long long>(r.change)) + " -> " +
         std::to_string(static_cast<long long>(r.balance)) + " by " + r.source + " (" + r.cause + ", " +
         r.mode + " " + std::to_string(r.level) + (r.advert.empty() ? "" : ", " + r.advert) + ")";
}

// Every way a balance changes leaves one row saying what changed it, where in the game and by which
// advert; a payout that changes nothing (a full balance) leaves none.
TEST_F(PayoutJournal, EveryChangeOfABalanceIsARowWithItsReason) {
  SaveData& save = SaveData::Instance();
  save.CurrentLevelRace = 3;
  store_play_mode(PlayMode::Race);
  engine.service<stv::ShownAds>().record({stv::ShownFormat::Interstitial, "unit-a", 1});
  engine.service<stv::ShownAds>().record({stv::ShownFormat::Rewarded, "unit-b", 2});

  save.add_coins(400, {"GameController.checkLevelReward"});
  save.add_coins(800, {"GameController.doubleTheReward", PayCause::Advert});
  save.add_coins(-150, {"HealthManager.RepairOnCash"});
  save.add_gems(5, {"Wheel.prize"});
  SaveKeys::NOS.add(2, {"Coll_Controller.NosSingle", PayCause::Play});
  SaveKeys::JumpCar.add(-1, {"GameController.CarJump"});  // none to spend: nothing changes
  save.Coins(kMaxBalance);                                // a set by name, as a script's
  save.add_coins(10, {"CheckSpeed.GiveReward", PayCause::Play});
  store.set_int("gems", -20);  // an edited save
  EXPECT_EQ(save.Gems(), 0);

  std::vector<std::string> rows;
  for (const stv::JournalRow& r : store.journal()) rows.push_back(row_text(r));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "coins 400 -> 400 by GameController.checkLevelReward (tap, Race 3)",
                      "coins 800 -> 1200 by GameController.doubleTheReward (advert, Race 3, rewarded #2)",
                      "coins -150 -> 1050 by HealthManager.RepairOnCash (tap, Race 3)",
                      "gems 5 -> 5 by Wheel.prize (tap, Race 3)",
                      "NOS 2 -> 2 by Coll_Controller.NosSingle (play, Race 3)",
                      "coins 2147482597 -> 2147483647 by SaveData.Coins (tap, Race 3)",
                      "gems 20 -> 0 by SaveData.balance (tap, Race 3)",
                  }));
  EXPECT_EQ(store.journal().back().frame, engine.time().frame_count);
}

}  // namespace
