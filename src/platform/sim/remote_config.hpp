// The simulated remote configuration: fetched values come from remote-config.json in the save folder,
// with values a script set on top.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/remote_config.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;
class Log;

// The values of a remote-config.json text: an object whose values are booleans, numbers or texts,
// each kept in its text form. None, with one error line in the content reader's form (source, place,
// problem), for anything else.
std::optional<std::map<std::string, std::string>> parse_remote_config(std::string_view text,
                                                                      const std::string& source, Log& log);

class SimulatedRemoteConfig : public RemoteConfig {
 public:
  static constexpr const char* kFileName = "remote-config.json";

  explicit SimulatedRemoteConfig(Engine& engine);

  // The save folder whose remote-config.json every fresh fetch reads; none: only script values.
  void set_folder(const std::filesystem::path& folder) { folder_ = folder; }
  // `remote set KEY VALUE`: a fetched value over the file's.
  void set_value(std::string key, std::string value) { script_values_[std::move(key)] = std::move(value); }
  // `remote unset KEY`: fetches bring no value for the key, whatever the file holds (the default applies).
  void unset_value(std::string key) { script_values_[std::move(key)] = std::nullopt; }
  // `remote fail` / `remote ok`.
  void set_fetch_fails(bool fails) { fetch_fails_ = fails; }

  void set_defaults(Values defaults, std::function<void()> done) override;
  // Fails also when told to.
  void fetch(double cache_expiration_seconds, std::function<void()> done) override;
  FetchStatus last_fetch_status() const override { return status_; }
  void activate(std::function<void(bool changed)> done) override;
  bool get_bool(const std::string& key) const override;
  double get_double(const std::string& key) const override;

 private:
  struct Entry {
    std::string text;
    std::string source;
  };
  using Entries = std::map<std::string, Entry>;

  std::optional<Entries> read_file() const;
  const Entry* find(const std::string& key) const;

  Engine& engine_;
  CallbackQueue queue_;
  std::filesystem::path folder_;
  std::map<std::string, std::optional<std::string>> script_values_;
  bool fetch_fails_ = false;
  FetchStatus status_ = FetchStatus::NoFetchYet;
  std::optional<double> last_success_;  // real time of the last successful fetch
  Entries defaults_;
  Entries fetched_;
  Entries active_;
};

}  // namespace stv
