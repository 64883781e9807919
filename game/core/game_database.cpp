/*
 * Answers lookups and sorted listings over the loaded tables, and holds the text and unlock
 * helpers of their records. Awake fills an empty default-built database from the assets and then
 * publishes it as current, while one built from given tables skips the load. A car id is a
 * position: from 0 up in cars, below 0 in specialCars. The sorted listings return ids, so the
 * tables keep their order and the ids their meaning.
 */
#include "game/core/game_database.h"

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "game/core/data_paths.h"
#include "game/core/internal/game_data_json.h"
#include "game/core/number_format.h"
#include "game/core/player_profile.h"
#include "game/core/text_table.h"

namespace game {

engine::Ref<GameDatabase> GameDatabase::current;

namespace {

void RemoveAll(std::string& text, const std::string& part) {
  // An empty text is found at every position and erases nothing, so the loop below would not end.
  if (part.empty()) return;
  // The search resumes where the text was cut, so runs disappear as well: taking "-" out of "a--b"
  // gives "ab".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// --- CarInfo ---------------------------------------------------------------------

std::string CarInfo::AssetKey() const {
  const std::string space = TextTable::Text(143), hyphen = TextTable::Text(144);
  std::string b = brand, m = model;
  // Brand and model are stripped before they are joined, so the joining text stays even if it
  // equals one of the removed ones.
  for (std::string* part : {&b, &m}) {
    RemoveAll(*part, space);
    RemoveAll(*part, hyphen);
  }
  return AsciiLower(b + TextTable::Text(145) + m);
}

std::string CarInfo::SpecKindText(bool /*metric*/) const {
  const std::string count = std::to_string(specCount);
  switch (specKind) {
    case CarSpecKind::Inline: return count + TextTable::Text(142);
    case CarSpecKind::InlineTurbo: return count + TextTable::Text(135);
    case CarSpecKind::VTurbo: return TextTable::Text(136) + count + TextTable::Text(137);
    case CarSpecKind::V: return TextTable::Text(138) + count;
    case CarSpecKind::Rotary: return count + TextTable::Text(139);
    case CarSpecKind::Flat: return TextTable::Text(140) + count;
    case CarSpecKind::InlineSupercharged: return count + TextTable::Text(141);
  }
  return {};
}

std::string CarInfo::SpecLine(bool metric) const {
  return FormatNumber(specValue, TextTable::Text(129)) + TextTable::Text(130) + SpecKindText(metric) +
         TextTable::Text(131) + std::to_string(specNumber) + TextTable::Text(132);
}

std::string CarInfo::SpecValueText(bool /*metric*/) const {
  return FormatNumber(specValue, TextTable::Text(133)) + TextTable::Text(134);
}

// --- UnlockRule ------------------------------------------------------------------

bool UnlockRule::IsOpen(const PlayerProfile& profile, int carId) const {
  // Both conditions must hold. With 3 cups required and 2 won the rule is closed, however many
  // events are done.
  if (requiredCups > 0 && profile.CupsInGroup(carId, 0) < requiredCups) return false;
  if (requiredEvents <= 0) return true;
  return profile.EventsWithCups(carId, eventKind) >= requiredEvents;
}

int UnlockRule::CupsMissing(const PlayerProfile& profile, int carId) const {
  // With 5 cups required and 7 won this gives -2, so callers that show the number must allow for
  // it.
  return requiredCups <= 0 ? 0 : requiredCups - profile.CupsInGroup(carId, 0);
}

int UnlockRule::EventsMissing(const PlayerProfile& profile, int carId) const {
  return requiredEvents <= 0 ? 0 : requiredEvents - profile.EventsWithCups(carId, eventKind);
}

int UnlockRule::EventsDone(const PlayerProfile& profile, int carId, int kind) const {
  return profile.EventsWithCups(carId, kind);
}

int CarCareer::EventCount(int kind) const {
  switch (kind) {
    case 1: return static_cast<int>(races.size());
    case 2: return static_cast<int>(cups.size());
    case 3: return static_cast<int>(series.size());
    case 4: return static_cast<int>(tours.size());
    default: return 0;
  }
}

// --- TextCollator ----------------------------------------------------------------

namespace {

std::locale UserLocale() {
  try {
    // The empty name asks for the locale set in the environment, and the constructor throws when
    // the system does not support it. The classic locale then takes its place.
    return std::locale("");
  } catch (const std::exception&) {
    return std::locale::classic();
  }
}

}  // namespace

TextCollator::TextCollator() : TextCollator(UserLocale()) {}

TextCollator::TextCollator(const std::locale& locale)
    : locale_(locale), hasCollate_(std::has_facet<std::collate<char>>(locale)) {}

bool TextCollator::Less(const std::string& a, const std::string& b) const {
  if (!hasCollate_) return a < b;
  const auto& facet = std::use_facet<std::collate<char>>(locale_);
  return facet.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
}

// --- GameDatabase ----------------------------------------------------------------

GameDatabase::GameDatabase(GameTables tables)
    : cars(std::move(tables.cars)),
      specialCars(std::move(tables.specialCars)),
      tracks(std::move(tables.tracks)),
      careers(std::move(tables.careers)),
      builtIn_(false) {}

void GameDatabase::Awake() {
  // Given tables are left alone even when they are empty, because their constructor clears
  // builtIn_. Tables already filled are not read again.
  if (builtIn_ && cars.empty()) {
    GameTables tables;
    std::string error;
    if (LoadBuiltInTables(tables, &error)) {
      cars = std::move(tables.cars);
      specialCars = std::move(tables.specialCars);
      tracks = std::move(tables.tracks);
      careers = std::move(tables.careers);
    } else {
      engine::LogError("game database: " + error);
    }
  }
  // This also happens after a failed load, so current may refer to a database without cars.
  current = this;
}

void GameDatabase::OnDestroy() {
  // An older database that is destroyed late must not clear a newer one that has taken its place.
  if (current.Get() == this) current = nullptr;
}

const CarInfo* GameDatabase::FindCar(int carId) const {
  if (carId >= 0) return static_cast<std::size_t>(carId) < cars.size() ? &cars[static_cast<std::size_t>(carId)] : nullptr;
  // Id -1 gives position 0 and -3 gives 2. Adding 1 before negating keeps even the smallest int
  // within range.
  const auto special = static_cast<std::size_t>(-(static_cast<long long>(carId) + 1));
  return special < specialCars.size() ? &specialCars[special] : nullptr;
}

const CarCareer* GameDatabase::FindCareer(int carId) const {
  if (carId < 0 || static_cast<std::size_t>(carId) >= careers.size()) return nullptr;
  return &careers[static_cast<std::size_t>(carId)];
}

std::vector<int> GameDatabase::SortedIds(const std::function<bool(const CarInfo&, const CarInfo&)>& less) const {
  std::vector<int> ids(cars.size());
  std::iota(ids.begin(), ids.end(), 0);
  // The sort is stable, so cars that compare equal stay in id order. The less function must be a
  // strict ordering, as std::stable_sort requires.
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
    return less(cars[static_cast<std::size_t>(a)], cars[static_cast<std::size_t>(b)]);
  });
  return ids;
}

std::vector<int> GameDatabase::CarIdsByOrderKey() const {
  return SortedIds([](const CarInfo& a, const CarInfo& b) { return a.orderKey < b.orderKey; });
}

std::vector<int> GameDatabase::CarIdsByPrice() const {
  return SortedIds([](const CarInfo& a, const CarInfo& b) { return a.price < b.price; });
}

// Builds a collator from the user's locale at each call; pass one in to reuse it or to fix the
// order.
std::vector<int> GameDatabase::CarIdsByName() const { return CarIdsByName(TextCollator()); }

std::vector<int> GameDatabase::CarIdsByName(const TextCollator& collator) const {
  return SortedIds([&](const CarInfo& a, const CarInfo& b) { return collator.Less(a.name, b.name); });
}

// Ties are turned round too: ids 2 and 5 at the same price come out as 5, 2.
std::vector<int> GameDatabase::Reversed(const std::vector<int>& ids) { return {ids.rbegin(), ids.rend()}; }

bool GameDatabase::LoadTables(const std::filesystem::path& folder, GameTables& out, std::string* error) {
  return ReadGameTables(folder, out, error);
}

bool GameDatabase::LoadBuiltInTables(GameTables& out, std::string* error) {
  return ReadGameTables(AssetPath("data"), out, error);
}

}  // namespace game
