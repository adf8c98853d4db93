#include "platform/sim/callback_queue.hpp"

#include <string>
#include <vector>

#include "sdk_fixture.hpp"

namespace {

class CallbackQueueTest : public SdkTest {
 protected:
  stv::CallbackQueue queue{engine};
  std::vector<std::string> seen;
  auto note(std::string what) {
    return [this, what] { seen.push_back(what + "@" + std::to_string(engine.time().frame_count)); };
  }
};

TEST_F(CallbackQueueTest, DeliversAtFrameStartsNeverInsideThePost) {
  queue.post(0, note("now"));
  EXPECT_TRUE(seen.empty());
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"now@1"}));

  // Posted from an update, after this frame's start: the next frame delivers it.
  struct Poster : stv::Component {
    std::function<void()> fn;
    void update() override {
      if (fn) std::exchange(fn, nullptr)();
    }
  };
  auto& poster = engine.create_object("poster").add_component<Poster>();
  poster.fn = [this] { queue.post(0, note("from-update")); };
  frames(2);  // frame 2 starts the poster and posts; frame 3 delivers
  EXPECT_EQ(seen.back(), "from-update@3");
}

TEST_F(CallbackQueueTest, DelaysAreRealTimeAndKeepOrder) {
  engine.set_time_scale(0);  // a stopped game clock does not hold SDK answers back
  queue.post(0.5, note("late"));
  queue.post(0.2, note("early-a"));
  queue.post(0.2, note("early-b"));
  queue.post(0.2, [this] { queue.post(0, note("chained")); });
  frames(2);  // 0.2 s
  EXPECT_EQ(seen, (std::vector<std::string>{"early-a@2", "early-b@2"}));
  frames(1);
  EXPECT_EQ(seen.back(), "chained@3");  // posted inside a pump: waits for the next one
  frames(2);
  EXPECT_EQ(seen.back(), "late@5");
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(CallbackQueueTest, DestroyedQueueStopsPumping) {
  int runs = 0;
  {
    stv::CallbackQueue short_lived(engine);
    short_lived.post(0, [&] { ++runs; });
  }
  frames(2);
  EXPECT_EQ(runs, 0);
}

}  // namespace
