// The remote configuration client: defaults, fetch, activate, read as boolean or number.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace stv {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

class RemoteConfig {
 public:
  using Values = std::map<std::string, std::string>;

  virtual ~RemoteConfig() = default;

  virtual void set_defaults(Values defaults, std::function<void()> done) = 0;
  // A fetch within `cache_expiration_seconds` of the last successful one reuses its values. Fails
  // when the device is offline.
  virtual void fetch(double cache_expiration_seconds, std::function<void()> done) = 0;
  virtual FetchStatus last_fetch_status() const = 0;
  // Makes the last fetched values the active ones; `changed` tells whether any differed.
  virtual void activate(std::function<void(bool changed)> done) = 0;

  // Active value, else default; a missing key reads false / 0. A value that does not read as the
  // type asked for reads the same, with an error line naming its source and key.
  virtual bool get_bool(const std::string& key) const = 0;
  virtual double get_double(const std::string& key) const = 0;
};

}  // namespace stv
