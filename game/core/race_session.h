#pragma once
// RaceSession: the race the player asked for, carried from the menu into the race
// scene and its results carried back; also the money rule of a finished stage.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
}

namespace game {

// One stage to drive, its values already taken from the tables and the profile.
struct SessionStage {
  std::vector<int> path;  // quick race: [car, track]; career: [car, event, stage]
  int track = 0;
  int laps = 0;
  int cars = 0;  // including the player's
  int previousCups = 0;  // cups the profile already holds for it
  int reward = 0;
  std::string title;
  std::string subtitle;
};

struct StageResult {
  float time = 0.0f;  // seconds
  float score = 0.0f;
  int place = -1;  // 0 = first; -1 while empty
  int money = 0;
  int cups = 0;
  int experience = 0;

  bool IsEmpty() const {
    return time == 0.0f && score == 0.0f && place == -1 && money == 0 && experience == 0 && cups == 0;
  }
};

// Render targets handed over by the menu: kept alive across the scene change, never read.
using HeldRenderTargets = std::vector<std::shared_ptr<const void>>;

class RaceSession : public engine::Component {
  CS_COMPONENT(RaceSession)
 public:
  static engine::Ref<RaceSession> current;

  int kind = 0;  // 0 quick race, 1 race event, 2 cup, 3 series, 4 tour
  std::vector<SessionStage> stages;
  std::vector<StageResult> results;  // one per stage
  int currentStage = 0;
  std::string carName;
  std::string carSceneKey;  // the car's scene, loaded additively by the race
  int carId = 0;
  HeldRenderTargets menuTargets;

  void Awake() override;  // becomes current and is kept across scene changes
  void OnDestroy() override;

  static bool Exists() { return static_cast<bool>(current); }
  static RaceSession* Create(engine::Engine& engine);  // current, else a new one (object named by text #118)
  static void DestroyCurrent();

  // The builders read GameDatabase::current (and PlayerProfile::current for previous cups);
  // false, with nothing changed, when the car, event or stage is not in the tables.
  bool SetQuickRace(int car, int track, int laps, int cars, HeldRenderTargets targets);
  bool SetRaceEvent(int car, int eventIndex, int stageIndex, HeldRenderTargets targets);
  bool SetCupEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets);
  bool SetSeriesEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets);
  bool SetTourEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets);
  void SetStages(int newKind, std::vector<SessionStage> newStages, int newCurrentStage);
  // Stores the four values; a profile counts one more race started.
  void SetAll(int newKind, std::vector<SessionStage> newStages, std::vector<StageResult> newResults,
              int newCurrentStage);
  bool SetCar(int car);  // cars of the table only (id >= 0)

  // (1 + 0.2 d) (0.625 + 0.125 c - (0.25 + 0.05 p) sign(p)) sign(c)
  static float RewardFactor(int cups, int previousCups, int difficulty);
  // 5 x round(reward x RewardFactor / 5), computed exactly, halves to even.
  static int StageMoney(int reward, int previousCups, int cups, int difficulty);
};

}  // namespace game
