#pragma once
// The game's configuration: built-in defaults in data/config.json, overridden
// key by key by the JSON file that COUNTERSTEER_CONFIG names.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Flat key -> text settings.
class GameConfig {
 public:
  // Reads defaults, then overrides (either may be empty or missing); bad files are logged and skipped.
  static GameConfig Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides);
  // The game's own: data/config.json and $COUNTERSTEER_CONFIG.
  static GameConfig LoadDefault();

  std::optional<std::string> Find(std::string_view key) const;  // none when absent
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The keys of the save files. Never logged or shown.
struct SaveKeys {
  std::string profilePassPhrase;
  std::string settingsPassPhrase;
  std::string guestPassPhrase;
  std::string journalPassPhrase;
  std::string iv;  // exactly 16 ASCII characters, the cipher's initialisation text

  // Missing keys give empty pass phrases; an IV that is not 16 ASCII characters is
  // replaced by 16 '0's (both logged by key name only).
  static SaveKeys FromConfig(const GameConfig& config);
  // The game's keys, read once from the default configuration.
  static const SaveKeys& Current();
};

}  // namespace game
