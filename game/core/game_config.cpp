/*
 * Merges two JSON files into one flat map of texts and draws the save keys from it. Both files are
 * written into the same map, so the order of the two reads in Load decides which one wins.
 * FromConfig turns the map into SaveKeys, and Current keeps its first result for the life of the
 * process.
 */
#include "game/core/game_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/core/data_paths.h"

namespace game {
namespace {

void ReadInto(const std::filesystem::path& path, std::map<std::string, std::string, std::less<>>& values) {
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so ends in the branch below.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    engine::LogError("config: " + path.string() + " is not a JSON object; ignored");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    // A value of another type leaves an earlier text in place, so a number in the overrides keeps
    // the default.
    if (value.is_string())
      values[key] = value.get<std::string>();
    else
      engine::LogWarning("config: key " + key + " in " + path.string() + " is not a text; ignored");
  }
}

std::string Required(const GameConfig& config, std::string_view key) {
  if (auto v = config.Find(key)) return *v;
  engine::LogError("config: " + std::string(key) + " is missing");
  return {};
}

bool IsAscii16(std::string_view s) {
  // The size counts bytes: 15 ASCII letters and one two-byte UTF-8 letter make 17 and are refused.
  if (s.size() != 16) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

}  // namespace

GameConfig GameConfig::Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides) {
  GameConfig config;
  ReadInto(defaults, config.values_);
  ReadInto(overrides, config.values_);
  return config;
}

GameConfig GameConfig::LoadDefault() {
  const char* overrides = std::getenv("COUNTERSTEER_CONFIG");
  return Load(AssetPath("data/config.json"), overrides ? std::filesystem::path(overrides) : std::filesystem::path());
}

std::optional<std::string> GameConfig::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

SaveKeys SaveKeys::FromConfig(const GameConfig& config) {
  SaveKeys keys;
  keys.profilePassPhrase = Required(config, "save.passphrase.profile");
  keys.settingsPassPhrase = Required(config, "save.passphrase.settings");
  keys.guestPassPhrase = Required(config, "save.passphrase.guest");
  keys.journalPassPhrase = Required(config, "save.passphrase.journal");
  keys.iv = config.Find("save.iv").value_or(std::string());
  if (!IsAscii16(keys.iv)) {
    engine::LogError("config: save.iv must be 16 ASCII characters");
    keys.iv = std::string(16, '0');
  }
  return keys;
}

const SaveKeys& SaveKeys::Current() {
  static const SaveKeys keys = FromConfig(GameConfig::LoadDefault());
  return keys;
}

}  // namespace game
