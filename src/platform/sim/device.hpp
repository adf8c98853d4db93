// What the game reads of the device.
#pragma once

namespace stv {

class Device {
 public:
  int system_memory_mb() const { return system_memory_mb_; }
  void set_system_memory_mb(int mb) { system_memory_mb_ = mb; }

 private:
  int system_memory_mb_ = 4096;
};

}  // namespace stv
