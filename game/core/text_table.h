#pragma once
// TextTable: every text of the game, looked up by a whole-number id.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

struct SaveKeys;

// Ids of the texts that the player-data code reads.
namespace text_id {
inline constexpr int kSaveFolder = 106;
inline constexpr int kProfileFile = 107;
inline constexpr int kSettingsFile = 108;
inline constexpr int kGuestFile = 109;
inline constexpr int kJournalFile = 110;
inline constexpr int kProfilePassPhrase = 111;
inline constexpr int kSettingsPassPhrase = 112;
inline constexpr int kGuestPassPhrase = 113;
inline constexpr int kJournalPassPhrase = 114;
inline constexpr int kProfileHeader = 115;
inline constexpr int kSettingsHeader = 116;
inline constexpr int kRaceSessionObject = 118;
inline constexpr int kJournalObject = 119;
inline constexpr int kJournalHeader = 120;
inline constexpr int kGuestHeader = 121;
}  // namespace text_id

class TextTable {
 public:
  // Entry id; "" for a negative id or one past the end. Builds the table on first use.
  static std::string Text(int id);
  static int Length();
  // Replaces the whole table (the builder's call; tests use it for fixtures).
  static void SetTexts(std::vector<std::string> texts);
  // Builds the game's table once (later calls do nothing): data/texts.json plus the pass phrases.
  static void EnsureBuilt();

  // Reads a table file ({"size": n, "texts": {"id": text}}) and fills the pass-phrase
  // ids from keys. Empty, with error set, when the file is missing or malformed.
  static std::vector<std::string> ReadTable(const std::filesystem::path& file, const SaveKeys& keys,
                                            std::string* error);
};

// A scene component whose first use builds the text table.
class TextTableBootstrap : public engine::Component {
  CS_COMPONENT(TextTableBootstrap)
 public:
  TextTableBootstrap() { TextTable::EnsureBuilt(); }
  TextTableBootstrap(const TextTableBootstrap& other) : engine::Component(other) {}
};

}  // namespace game
