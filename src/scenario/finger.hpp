// What a finger can tap: a button that takes a click, at a point the pointer reaches through the modal
// layer (the panel shown last takes every tap below it), with no screen layer (a full-screen advert)
// over that point. The monkey taps only these, and the invariant watch counts only these as a way on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/ui/ui_rect.hpp"

namespace scenario {

// The screen the points are on: the scripts' default, the layouts' reference screen.
inline constexpr stv::Vec2 kFingerScreen = stv::kReferenceScreen;

// Where a finger taps the button on `object` now; nothing when no finger can. A held control (a driving
// button) takes pointer presses, not clicks: `clicks` false asks only that a finger reaches it.
std::optional<stv::Vec2> finger_point(const stv::Engine& engine, const stv::SceneObject& object,
                                      bool clicks = true);

// The script line of a tap there, with the object's name as a comment for the reader.
std::string tap_at_line(stv::Vec2 point, std::string_view name);

}  // namespace scenario
