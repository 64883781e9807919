#pragma once
// The player's progress records: owned cars, career results, driving statistics,
// and ProfileRecord, the stored form of the profile.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/car_colours.h"
#include "game/core/game_settings.h"

namespace game {

class PlayerProfile;

// A car the player owns.
struct OwnedCar {
  int carId = 0;  // index into the database's car table
  float odometer = 0.0f;  // metres, summed over all races
  CarColours colours;

  OwnedCar() = default;
  OwnedCar(int id, float metres, const CarColours& paint) : carId(id), odometer(metres), colours(paint) {}
  friend bool operator==(const OwnedCar&, const OwnedCar&) = default;
};

// Which career stage a result belongs to.
struct EventKey {
  int carId = 0;
  int kind = 0;  // 1 races, 2 cups, 3 series, 4 tours
  int eventIndex = 0;
  int stageIndex = 0;
  friend bool operator==(const EventKey&, const EventKey&) = default;
};

// The best result of one career stage.
struct EventResult {
  float time = 0.0f;  // seconds
  float score = 0.0f;  // larger is better
  int place = 0;  // 0 = first
  int money = 0;
  int cups = 0;  // 0 to 3
  int experience = 0;

  // a when its score is strictly greater than b's, else b.
  static const EventResult& Better(const EventResult& a, const EventResult& b) { return a.score > b.score ? a : b; }
  friend bool operator==(const EventResult&, const EventResult&) = default;
};

// Driving statistics of one car on one track.
struct TrackStats {
  int laps = 0;
  float distance = 0.0f;  // metres
  float time = 0.0f;  // seconds
  float peak1 = 0.0f, peak2 = 0.0f, peak3 = 0.0f, peak4 = 0.0f;  // largest values ever reported

  void AddRun(int addLaps, float addDistance, float addTime);
  void KeepPeaks(float p1, float p2, float p3, float p4);
  friend bool operator==(const TrackStats&, const TrackStats&) = default;
};

// Statistics of one owned car, one entry per track.
struct CarTrackStats {
  std::vector<TrackStats> tracks;
  friend bool operator==(const CarTrackStats&, const CarTrackStats&) = default;
};

// Stored form of OwnedCar: the colours as 16 bytes (RGBA of colour 1, then 2, 3, 4).
struct OwnedCarRecord {
  int carId = 0;
  float odometer = 0.0f;
  std::array<std::uint8_t, 16> colours{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

  static std::uint8_t ChannelToByte(float channel);  // clamp to 0..1, x 255, halves to even; NaN gives 0
  static float ByteToChannel(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }
  static OwnedCarRecord FromCar(const OwnedCar& car);
  static OwnedCar ToCar(const OwnedCarRecord& record);
  static std::vector<OwnedCarRecord> FromCars(const std::vector<OwnedCar>& cars);
  static std::vector<OwnedCar> ToCars(const std::vector<OwnedCarRecord>& records);
  friend bool operator==(const OwnedCarRecord&, const OwnedCarRecord&) = default;
};

// The profile as saved; field order is the stored order.
struct ProfileRecord {
  std::string playerName;
  std::string country;
  int difficulty = 0;  // a copy of settings->difficulty
  float money = 0.0f;
  int experience = 0;
  int bonusCups = 0;
  int selectedCar = 0;
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();  // shared with the profile
  std::vector<OwnedCarRecord> ownedCars;
  std::vector<EventKey> eventKeys;
  std::vector<EventResult> eventResults;
  float playTime = 0.0f;  // stored before drivingTime, unlike the profile
  float drivingTime = 0.0f;
  int racesStarted = 0;
  int threeCupFinishes = 0;
  int podiumFinishes = 0;
  std::vector<CarTrackStats> carTrackStats;

  bool UsesMetricUnits() const { return settings && settings->units == 1; }
  void SetUsesMetricUnits(bool metric);

  // The record of a profile; its settings object is the profile's own.
  static ProfileRecord FromProfile(const PlayerProfile& profile);
  // Loaded data is outside input: lists parallel, ids and kinds in range, settings present.
  bool IsWellFormed() const;
};

}  // namespace game
