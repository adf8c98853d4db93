// Registers the component types of the adverts, analytics and online checks.
#pragma once

void register_ads_types();
