// Engine time. `time` is scaled seconds since start; inside fixed_update `delta_time` is the fixed step.
#pragma once

#include <string>
#include <vector>

namespace stv {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  // The scale game code set (Engine::set_time_scale). Time advances by effective_time_scale(): 0 while
  // any named hold exists, this value otherwise, so an owner of a hold never overwrites the game's own.
  float time_scale = 1.0f;
  std::vector<std::string> holds;  // sorted, each name once
  float delta_time = 0.0f;
  float unscaled_delta_time = 0.0f;
  float smooth_delta_time = 0.0f;
  float fixed_delta_time = kFixedDeltaTime;
  double time = 0.0;
  double unscaled_time = 0.0;
  double fixed_time = 0.0;
  long frame_count = 0;
  long fixed_step_count = 0;
  bool in_fixed_step = false;

  float effective_time_scale() const { return holds.empty() ? time_scale : 0.0f; }
};

}  // namespace stv
