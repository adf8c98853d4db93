// The in-app review client: request the review flow, then launch it with the info the request gave.
#pragma once

#include <functional>
#include <optional>

#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

struct ReviewInfo {
  int id = 0;
};

class InAppReview {
 public:
  explicit InAppReview(Engine& engine) : queue_(engine) {}

  // `error_code` 0 means success, and then `info` is set.
  void request_review_flow(std::function<void(int error_code, std::optional<ReviewInfo> info)> done);
  void launch_review_flow(const ReviewInfo& info, std::function<void()> done);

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
