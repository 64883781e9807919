/*
 * Joins a relative name onto the asset folder, looked up afresh at each call; an unset or empty
 * variable falls back to CS_ASSET_DIR.
 */
#include "game/core/data_paths.h"

#include <cstdlib>
#include <string>

namespace game {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::filesystem::path AssetPath(std::string_view relative) {
  std::string root = Env("COUNTERSTEER_ASSET_DIR");
  if (root.empty()) root = CS_ASSET_DIR;
  return std::filesystem::path(root) / std::filesystem::path(relative);
}

}  // namespace game
