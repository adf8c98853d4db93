// Registers the UI widget types with the type registry.
#pragma once

namespace stv {

void register_ui_types();

}  // namespace stv
