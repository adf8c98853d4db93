// The simulated device: its memory as the command line or a script sets it.
#pragma once

#include "platform/services/device.hpp"

namespace stv {

class SimulatedDevice : public Device {
 public:
  int system_memory_mb() const override { return system_memory_mb_; }
  void set_system_memory_mb(int mb) { system_memory_mb_ = mb; }

 private:
  int system_memory_mb_ = 4096;
};

}  // namespace stv
