// Registers the component types of the menus.
#pragma once

void register_menus_types();
