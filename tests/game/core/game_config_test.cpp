/*
 * Writes small JSON files or sets values directly, then checks the save keys that SaveKeys derives
 * from the resulting GameConfig. Covered are the merging of overrides, the handling of an unusable
 * iv, and the keys the game itself loads.
 */
#include "game/core/game_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

struct ConfigFiles {
  fs::path dir = fs::temp_directory_path() / "cs-config-test";
  ConfigFiles() { fs::create_directories(dir); }
  ~ConfigFiles() { fs::remove_all(dir); }
  fs::path Write(const char* name, const char* json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can load it.
    std::ofstream(dir / name) << json;
    return dir / name;
  }
};

TEST(SaveKeys, OverridesReplaceDefaultsKeyByKey) {
  ConfigFiles files;
  const auto defaults = files.Write("defaults.json",
                                    R"({"save.passphrase.profile": "p", "save.passphrase.settings": "s",
                                        "save.passphrase.guest": "g", "save.passphrase.journal": "j",
                                        "save.iv": "0123456789abcdef"})");
  const auto overrides = files.Write("overrides.json", R"({"save.passphrase.guest": "G2", "save.iv": "fedcba9876543210"})");
  const game::SaveKeys keys = game::SaveKeys::FromConfig(game::GameConfig::Load(defaults, overrides));
  // The profile phrase is absent from the overrides and keeps its default, while guest and iv take
  // the new values.
  EXPECT_EQ(keys.profilePassPhrase, "p");
  EXPECT_EQ(keys.guestPassPhrase, "G2");
  EXPECT_EQ(keys.journalPassPhrase, "j");
  EXPECT_EQ(keys.iv, "fedcba9876543210");
}

TEST(SaveKeys, AnIvThatIsNotSixteenAsciiCharactersIsReplacedAndNeverLogged) {
  std::vector<std::string> logged;
  // The sink writes into logged, which is declared first and therefore outlives it.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
  // One iv is too short and one has 17 characters. The third is 16 bytes long but starts with two
  // non-ASCII bytes, so a length check alone would accept it. The literal is split to keep the hex
  // escape from swallowing the digits after it.
  for (const char* iv : {"short", "0123456789abcdefg", "\xc3\xa4""23456789abcdef"}) {
    game::GameConfig config;
    config.Set("save.iv", iv);
    config.Set("save.passphrase.profile", "secret-value");
    EXPECT_EQ(game::SaveKeys::FromConfig(config).iv, std::string(16, '0')) << iv;
  }
  for (const auto& line : logged) {
    EXPECT_EQ(line.find("secret-value"), std::string::npos) << line;
    EXPECT_EQ(line.find("short"), std::string::npos) << line;
  }
}

TEST(SaveKeys, TheGameShipsFourDistinctPassPhrasesAndAValidIv) {
  const game::SaveKeys& keys = game::SaveKeys::Current();
  EXPECT_EQ(keys.iv.size(), 16u);
  EXPECT_NE(keys.iv, std::string(16, '0'));
  const std::set<std::string> phrases = {keys.profilePassPhrase, keys.settingsPassPhrase, keys.guestPassPhrase,
                                         keys.journalPassPhrase};
  // A set drops duplicates, so four entries mean that no two phrases are equal.
  EXPECT_EQ(phrases.size(), 4u);
  EXPECT_EQ(phrases.count(""), 0u);
}

}  // namespace
