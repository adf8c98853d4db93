// What the game reads of the device.
#pragma once

namespace stv {

class Device {
 public:
  virtual ~Device() = default;
  virtual int system_memory_mb() const = 0;
};

}  // namespace stv
