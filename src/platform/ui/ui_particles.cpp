/*
 * Keeps the playing flag and the play counter, and exposes both along with the play and stop
 * operations.
 */
#include "platform/ui/ui_particles.hpp"

namespace stv {

void UiParticles::play() {
  playing_ = true;
  // Counts each call, even one made while already playing.
  ++play_count_;
}

void UiParticles::describe(TypeBuilder<UiParticles>& t) {
  t.op("play", &UiParticles::play)
      .op("stop", &UiParticles::stop)
      .property("is_playing", &UiParticles::is_playing)
      .property("play_count", &UiParticles::play_count);
}

}  // namespace stv
