/*
 * Runs a game session over a disk that can be made to fail, and checks that each failed save is
 * reported, even one made while the session is being destroyed. The fixture collects log text
 * through the device's sink, so the lines can still be read once the session and its engine are
 * gone.
 */
#include "session/game_session.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_prefs.hpp"
#include "platform/prefs/fault_vfs.hpp"
#include "scenario/test_scene.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using stv::testing_support::FaultVfs;
using stv::testing_support::FileKind;
using stv::testing_support::FileOp;

class Session : public testing::Test {
 protected:
  static void SetUpTestSuite() { register_test_types(); }
  void SetUp() override {
    device.log_sink = [this](const stv::LogLine& line) { lines.push_back(line.text); };
  }
  int lines_with(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }

  test_support::TempFolder temp;
  const fs::path dir = temp / "save";
  GameContent content;
  session::DeviceSettings device;
  std::vector<std::string> lines;
};

// The engine, and the log it owns, go first at quit; the store's last flush comes after them.
TEST_F(Session, TheStoresLastFlushAtQuitStillReports) {
  bool disk_full = false;
  // Captures disk_full by reference, so the test can break the disk midway. The hook is declared
  // outside the session's scope and so outlives its last flush.
  FaultVfs vfs([&](FileOp op, FileKind) {
    return disk_full && (op == FileOp::Write || op == FileOp::Truncate) ? SQLITE_FULL : SQLITE_OK;
  });
  const std::string failure =
      "could not save 1 changes to '" + (dir / session::GameSession::kStoreFile).string() + "'";
  {
    session::GameSession session(content, dir, device, register_test_scenes);
    session.frame();
    disk_full = true;
    // Written between frames: only the quit's flush can save it.
    prefs().set_int("coins", 5000);
    session.restart();
    // The text counted names exactly 1 change, so the second report must cover the gems alone, not
    // coins and gems together.
    EXPECT_EQ(lines_with(failure), 1) << "the flush before a restart";
    prefs().set_int("gems", 5);
  }
  EXPECT_EQ(lines_with(failure), 2) << "the flush after the engine is gone";
}

}  // namespace
