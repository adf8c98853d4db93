// The music singleton's object, which the Splash and MainMenu scenes both carry.
#pragma once

#include "platform/engine/engine.hpp"

// A root "SoundManager" with its click source and the menu and gameplay music, both hidden until
// the manager starts. A copy built while one lives destroys itself on waking.
stv::SceneObject& build_sound_manager(stv::Engine& engine);
