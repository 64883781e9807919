#pragma once
// ProgressJournal: progress that has not reached the profile file yet, written when
// the game may be killed in the background and merged at the next menu start.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
}

namespace game {

class PlayerProfile;

// The journal file's record.
struct ProgressJournalEntry {
  int carId = -1;  // car whose odometer grows; -1 = none
  float carDistance = 0.0f;  // metres
  float realTime = 0.0f;  // seconds since start-up when written
  float drivingTime = 0.0f;  // race-clock seconds
  int statsCar = 0;
  int statsTrack = 0;
  int statsLaps = 0;
  float statsDistance = 0.0f;
  float statsTime = 0.0f;
  float statsPeak1 = 0.0f, statsPeak2 = 0.0f, statsPeak3 = 0.0f, statsPeak4 = 0.0f;

  bool IsWellFormed() const { return true; }  // the merge range-checks what it uses
  bool HasStatistics() const;  // any statistics field other than 0
};

class ProgressJournal : public engine::Component {
  CS_COMPONENT(ProgressJournal)
 public:
  static engine::Ref<ProgressJournal> current;
  static float lastMergedRealTime;  // this run's; 0 at start-up

  ProgressJournalEntry entry;

  // A second journal destroys its own object; the first becomes current with a fresh entry.
  void Awake() override;
  void OnDestroy() override;

  // The current journal; a new one is created (object named by text #119) when there is
  // none, and it first loads an existing journal file so nothing unmerged is overwritten.
  static ProgressJournal* Ensure(engine::Engine& engine);
  static bool LoadOrFalse(engine::Engine& engine);
  bool Load();  // false when the file is missing or unreadable
  bool Write();

  static void RecordRace(engine::Engine& engine, int carId, float carDistance, float realTime, float drivingTime);
  static void RecordStats(engine::Engine& engine, int statsCar, int statsTrack, int statsLaps, float statsDistance,
                          float statsTime, float peak1, float peak2, float peak3, float peak4);
  // Destroys the current journal's object, then deletes the file.
  static void Discard();
  // The focus came back: forgets only the background amounts (car, distance, real and
  // driving time). Statistics still waiting for a merge are kept in the file.
  static void ClearBackground(engine::Engine& engine);
};

// Merges the journal into the profile (the menu's start step) and saves it.
// nowRealTime: seconds since this run started; a journal time above it comes from an
// earlier run and is added whole. Returns false when there was no journal to merge.
bool MergeJournal(engine::Engine& engine, PlayerProfile& profile, double nowRealTime);

}  // namespace game
