/*
 * Converts consent statuses to script names and back through one shared table, so a status added
 * there works in both directions.
 */
#include "platform/sdk/consent_sdk.hpp"

#include <utility>

namespace stv {

namespace {
constexpr std::pair<ConsentStatus, const char*> kStatusNames[] = {
    {ConsentStatus::Unknown, "unknown"},
    {ConsentStatus::NotRequired, "not-required"},
    {ConsentStatus::Required, "required"},
    {ConsentStatus::Obtained, "obtained"}};
}  // namespace

const char* consent_status_name(ConsentStatus status) {
  for (const auto& [s, name] : kStatusNames)
    if (s == status) return name;
  // Reached only by a value without a table row; "?" does not parse back.
  return "?";
}

std::optional<ConsentStatus> parse_consent_status(std::string_view name) {
  // The match is exact and case-sensitive: "required" gives Required, "Required" gives nullopt.
  for (const auto& [s, n] : kStatusNames)
    if (name == n) return s;
  return std::nullopt;
}

std::string FormError::to_string() const {
  return "FormError " + std::to_string(code) + ": " + message;
}

}  // namespace stv
