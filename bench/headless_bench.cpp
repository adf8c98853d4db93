// Headless speed of an idle Splash-and-MainMenu run: how many times faster than real time at 60 fps.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_session.hpp"
#include "app/temp_folder.hpp"
#include "ratio.hpp"
#include "scenes/content_loader.hpp"

namespace {

std::filesystem::path content_dir() {
  // Run from the repository root (./run bench) or from the build tree.
  for (auto dir : {std::filesystem::path("content"), std::filesystem::path(STV_SOURCE_DIR) / "content"})
    if (std::filesystem::exists(dir / "app.json")) return dir;
  return "content";
}

void BM_HeadlessIdleMenuFrame(benchmark::State& state) {
  GameContent content = load_game_content(content_dir());
  scenario::TempFolder folder;
  GameSession session(content, folder.path(), DeviceSettings{});
  session.boot();
  // Past the splash into the main menu, and past the adverts' first loads.
  for (int i = 0; i < 60 * 20; ++i) session.frame();
  if (session.engine().active_scene_name() != "MainMenu") state.SkipWithError("the main menu never loaded");
  for (auto _ : state) session.frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessIdleMenuFrame);
// The numerator is the real-time budget of one frame at 60 fps.
STV_RATIO("headless idle Splash-and-MainMenu, times faster than real time at 60 fps", "",
          "BM_HeadlessIdleMenuFrame", 0, 1e9 / 60)

}  // namespace
