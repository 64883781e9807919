#pragma once
// BuildInfo: the build number shown on the splash screen.

namespace game {

struct BuildInfo {
  static constexpr int BuildNumber() { return 4271; }
};

}  // namespace game
