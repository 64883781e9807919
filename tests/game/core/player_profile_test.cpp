/*
 * Covers the career profile from creation through race results and car purchases to its save
 * files. Pure bookkeeping runs on plain stack objects, while tests that touch files, the database
 * or the static `current` build an engine fixture first. Two pairs of lists have to stay in step
 * by index: event keys with event results, and owned cars with their track statistics. Loading has
 * to tell three outcomes apart: a missing file, an unreadable one that is set aside, and a usable
 * one.
 */
#include "game/core/player_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core_test_support.h"
#include "game/core/text_table.h"

using game::EventKey;
using game::EventResult;
using game::GameSettings;
using game::OwnedCarRecord;
using game::PlayerProfile;

namespace {

// Sets only the three fields these tests vary and leaves the others at their defaults.
EventResult Result(float score, int money, int cups) {
  EventResult r;
  r.score = score;
  r.money = money;
  r.cups = cups;
  return r;
}

TEST(PlayerProfile, CreateNewTakesOverTheGuestRun) {
  struct Case {
    int cups;
    int threeCup, podium;
  };
  // The guest's race counts as one finish: three cups raise the three-cup count, one or two raise
  // the podium count, and none raises neither. A fresh fixture per case keeps the files and the
  // current profile of one case out of the next.
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 1}, Case{3, 1, 0}}) {
    core_test::EngineFixture f;
    auto* p = f.Add<PlayerProfile>("profile");
    auto guestSettings = std::make_shared<GameSettings>();
    p->CreateNew("Ana", "Chile", 2, true, guestSettings, 120, c.cups);
    EXPECT_EQ(p->bonusCups, c.cups);
    EXPECT_EQ(p->threeCupFinishes, c.threeCup) << c.cups;
    EXPECT_EQ(p->podiumFinishes, c.podium) << c.cups;
    EXPECT_EQ(p->money, 30000.0f);
    EXPECT_EQ(p->experience, 120);
    EXPECT_EQ(p->racesStarted, 1);
    EXPECT_TRUE(p->ownedCars.empty());
    EXPECT_EQ(p->selectedCar, 0);
    // Compares pointers, not contents. The profile adopts the guest's object, so the difficulty
    // and units passed to CreateNew show up in `guestSettings` too.
    EXPECT_EQ(p->settings, guestSettings) << "the guest's settings object itself";
    EXPECT_EQ(guestSettings->difficulty, 2);
    EXPECT_EQ(guestSettings->units, 1);
    EXPECT_EQ(p->TotalCups(), c.cups);
    // CreateNew writes both files itself, as no Save call comes before these checks.
    EXPECT_TRUE(game::SaveStorage::FileExists(game::TextTable::Text(107)));
    EXPECT_TRUE(game::SaveStorage::FileExists(game::TextTable::Text(108)));
  }
}

TEST(PlayerProfile, CreateNewWithoutAGuestMakesDefaultSettings) {
  core_test::EngineFixture f;
  auto* p = f.Add<PlayerProfile>("profile");
  p->CreateNew("Bo", "Peru", 0, false, nullptr, 0, 0);
  // A null settings argument must still leave a usable object, because the lines below read
  // through it.
  ASSERT_NE(p->settings, nullptr);
  EXPECT_EQ(p->settings->units, 0);
  EXPECT_FALSE(p->usesMetricUnits());
}

TEST(PlayerProfile, StoringAResultKeepsTheBetterScoreAndAlwaysPaysItsMoney) {
  struct Case {
    const char* why;
    float storedScore, newScore;
    float keptScore;
  };
  const Case cases[] = {
      {"equal replaces", 100, 100, 100},
      {"worse keeps", 100, 50, 100},
      {"better replaces", 100, 150, 150},
  };
  for (const Case& c : cases) {
    PlayerProfile p;
    p.money = 1000;
    // Money is paid for both races whichever score is kept: 1000 + 200 + 300 = 1500.
    p.StoreCareerResult({0, 2, 1, 3}, Result(c.storedScore, 200, 1));
    EventResult second = Result(c.newScore, 300, 2);
    p.StoreCareerResult({0, 2, 1, 3}, second);
    // A repeated event reuses its entry. Both lists must hold one element, because an index found
    // in the keys is used in the results.
    ASSERT_EQ(p.eventKeys.size(), 1u) << c.why;
    ASSERT_EQ(p.eventResults.size(), 1u) << c.why;
    EXPECT_EQ(p.eventResults[0].score, c.keptScore) << c.why;
    EXPECT_EQ(p.money, 1500.0f) << c.why << ": both races' money";
  }
  PlayerProfile p;
  p.StoreCareerResult({0, 1, 0, 0}, Result(1, 0, 0));
  // The keys differ in the last number alone, which is enough to make a second event. The lookup
  // returns its index 1, and -1 for a key that was never stored.
  p.StoreCareerResult({0, 1, 0, 1}, Result(1, 0, 0));
  EXPECT_EQ(p.eventKeys.size(), 2u);
  EXPECT_EQ(p.eventResults.size(), 2u);
  EXPECT_EQ(p.FindEventResult(0, 1, 0, 1), 1);
  EXPECT_EQ(p.FindEventResult(0, 1, 0, 2), -1);
}

// With equal scores the score can't show which result was kept, so the cup counts differ: 3 means
// the later one replaced the first.
TEST(PlayerProfile, EqualScoresKeepTheNewResult) {
  PlayerProfile p;
  p.StoreCareerResult({0, 1, 0, 0}, Result(100, 10, 1));
  p.StoreCareerResult({0, 1, 0, 0}, Result(100, 20, 3));
  EXPECT_EQ(p.eventResults[0].cups, 3);
}

TEST(PlayerProfile, CupsAreCountedPerCarAndKind) {
  PlayerProfile p;
  p.bonusCups = 2;
  p.eventKeys = {{0, 1, 0, 0}, {0, 2, 0, 0}, {0, 2, 0, 1}, {0, 4, 1, 0}, {1, 2, 0, 0}, {0, 3, 0, 0}};
  p.eventResults = {Result(1, 0, 3), Result(1, 0, 2), Result(1, 0, 0), Result(1, 0, 1), Result(1, 0, 3),
                    Result(1, 0, 1)};
  // A second argument of 0 takes in every kind: 3 + 2 + 0 + 1 + 1 = 7 for keys that start with 0.
  // With kind 2 only 2 + 0 remain.
  EXPECT_EQ(p.CupsInGroup(0, 0), 7);
  EXPECT_EQ(p.CupsInGroup(0, 2), 2);
  EXPECT_EQ(p.CupsInGroup(1, 2), 3);
  // Counts events and not cups, and the result without a cup is left out, so four of the five
  // events remain.
  EXPECT_EQ(p.EventsWithCups(0, 0), 4);
  EXPECT_EQ(p.EventsWithCups(0, 2), 1);
  // 7 cups for the first group, 3 for the second and the 2 bonus cups, which belong to no event.
  EXPECT_EQ(p.TotalCups(), 12);
}

TEST(PlayerProfile, FinishedRacesCountCupsAndExperience) {
  core_test::EngineFixture f;
  auto* p = f.Add<PlayerProfile>("profile");
  // Experience is added whatever the result, 50 + 20 + 5 = 75, while the race without cups raises
  // neither finish count.
  p->CountFinishedRace(3, 50);
  p->CountFinishedRace(1, 20);
  p->CountFinishedRace(0, 5);
  EXPECT_EQ(p->threeCupFinishes, 1);
  EXPECT_EQ(p->podiumFinishes, 1);
  EXPECT_EQ(p->experience, 75);
}

TEST(PlayerProfile, ColourBytesRoundHalvesToEvenAndClamp) {
  struct Case {
    float channel;
    int byte;
  };
  // 0.5 * 255 is 127.5 and goes to the even 128, and likewise 2.5 goes to 2 and 3.5 to 4. NaN has
  // to be handled explicitly, since converting it to an integer is undefined in C++.
  const Case cases[] = {{0.5f, 128}, {1.2f, 255}, {-0.1f, 0}, {1.0f, 255}, {0.0f, 0}, {NAN, 0},
                        {INFINITY, 255}, {-INFINITY, 0}, {2.5f / 255.0f, 2}, {3.5f / 255.0f, 4}};
  for (const Case& c : cases) EXPECT_EQ(OwnedCarRecord::ChannelToByte(c.channel), c.byte) << c.channel;
  EXPECT_EQ(OwnedCarRecord::ByteToChannel(128), 128.0f / 255.0f);

  game::OwnedCar car(3, 12.5f, game::CarColours({0.5f, 0, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}, {0.2f, 0.4f, 0.6f, 0.8f}));
  const OwnedCarRecord r = OwnedCarRecord::FromCar(car);
  // The colours are stored as one flat run of four channels each, so index 7 is the alpha of the
  // second colour.
  EXPECT_EQ(r.colours[0], 128);
  EXPECT_EQ(r.colours[7], 0);
  const game::OwnedCar back = OwnedCarRecord::ToCar(r);
  EXPECT_EQ(back.carId, 3);
  EXPECT_EQ(back.odometer, 12.5f);
  // The trip through bytes loses precision: 0.5 returns as 128/255. The 0.8 alpha becomes 204 and
  // returns as 204/255.
  EXPECT_EQ(back.colours[0].r, 128.0f / 255.0f);
  EXPECT_EQ(back.colours[3].a, 204.0f / 255.0f);
}

TEST(PlayerProfile, SaveThenLoadBringsEveryFieldBack) {
  core_test::EngineFixture f;
  f.Add<game::GameDatabase>("db", core_test::SmallTables());
  auto* p = f.Add<PlayerProfile>("profile");
  // Outer spaces, a line break, markup characters and non-ASCII letters must all come back
  // unchanged, which fails if the file format trims or doesn't escape text.
  p->playerName = " Zoë \r\n<&> ";
  p->country = "Côte d'Ivoire";
  p->money = 12345.5f;
  p->experience = 42;
  p->bonusCups = 1;
  p->selectedCar = 2;
  p->settings->difficulty = 3;
  p->settings->musicVolume = 0.3f;
  // The 0.5 channels can't return exactly, so the checks below expect 128/255 for them, while the
  // odometer must match exactly.
  p->ownedCars = {{2, 1500.25f, game::CarColours({0.5f, 0.25f, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f})}};
  p->eventKeys = {{2, 3, 0, 1}};
  p->eventResults = {{88.5f, 1234.0f, 1, 500, 2, 30}};
  p->drivingTime = 111.0f;
  p->playTime = 999.0f;
  p->racesStarted = 7;
  p->threeCupFinishes = 2;
  p->podiumFinishes = 3;
  // One entry for the one owned car, with two tracks, the second left at its defaults.
  p->carTrackStats = {{{{2, 3000.0f, 120.0f, 1, 2, 3, 4}, {}}}};
  ASSERT_TRUE(p->Save());

  PlayerProfile fresh;
  ASSERT_TRUE(fresh.Load());
  EXPECT_EQ(fresh.playerName, p->playerName);
  EXPECT_EQ(fresh.country, p->country);
  EXPECT_EQ(fresh.money, p->money);
  EXPECT_EQ(fresh.experience, 42);
  EXPECT_EQ(fresh.bonusCups, 1);
  EXPECT_EQ(fresh.selectedCar, 2);
  // Compares contents, because the loaded profile has its own settings object.
  EXPECT_EQ(*fresh.settings, *p->settings);
  EXPECT_EQ(fresh.difficulty(), 3);
  ASSERT_EQ(fresh.ownedCars.size(), 1u);
  EXPECT_EQ(fresh.ownedCars[0].odometer, 1500.25f);
  EXPECT_EQ(fresh.ownedCars[0].colours[0].r, 128.0f / 255.0f);
  EXPECT_EQ(fresh.ownedCars[0].colours[3].a, 128.0f / 255.0f);
  EXPECT_EQ(fresh.eventKeys, p->eventKeys);
  EXPECT_EQ(fresh.eventResults, p->eventResults);
  EXPECT_EQ(fresh.drivingTime, 111.0f);
  EXPECT_EQ(fresh.playTime, 999.0f);
  EXPECT_EQ(fresh.racesStarted, 7);
  EXPECT_EQ(fresh.threeCupFinishes, 2);
  EXPECT_EQ(fresh.podiumFinishes, 3);
  EXPECT_EQ(fresh.carTrackStats, p->carTrackStats);

  // Settings can be read without loading the career.
  PlayerProfile settingsOnly;
  ASSERT_TRUE(settingsOnly.LoadSettings());
  EXPECT_EQ(*settingsOnly.settings, *p->settings);
}

TEST(PlayerProfile, LoadWithoutAFileChangesNothing) {
  core_test::EngineFixture f;
  PlayerProfile p;
  p.playerName = "kept";
  EXPECT_FALSE(p.Load());
  EXPECT_FALSE(p.LoadSettings());
  EXPECT_EQ(p.playerName, "kept");
}

TEST(PlayerProfile, ADamagedProfileIsKeptAsideAndNotOverwrittenByTheNextSave) {
  core_test::EngineFixture f;
  const std::string path = game::SaveStorage::PathOf(game::TextTable::Text(107));
  game::SaveStorage::CreateFolder("");
  std::ofstream(path, std::ios::binary) << "not a save file at all";
  auto* p = f.Add<PlayerProfile>("profile");
  // The failed load moves the damaged file to the ".unreadable" name. CreateNew saves to the
  // original path straight afterwards, so the old bytes would be lost if they were still there.
  EXPECT_FALSE(p->Load());
  p->CreateNew("New", "Peru", 0, true, nullptr, 0, 0);
  std::ifstream aside(path + ".unreadable", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a save file at all");
  EXPECT_TRUE(game::SaveStorage::TakeKeptAsideNotice());
}

TEST(PlayerProfile, CarsUnknownToTheDatabaseMakeTheFileUnreadable) {
  core_test::EngineFixture f;
  f.Add<game::GameDatabase>("db", core_test::SmallTables());
  PlayerProfile writer;
  writer.ownedCars = {{7, 0.0f, {}}};
  // Saving doesn't check car ids against the database. Loading does, and it sets the file aside as
  // it would a damaged one.
  ASSERT_TRUE(writer.Save());
  PlayerProfile reader;
  EXPECT_FALSE(reader.Load());
  EXPECT_TRUE(game::SaveStorage::FileExists(game::TextTable::Text(107) + ".unreadable"));

  PlayerProfile selection;  // an unknown selection alone falls back to the last car bought
  selection.ownedCars = {{0, 0.0f, {}}, {1, 0.0f, {}}};
  selection.selectedCar = 9;
  ASSERT_TRUE(selection.Save());
  // The same reader loads successfully after its earlier failure. Id 9 is not among the owned cars
  // 0 and 1, so the selection becomes 1, the last in the list.
  ASSERT_TRUE(reader.Load());
  EXPECT_EQ(reader.selectedCar, 1);
}

TEST(PlayerProfile, ASecondProfileDestroysItselfAndFindReachesTheFirst) {
  core_test::EngineFixture f;
  auto* first = f.Add<PlayerProfile>("first");
  auto* second = f.Add<PlayerProfile>("second");
  EXPECT_EQ(PlayerProfile::current.Get(), first);
  // Here the first object wins, the reverse of GuestProfile, where the newer one replaces the
  // older.
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(PlayerProfile::Find(f.engine), first);
  f.engine.LoadScene("next");
  f.engine.Frame(0.02);
  EXPECT_EQ(PlayerProfile::current.Get(), first) << "kept across scene changes";
  // Clearing `current` shows that Find can still reach the live profile through the engine.
  PlayerProfile::current = nullptr;
  EXPECT_EQ(PlayerProfile::Find(f.engine), first);
}

TEST(PlayerProfile, BuyingPaysAddsTheCarAndGrowsStatistics) {
  core_test::EngineFixture f;
  auto* db = f.Add<game::GameDatabase>("db", core_test::SmallTables());
  auto* p = f.Add<PlayerProfile>("profile");
  p->money = 30000;
  ASSERT_TRUE(p->BuyCar(*db, 0));
  // The car costs 20000, taken from 30000.
  EXPECT_EQ(p->money, 10000.0f);
  ASSERT_EQ(p->ownedCars.size(), 1u);
  EXPECT_EQ(p->ownedCars[0].colours, db->cars[0].defaultColours);
  ASSERT_EQ(p->carTrackStats.size(), 1u);
  // The purchase also adds a statistics entry with a slot for each track in the database, so later
  // results have a place to go.
  EXPECT_EQ(p->carTrackStats[0].tracks.size(), db->tracks.size());
  // A refused purchase returns false and leaves the list of cars as it was.
  EXPECT_FALSE(p->BuyCar(*db, 3));
  EXPECT_FALSE(p->BuyCar(*db, -1));
  EXPECT_EQ(p->ownedCars.size(), 1u);
}

TEST(PlayerProfile, SettingsInUseArePreferablyTheProfiles) {
  core_test::EngineFixture f;
  EXPECT_EQ(game::SettingsInUse(), nullptr);
  auto* guest = f.Add<game::GuestProfile>("guest");
  EXPECT_EQ(game::SettingsInUse(), guest->record.settings);
  auto* p = f.Add<PlayerProfile>("profile");
  // The profile's settings take precedence even though the guest was added first. With neither
  // present the result is null, so callers have to check it.
  EXPECT_EQ(game::SettingsInUse(), p->settings);
}

}  // namespace
