// Registers the component types of the fortune wheel, its timers, the daily calendar and the rating prompt.
#pragma once

void register_wheel_types();
