// Engine time. `time` is scaled seconds since start; inside fixed_update `delta_time` is the fixed step.
#pragma once

namespace stv {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float time_scale = 1.0f;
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
};

}  // namespace stv
