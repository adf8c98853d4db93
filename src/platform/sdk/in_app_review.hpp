// The in-app review client: request the review flow, then launch it with the info the request gave.
#pragma once

#include <functional>
#include <optional>

namespace stv {

struct ReviewInfo {
  int id = 0;
};

class InAppReview {
 public:
  virtual ~InAppReview() = default;
  // `error_code` 0 means success, and then `info` is set.
  virtual void request_review_flow(
      std::function<void(int error_code, std::optional<ReviewInfo> info)> done) = 0;
  virtual void launch_review_flow(const ReviewInfo& info, std::function<void()> done) = 0;
};

}  // namespace stv
