// Per-frame dispatch, invocations and routines of the engine against the plain loops they replace, and
// against themselves at other sizes.
#include <functional>
#include <memory>
#include <vector>

#include "harness.hpp"
#include "plain_baseline.hpp"
#include "platform/engine/engine.hpp"

namespace {

struct Idle : stv::Component {
  int value = 0;
};

// The same increment is reached three ways, so the figures differ by dispatch alone: update
// through the frame, Tick by name through invoke, and loop as a coroutine that adds one per resume
// and never ends.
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
  // Setups call this one after another in one process, so later calls must add nothing. Looking
  // for one name is enough because both are added together.
  if (!stv::registry().find("BenchTicker")) {
    stv::registry().add<Ticker>("BenchTicker");
    stv::registry().add<Idle>("BenchIdle");
  }
}

// An engine with `idle` components without per-frame hooks and `updating` ones that override update;
// one item is one frame.
bench::Setup frames_of(int idle, int updating) {
  // Registration only stores this lambda; the engine is built when the harness calls it, and the
  // batch's shared pointer keeps it alive between timed calls.
  return [=] {
    register_types();
    auto engine = std::make_shared<stv::Engine>();
    for (int i = 0; i < idle; ++i) engine->create_object("idle").add_component<Idle>();
    for (int i = 0; i < updating; ++i) engine->create_object("ticker").add_component<Ticker>();
    engine->frame(0.0f);  // run the starts
    return bench::Batch([engine](int64_t n) {
      for (int64_t i = 0; i < n; ++i) engine->frame(0.0f);
    });
  };
}

// One item is one component's update: the frame's time spread over its components.
bench::Setup per_component(int n) {
  return [n] {
    register_types();
    auto engine = std::make_shared<stv::Engine>();
    for (int i = 0; i < n; ++i) engine->create_object("ticker").add_component<Ticker>();
    engine->frame(0.0f);
    return bench::Batch([engine, n](int64_t items) {
      // One frame updates n components, so items are rounded up to whole frames: with n at 10,000,
      // a batch of 25,000 items runs three frames, and even a batch of one item runs one.
      for (int64_t i = 0; i < items; i += n) engine->frame(0.0f);
    });
  };
}

// Baseline for frames_of: one pass makes 1,000 virtual calls, as many updates as a frame of the
// engine side, so the ratio shows what the engine adds around them, its 9,000 idle components
// included.
bench::Setup plain_virtual_loop(int n) {
  return [n] {
    auto items = std::make_shared<std::vector<std::unique_ptr<PlainBase>>>();
    for (int i = 0; i < n; ++i) items->push_back(make_plain_ticker());
    return bench::Batch([items](int64_t frames) {
      for (int64_t f = 0; f < frames; ++f)
        for (auto& p : *items) p->update();
    });
  };
}

STV_BENCH_REGISTER(bench::ratio("per-frame dispatch (1,000 of 10,000 update) vs plain virtual loop",
                                frames_of(9000, 1000), plain_virtual_loop(1000), 1.5))
STV_BENCH_REGISTER(bench::ratio("update cost per component, 10,000 vs 1,000", per_component(10000),
                                per_component(1000), 1.3))

// Schedules one invocation due now and runs the frame that fires it, with `pending` others far off.
bench::Setup invoke_and_fire(int pending) {
  return [pending] {
    register_types();
    auto engine = std::make_shared<stv::Engine>();
    std::vector<Ticker*> hosts;
    for (int i = 0; i < 1000; ++i) hosts.push_back(&engine->create_object("host").add_component<Ticker>());
    // Spreads the load over 1,000 hosts that exist at either size: 100,000 pending put 100 on
    // each, 1,000 put one. The hosts' own updates therefore weigh the same on both sides.
    for (int i = 0; i < pending; ++i) hosts[static_cast<size_t>(i) % hosts.size()]->invoke("Tick", 1e9 + i);
    Ticker* t = &engine->create_object("t").add_component<Ticker>();
    engine->frame(0.0f);
    return bench::Batch([engine, t](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        t->invoke("Tick", 0.0);
        engine->frame(0.0f);
      }
    });
  };
}
// A cost that grows with the logarithm still fits: log2 goes from about 10 to about 17, a ratio
// near 1.7. Visiting each pending invocation would not.
STV_BENCH_REGISTER(bench::ratio("schedule and fire, 100,000 pending vs 1,000", invoke_and_fire(100000),
                                invoke_and_fire(1000), 2.0))

bench::Setup frame_with_pending(int pending) {
  return [pending] {
    register_types();
    auto engine = std::make_shared<stv::Engine>();
    Ticker& t = engine->create_object("t").add_component<Ticker>();
    // Delays this long stay out of reach of the timed frames, so the pending set neither fires nor
    // shrinks during a batch.
    for (int i = 0; i < pending; ++i) t.invoke("Tick", 1e9 + i);
    engine->frame(0.0f);
    return bench::Batch([engine](int64_t n) {
      for (int64_t i = 0; i < n; ++i) engine->frame(1.0f / 60);
    });
  };
}
STV_BENCH_REGISTER(bench::ratio("frame with 50,000 pending invocations vs none", frame_with_pending(50000),
                                frame_with_pending(0), 1.2))

// One item is one routine resumed.
bench::Setup routines(int n) {
  return [n] {
    register_types();
    auto engine = std::make_shared<stv::Engine>();
    Ticker& t = engine->create_object("t").add_component<Ticker>();
    t.set_enabled(false);  // only the routines count
    for (int i = 0; i < n; ++i) t.start_routine(t.loop());
    engine->frame(0.0f);
    return bench::Batch([engine, n](int64_t items) {
      for (int64_t i = 0; i < items; i += n) engine->frame(0.0f);
    });
  };
}

bench::Setup plain_callbacks(int n) {
  return [n] {
    auto count = std::make_shared<long>(0);
    auto callbacks = std::make_shared<std::vector<std::function<void()>>>();
    for (int i = 0; i < n; ++i) callbacks->push_back(make_plain_callback(*count));
    // Captures count too, so the counter handed to make_plain_callback lives as long as the
    // callbacks do.
    return bench::Batch([count, callbacks, n](int64_t items) {
      for (int64_t i = 0; i < items; i += n)
        for (auto& cb : *callbacks) cb();
      bench::keep(*count);
    });
  };
}
STV_BENCH_REGISTER(bench::ratio("routine resume vs plain callback, 10,000 each", routines(10000),
                                plain_callbacks(10000), 3.0))
STV_BENCH_REGISTER(bench::ratio("routine resume, 10,000 vs 1,000 routines", routines(10000), routines(1000),
                                1.3))

}  // namespace
