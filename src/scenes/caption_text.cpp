/*
 * Checks captions read from content and fills in their amounts. read_caption reports the first
 * broken rule through the node's fail, read_caption_with_amount adds the rule about '#', and
 * with_amount puts the number in its place.
 */
#include "scenes/caption_text.hpp"

#include <algorithm>

std::string read_caption(const stv::ContentNode& n, size_t longest) {
  const std::string s = n.to_text();
  // Also true for an empty string, so front() and back() below have a character to read.
  if (std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; }))
    n.fail("a caption needs words, got \"" + s + "\"");
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      n.fail("a caption is one line of printable text: \"" + s + "\" holds a control character");
  if (s.front() == ' ' || s.back() == ' ') n.fail("\"" + s + "\" starts or ends with a blank");
  // Characters, not bytes: continuation bytes of UTF-8 do not count.
  const size_t characters = static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  // "é" takes two bytes in UTF-8 but counts as one character here.
  if (characters > longest)
    n.fail("\"" + s + "\" has " + std::to_string(characters) + " characters, at most " +
           std::to_string(longest) + " fit");
  return s;
}

std::string read_caption_with_amount(const stv::ContentNode& n, size_t longest) {
  std::string s = read_caption(n, longest);
  if (std::count(s.begin(), s.end(), '#') != 1)
    n.fail("\"" + s + "\" needs exactly one '#' where the amount goes");
  return s;
}

std::string with_amount(const std::string& caption, int amount) {
  std::string out = caption;
  // Replaces the first '#' only, and a caption without one comes back unchanged.
  if (const size_t at = out.find('#'); at != std::string::npos) out.replace(at, 1, std::to_string(amount));
  return out;
}
