// The ground's grain is made, not read from a file: it tiles without a seam (the ground repeats it every
// few metres), each channel spreads over most of 0..255, the channels differ, and it is the same each run.
#include "platform/desktop/grain.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(Grain, TilesWithoutASeamAndEachChannelShowsAPattern) {
  const stv::Picture grain = stv::grain_picture(64);
  ASSERT_EQ(grain.width, 64);
  ASSERT_EQ(grain.rgba.size(), 64u * 64 * 4);
  const auto channel = [&](int x, int y, int c) {
    return static_cast<int>(grain.rgba[(static_cast<size_t>((y + 64) % 64) * 64 + (x + 64) % 64) * 4 + c]);
  };
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    int lo = 255, hi = 0, seam = 0, inside = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        lo = std::min(lo, channel(x, y, c));
        hi = std::max(hi, channel(x, y, c));
        // Across the wrap, neighbours differ no more than neighbours inside do.
        const int step = std::abs(channel(x, y, c) - channel(x + 1, y, c)) +
                         std::abs(channel(x, y, c) - channel(x, y + 1, c));
        (x == 63 || y == 63 ? seam : inside) = std::max(x == 63 || y == 63 ? seam : inside, step);
      }
    EXPECT_GT(hi - lo, 150) << "the channel is nearly flat";
    EXPECT_LE(seam, inside + 4) << "a seam where the grain repeats";
  }
  int same = 0;
  for (int i = 0; i < 64 * 64; ++i) same += grain.rgba[i * 4] == grain.rgba[i * 4 + 2];
  EXPECT_LT(same, 64 * 64 / 4) << "the grass and asphalt grains are the same";
  EXPECT_EQ(grain.rgba, stv::grain_picture(64).rgba);
}

}  // namespace
