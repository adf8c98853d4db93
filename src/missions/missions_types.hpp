// Registers the component types of the missions.
#pragma once

void register_missions_types();
