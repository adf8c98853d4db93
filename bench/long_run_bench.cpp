// Heap allocations over a long race: 100,000 frames with four rivals lapping their waypoints through the
// finish, so laps, arrivals and what they log are inside the count (600 steady frames see none of them).
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_hook.hpp"
#include "game_bench.hpp"
#include "harness.hpp"
#include "missions/race_finish.hpp"
#include "platform/engine/engine.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/fuel_tank.hpp"

namespace {

constexpr int kFrames = 100000;
constexpr int kTopUpFrames = 600;

std::string long_race_allocations(bool& ok) {
  auto game = std::make_shared<bench::Game>();
  game->load_gameplay();
  game->enter_vehicle();
  game->race_with_four_rivals();
  stv::Engine& engine = game->engine();
  // Looked up before the count: each lookup returns a fresh list.
  const std::vector<stv::FuelTank*> tanks = engine.find_objects_of_type<stv::FuelTank>();
  const std::vector<stv::AIDriver*> drivers = engine.find_objects_of_type<stv::AIDriver>();
  const std::vector<RaceLevelComp*> finishes = engine.find_objects_of_type<RaceLevelComp>();
  std::vector<int> waypoint(drivers.size());
  for (size_t i = 0; i < drivers.size(); ++i) waypoint[i] = drivers[i]->current_waypoint();
  bench::require(!finishes.empty(), "the race has no finish");
  for (RaceLevelComp* f : finishes) f->aiEntered = false;  // set again by an arrival inside the count

  const size_t lines_before = engine.log().written();
  const int64_t before = bench::allocations();
  int laps = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % kTopUpFrames == 0)
      for (stv::FuelTank* tank : tanks) tank->fuel = tank->capacity;
    game->frames(1);
    for (size_t i = 0; i < drivers.size(); ++i) {
      const int now = drivers[i]->current_waypoint();
      laps += now < waypoint[i];  // back to the start of its loop
      waypoint[i] = now;
    }
  }
  const int64_t made = bench::allocations() - before;

  bool arrived = false;
  for (const RaceLevelComp* f : finishes) arrived = arrived || f->aiEntered;
  bench::require(laps > 0 && arrived, "in " + std::to_string(kFrames) + " frames the rivals made " +
                                          std::to_string(laps) + " laps and " +
                                          (arrived ? "arrived" : "never arrived") + " at the finish");
  // What the log took of them: the lines written, and the one written most often.
  const auto& lines = engine.log().lines();
  const size_t written = engine.log().written() - lines_before;
  std::map<std::string, int> repeats;
  for (size_t i = lines.size() > written ? lines.size() - written : 0; i < lines.size(); ++i)
    ++repeats[lines[i].text];
  std::string most;
  int most_count = 0;
  for (const auto& [text, n] : repeats)
    if (n > most_count) {
      most = text;
      most_count = n;
    }
  ok = made == 0;
  char out[400];
  std::snprintf(out, sizeof out,
                "%lld allocations in %d frames target 0 %s   [%d rival laps; %zu log lines written, the most "
                "often %d times: \"%s\"]",
                static_cast<long long>(made), kFrames, ok ? "ok" : "over", laps, written, most_count,
                most.c_str());
  return out;
}

STV_BENCH_REGISTER(bench::checks().push_back(
    {"Gameplay race with 4 AI rivals heap allocations over 100,000 frames", long_race_allocations}))

}  // namespace
