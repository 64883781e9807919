/*
 * Holds the player's progress, updates it after races and purchases, and converts it to and from
 * save records. One shared reference names the profile in use; the first instance to awake keeps
 * it. Keys and results of events are parallel lists, so an entry must be added to both at once and
 * keep its index. Loading fills a separate record and checks it before the profile changes.
 * Storing a career result only changes memory, while creating a profile, counting a finished race
 * and buying a car also save.
 */
#include "game/core/player_profile.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_database.h"
#include "game/core/guest_profile.h"
#include "game/core/save_storage.h"
#include "game/core/text_table.h"

namespace game {

engine::Ref<PlayerProfile> PlayerProfile::current;

namespace {

bool IsCarId(const GameDatabase& database, int id) {
  // An id is an index into the table, so with 10 cars the ids 0 to 9 are valid.
  return id >= 0 && static_cast<std::size_t>(id) < database.cars.size();
}

// Car ids of the file must name cars of the table (when a table is at hand).
bool CarIdsKnown(const ProfileRecord& record, const GameDatabase& database) {
  const auto known = [&](int id) { return IsCarId(database, id); };
  for (const OwnedCarRecord& car : record.ownedCars)
    if (!known(car.carId)) return false;
  for (const EventKey& key : record.eventKeys)
    if (!known(key.carId)) return false;
  return true;
}

}  // namespace

// The settings are cloned so that the copy can change them alone. The fields are listed by hand: a
// new one has to be added here, and in FromProfile and ApplyRecord if it is to be saved.
PlayerProfile::PlayerProfile(const PlayerProfile& other)
    : engine::Component(other),
      playerName(other.playerName),
      country(other.country),
      money(other.money),
      experience(other.experience),
      bonusCups(other.bonusCups),
      selectedCar(other.selectedCar),
      settings(std::make_shared<GameSettings>(other.settings ? *other.settings : GameSettings())),
      ownedCars(other.ownedCars),
      eventKeys(other.eventKeys),
      eventResults(other.eventResults),
      drivingTime(other.drivingTime),
      playTime(other.playTime),
      racesStarted(other.racesStarted),
      threeCupFinishes(other.threeCupFinishes),
      podiumFinishes(other.podiumFinishes),
      carTrackStats(other.carTrackStats) {}

void PlayerProfile::Awake() {
  // Unlike the guest profile, the earlier instance wins and the later one removes itself. An
  // instance that Find has already made current passes this test and still gets kept across
  // scenes.
  if (current && current.Get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  current = this;
  engine().KeepAcrossScenes(&gameObject());
}

void PlayerProfile::OnDestroy() {
  // A rejected duplicate also ends here and must leave the reference to the surviving profile
  // alone.
  if (current.Get() == this) current = nullptr;
}

PlayerProfile* PlayerProfile::Find(engine::Engine& engine) {
  // The search runs only while no profile is known; its result is remembered for later calls.
  if (!current) current = engine.FindFirst<PlayerProfile>(true);
  return current.Get();
}

void PlayerProfile::SetDifficulty(int value) {
  // Difficulty is kept in the settings object, so one has to exist before the write.
  if (!settings) settings = std::make_shared<GameSettings>();
  settings->difficulty = value;
}

void PlayerProfile::SetUsesMetricUnits(bool metric) {
  if (!settings) settings = std::make_shared<GameSettings>();
  settings->units = metric ? 1 : 0;
}

int PlayerProfile::TotalCups() const {
  // Bonus cups belong to no event: 2 of them with results of 3 and 1 cups make 6.
  int total = bonusCups;
  for (const EventResult& r : eventResults) total += r.cups;
  return total;
}

// All four parts of the key must match. Stopping at the shorter list means that a returned index
// is valid in both.
int PlayerProfile::FindEventResult(int carId, int kind, int eventIndex, int stageIndex) const {
  const EventKey wanted{carId, kind, eventIndex, stageIndex};
  for (std::size_t i = 0; i < eventKeys.size() && i < eventResults.size(); ++i)
    if (eventKeys[i] == wanted) return static_cast<int>(i);
  return -1;
}

int PlayerProfile::CupsInGroup(int carId, int kind) const {
  int cups = 0;
  // Kind 0 stands for every kind here, so CupsInGroup(4, 0) adds up all results of car 4.
  for (std::size_t i = 0; i < eventKeys.size() && i < eventResults.size(); ++i)
    if (eventKeys[i].carId == carId && (kind == 0 || eventKeys[i].kind == kind)) cups += eventResults[i].cups;
  return cups;
}

int PlayerProfile::EventsWithCups(int carId, int kind) const {
  int count = 0;
  for (std::size_t i = 0; i < eventKeys.size() && i < eventResults.size(); ++i)
    if (eventKeys[i].carId == carId && (kind == 0 || eventKeys[i].kind == kind) && eventResults[i].cups > 0) ++count;
  return count;
}

int PlayerProfile::FindOwnedCar(int carId) const {
  // The first match wins if a car id occurs more than once.
  for (std::size_t i = 0; i < ownedCars.size(); ++i)
    if (ownedCars[i].carId == carId) return static_cast<int>(i);
  return -1;
}

bool PlayerProfile::Load() {
  const std::string file = TextTable::Text(text_id::kProfileFile);
  // Reading into a local record leaves the profile as it was when the load fails.
  ProfileRecord record;
  if (SaveStorage::LoadRecord(file, TextTable::Text(text_id::kProfilePassPhrase), record) != LoadStatus::Loaded)
    return false;
  // Without a car table the ids cannot be checked and the record is accepted as read. With one, a
  // single unknown id puts the file aside and fails the load.
  if (GameDatabase::current && !CarIdsKnown(record, *GameDatabase::current)) {
    SaveStorage::KeepAside(file);
    return false;
  }
  // An unknown selection is not worth losing a profile over: fall back to the last car bought.
  if (GameDatabase::current && !IsCarId(*GameDatabase::current, record.selectedCar))
    record.selectedCar = record.ownedCars.empty() ? 0 : record.ownedCars.back().carId;
  ApplyRecord(*this, std::move(record));
  return true;
}

bool PlayerProfile::LoadSettings() {
  GameSettings loaded;
  if (SaveStorage::LoadRecord(TextTable::Text(text_id::kSettingsFile), TextTable::Text(text_id::kSettingsPassPhrase),
                              loaded) != LoadStatus::Loaded)
    return false;
  // The settings object is replaced, not overwritten, so a holder of the old pointer keeps the old
  // values. After Load, this overrides the settings that came with the profile, difficulty
  // included.
  settings = std::make_shared<GameSettings>(loaded);
  return true;
}

bool PlayerProfile::Save() {
  const std::string profileHeader = TextTable::Text(text_id::kProfileHeader);
  const std::string settingsHeader = TextTable::Text(text_id::kSettingsHeader);
  // One record feeds both files, so they carry the same settings. FromProfile makes sure its
  // settings pointer is not null, which the dereference below relies on.
  const ProfileRecord record = ProfileRecord::FromProfile(*this);
  const bool profileSaved =
      SaveStorage::SaveRecord(TextTable::Text(text_id::kProfileFile), SaveHeader(profileHeader, 0), record,
                              TextTable::Text(text_id::kProfilePassPhrase));
  // A failed profile write does not stop this one; the caller gets true only when both succeed.
  const bool settingsSaved =
      SaveStorage::SaveRecord(TextTable::Text(text_id::kSettingsFile), SaveHeader(settingsHeader, 0), *record.settings,
                              TextTable::Text(text_id::kSettingsPassPhrase));
  return profileSaved && settingsSaved;
}

ProfileRecord ProfileRecord::FromProfile(const PlayerProfile& profile) {
  ProfileRecord r;
  r.playerName = profile.playerName;
  r.country = profile.country;
  r.difficulty = profile.difficulty();
  r.money = profile.money;
  r.experience = profile.experience;
  r.bonusCups = profile.bonusCups;
  r.selectedCar = profile.selectedCar;
  // The pointer is shared, not cloned: later changes to the profile's settings would show in a
  // record that is kept.
  r.settings = profile.settings ? profile.settings : std::make_shared<GameSettings>();
  r.ownedCars = OwnedCarRecord::FromCars(profile.ownedCars);
  r.eventKeys = profile.eventKeys;
  r.eventResults = profile.eventResults;
  r.playTime = profile.playTime;
  r.drivingTime = profile.drivingTime;
  r.racesStarted = profile.racesStarted;
  r.threeCupFinishes = profile.threeCupFinishes;
  r.podiumFinishes = profile.podiumFinishes;
  r.carTrackStats = profile.carTrackStats;
  return r;
}

// The record is taken by value so that its strings and lists can be moved into the profile.
void PlayerProfile::ApplyRecord(PlayerProfile& p, ProfileRecord r) {
  p.playerName = std::move(r.playerName);
  p.country = std::move(r.country);
  // The record's settings object replaces the profile's; then its copy of difficulty.
  p.settings = r.settings ? std::move(r.settings) : std::make_shared<GameSettings>();
  // The record carries difficulty twice, and its own field wins over the one inside the settings.
  p.settings->difficulty = r.difficulty;
  p.money = r.money;
  p.experience = r.experience;
  p.bonusCups = r.bonusCups;
  p.selectedCar = r.selectedCar;
  p.ownedCars = OwnedCarRecord::ToCars(r.ownedCars);
  p.eventKeys = std::move(r.eventKeys);
  p.eventResults = std::move(r.eventResults);
  p.playTime = r.playTime;
  p.drivingTime = r.drivingTime;
  p.racesStarted = r.racesStarted;
  p.threeCupFinishes = r.threeCupFinishes;
  p.podiumFinishes = r.podiumFinishes;
  p.carTrackStats = std::move(r.carTrackStats);
}

void PlayerProfile::CreateNew(const std::string& name, const std::string& newCountry, int newDifficulty,
                              bool metricUnits, std::shared_ptr<GameSettings> newSettings, int guestExperience,
                              int guestCups) {
  money = kStartingMoney;
  // Experience and cups earned as guest carry over, the cups as bonus cups because no event result
  // backs them.
  experience = guestExperience;
  bonusCups = guestCups;
  selectedCar = 0;
  // A settings object passed in is adopted, not copied, so the difficulty and units set below also
  // reach anyone else who holds it.
  settings = newSettings ? std::move(newSettings) : std::make_shared<GameSettings>();
  // A new player starts with nothing of an earlier profile this object may have held.
  ownedCars.clear();
  eventKeys.clear();
  eventResults.clear();
  carTrackStats.clear();
  drivingTime = 0.0f;
  playTime = 0.0f;
  racesStarted = 1;
  threeCupFinishes = 0;
  podiumFinishes = 0;
  // The guest's cups count as one finish: 3 as a three-cup finish, 1 or 2 as a podium, 0 as
  // neither.
  if (guestCups == 3)
    threeCupFinishes = 1;
  else if (guestCups > 0)
    podiumFinishes = 1;
  playerName = name;
  country = newCountry;
  // Must follow the choice of settings object above, since the player's answers replace the values
  // it brought along.
  settings->difficulty = newDifficulty;
  settings->units = metricUnits ? 1 : 0;
  Save();
}

void PlayerProfile::StoreCareerResult(const EventKey& key, const EventResult& result) {
  const int found = FindEventResult(key.carId, key.kind, key.eventIndex, key.stageIndex);
  if (found < 0) {
    // Key and result are appended together so that their indices stay equal.
    eventKeys.push_back(key);
    eventResults.push_back(result);
  } else {
    EventResult& stored = eventResults[static_cast<std::size_t>(found)];
    // A repeated event keeps its one entry, which takes whatever Better makes of the old and new
    // results.
    stored = EventResult::Better(stored, result);
  }
  // The prize money is added on every call, even when the stored result does not improve.
  money += static_cast<float>(result.money);
}

void PlayerProfile::CountFinishedRace(int cups, int raceExperience) {
  // The two counters exclude each other: three cups do not also count as a podium. A race without
  // cups still adds its experience.
  if (cups == 3)
    ++threeCupFinishes;
  else if (cups > 0)
    ++podiumFinishes;
  experience += raceExperience;
  Save();
}

bool PlayerProfile::BuyCar(const GameDatabase& database, int carId) {
  if (carId < 0 || static_cast<std::size_t>(carId) >= database.cars.size()) return false;
  const CarInfo& car = database.cars[static_cast<std::size_t>(carId)];
  money -= static_cast<float>(car.price);
  // New cars go to the end of the list, which is why Load can take the last entry as the latest
  // purchase.
  ownedCars.emplace_back(carId, 0.0f, car.defaultColours);
  Save();
  // Has to run after the car is added, because the number of owned cars sets how many entries are
  // needed. It saves again if it added any.
  EnsureTrackStats(database);
  return true;
}

// Lists only grow, so existing entries keep their index and values. With 2 cars, 5 tracks and one
// complete entry, it adds a second entry with 5 tracks and saves once.
void PlayerProfile::EnsureTrackStats(const GameDatabase& database) {
  bool grew = false;
  while (carTrackStats.size() < ownedCars.size()) {
    carTrackStats.emplace_back();
    grew = true;
  }
  for (CarTrackStats& stats : carTrackStats)
    while (stats.tracks.size() < database.tracks.size()) {
      stats.tracks.emplace_back();
      grew = true;
    }
  // A call that finds everything in place writes no file.
  if (grew) Save();
}

void PlayerProfile::EnsureTrackStats() {
  // Without a table the number of tracks is unknown, so nothing changes.
  if (GameDatabase::current) EnsureTrackStats(*GameDatabase::current);
}

// The player's settings come before the guest's. The pointer is shared, so changes made through it
// reach the profile itself, and callers must expect null when neither has settings.
std::shared_ptr<GameSettings> SettingsInUse() {
  if (PlayerProfile::current && PlayerProfile::current->settings) return PlayerProfile::current->settings;
  if (GuestProfile::current && GuestProfile::current->record.settings) return GuestProfile::current->record.settings;
  return nullptr;
}

}  // namespace game
