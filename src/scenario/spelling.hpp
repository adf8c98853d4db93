// Suggestions for misspelt names in script messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scenario {

size_t edit_distance(std::string_view a, std::string_view b);
// Up to `limit` candidates close to `word` (few edits, or differing only in case), closest first.
std::vector<std::string> similar_names(std::string_view word, const std::vector<std::string>& candidates,
                                       size_t limit = 3);

}  // namespace scenario
