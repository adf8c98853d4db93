// The stored mission mode reads back as the mode that was stored; values of an older or damaged save
// that name no mode read as free roam, whose results are the jump levels'.
#include "core/play_mode.hpp"

#include <gtest/gtest.h>

#include "core/save_keys.hpp"
#include "game_state.hpp"

namespace {

TEST_F(GameStateTest, StoredPlayModeReadsBackAndUnknownValuesAreFreeRoam) {
  for (PlayMode mode : {PlayMode::Race, PlayMode::MegaRamp, PlayMode::WoodenRamp, PlayMode::FreeRoam}) {
    store_play_mode(mode);
    EXPECT_EQ(stored_play_mode(), mode);
  }
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  const std::pair<int, PlayMode> stored[] = {{1, PlayMode::Race},
                                             {3, PlayMode::WoodenRamp},
                                             {4, PlayMode::FreeRoam},
                                             {-1, PlayMode::FreeRoam},
                                             {99, PlayMode::FreeRoam}};
  for (const auto& [value, mode] : stored) {
    SaveKeys::Mode.set(value);
    EXPECT_EQ(stored_play_mode(), mode) << value;
  }
}

}  // namespace
