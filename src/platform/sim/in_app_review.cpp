/*
 * Answers review requests and launches through the callback queue; the error code is copied when
 * the request is made, so a later set_request_error leaves a pending answer unchanged.
 */
#include "platform/sim/in_app_review.hpp"

namespace stv {

void SimulatedReview::request_review_flow(std::function<void(int, std::optional<ReviewInfo>)> done) {
  const int error = request_error_;
  const int id = ++requests_;
  queue_.post(0, [error, id, done = std::move(done)] {
    if (!done) return;
    if (error != 0)
      done(error, std::nullopt);
    else
      done(0, ReviewInfo{id});
  });
}

void SimulatedReview::launch_review_flow(const ReviewInfo&, std::function<void()> done) {
  ++launches_;
  queue_.post(0, [done = std::move(done)] {
    if (done) done();
  });
}

}  // namespace stv
