// The simulated in-app review client: every request answers with the error set for it, or with an info.
#pragma once

#include <functional>
#include <optional>

#include "platform/sdk/in_app_review.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

class SimulatedReview : public InAppReview {
 public:
  explicit SimulatedReview(Engine& engine) : queue_(engine) {}

  void request_review_flow(std::function<void(int error_code, std::optional<ReviewInfo> info)> done) override;
  void launch_review_flow(const ReviewInfo& info, std::function<void()> done) override;

  // The error code every request answers with from now on; 0 for none.
  void set_request_error(int code) { request_error_ = code; }
  int requests() const { return requests_; }
  int launches() const { return launches_; }

 private:
  CallbackQueue queue_;
  int request_error_ = 0;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace stv
