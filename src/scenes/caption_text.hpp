// Words the player reads, as content gives them: one line of printable text, no blank ends, short
// enough to fit the widget it labels. A line break or a tab would be drawn as a missing glyph.
#pragma once

#include <string>

#include "platform/content/content.hpp"

inline constexpr size_t kCaptionLength = 40;    // a button's or a number's caption
inline constexpr size_t kSentenceLength = 160;  // a panel's message

// The text of `n`, or a ContentError naming the place and what is wrong with it.
std::string read_caption(const stv::ContentNode& n, size_t longest = kCaptionLength);

// The same for a text with one '#' that an amount replaces ("You earned # coins").
std::string read_caption_with_amount(const stv::ContentNode& n, size_t longest = kSentenceLength);

// `caption` with its '#' replaced by `amount`.
std::string with_amount(const std::string& caption, int amount);
