#pragma once
// GuestProfile: the stand-by profile of the title screen and of races driven before
// a player profile exists.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/game_settings.h"

namespace game {

// The guest file's record.
struct GuestRecord {
  float lastScore = 0.0f;  // of the last race driven as guest
  float lastTime = 0.0f;  // seconds
  int experience = 0;
  int cups = 0;  // 0 to 3
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();

  bool IsWellFormed() const { return settings != nullptr && cups >= 0 && cups <= 3; }
};

class GuestProfile : public engine::Component {
  CS_COMPONENT(GuestProfile)
 public:
  GuestProfile() = default;
  GuestProfile(const GuestProfile& other);  // the copy gets settings of its own

  static engine::Ref<GuestProfile> current;

  GuestRecord record;

  // Becomes current and is kept across scene changes; an older guest's object is
  // destroyed (it only holds a copy of what is already saved).
  void Awake() override;
  void OnDestroy() override;

  bool Load();  // false when the guest file is missing or unreadable (then kept aside)
  bool Save();  // the guest file, then the settings file with the guest's settings
};

}  // namespace game
