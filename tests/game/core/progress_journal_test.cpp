/*
 * Follows race progress from the journal, where it is recorded and written to a file, into the
 * player profile, where a merge adds it and removes the journal. The journal object and its file
 * live separately: destroying the object leaves the file, and a later journal or merge picks it
 * up. Two static members carry state between calls, `current` for the live journal and
 * `lastMergedRealTime` for the play time already added in this run. Several tests therefore
 * destroy the object on purpose, to prove that the file alone is enough.
 */
#include "game/core/progress_journal.h"

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "game/core/text_table.h"

using game::MergeJournal;
using game::PlayerProfile;
using game::ProgressJournal;
using game::ProgressJournalEntry;

namespace {

bool JournalFileExists() { return game::SaveStorage::FileExists(game::TextTable::Text(110)); }

// A profile that owns cars 0 and 2, with statistics for two tracks each.
PlayerProfile* OwnerOfTwoCars(core_test::EngineFixture& f) {
  // Car ids and list positions differ on purpose: id 2 sits at index 1. Code that used the id as
  // an index would go past the end.
  auto* p = f.Add<PlayerProfile>("profile");
  p->ownedCars = {{0, 100.0f, {}}, {2, 0.0f, {}}};
  p->carTrackStats = {{{{}, {}}}, {{{}, {}}}};
  return p;
}

// Leaves only the file behind. The object is destroyed after writing, so the merge has to load the
// entry from disk.
void WriteJournal(core_test::EngineFixture& f, const ProgressJournalEntry& e) {
  ProgressJournal::Ensure(f.engine)->entry = e;
  ProgressJournal::current->Write();
  ProgressJournal::current->engine().Destroy(&ProgressJournal::current->gameObject());
}

TEST(ProgressJournal, MergeTable) {
  struct Case {
    const char* why;
    // In `laps` the first index is the position in the owned list, so row 1 belongs to car id 2.
    ProgressJournalEntry entry;
    float odometer0, odometer2;
    int laps[2][2];
  };
  // Fields not listed here keep the defaults of a new entry.
  auto entry = [](int car, float distance, int statsCar, int statsTrack, int laps) {
    ProgressJournalEntry e;
    e.carId = car;
    e.carDistance = distance;
    e.statsCar = statsCar;
    e.statsTrack = statsTrack;
    e.statsLaps = laps;
    return e;
  };
  // A car id of -1 means no distance to add. Car 1 isn't owned, so both its 500 m and its laps are
  // dropped. Track 2 is one past the last of two tracks and is skipped, as is -1.
  const Case cases[] = {
      {"nothing to merge", entry(-1, 0, 0, 0, 0), 100, 0, {{0, 0}, {0, 0}}},
      {"owned car drove 500 m", entry(2, 500, 0, 0, 0), 100, 500, {{0, 0}, {0, 0}}},
      {"car not owned", entry(1, 500, 1, 0, 3), 100, 0, {{0, 0}, {0, 0}}},
      {"statistics of car 2 on track 1", entry(-1, 0, 2, 1, 3), 100, 0, {{0, 0}, {0, 3}}},
      {"track out of range", entry(-1, 0, 2, 2, 3), 100, 0, {{0, 0}, {0, 0}}},
      {"negative track", entry(-1, 0, 2, -1, 3), 100, 0, {{0, 0}, {0, 0}}},
      {"written by RecordRace only: car 0 with zeros", entry(-1, 0, 0, 0, 0), 100, 0, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    core_test::EngineFixture f;
    PlayerProfile* p = OwnerOfTwoCars(f);
    WriteJournal(f, c.entry);
    ASSERT_TRUE(JournalFileExists()) << c.why;
    // The merge returns true whenever there was a journal, even if nothing in it applied. The file
    // and the live object are gone afterwards in every case, so an unusable entry isn't tried
    // again.
    EXPECT_TRUE(MergeJournal(f.engine, *p, 1000.0)) << c.why;
    EXPECT_EQ(p->ownedCars[0].odometer, c.odometer0) << c.why;
    EXPECT_EQ(p->ownedCars[1].odometer, c.odometer2) << c.why;
    for (int car = 0; car < 2; ++car)
      for (int track = 0; track < 2; ++track)
        EXPECT_EQ(p->carTrackStats[static_cast<std::size_t>(car)].tracks[static_cast<std::size_t>(track)].laps,
                  c.laps[car][track])
            << c.why;
    EXPECT_FALSE(JournalFileExists()) << c.why;
    EXPECT_FALSE(ProgressJournal::current) << c.why;
  }
}

TEST(ProgressJournal, MergeAddsTimesAndKeepsPeaks) {
  core_test::EngineFixture f;
  PlayerProfile* p = OwnerOfTwoCars(f);
  p->carTrackStats[0].tracks[1].peak2 = 9.0f;
  // Both calls fill the same entry, so one merge delivers the statistics and the race.
  ProgressJournal::RecordStats(f.engine, 0, 1, 2, 300.0f, 60.0f, 1.0f, 2.0f, 3.0f, 4.0f);
  ProgressJournal::RecordRace(f.engine, 0, 50.0f, 0.0f, 45.0f);
  ASSERT_TRUE(MergeJournal(f.engine, *p, 1000.0));
  const game::TrackStats& s = p->carTrackStats[0].tracks[1];
  EXPECT_EQ(s.laps, 2);
  EXPECT_EQ(s.distance, 300.0f);
  EXPECT_EQ(s.time, 60.0f);
  EXPECT_EQ(s.peak1, 1.0f);
  // Peaks keep the larger value: the stored 9 beats the recorded 2, while the peak1 of 1 replaces
  // 0. Laps, distance and time are added instead.
  EXPECT_EQ(s.peak2, 9.0f);
  EXPECT_EQ(p->drivingTime, 45.0f);
  // 100 already on the odometer plus 50 from the race.
  EXPECT_EQ(p->ownedCars[0].odometer, 150.0f);
  EXPECT_FALSE(MergeJournal(f.engine, *p, 1000.0)) << "nothing left to merge";
}

TEST(ProgressJournal, TwoMergesInOneRunAddOnlyTheNewPlayTime) {
  core_test::EngineFixture f;
  PlayerProfile* p = OwnerOfTwoCars(f);
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 100.0f, 0.0f);
  ASSERT_TRUE(MergeJournal(f.engine, *p, 300.0));
  EXPECT_EQ(p->playTime, 100.0f);
  // The recorded real time is a running total for this run, not the time since the last merge.
  // Only 250 - 100 = 150 is new, and adding the whole 250 would give 350.
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 250.0f, 0.0f);
  ASSERT_TRUE(MergeJournal(f.engine, *p, 300.0));
  EXPECT_EQ(p->playTime, 250.0f);
}

TEST(ProgressJournal, AJournalOfAnEarlierRunAddsItsWholeTime) {
  core_test::EngineFixture f;
  PlayerProfile* p = OwnerOfTwoCars(f);
  ProgressJournal::lastMergedRealTime = 40.0f;  // this run already merged 40 s
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 500.0f, 0.0f);
  ASSERT_TRUE(MergeJournal(f.engine, *p, 60.0));  // 500 s is more than this run has lasted
  EXPECT_EQ(p->playTime, 500.0f);
  // Time from another run must not move the mark, which counts seconds of this run only.
  EXPECT_EQ(ProgressJournal::lastMergedRealTime, 40.0f);
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 30.0f, 0.0f);  // older than the last merge
  // 30 lies below the mark of 40, so the difference would be -10, and the merge adds nothing.
  ASSERT_TRUE(MergeJournal(f.engine, *p, 60.0));
  EXPECT_EQ(p->playTime, 500.0f) << "never negative";
}

TEST(ProgressJournal, StatisticsSurviveAFocusLossAndReturn) {
  core_test::EngineFixture f;
  // The race ends: its statistics go to the journal, then the player alt-tabs away and back.
  ProgressJournal::RecordStats(f.engine, 2, 1, 4, 800.0f, 90.0f, 1, 2, 3, 4);
  ProgressJournal::RecordRace(f.engine, 2, 120.0f, 33.0f, 80.0f);
  // Clears the car, its distance and the driving time but keeps the statistics, so the file has to
  // stay.
  ProgressJournal::ClearBackground(f.engine);
  ASSERT_TRUE(JournalFileExists());
  EXPECT_EQ(ProgressJournal::current->entry.carId, -1);
  EXPECT_EQ(ProgressJournal::current->entry.drivingTime, 0.0f);

  // Next start of the game: a fresh engine merges what was left.
  ProgressJournal::current->engine().Destroy(&ProgressJournal::current->gameObject());
  core_test::EngineFixture next;
  ::setenv("COUNTERSTEER_DATA_DIR", f.folder.path().c_str(), 1);
  // The data folder now names the first fixture's folder, so this second engine finds the journal
  // left there. `f` must stay alive until the merge has read it.
  PlayerProfile* p = OwnerOfTwoCars(next);
  ASSERT_TRUE(MergeJournal(next.engine, *p, 5.0));
  // Index 1 is car id 2, the car the statistics were recorded for.
  EXPECT_EQ(p->carTrackStats[1].tracks[1].laps, 4);
  EXPECT_EQ(p->carTrackStats[1].tracks[1].distance, 800.0f);
  EXPECT_EQ(p->ownedCars[1].odometer, 0.0f) << "the background distance was cleared";
}

TEST(ProgressJournal, FocusReturnWithNothingPendingDeletesTheJournal) {
  core_test::EngineFixture f;
  // Only real time is recorded, with no statistics, so clearing leaves nothing worth keeping and
  // the journal goes as well.
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 12.0f, 0.0f);
  ProgressJournal::ClearBackground(f.engine);
  EXPECT_FALSE(JournalFileExists());
  EXPECT_FALSE(ProgressJournal::current);
  ProgressJournal::ClearBackground(f.engine);  // nothing at all: nothing happens
  EXPECT_FALSE(ProgressJournal::current);
}

TEST(ProgressJournal, ANewJournalLoadsTheFileBeforeWritingOverIt) {
  core_test::EngineFixture f;
  ProgressJournal::RecordStats(f.engine, 2, 1, 4, 800.0f, 90.0f, 1, 2, 3, 4);
  ProgressJournal::current->engine().Destroy(&ProgressJournal::current->gameObject());  // the race scene ends
  EXPECT_FALSE(ProgressJournal::current);
  // This call creates a new journal, which must load the existing file before it writes. Otherwise
  // its empty statistics would replace the four laps.
  ProgressJournal::RecordRace(f.engine, -1, 0.0f, 7.0f, 0.0f);  // the menu loses focus early
  // A separate object loads the file, so the checks see what is on disk and not what the live
  // journal holds.
  ProgressJournal reader;
  ASSERT_TRUE(reader.Load());
  EXPECT_EQ(reader.entry.statsLaps, 4);
  EXPECT_EQ(reader.entry.realTime, 7.0f);
}

TEST(ProgressJournal, DiscardThenEnsureInOneFrameMakesANewJournal) {
  core_test::EngineFixture f;
  ProgressJournal* first = ProgressJournal::Ensure(f.engine);
  ProgressJournal::Discard();
  // Discard clears `current` at once, without waiting for a frame. Otherwise Ensure would hand
  // back the journal that is being destroyed.
  EXPECT_FALSE(ProgressJournal::current);
  ProgressJournal* second = ProgressJournal::Ensure(f.engine);
  EXPECT_NE(second, first);
  EXPECT_EQ(ProgressJournal::current.Get(), second);
  EXPECT_EQ(second->gameObject().name(), game::TextTable::Text(119));
  // The new journal starts with no car, so nothing from the discarded entry leaks into it.
  EXPECT_EQ(second->entry.carId, -1);
}

TEST(ProgressJournal, ASecondJournalDestroysItself) {
  core_test::EngineFixture f;
  ProgressJournal* first = ProgressJournal::Ensure(f.engine);
  auto* extra = f.Add<ProgressJournal>("extra");
  // The existing journal stays current, so entries already recorded in it aren't lost to a
  // newcomer.
  EXPECT_TRUE(extra->destroyed());
  EXPECT_EQ(ProgressJournal::current.Get(), first);
}

}  // namespace
