// Fixed log texts with numbered places, as "Interstitial ad paid {0} {1}.".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Replaces each "{i}" with the i-th argument; other text is kept as written.
std::string fill_places(std::string_view text, std::initializer_list<std::string> args);
