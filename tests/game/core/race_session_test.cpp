/*
 * Checks how a RaceSession is filled from the game tables and the player's profile, how stage
 * money is computed, and how long the session object lives. The fixture puts a small database and
 * a profile into the engine first, then creates the session that the builders fill. A successful
 * builder leaves stages, an equally long list of empty results, the current stage and the car, and
 * counts one started race in the profile.
 */
#include "game/core/race_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "core_test_support.h"
#include "game/core/text_table.h"

using game::RaceSession;
using game::SessionStage;
using game::StageResult;

namespace {

TEST(RaceSession, StageMoneyMatchesTheWorkedValues) {
  struct Case {
    int reward, previousCups, cups, difficulty, money;
  };
  // Money is reward times factor, rounded to steps of 5 with ties going to the even step. For {30,
  // 0, 1, 0} the factor is 0.75, giving 22.5, which is 4.5 steps, so 4 steps or 20. For {50, 0, 2,
  // 1} it is 0.875 * 1.2 = 1.05, giving 52.5, which is 10.5 steps, so 10 steps or 50.
  const Case cases[] = {
      {1000, 0, 3, 0, 1000}, {1000, 0, 2, 0, 875}, {1000, 0, 1, 0, 750}, {1000, 0, 0, 0, 0},
      {1000, 3, 3, 0, 600},  {1000, 1, 3, 0, 700}, {1000, 0, 3, 2, 1400},
      {30, 0, 1, 0, 20},    // 4.5 rounds down to the even 4
      {100, 1, 2, 0, 60},   // 11.5 rounds up to the even 12 (double arithmetic gives 55)
      {50, 0, 2, 1, 50},    // 10.5 goes to 10 (float arithmetic gives 55)
      {0, 0, 3, 0, 0},      {1000, 2, 0, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RaceSession::StageMoney(c.reward, c.previousCups, c.cups, c.difficulty), c.money)
        << c.reward << ", " << c.previousCups << ", " << c.cups << ", " << c.difficulty;
  // Without a cup the factor is exactly 0, whatever was won before and however hard the race.
  for (int p = 0; p <= 3; ++p)
    for (int d = 0; d <= 4; ++d) EXPECT_EQ(RaceSession::RewardFactor(0, p, d), 0.0f);
  EXPECT_FLOAT_EQ(RaceSession::RewardFactor(3, 0, 2), 1.4f);
}

TEST(StageResult, NewResultIsEmptyAndAFirstPlaceIsNot) {
  StageResult r;
  EXPECT_TRUE(r.IsEmpty());
  // Places count from 0, so 0 is a real result and cannot double as the mark for "not raced yet".
  r.place = 0;
  EXPECT_FALSE(r.IsEmpty());
}

struct SessionFixture : core_test::EngineFixture {
  game::GameDatabase* db = Add<game::GameDatabase>("db", core_test::SmallTables());
  game::PlayerProfile* profile = Add<game::PlayerProfile>("profile");
  RaceSession* session = nullptr;
  SessionFixture() {
    // The current session is static and Create hands back an existing one, so a session left by an
    // earlier test has to go first.
    RaceSession::DestroyCurrent();
    session = RaceSession::Create(engine);
  }
};

TEST(RaceSession, BuildersTakeEachValueFromItsPlace) {
  SessionFixture f;
  // One stored result: its 3 is what the cup case expects as previousCups for stage 1, while the
  // other cases expect 0.
  f.profile->eventKeys = {{0, 2, 0, 1}};
  f.profile->eventResults = {{1, 1, 0, 0, 3, 0}};
  struct Case {
    const char* why;
    std::function<bool(RaceSession&)> build;
    int kind, stageCount, currentStage;
    int stage;  // the stage checked below
    std::vector<int> path;
    int track, laps, cars, reward, previousCups;
    const char *title, *subtitle;
  };
  const Case cases[] = {
      {"quick race", [](RaceSession& s) { return s.SetQuickRace(1, 1, 5, 8, {}); }, 0, 1, 0, 0, {1, 1}, 1, 5, 8, 0,
       0, "", ""},
      {"race event", [](RaceSession& s) { return s.SetRaceEvent(0, 0, 0, {}); }, 1, 1, 0, 0, {0, 0, 0}, 1, 2, 4, 1000,
       0, "Stage A1", "Race A"},
      {"cup from stage 2", [](RaceSession& s) { return s.SetCupEvent(0, 0, 2, {}); }, 2, 4, 2, 1, {0, 0, 1}, 1, 3, 5,
       200, 3, "Cup A", "Round 2"},
      {"series: the event's reward", [](RaceSession& s) { return s.SetSeriesEvent(0, 0, 1, {}); }, 3, 2, 1, 1,
       {0, 0, 1}, 0, 4, 7, 777, 0, "Series A", "S2"},
      {"tour: each stage's track", [](RaceSession& s) { return s.SetTourEvent(0, 0, 0, {}); }, 4, 2, 0, 1, {0, 0, 1},
       1, 3, 6, 400, 0, "Tour A", "T2"},
  };
  // The cases share one session, so a builder must replace whatever the previous one left,
  // including the number of stages and results.
  for (const Case& c : cases) {
    ASSERT_TRUE(c.build(*f.session)) << c.why;
    EXPECT_EQ(f.session->kind, c.kind) << c.why;
    ASSERT_EQ(f.session->stages.size(), static_cast<std::size_t>(c.stageCount)) << c.why;
    ASSERT_EQ(f.session->results.size(), f.session->stages.size()) << c.why;
    for (const StageResult& r : f.session->results) EXPECT_TRUE(r.IsEmpty()) << c.why;
    EXPECT_EQ(f.session->currentStage, c.currentStage) << c.why;
    const SessionStage& s = f.session->stages[static_cast<std::size_t>(c.stage)];
    EXPECT_EQ(s.path, c.path) << c.why;
    EXPECT_EQ(s.track, c.track) << c.why;
    EXPECT_EQ(s.laps, c.laps) << c.why;
    EXPECT_EQ(s.cars, c.cars) << c.why;
    EXPECT_EQ(s.reward, c.reward) << c.why;
    EXPECT_EQ(s.previousCups, c.previousCups) << c.why;
    EXPECT_EQ(s.title, c.title) << c.why;
    EXPECT_EQ(s.subtitle, c.subtitle) << c.why;
    EXPECT_EQ(f.session->carId, s.path[0]) << c.why;
    EXPECT_EQ(f.session->carName, f.db->cars[static_cast<std::size_t>(s.path[0])].name) << c.why;
    EXPECT_EQ(f.session->carSceneKey, f.db->cars[static_cast<std::size_t>(s.path[0])].AssetKey()) << c.why;
  }
  // Five successful builds, one count for each.
  EXPECT_EQ(f.profile->racesStarted, 5);
}

TEST(RaceSession, BuildersRefuseWhatTheTablesLack) {
  SessionFixture f;
  EXPECT_FALSE(f.session->SetRaceEvent(0, 1, 0, {}));
  EXPECT_FALSE(f.session->SetRaceEvent(0, 0, 1, {}));
  // The cup has four stages, 0 to 3, so 4 is the first index past its end.
  EXPECT_FALSE(f.session->SetCupEvent(0, 0, 4, {}));
  EXPECT_FALSE(f.session->SetSeriesEvent(3, 0, 0, {}));
  EXPECT_FALSE(f.session->SetTourEvent(-1, 0, 0, {}));
  EXPECT_FALSE(f.session->SetCar(-1));
  EXPECT_FALSE(f.session->SetQuickRace(9, 0, 1, 1, {}));
  // A refused build must leave no trace: no stages, and no race counted in the profile.
  EXPECT_TRUE(f.session->stages.empty());
  EXPECT_EQ(f.profile->racesStarted, 0);
}

TEST(RaceSession, RacesStartedGrowsOnlyWithAProfile) {
  SessionFixture f;
  f.session->SetStages(0, {SessionStage()}, 0);
  EXPECT_EQ(f.profile->racesStarted, 1);
  f.engine.Destroy(&f.profile->gameObject());
  // With the profile destroyed there is nothing to count in, and setting the stages must still
  // work.
  f.session->SetStages(0, {SessionStage()}, 0);
  EXPECT_FALSE(game::PlayerProfile::current);
}

TEST(RaceSession, CreateReusesTheCurrentAndSurvivesSceneChanges) {
  SessionFixture f;
  EXPECT_TRUE(RaceSession::Exists());
  EXPECT_EQ(RaceSession::Create(f.engine), f.session);
  EXPECT_EQ(f.session->gameObject().name(), game::TextTable::Text(118));
  auto held = std::make_shared<int>(5);
  f.session->SetQuickRace(0, 0, 1, 1, {held});
  f.engine.LoadScene("next");
  f.engine.Frame(0.02);
  EXPECT_EQ(RaceSession::current.Get(), f.session);
  // Two owners, the local pointer and the session's copy: the scene change must not release what
  // the session holds.
  EXPECT_EQ(held.use_count(), 2);
  RaceSession::DestroyCurrent();
  EXPECT_FALSE(RaceSession::Exists());
  // No frame runs between the two calls, so Create must not hand back the session that was just
  // given up.
  RaceSession* fresh = RaceSession::Create(f.engine);  // same frame
  EXPECT_NE(fresh, f.session);
  EXPECT_TRUE(RaceSession::Exists());
}

}  // namespace
