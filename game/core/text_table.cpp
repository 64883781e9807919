/*
 * Holds the texts in one vector indexed by id and fills it at most once from the data file. Text
 * and Length go through EnsureBuilt, which runs ReadTable under a once flag and logs its error.
 * SetTexts uses up the same flag, so a table set first is not overwritten by a later lookup. If
 * reading fails, the table is empty and each lookup gives an empty string.
 */
#include "game/core/text_table.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/core/data_paths.h"
#include "game/core/game_config.h"

namespace game {
namespace {

// Far above any id the game uses; guards against a size typo allocating gigabytes.
constexpr int kMaxTextCount = 100000;

std::vector<std::string>& Texts() {
  static std::vector<std::string> texts;
  return texts;
}

std::once_flag& BuildOnce() {
  static std::once_flag once;
  return once;
}

// The whole key must be a number: "12" passes, while "12a", "-3" and an empty key are refused.
bool ParseId(std::string_view key, int& id) {
  const char* end = key.data() + key.size();
  auto [ptr, ec] = std::from_chars(key.data(), end, id);
  return ec == std::errc() && ptr == end && id >= 0;
}

}  // namespace

std::string TextTable::Text(int id) {
  EnsureBuilt();
  const auto& texts = Texts();
  if (id < 0 || static_cast<std::size_t>(id) >= texts.size()) return {};
  return texts[static_cast<std::size_t>(id)];
}

int TextTable::Length() {
  EnsureBuilt();
  return static_cast<int>(Texts().size());
}

void TextTable::SetTexts(std::vector<std::string> texts) {
  std::call_once(BuildOnce(), [] {});  // a table set by hand is not replaced by the built one
  Texts() = std::move(texts);
}

void TextTable::EnsureBuilt() {
  // Threads that arrive during the build wait for it. The result is stored directly, as SetTexts
  // would enter the same once flag again from inside its own call and never return.
  std::call_once(BuildOnce(), [] {
    std::string error;
    std::vector<std::string> texts = ReadTable(AssetPath("data/texts.json"), SaveKeys::Current(), &error);
    if (!error.empty()) engine::LogError("text table: " + error);
    Texts() = std::move(texts);
  });
}

std::vector<std::string> TextTable::ReadTable(const std::filesystem::path& file, const SaveKeys& keys,
                                              std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return std::vector<std::string>();
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read " + file.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions turned off, malformed JSON gives a discarded value, which the is_object test
  // below refuses.
  const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("size") || !doc["size"].is_number_integer() || !doc.contains("texts") ||
      !doc["texts"].is_object())
    return fail(file.string() + " is not a text table");
  const auto size = doc["size"].get<long long>();
  if (size < 0 || size > kMaxTextCount) return fail(file.string() + ": size out of range");

  // Ids that the file does not list stay empty strings.
  std::vector<std::string> texts(static_cast<std::size_t>(size));
  for (const auto& [key, value] : doc["texts"].items()) {
    int id = 0;
    // One bad entry rejects the whole table; with size 200, the highest id accepted is 199.
    if (!ParseId(key, id) || id >= size || !value.is_string())
      return fail(file.string() + ": bad entry \"" + key + "\"");
    texts[static_cast<std::size_t>(id)] = value.get<std::string>();
  }
  // The pass phrases come from the configuration, never from the table file.
  const std::pair<int, const std::string*> secrets[] = {
      {text_id::kProfilePassPhrase, &keys.profilePassPhrase},
      {text_id::kSettingsPassPhrase, &keys.settingsPassPhrase},
      {text_id::kGuestPassPhrase, &keys.guestPassPhrase},
      {text_id::kJournalPassPhrase, &keys.journalPassPhrase},
  };
  // Replaces whatever the file had under these ids. An id beyond the table's size is skipped: a
  // size of 113 has room for 111 and 112 but not for 113 and 114.
  for (const auto& [id, value] : secrets)
    if (static_cast<std::size_t>(id) < texts.size()) texts[static_cast<std::size_t>(id)] = *value;
  if (error) error->clear();
  return texts;
}

}  // namespace game
