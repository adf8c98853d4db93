/*
 * Ranks known names by how few single-character edits separate them from a misspelt word.
 * similar_names compares in lower case, drops candidates whose length alone rules them out, scores
 * the rest with edit_distance and returns the nearest in their original spelling.
 */
#include "scenario/spelling.hpp"

#include <algorithm>
#include <cctype>

namespace scenario {

// Keeps one row of the Levenshtein table. Before its update row[j] is the cost for the previous
// prefix of `a`, and `diagonal` is the cost with both prefixes one shorter; "cat" to "cart" gives
// 1.
size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::vector<std::string> similar_names(std::string_view word, const std::vector<std::string>& candidates,
                                       size_t limit) {
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string w = lower(word);
  // Allow about one edit in four letters, at least two.
  const size_t max_edits = std::max<size_t>(2, word.size() / 4);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const std::string& c : candidates) {
    // The word itself is no suggestion, but "Ramp" for "ramp" stays, at distance 0.
    if (c == word) continue;
    // Edits are at least the difference in length: a huge word costs nothing to turn down.
    if (std::max(c.size(), w.size()) - std::min(c.size(), w.size()) > max_edits) continue;
    size_t d = edit_distance(w, lower(c));
    if (d <= max_edits &&
        std::none_of(scored.begin(), scored.end(), [&](const auto& s) { return s.second == c; }))
      scored.emplace_back(d, c);
  }
  // Stable, so candidates at equal distance keep the order they were given in.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < scored.size() && i < limit; ++i) out.push_back(scored[i].second);
  return out;
}

}  // namespace scenario
