// The analytics client: events by name.
#pragma once

#include <string_view>

namespace stv {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void log_event(std::string_view name) = 0;
};

}  // namespace stv
