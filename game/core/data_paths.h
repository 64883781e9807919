#pragma once
// Where the game's built-in data lives (the player's files: engine::DataFolder).
#include <filesystem>
#include <string_view>

namespace game {

// A file of the built-in data, e.g. AssetPath("data/texts.json").
// COUNTERSTEER_ASSET_DIR overrides the folder the build was made with.
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace game
