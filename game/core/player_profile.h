#pragma once
// PlayerProfile: the player's progress, shared by the menus and the races; it lives
// from the first scene that makes it until the game quits.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/player_records.h"

namespace engine {
class Engine;
}

namespace game {

class GameDatabase;

class PlayerProfile : public engine::Component {
  CS_COMPONENT(PlayerProfile)
 public:
  PlayerProfile() = default;
  PlayerProfile(const PlayerProfile& other);  // the copy gets settings of its own

  static engine::Ref<PlayerProfile> current;
  // current, else the first profile found in the loaded scenes (which then becomes current).
  static PlayerProfile* Find(engine::Engine& engine);

  std::string playerName;
  std::string country;
  float money = 0.0f;
  int experience = 0;
  int bonusCups = 0;  // cups earned as a guest before the profile existed
  int selectedCar = 0;
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
  std::vector<OwnedCar> ownedCars;
  std::vector<EventKey> eventKeys;
  std::vector<EventResult> eventResults;  // entry i belongs to eventKeys[i]
  float drivingTime = 0.0f;  // seconds of race clock
  float playTime = 0.0f;  // seconds of real time
  int racesStarted = 0;
  int threeCupFinishes = 0;
  int podiumFinishes = 0;
  std::vector<CarTrackStats> carTrackStats;  // entry i belongs to ownedCars[i]

  static constexpr float kStartingMoney = 30000.0f;

  // A second profile destroys its own object; the first becomes current and is kept.
  void Awake() override;
  void OnDestroy() override;

  int difficulty() const { return settings ? settings->difficulty : 0; }
  void SetDifficulty(int value);
  bool usesMetricUnits() const { return settings && settings->units == 1; }
  void SetUsesMetricUnits(bool metric);
  int TotalCups() const;

  int FindEventResult(int carId, int kind, int eventIndex, int stageIndex) const;  // index or -1
  int CupsInGroup(int carId, int kind) const;  // kind 0: all four kinds
  int EventsWithCups(int carId, int kind) const;
  int FindOwnedCar(int carId) const;  // index in ownedCars or -1

  // False when the file is missing or unreadable (then kept aside); when a database is
  // current, car ids past its car table also make the file unreadable.
  bool Load();
  bool LoadSettings();  // the settings file becomes the settings object
  bool Save();  // the profile file, then the settings file; false if either failed
  static void ApplyRecord(PlayerProfile& profile, ProfileRecord record);

  // settings: the guest's object to take over, or null for new defaults.
  void CreateNew(const std::string& name, const std::string& newCountry, int newDifficulty, bool metricUnits,
                 std::shared_ptr<GameSettings> newSettings, int guestExperience, int guestCups);

  // A career stage's result: kept when better, its money added in any case (not saved).
  void StoreCareerResult(const EventKey& key, const EventResult& result);
  // Every finished race with a profile: finish counters and experience, then Save.
  void CountFinishedRace(int cups, int raceExperience);
  // Pays for the car, adds it with the table's colours, saves and grows the statistics.
  // False (nothing changed) for an unknown car.
  bool BuyCar(const GameDatabase& database, int carId);
  // One CarTrackStats per owned car and one TrackStats per track; saves if it grew anything.
  void EnsureTrackStats(const GameDatabase& database);
  void EnsureTrackStats();  // with GameDatabase::current; nothing without one
};

// The settings that apply: the profile's, else the guest's, else null (use the defaults).
std::shared_ptr<GameSettings> SettingsInUse();

}  // namespace game
