#pragma once
// Readers of the built-in data files (JSON).
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct GameTables;
struct CarSetup;

// cars.json, tracks.json and careers.json of folder, checked against each other.
bool ReadGameTables(const std::filesystem::path& folder, GameTables& out, std::string* error);
// The set-ups of cars.json (cars and special cars), keyed by asset key.
bool ReadCarSetups(const std::filesystem::path& folder, std::vector<CarSetup>& out, std::string* error);

}  // namespace game
