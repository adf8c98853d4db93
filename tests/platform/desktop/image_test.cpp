// Pictures go to PNG files and come back the same; files that cannot be written or read say which.
#include "platform/desktop/image.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.hpp"

namespace {

using namespace stv;

// Writes a picture and reads it back, then checks both ways of addressing a pixel: at counts rows
// from the top, at_screen from the bottom.
TEST(Picture, APictureSurvivesItsPngFileRowsFromTheTop) {
  test_support::TempFolder temp;
  Picture image;
  image.width = 3;
  image.height = 2;
  // Two rows of three pixels, four bytes each, top row first. The half and fully transparent
  // pixels show that alpha survives too.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  std::string problem;
  ASSERT_TRUE(write_png(image, temp / "shot.png", problem)) << problem;
  const std::optional<Picture> back = read_png(temp / "shot.png", problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
  EXPECT_EQ(back->at(0, 0), (Rgba{255, 0, 0, 255}));
  // The bottom row starts at the fourth pixel, bytes 12 to 15, which are 10, 20, 30, 255.
  EXPECT_EQ(back->at_screen(0, 0), (Rgba{10, 20, 30, 255})) << "the bottom row";
  // Column 3 is one past the width. Plain index arithmetic would land on the first pixel of the
  // next row, {10, 20, 30, 255}, instead of the empty colour.
  EXPECT_EQ(back->at(3, 0), Rgba{}) << "outside";
}

// A screenshot shows the player's game: the owner's alone whatever the umask.
TEST(Picture, AScreenshotIsTheOwnersWhateverTheUmask) {
  test_support::TempFolder temp;
  Picture one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 4};
  std::string problem;
  // With a umask of 0 the system takes no permission bits away, so 0600 can only come from the
  // writer. The mask belongs to the whole process, so it is put back before any assertion can
  // leave the test.
  const mode_t old_umask = umask(0);
  const bool written = write_png(one, temp / "shot.png", problem);
  umask(old_umask);
  ASSERT_TRUE(written) << problem;
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(temp / "shot.png").permissions()), 0600u);
}

TEST(Picture, FailuresNameTheFile) {
  test_support::TempFolder temp;
  Picture one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 4};
  std::string problem;
  // The folder "missing" is never made, so the file cannot be opened for writing.
  EXPECT_FALSE(write_png(one, temp / "missing" / "shot.png", problem));
  EXPECT_NE(problem.find("cannot write '" + (temp / "missing" / "shot.png").string() + "'"),
            std::string::npos)
      << problem;
  // Cleared between cases so that an earlier message cannot satisfy a later check.
  problem.clear();
  EXPECT_FALSE(write_png(Picture{}, temp / "empty.png", problem));
  EXPECT_NE(problem.find("no pixels"), std::string::npos) << problem;
  EXPECT_FALSE(std::filesystem::exists(temp / "empty.png"));
  problem.clear();
  temp.write("not.png", "plain text, no picture");
  EXPECT_FALSE(read_png(temp / "not.png", problem));
  EXPECT_NE(problem.find("cannot read '" + (temp / "not.png").string() + "'"), std::string::npos) << problem;
}

}  // namespace
