/*
 * Keeps one pending entry of race and statistics amounts in memory, mirrors it to a file on each
 * record call, and later adds it to the profile. The static functions reach the entry through
 * Ensure, which creates the journal when needed and reads the file first. The race amounts and the
 * statistics are two independent halves of the entry: recording or clearing one leaves the other
 * waiting. MergeJournal consumes both, saves the profile and then discards the journal, so the
 * same amounts are not added again.
 */
#include "game/core/progress_journal.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/core/player_profile.h"
#include "game/core/save_storage.h"
#include "game/core/text_table.h"

namespace game {

engine::Ref<ProgressJournal> ProgressJournal::current;
float ProgressJournal::lastMergedRealTime = 0.0f;

namespace {

std::string JournalFile() { return TextTable::Text(text_id::kJournalFile); }

}  // namespace

bool ProgressJournalEntry::HasStatistics() const {
  // Car 0 on track 0 with zero amounts counts as no statistics, because those are also the
  // defaults; merging such an entry would add nothing.
  return statsCar != 0 || statsTrack != 0 || statsLaps != 0 || statsDistance != 0.0f || statsTime != 0.0f ||
         statsPeak1 != 0.0f || statsPeak2 != 0.0f || statsPeak3 != 0.0f || statsPeak4 != 0.0f;
}

void ProgressJournal::Awake() {
  if (current && current.Get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  current = this;  // entry starts fresh from construction; Ensure may have filled it already
}

void ProgressJournal::OnDestroy() {
  // A rejected duplicate also ends here, and the comparison keeps it from clearing the journal
  // that stays current.
  if (current.Get() == this) current = nullptr;
}

ProgressJournal* ProgressJournal::Ensure(engine::Engine& engine) {
  if (current) return current.Get();
  engine::GameObject* object = engine.CreateObject(TextTable::Text(text_id::kJournalObject));
  auto* journal = object->AddComponent<ProgressJournal>();
  current = journal;  // also when the scene is not awake yet
  // Unmerged progress of an earlier write must survive the next one.
  journal->Load();
  return journal;
}

// Ensure has already read the file if it had to create the journal; the second read here supplies
// the result, and for an existing journal it refreshes the entry from disk.
bool ProgressJournal::LoadOrFalse(engine::Engine& engine) { return Ensure(engine)->Load(); }

bool ProgressJournal::Load() {
  return SaveStorage::LoadRecord(JournalFile(), TextTable::Text(text_id::kJournalPassPhrase), entry) ==
         LoadStatus::Loaded;
}

bool ProgressJournal::Write() {
  return SaveStorage::SaveRecord(JournalFile(), SaveHeader(TextTable::Text(text_id::kJournalHeader), 0), entry,
                                 TextTable::Text(text_id::kJournalPassPhrase));
}

void ProgressJournal::RecordRace(engine::Engine& engine, int carId, float carDistance, float realTime,
                                 float drivingTime) {
  ProgressJournal* journal = Ensure(engine);
  // These amounts replace the earlier ones instead of adding to them, so the caller passes totals
  // still unmerged. The statistics fields keep their values and are written along with them.
  journal->entry.carId = carId;
  journal->entry.carDistance = carDistance;
  journal->entry.realTime = realTime;
  journal->entry.drivingTime = drivingTime;
  journal->Write();
}

void ProgressJournal::RecordStats(engine::Engine& engine, int statsCar, int statsTrack, int statsLaps,
                                  float statsDistance, float statsTime, float peak1, float peak2, float peak3,
                                  float peak4) {
  ProgressJournal* journal = Ensure(engine);
  ProgressJournalEntry& e = journal->entry;
  e.statsCar = statsCar;
  e.statsTrack = statsTrack;
  e.statsLaps = statsLaps;
  e.statsDistance = statsDistance;
  e.statsTime = statsTime;
  e.statsPeak1 = peak1;
  e.statsPeak2 = peak2;
  e.statsPeak3 = peak3;
  e.statsPeak4 = peak4;
  journal->Write();
}

void ProgressJournal::Discard() {
  if (ProgressJournal* journal = current.Get()) journal->engine().Destroy(&journal->gameObject());
  // Cleared here without waiting for OnDestroy, so that the next Ensure builds a new journal with
  // an entry of its own.
  current = nullptr;
  if (SaveStorage::FileExists(JournalFile())) SaveStorage::DeleteFile(JournalFile());
}

void ProgressJournal::ClearBackground(engine::Engine& engine) {
  // With neither a journal nor a file there is nothing to forget, and returning here avoids
  // creating an object just to discard it.
  if (!current && !SaveStorage::FileExists(JournalFile())) return;
  ProgressJournal* journal = Ensure(engine);
  ProgressJournalEntry& e = journal->entry;
  // -1 makes the merge skip the odometer step; 0 would be a valid car id.
  e.carId = -1;
  e.carDistance = 0.0f;
  e.realTime = 0.0f;
  e.drivingTime = 0.0f;
  if (e.HasStatistics())
    journal->Write();
  else
    Discard();
}

bool MergeJournal(engine::Engine& engine, PlayerProfile& profile, double nowRealTime) {
  if (!ProgressJournal::LoadOrFalse(engine)) return false;
  // Ensure set current during the load above, so it is not null here.
  ProgressJournalEntry& e = ProgressJournal::current->entry;

  // Distance for a car the profile does not own is dropped, since there is no odometer to add it
  // to.
  if (e.carId != -1 && e.carDistance > 0.0f) {
    const int owned = profile.FindOwnedCar(e.carId);
    if (owned >= 0) profile.ownedCars[static_cast<std::size_t>(owned)].odometer += e.carDistance;
    e.carId = -1;
    e.carDistance = 0.0f;
  }
  if (e.realTime > 0.0f) {
    if (static_cast<double>(e.realTime) > nowRealTime) {
      // Written by an earlier run: its whole time is new, and this run's count stays.
      profile.playTime += e.realTime;
    } else {
      // Journal times count from start-up, so two journals of one run overlap. If 100 s were
      // merged before and the journal now says 160 s, 60 s are added and 160 becomes the new mark.
      profile.playTime += std::max(0.0f, e.realTime - ProgressJournal::lastMergedRealTime);
      ProgressJournal::lastMergedRealTime = e.realTime;
    }
    e.realTime = 0.0f;
  }
  if (e.drivingTime > 0.0f) {
    profile.drivingTime += e.drivingTime;
    e.drivingTime = 0.0f;
  }
  if (e.statsCar >= 0) {
    // The file is outside input: both indexes are checked before use.
    const int i = profile.FindOwnedCar(e.statsCar);
    // The statistics list may be shorter than the list of owned cars, so finding the car does not
    // prove that it has an entry.
    if (i >= 0 && static_cast<std::size_t>(i) < profile.carTrackStats.size()) {
      auto& tracks = profile.carTrackStats[static_cast<std::size_t>(i)].tracks;
      if (e.statsTrack >= 0 && static_cast<std::size_t>(e.statsTrack) < tracks.size()) {
        TrackStats& stats = tracks[static_cast<std::size_t>(e.statsTrack)];
        stats.AddRun(e.statsLaps, e.statsDistance, e.statsTime);
        stats.KeepPeaks(e.statsPeak1, e.statsPeak2, e.statsPeak3, e.statsPeak4);
      }
    }
  }
  profile.Save();
  ProgressJournal::Discard();
  return true;
}

}  // namespace game
