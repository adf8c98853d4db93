/*
 * Counts the recorded plays of one clip by a linear scan; a `from` past the end gives 0.
 */
#include "platform/audio/audio_plays.hpp"

namespace stv {

int AudioPlays::count(std::string_view clip, size_t from) const {
  int n = 0;
  for (size_t i = from; i < plays_.size(); ++i)
    if (plays_[i].clip == clip) ++n;
  return n;
}

}  // namespace stv
