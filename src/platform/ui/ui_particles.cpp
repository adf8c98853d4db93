#include "platform/ui/ui_particles.hpp"

namespace stv {

void UiParticles::play() {
  playing_ = true;
  ++play_count_;
}

void UiParticles::describe(TypeBuilder<UiParticles>& t) {
  t.op("play", &UiParticles::play)
      .op("stop", &UiParticles::stop)
      .property<bool>("is_playing", [](const UiParticles& p) { return p.is_playing(); })
      .property<int>("play_count", [](const UiParticles& p) { return p.play_count(); });
}

}  // namespace stv
