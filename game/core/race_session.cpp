/*
 * Holds what the next race needs while scenes change: the stages to drive, their results, the
 * chosen car and the render targets handed over by the menu. The Set...Event functions look an
 * event up in the database, copy its stages into one common form and pass them through SetStages
 * to SetAll, which also counts the start in the profile. They test their indexes before changing
 * anything, so a false return leaves the previous session intact. Copying means that later steps
 * need not know which of the career lists a stage came from. The reward functions at the end are
 * pure arithmetic and use no session state.
 */
#include "game/core/race_session.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_database.h"
#include "game/core/player_profile.h"
#include "game/core/text_table.h"

namespace game {

engine::Ref<RaceSession> RaceSession::current;

namespace {

int Sign(long long x) { return (x > 0) - (x < 0); }

bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// No profile and no stored result both read as 0 cups, which the reward formula treats as a first
// success.
int PreviousCups(int car, int kind, int eventIndex, int stage) {
  const PlayerProfile* profile = PlayerProfile::current.Get();
  if (!profile) return 0;
  const int found = profile->FindEventResult(car, kind, eventIndex, stage);
  return found < 0 ? 0 : profile->eventResults[static_cast<std::size_t>(found)].cups;
}

// The event of a car's career list, or null (logged) when the tables lack it.
template <class Event>
const Event* FindEvent(int car, int eventIndex, std::vector<Event> CarCareer::*list) {
  // The member pointer picks the career list, so one lookup serves the different event types. The
  // result points into the database's own vector and is valid only as long as that vector is not
  // changed.
  const GameDatabase* db = GameDatabase::current.Get();
  const CarCareer* career = db ? db->FindCareer(car) : nullptr;
  // career is null when db is, so the later tests never dereference a null database. Testing the
  // car table here as well means that the SetCar call following a successful lookup finds its car.
  if (!career || !InRange(eventIndex, (career->*list).size()) || !InRange(car, db->cars.size())) {
    engine::LogError("race session: no such event (car " + std::to_string(car) + ", event " +
                     std::to_string(eventIndex) + ")");
    return nullptr;
  }
  return &(career->*list)[static_cast<std::size_t>(eventIndex)];
}

}  // namespace

void RaceSession::Awake() {
  // The newest session takes over as current; unlike the journal, an additional one is not
  // destroyed.
  current = this;
  engine().KeepAcrossScenes(&gameObject());
}

void RaceSession::OnDestroy() {
  if (current.Get() == this) current = nullptr;
}

RaceSession* RaceSession::Create(engine::Engine& engine) {
  if (current) return current.Get();
  engine::GameObject* object = engine.CreateObject(TextTable::Text(text_id::kRaceSessionObject));
  auto* session = object->AddComponent<RaceSession>();
  // Set at once so that callers can use current without depending on when Awake runs; Awake then
  // repeats the same two steps.
  current = session;
  engine.KeepAcrossScenes(object);
  return session;
}

void RaceSession::DestroyCurrent() {
  if (RaceSession* session = current.Get()) session->engine().Destroy(&session->gameObject());
  // Clearing current right away lets a following Create build a new session instead of returning
  // the one being destroyed.
  current = nullptr;
}

bool RaceSession::SetQuickRace(int car, int track, int laps, int cars, HeldRenderTargets targets) {
  const GameDatabase* db = GameDatabase::current.Get();
  if (!db || !InRange(car, db->cars.size())) return false;
  SessionStage stage;
  // A quick race has kind 0 and a path of just car and track. Reward and previous cups are not
  // set, as there is no career entry behind it. The track index is stored without a check.
  stage.path = {car, track};
  stage.track = track;
  stage.laps = laps;
  stage.cars = cars;
  SetStages(0, {stage}, 0);
  SetCar(car);
  menuTargets = std::move(targets);
  return true;
}

bool RaceSession::SetRaceEvent(int car, int eventIndex, int stageIndex, HeldRenderTargets targets) {
  const RaceEvent* event = FindEvent(car, eventIndex, &CarCareer::races);
  if (!event || !InRange(stageIndex, event->stages.size())) return false;
  const RaceStage& s = event->stages[static_cast<std::size_t>(stageIndex)];
  SessionStage stage;
  // The session holds just the chosen stage, so currentStage is 0, while the path keeps the
  // stage's real index in the event. Choosing stage 2 gives a path ending in 2 and a list of
  // length 1.
  stage.path = {car, eventIndex, stageIndex};
  stage.track = s.track;
  stage.laps = s.laps;
  stage.cars = s.cars;
  stage.reward = s.reward;
  stage.previousCups = PreviousCups(car, 1, eventIndex, stageIndex);
  stage.title = s.name;
  stage.subtitle = event->name;
  SetStages(1, {stage}, 0);
  SetCar(car);
  menuTargets = std::move(targets);
  return true;
}

bool RaceSession::SetCupEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets) {
  const CupEvent* event = FindEvent(car, eventIndex, &CarCareer::cups);
  if (!event || !InRange(startStage, event->stages.size())) return false;
  std::vector<SessionStage> list;
  // Stages before startStage are included too, so that list positions equal the stage indexes of
  // the event and startStage can serve directly as currentStage.
  for (std::size_t i = 0; i < event->stages.size(); ++i) {
    const CupStage& s = event->stages[i];
    SessionStage& stage = list.emplace_back();
    stage.path = {car, eventIndex, static_cast<int>(i)};
    stage.track = event->track;
    stage.laps = s.laps;
    stage.cars = s.cars;
    stage.reward = s.reward;
    // Copied before the race starts, so a better result stored afterwards does not change the
    // value held by this stage.
    stage.previousCups = PreviousCups(car, 2, eventIndex, static_cast<int>(i));
    stage.title = event->name;
    stage.subtitle = s.name;
  }
  SetStages(2, std::move(list), startStage);
  SetCar(car);
  menuTargets = std::move(targets);
  return true;
}

bool RaceSession::SetSeriesEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets) {
  const SeriesEvent* event = FindEvent(car, eventIndex, &CarCareer::series);
  if (!event || !InRange(startStage, event->stages.size())) return false;
  std::vector<SessionStage> list;
  for (std::size_t i = 0; i < event->stages.size(); ++i) {
    const SeriesStage& s = event->stages[i];
    SessionStage& stage = list.emplace_back();
    stage.path = {car, eventIndex, static_cast<int>(i)};
    stage.track = event->track;
    stage.laps = s.laps;
    stage.cars = s.cars;
    // A series has one reward for the whole event, repeated in its stages; cups and tours take it
    // from the stage.
    stage.reward = event->reward;
    stage.previousCups = PreviousCups(car, 3, eventIndex, static_cast<int>(i));
    stage.title = event->name;
    stage.subtitle = s.name;
  }
  SetStages(3, std::move(list), startStage);
  SetCar(car);
  menuTargets = std::move(targets);
  return true;
}

bool RaceSession::SetTourEvent(int car, int eventIndex, int startStage, HeldRenderTargets targets) {
  const TourEvent* event = FindEvent(car, eventIndex, &CarCareer::tours);
  if (!event || !InRange(startStage, event->stages.size())) return false;
  std::vector<SessionStage> list;
  for (std::size_t i = 0; i < event->stages.size(); ++i) {
    const TourStage& s = event->stages[i];
    SessionStage& stage = list.emplace_back();
    stage.path = {car, eventIndex, static_cast<int>(i)};
    // A tour changes track from stage to stage, whereas cup and series stages share the track of
    // their event.
    stage.track = s.track;
    stage.laps = s.laps;
    stage.cars = s.cars;
    stage.reward = s.reward;
    stage.previousCups = PreviousCups(car, 4, eventIndex, static_cast<int>(i));
    stage.title = event->name;
    stage.subtitle = s.name;
  }
  SetStages(4, std::move(list), startStage);
  SetCar(car);
  menuTargets = std::move(targets);
  return true;
}

void RaceSession::SetStages(int newKind, std::vector<SessionStage> newStages, int newCurrentStage) {
  // The size is read before newStages is moved from; afterwards the vector could no longer be
  // relied on for it. Results thus start with one default entry per stage.
  std::vector<StageResult> empty(newStages.size());
  SetAll(newKind, std::move(newStages), std::move(empty), newCurrentStage);
}

void RaceSession::SetAll(int newKind, std::vector<SessionStage> newStages, std::vector<StageResult> newResults,
                         int newCurrentStage) {
  kind = newKind;
  stages = std::move(newStages);
  // Stored as given, so the caller must supply results that match the stages in number and order.
  results = std::move(newResults);
  currentStage = newCurrentStage;
  // Counts a start, not a finish, and changes the profile in memory without saving it.
  if (PlayerProfile* profile = PlayerProfile::current.Get()) ++profile->racesStarted;
}

bool RaceSession::SetCar(int car) {
  const GameDatabase* db = GameDatabase::current.Get();
  if (!db || !InRange(car, db->cars.size())) {
    engine::LogError("race session: car " + std::to_string(car) + " is not in the car table");
    return false;
  }
  const CarInfo& info = db->cars[static_cast<std::size_t>(car)];
  // Name and scene key are copied, so they stay available without another table lookup. An unknown
  // car returns before this point and leaves the previous car in place.
  carName = info.name;
  carSceneKey = info.AssetKey();
  carId = car;
  return true;
}

float RaceSession::RewardFactor(int cups, int previousCups, int difficulty) {
  const float p = static_cast<float>(previousCups);
  // The last factor makes the reward 0 without cups. At difficulty 0, three cups give 0.625 +
  // 0.375 = 1; if three had been won before, 0.25 + 0.15 is taken off and 0.6 remains. A
  // difficulty step adds 0.2 to the first factor.
  return (1.0f + 0.2f * static_cast<float>(difficulty)) *
         (0.625f + 0.125f * static_cast<float>(cups) - (0.25f + 0.05f * p) * static_cast<float>(Sign(previousCups))) *
         static_cast<float>(Sign(cups));
}

int RaceSession::StageMoney(int reward, int previousCups, int cups, int difficulty) {
  // reward x factor / 5 = reward (5 + d)(25 + 5c - (10 + 2p) sign p) sign c / 1000, in integers,
  // so that halves go to even exactly (float and double disagree on many ties).
  const auto bounded = [](int v) { return static_cast<long long>(std::clamp(v, -1000, 1000)); };
  // The limits keep the product below within 64 bits for any int reward.
  const long long d = bounded(difficulty), c = bounded(cups), p = bounded(previousCups);
  // Reward 1000 at difficulty 0 with three cups and none before gives 1000 x 5 x 40 = 200000, so q
  // is 200 and the money 1000.
  const long long n = static_cast<long long>(reward) * (5 + d) * (25 + 5 * c - (10 + 2 * p) * Sign(p)) * Sign(c);
  long long q = n / 1000, r = n % 1000;
  // Division truncates towards zero, so a negative n needs this step to bring r into 0..999 for
  // the rounding test. For n = -1500, q goes from -1 to -2 and r from -500 to 500.
  if (r < 0) {  // floor division
    --q;
    r += 1000;
  }
  // Money comes in multiples of 5, with ties going to the even multiple. With one cup, none before
  // and difficulty 0, reward 10 is worth 7.5 and pays 10, while reward 30 is worth 22.5 and pays
  // 20.
  if (r > 500 || (r == 500 && q % 2 != 0)) ++q;
  const long long money = 5 * q;
  return static_cast<int>(std::clamp<long long>(money, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
