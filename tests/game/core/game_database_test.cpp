/*
 * Checks the car, track and career tables and the queries on them: asset keys, spec texts, unlock
 * rules, sorted id lists, lookup by id and loading from JSON. Tests that need a component create
 * it in an EngineFixture, mostly with the three cars of SmallTables, whose prices, order keys and
 * names sort differently. The built-in data gets a test of its own for the rules a playable career
 * depends on, and LoadTables is fed one bad table at a time.
 */
#include "game/core/game_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "core_test_support.h"
#include "game/core/car_setup.h"
#include "game/core/player_profile.h"
#include "game/core/text_table.h"

using game::CarInfo;
using game::CarSpecKind;
using game::GameDatabase;
using game::UnlockRule;

namespace {

CarInfo Car(const char* brand, const char* model) {
  CarInfo c;
  c.brand = brand;
  c.model = model;
  return c;
}

TEST(GameDatabase, AssetKeyRemovesSpacesAndHyphensAndLowersTheCase) {
  struct Case {
    const char* brand;
    const char* model;
    const char* key;
  };
  // Brand and model are stripped separately and joined by one underscore, which stays even when a
  // part is empty. A run of spaces and hyphens vanishes whole, so "- -D" leaves just "d".
  const Case cases[] = {
      {"Ab Cd", "X-1", "abcd_x1"},
      {"A  B--C", "- -D", "abc_d"},
      {"Kato", "", "kato_"},
      {"", "", "_"},
  };
  for (const Case& c : cases) EXPECT_EQ(Car(c.brand, c.model).AssetKey(), c.key) << c.brand << "/" << c.model;
}

TEST(GameDatabase, SpecTextsFollowTheKind) {
  struct Case {
    int kind;
    const char* text;
  };
  const Case cases[] = {{0, "4 cyl"}, {1, "4 cyl turbo"}, {2, "V4 turbo"}, {3, "V4"}, {4, "4-rotor"},
                        {5, "Flat-4"}, {6, "4 cyl supercharged"}, {7, ""}, {-1, ""}};
  for (const Case& c : cases) {
    CarInfo car;
    // The kinds 7 and -1 are no known kind. Their text is empty, yet SpecLine keeps its separators
    // and gives "2.0 L , 280 hp".
    car.specKind = static_cast<CarSpecKind>(c.kind);
    car.specCount = 4;
    car.specValue = 2.0f;
    car.specNumber = 280;
    EXPECT_EQ(car.SpecKindText(), c.text) << c.kind;
    EXPECT_EQ(car.SpecLine(), "2.0 L " + std::string(c.text) + ", 280 hp") << c.kind;
    EXPECT_EQ(car.SpecValueText(false), "2.0 L");
  }
}

TEST(GameDatabase, UnlockRulesCountCupsAndEvents) {
  core_test::EngineFixture f;
  auto* profile = f.Add<game::PlayerProfile>("profile");
  const auto result = [](int cups) {
    game::EventResult r;
    r.cups = cups;
    return r;
  };
  // Car 0: one kind-1 event with 2 cups, one kind-2 with 1 cup; car 1 has 3 cups elsewhere.
  profile->eventKeys = {{0, 1, 0, 0}, {0, 2, 0, 0}, {0, 1, 1, 0}, {1, 1, 0, 0}};
  // Keys and results run in parallel, so result i belongs to key i. The third event has no cups
  // and therefore does not count as done.
  profile->eventResults = {result(2), result(1), result(0), result(3)};
  struct Case {
    UnlockRule rule;
    bool open;
    int cupsMissing, eventsMissing;
  };
  // A rule lists required cups, required events and event kind, where kind 0 accepts any. Car 0
  // holds 2 + 1 + 0 = 3 cups, so asking for 4 leaves 1 missing and asking for 2 gives -1, a
  // surplus. Asking for no cups gives 0, not -3. Of its events one of kind 1 and one of kind 2 are
  // done, so two of kind 1 lack one, while two of any kind are met.
  const Case cases[] = {
      {{0, 0, 0}, true, 0, 0},  {{3, 0, 0}, true, 0, 0},   {{4, 0, 0}, false, 1, 0},
      {{2, 0, 0}, true, -1, 0}, {{0, 2, 1}, false, 0, 1},  {{0, 1, 1}, true, 0, 0},
      {{0, 2, 0}, true, 0, 0},  {{3, 3, 0}, false, 0, 1},
  };
  for (const Case& c : cases) {
    const auto& r = c.rule;
    EXPECT_EQ(r.IsOpen(*profile, 0), c.open) << r.requiredCups << "," << r.requiredEvents << "," << r.eventKind;
    EXPECT_EQ(r.CupsMissing(*profile, 0), c.cupsMissing) << r.requiredCups;
    EXPECT_EQ(r.EventsMissing(*profile, 0), c.eventsMissing) << r.requiredEvents;
  }
  // A rule without demands is open even for an empty profile and a car that has no results.
  EXPECT_TRUE((UnlockRule{0, 0, 0}).IsOpen(game::PlayerProfile(), 5));
  EXPECT_EQ((UnlockRule{}).EventsDone(*profile, 0, 1), 1);
}

TEST(GameDatabase, IdsSortByPriceOrderKeyAndName) {
  core_test::EngineFixture f;
  auto* db = f.Add<GameDatabase>("db", core_test::SmallTables());
  EXPECT_EQ(GameDatabase::current.Get(), db);

  const auto byPrice = db->CarIdsByPrice();
  // Comparing as sets proves that each id is present without fixing the order of equals: cars 0
  // and 2 both cost 20000, so either may come first.
  ASSERT_EQ(std::set<int>(byPrice.begin(), byPrice.end()), (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(std::is_sorted(byPrice.begin(), byPrice.end(), [&](int a, int b) {
    return db->cars[static_cast<std::size_t>(a)].price < db->cars[static_cast<std::size_t>(b)].price;
  }));
  // The order keys are 1999, 1990 and 2005, which puts car 1 before car 0.
  EXPECT_EQ(db->CarIdsByOrderKey(), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(GameDatabase::Reversed({1, 0, 2}), (std::vector<int>{2, 0, 1}));

  // Byte order puts capitals first; a culture that folds case does not.
  EXPECT_EQ(db->CarIdsByName(game::TextCollator(std::locale::classic())), (std::vector<int>{0, 2, 1}));
  struct FoldingCollate : std::collate<char> {
    // Follows the std::collate contract: two half-open character ranges go in, and a negative,
    // zero or positive order comes out.
    int do_compare(const char* a1, const char* a2, const char* b1, const char* b2) const override {
      auto lower = [](const char* s, const char* e) {
        std::string t(s, e);
        // The cast to unsigned char matters where char is signed, since std::tolower has undefined
        // behaviour for negative values other than EOF.
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
      };
      const std::string a = lower(a1, a2), b = lower(b1, b2);
      return a < b ? -1 : (b < a ? 1 : 0);
    }
  };
  // The locale takes ownership of the facet and deletes it with its last copy, so there is no
  // delete here.
  const std::locale folding(std::locale::classic(), new FoldingCollate);
  EXPECT_EQ(db->CarIdsByName(game::TextCollator(folding)), (std::vector<int>{1, 0, 2}));
}

TEST(GameDatabase, FindsCarsAndSpecialCarsById) {
  core_test::EngineFixture f;
  auto* db = f.Add<GameDatabase>("db", core_test::SmallTables());
  EXPECT_EQ(db->FindCar(1)->name, "alpha");
  // Negative ids address the special cars, with -1 as the first. SmallTables has only one, so -2
  // finds nothing.
  EXPECT_EQ(db->FindCar(-1)->name, "Trainer Coupe");
  EXPECT_EQ(db->FindCar(3), nullptr);
  EXPECT_EQ(db->FindCar(-2), nullptr);
  // The negation of the smallest int does not fit in an int, so this id catches a lookup that
  // flips the sign before checking the range.
  EXPECT_EQ(db->FindCar(std::numeric_limits<int>::min()), nullptr);
  EXPECT_NE(db->FindCareer(0), nullptr);
  EXPECT_EQ(db->FindCareer(-1), nullptr);
  EXPECT_EQ(db->FindCareer(0)->EventCount(2), 1);
  // Event kinds run from 1 to 4; a kind beyond them counts as zero events.
  EXPECT_EQ(db->FindCareer(0)->EventCount(5), 0);
}

TEST(GameDatabase, TheNewestDatabaseIsCurrentAndADestroyedOneIsNot) {
  core_test::EngineFixture f;
  auto* first = f.Add<GameDatabase>("db1", core_test::SmallTables());
  auto* second = f.Add<GameDatabase>("db2", core_test::SmallTables());
  EXPECT_EQ(GameDatabase::current.Get(), second);
  f.engine.Destroy(&second->gameObject());
  // No frame runs between Destroy and this check, so the reference must be empty at once. It does
  // not fall back to the first database, which still exists.
  EXPECT_FALSE(GameDatabase::current);
  (void)first;
}

TEST(GameDatabase, BuiltInDataMakesAPlayableCareer) {
  core_test::EngineFixture f;
  auto* db = f.Add<GameDatabase>("db");  // reads the built-in tables
  ASSERT_GE(db->cars.size(), 6u);
  ASSERT_GE(db->tracks.size(), 3u);
  // Careers are matched to cars by index, so the two lists must be equally long.
  ASSERT_EQ(db->careers.size(), db->cars.size());
  // A new player has to be able to afford car 0 with the starting money.
  EXPECT_LE(db->cars[0].price, game::PlayerProfile::kStartingMoney);
  ASSERT_NE(db->FindCar(-1), nullptr);
  std::set<std::string> keys;
  for (const CarInfo& car : db->cars) {
    const std::string key = car.AssetKey();
    // insert reports false for a key already in the set, so two cars that reduce to the same key
    // fail here.
    EXPECT_TRUE(keys.insert(key).second) << key;
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-"), std::string::npos) << key;
    // Each car needs a setup under its asset key, so renaming a brand or model in the tables means
    // renaming the setup too.
    EXPECT_NE(game::FindCarSetup(key), nullptr) << key;
  }
  EXPECT_NE(game::FindCarSetup(db->specialCars[0].AssetKey()), nullptr);
  const auto byPrice = db->CarIdsByPrice();
  for (std::size_t i = 0; i < db->careers.size(); ++i) {
    const game::CarCareer& c = db->careers[i];
    for (int kind = 1; kind <= 4; ++kind) EXPECT_GT(c.EventCount(kind), 0) << "car " << i << " kind " << kind;
    ASSERT_FALSE(c.races.empty());
    // Something must be open from the start, or the career cannot begin.
    EXPECT_TRUE(c.races[0].unlock.IsOpen(game::PlayerProfile(), static_cast<int>(i)));
    EXPECT_TRUE(c.races[0].stages[0].unlock.IsOpen(game::PlayerProfile(), static_cast<int>(i)));
  }
  // Dearer cars pay more for the same first stage.
  for (std::size_t i = 1; i < byPrice.size(); ++i)
    EXPECT_GE(db->careers[static_cast<std::size_t>(byPrice[i])].races[0].stages[0].reward,
              db->careers[static_cast<std::size_t>(byPrice[i - 1])].races[0].stages[0].reward);
}

TEST(GameDatabase, LoadTablesRefusesDataTheGameCannotRace) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "cs-db-test";
  fs::create_directories(dir);
  const std::string car = R"({"name": "A", "brand": "B", "model": "C", "price": 1})";
  // With a single track, index 0 is the only valid one and 1 is already out of range.
  const std::string tracks = R"({"tracks": [{"name": "T", "length": 1.0}]})";
  // Wraps one stage in a full career. The key "b_c" is the asset key of the car above, brand B and
  // model C, so the career matches it.
  auto career = [](const std::string& stage) {
    return R"({"careers": [{"car": "b_c", "races": [{"name": "R", "stages": [)" + stage + "]}]}]}";
  };
  struct Case {
    const char* why;
    std::string careers;
    bool ok;
    std::string specialCars = "";
  };
  // Each refused case differs from the good one in a single respect, so the refusal can be traced
  // to it. In the scene name case the career is valid and the special car is at fault: its slash
  // and dots survive in the asset key.
  const Case cases[] = {
      {"good", career(R"({"name": "S", "track": 0, "laps": 1, "cars": 1, "reward": 5})"), true},
      {"track out of range", career(R"({"name": "S", "track": 1, "laps": 1, "cars": 1, "reward": 5})"), false},
      {"no laps", career(R"({"name": "S", "track": 0, "laps": 0, "cars": 1, "reward": 5})"), false},
      {"colour out of range", career(R"({"name": "S", "track": 0, "laps": 1, "cars": 1, "reward": 5, "colourIndex": 99})"), false},
      {"missing reward", career(R"({"name": "S", "track": 0, "laps": 1, "cars": 1})"), false},
      {"text for a number", career(R"({"name": "S", "track": "0", "laps": 1, "cars": 1, "reward": 5})"), false},
      {"career of another car", R"({"careers": [{"car": "x_y"}]})", false},
      {"asset key not a scene name", career(R"({"name": "S", "track": 0, "laps": 1, "cars": 1, "reward": 5})"), false,
       R"({"name": "S", "brand": "A/B", "model": "..", "price": 0})"},
      {"no career", R"({"careers": []})", false},
  };
  for (const Case& c : cases) {
    // Opening a file this way truncates it, so nothing remains from the previous case. Each
    // temporary stream closes at the end of its statement, so LoadTables reads complete files.
    std::ofstream(dir / "cars.json") << R"({"cars": [)" + car + R"(], "specialCars": [)" + c.specialCars + "]}";
    std::ofstream(dir / "tracks.json") << tracks;
    std::ofstream(dir / "careers.json") << c.careers;
    // Tables and error are new for each case, so the message printed on failure belongs to this
    // case alone.
    game::GameTables tables;
    std::string error;
    EXPECT_EQ(GameDatabase::LoadTables(dir, tables, &error), c.ok) << c.why << ": " << error;
  }
  fs::remove_all(dir);
}

}  // namespace
