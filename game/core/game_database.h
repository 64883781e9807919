#pragma once
// GameDatabase: the built-in tables of cars, special cars, tracks and careers.
#include <filesystem>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/car_colours.h"

namespace game {

class PlayerProfile;

// How a car's specCount is written in its engine line ("V8", "2.0 turbo", ...).
enum class CarSpecKind : int {
  Inline = 0,
  InlineTurbo = 1,
  VTurbo = 2,
  V = 3,
  Rotary = 4,
  Flat = 5,
  InlineSupercharged = 6,
};

struct CarInfo {
  std::string name;
  std::string brand;  // first part of the asset key
  std::string model;  // second part of the asset key
  CarSpecKind specKind = CarSpecKind::Inline;
  int specCount = 0;
  float specValue = 0.0f;
  int specNumber = 0;
  int orderKey = 0;  // the model year; a sort key
  int price = 0;
  CarColours defaultColours;

  // brand and model without texts #143 and #144, joined by #145, lower case.
  std::string AssetKey() const;
  // The metric flag is taken and not used, as the settings pages pass it everywhere.
  std::string SpecKindText(bool metric = true) const;  // "" for an unknown kind
  std::string SpecLine(bool metric = true) const;
  std::string SpecValueText(bool metric = true) const;
};

struct TrackInfo {
  std::string name;
  std::string subtitle;
  float length = 0.0f;  // km
  int featureCount = 0;  // drift zones
};

// Cups and events needed to open an event or stage; all 0 is always open.
struct UnlockRule {
  int requiredCups = 0;  // cups of this car, 0 = none
  int requiredEvents = 0;  // events with cups, 0 = none
  int eventKind = 0;  // the kind counted for requiredEvents; 0 = all kinds

  bool IsOpen(const PlayerProfile& profile, int carId) const;
  int CupsMissing(const PlayerProfile& profile, int carId) const;  // may be negative
  int EventsMissing(const PlayerProfile& profile, int carId) const;
  int EventsDone(const PlayerProfile& profile, int carId, int kind) const;
};

struct StageBase {
  std::string name;
  UnlockRule unlock;
};

struct RaceStage : StageBase {
  int track = 0;
  int laps = 1;
  int cars = 1;
  int colourIndex = 0;
  int reward = 0;
};
struct RaceEvent {
  std::string name, subtitle;
  UnlockRule unlock;
  std::vector<RaceStage> stages;
};

struct CupStage {
  std::string name;
  int laps = 1, cars = 1, colourIndex = 0, reward = 0;
};
struct CupEvent {
  std::string name, subtitle;
  UnlockRule unlock;
  int track = 0, colourIndex = 0, extraValue = 0;
  std::vector<CupStage> stages;
};

struct SeriesStage {
  std::string name;
  int laps = 1, cars = 1, colourIndex = 0;
};
struct SeriesEvent {
  std::string name, subtitle;
  UnlockRule unlock;
  int track = 0, colourIndex = 0;
  int reward = 0;  // for every stage
  std::vector<SeriesStage> stages;
};

struct TourStage {
  std::string name;
  int track = 0, laps = 1, cars = 1, reward = 0, colourIndex = 0;
};
struct TourEvent {
  std::string name, subtitle;
  UnlockRule unlock;
  int colourIndex = 0;
  std::vector<TourStage> stages;
};

// One car's career: kind 1 races, 2 cups, 3 series, 4 tours.
struct CarCareer {
  std::vector<RaceEvent> races;
  std::vector<CupEvent> cups;
  std::vector<SeriesEvent> series;
  std::vector<TourEvent> tours;

  int EventCount(int kind) const;  // 0 for an unknown kind
};

// The culture's text order, held as an object; byte order when the culture has none.
class TextCollator {
 public:
  TextCollator();  // the user's culture
  explicit TextCollator(const std::locale& locale);
  bool Less(const std::string& a, const std::string& b) const;

 private:
  std::locale locale_;
  bool hasCollate_ = false;
};

struct GameTables {
  std::vector<CarInfo> cars;
  std::vector<CarInfo> specialCars;  // car id c < 0 is specialCars[-c - 1]
  std::vector<TrackInfo> tracks;
  std::vector<CarCareer> careers;  // by car id
};

class GameDatabase : public engine::Component {
  CS_COMPONENT(GameDatabase)
 public:
  GameDatabase() = default;  // reads the built-in tables when it awakes
  explicit GameDatabase(GameTables tables);  // these tables instead

  static engine::Ref<GameDatabase> current;

  std::vector<CarInfo> cars;
  std::vector<CarInfo> specialCars;
  std::vector<TrackInfo> tracks;
  std::vector<CarCareer> careers;

  void Awake() override;  // becomes current (the newest database wins)
  void OnDestroy() override;

  const CarInfo* FindCar(int carId) const;  // cars or specialCars by id; null when absent
  const CarCareer* FindCareer(int carId) const;  // null for special or unknown cars

  std::vector<int> CarIdsByOrderKey() const;
  std::vector<int> CarIdsByPrice() const;
  std::vector<int> CarIdsByName() const;
  std::vector<int> CarIdsByName(const TextCollator& collator) const;
  static std::vector<int> Reversed(const std::vector<int>& ids);

  // Reads the tables from the data folder: data/cars.json, data/tracks.json, data/careers.json.
  static bool LoadTables(const std::filesystem::path& folder, GameTables& out, std::string* error);
  static bool LoadBuiltInTables(GameTables& out, std::string* error);  // from the game's assets

  static constexpr int kColourIndexCount = 8;  // entries the menu palette must have

 private:
  bool builtIn_ = true;
  std::vector<int> SortedIds(const std::function<bool(const CarInfo&, const CarInfo&)>& less) const;
};

}  // namespace game
