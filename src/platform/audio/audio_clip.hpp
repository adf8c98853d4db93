// A sound clip as the game knows it: a name and a length.
#pragma once

#include <string>

namespace stv {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds

  bool empty() const { return name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace stv
