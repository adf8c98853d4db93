// Registers the component types of the Gameplay hub.
#pragma once

void register_gameplay_types();
