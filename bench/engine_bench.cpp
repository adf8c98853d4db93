// Per-frame dispatch, invocations and routines of the engine against the plain loops they replace.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "plain_baseline.hpp"
#include "platform/engine/engine.hpp"
#include "ratio.hpp"

namespace {

struct Idle : stv::Component {
  int value = 0;
};

struct Ticker : stv::Component {
  long count = 0;
  void update() override { ++count; }
  void Tick() { ++count; }
  stv::Routine loop() {
    while (true) {
      ++count;
      co_await stv::next_frame();
    }
  }
  static void describe(stv::TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::Tick); }
};

void register_types() {
  stv::registry().add<Ticker>("BenchTicker");
  stv::registry().add<Idle>("BenchIdle");
}

// A scene of `idle` components without per-frame hooks and `updating` ones that override update.
void build(stv::Engine& engine, int idle, int updating) {
  register_types();
  for (int i = 0; i < idle; ++i) engine.create_object("idle").add_component<Idle>();
  for (int i = 0; i < updating; ++i) engine.create_object("ticker").add_component<Ticker>();
  engine.frame(0.0f);  // run the starts
}

void BM_UpdatePhase(benchmark::State& state) {
  stv::Engine engine;
  build(engine, 9000, 1000);
  for (auto _ : state) engine.frame(0.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdatePhase);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < 1000; ++i) items.push_back(make_plain_ticker());
  for (auto _ : state) {
    for (auto& p : items) p->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainVirtualLoop);
STV_RATIO("per-frame dispatch (1,000 of 10,000 update) vs plain virtual loop", "BM_UpdatePhase",
          "BM_PlainVirtualLoop", 1.5)

void BM_UpdatePerComponent(benchmark::State& state) {
  stv::Engine engine;
  const int n = static_cast<int>(state.range(0));
  build(engine, 0, n);
  for (auto _ : state) engine.frame(0.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_UpdatePerComponent_10000(benchmark::State& s) {
  BM_UpdatePerComponent(s);
}
void BM_UpdatePerComponent_100(benchmark::State& s) {
  BM_UpdatePerComponent(s);
}
BENCHMARK(BM_UpdatePerComponent_10000)->Arg(10000);
BENCHMARK(BM_UpdatePerComponent_100)->Arg(100);
STV_RATIO("update cost per component, 10,000 vs 100", "BM_UpdatePerComponent_10000",
          "BM_UpdatePerComponent_100", 1.3)

// Schedules one invocation due now and runs the frame that fires it, with `pending` others far off.
void BM_InvokeAndFire(benchmark::State& state) {
  stv::Engine engine;
  register_types();
  const int pending = static_cast<int>(state.range(0));
  std::vector<Ticker*> hosts;
  for (int i = 0; i < 1000; ++i) hosts.push_back(&engine.create_object("host").add_component<Ticker>());
  for (int i = 0; i < pending; ++i) hosts[i % hosts.size()]->invoke("Tick", 1e9 + i);
  Ticker& t = engine.create_object("t").add_component<Ticker>();
  engine.frame(0.0f);
  for (auto _ : state) {
    t.invoke("Tick", 0.0);
    engine.frame(0.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_InvokeAndFire_100000(benchmark::State& s) {
  BM_InvokeAndFire(s);
}
void BM_InvokeAndFire_1000(benchmark::State& s) {
  BM_InvokeAndFire(s);
}
BENCHMARK(BM_InvokeAndFire_100000)->Arg(100000);
BENCHMARK(BM_InvokeAndFire_1000)->Arg(1000);
STV_RATIO("schedule and fire, 100,000 pending vs 1,000", "BM_InvokeAndFire_100000", "BM_InvokeAndFire_1000",
          2.0)

void BM_FrameWithPending(benchmark::State& state) {
  stv::Engine engine;
  register_types();
  const int pending = static_cast<int>(state.range(0));
  Ticker& t = engine.create_object("t").add_component<Ticker>();
  for (int i = 0; i < pending; ++i) t.invoke("Tick", 1e9 + i);
  engine.frame(0.0f);
  for (auto _ : state) engine.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
void BM_FrameWithPending_50000(benchmark::State& s) {
  BM_FrameWithPending(s);
}
void BM_FrameWithPending_0(benchmark::State& s) {
  BM_FrameWithPending(s);
}
BENCHMARK(BM_FrameWithPending_50000)->Arg(50000);
BENCHMARK(BM_FrameWithPending_0)->Arg(0);
STV_RATIO("frame with 50,000 pending invocations vs none", "BM_FrameWithPending_50000",
          "BM_FrameWithPending_0", 1.2)

void BM_RoutineResume(benchmark::State& state) {
  stv::Engine engine;
  register_types();
  const int n = static_cast<int>(state.range(0));
  Ticker& t = engine.create_object("t").add_component<Ticker>();
  t.set_enabled(false);  // only the routines count
  for (int i = 0; i < n; ++i) t.start_routine(t.loop());
  engine.frame(0.0f);
  for (auto _ : state) engine.frame(0.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Arg(1000)->Arg(100);

void BM_PlainCallbacks(benchmark::State& state) {
  const int n = 10000;
  long count = 0;
  std::vector<std::function<void()>> callbacks;
  for (int i = 0; i < n; ++i) callbacks.push_back(make_plain_callback(count));
  for (auto _ : state) {
    for (auto& cb : callbacks) cb();
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainCallbacks);
STV_RATIO("routine resume vs plain callback, 10,000 each", "BM_RoutineResume", "BM_PlainCallbacks", 3.0)

}  // namespace
