#pragma once
// Shared fixtures of the player-data tests: a temporary save folder and a booted engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_database.h"
#include "game/core/guest_profile.h"
#include "game/core/player_profile.h"
#include "game/core/progress_journal.h"
#include "game/core/save_storage.h"

namespace core_test {

// Points the data folder at a fresh temporary folder for one test. Memory-backed when the
// machine has /dev/shm, so the saves' fsync calls cost nothing there.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "cs-data-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    ::setenv("COUNTERSTEER_DATA_DIR", path_.c_str(), 1);
    game::SaveStorage::TakeKeptAsideNotice();
  }
  ~TempDataFolder() {
    ::unsetenv("COUNTERSTEER_DATA_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A booted engine with one empty scene, a save folder of its own and quiet logs.
struct EngineFixture {
  TempDataFolder folder;
  engine::ScopedLogSink quiet{[](engine::LogLevel, std::string_view) {}};
  engine::Engine engine;

  EngineFixture() {
    engine.RegisterScene(0, "start", [](engine::Scene&) {});
    engine.RegisterScene(1, "next", [](engine::Scene&) {});
    engine.Boot();
    game::ProgressJournal::lastMergedRealTime = 0.0f;
  }

  template <class T, class... Args>
  T* Add(const char* name, Args&&... args) {
    return engine.CreateObject(name)->AddComponent<T>(std::forward<Args>(args)...);
  }
};

// A small database: three cars, two tracks, and for car 0 a career of every kind.
inline game::GameTables SmallTables() {
  using namespace game;
  GameTables t;
  auto car = [](const char* name, const char* brand, const char* model, int price, int year) {
    CarInfo c;
    c.name = name;
    c.brand = brand;
    c.model = model;
    c.price = price;
    c.orderKey = year;
    c.defaultColours = CarColours({0.5f, 0.25f, 1.0f, 1.0f}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1});
    return c;
  };
  t.cars = {car("Bravo", "Ab", "One", 20000, 1999), car("alpha", "Cd", "Two", 50000, 1990),
            car("Charlie", "Ef", "Three", 20000, 2005)};
  t.specialCars = {car("Trainer Coupe", "Trainer", "Coupe", 0, 2000)};
  t.tracks = {{"Loop", "Short", 2.0f, 4}, {"Pass", "Long", 3.5f, 7}};
  CarCareer career;
  RaceEvent race{"Race A", "first", {}, {}};
  RaceStage rs;
  rs.name = "Stage A1";
  rs.track = 1;
  rs.laps = 2;
  rs.cars = 4;
  rs.reward = 1000;
  race.stages = {rs};
  career.races = {race};
  CupEvent cup{"Cup A", "four rounds", {}, 1, 2, 0, {}};
  for (int i = 0; i < 4; ++i) cup.stages.push_back({"Round " + std::to_string(i + 1), 2 + i, 5, 1, 100 * (i + 1)});
  career.cups = {cup};
  SeriesEvent series{"Series A", "same prize", {}, 0, 3, 777, {{"S1", 3, 6, 0}, {"S2", 4, 7, 0}}};
  career.series = {series};
  TourEvent tour{"Tour A", "road trip", {}, 4, {{"T1", 0, 2, 5, 300, 0}, {"T2", 1, 3, 6, 400, 0}}};
  career.tours = {tour};
  t.careers = {career, CarCareer(), CarCareer()};
  return t;
}

}  // namespace core_test
