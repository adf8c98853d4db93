// The local date-time the game sees.
#pragma once

#include "platform/services/date_time.hpp"

namespace stv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

// The machine's local date-time now (the smallest date-time if the system cannot say).
DateTime system_local_time();

}  // namespace stv
