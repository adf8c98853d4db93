// Registers the component types of the game core.
#pragma once

void register_core_types();
