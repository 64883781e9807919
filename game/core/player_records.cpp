/*
 * Converts owned cars to and from their stored byte form, folds new driving figures into running
 * totals and tests a profile record for consistency. Colours pass through one pair of channel
 * functions, so a stored byte survives a round trip unchanged, while a float channel is quantised
 * to steps of 1/255. IsWellFormed repairs nothing: it answers false at the first bad value and
 * leaves the reaction to the caller.
 */
#include "game/core/player_records.h"

#include <algorithm>
#include <cmath>

namespace game {

void TrackStats::AddRun(int addLaps, float addDistance, float addTime) {
  laps += addLaps;
  distance += addDistance;
  time += addTime;
}

// std::max keeps its first argument when the comparison is false, so a NaN passed in leaves the
// stored peak as it was.
void TrackStats::KeepPeaks(float p1, float p2, float p3, float p4) {
  peak1 = std::max(peak1, p1);
  peak2 = std::max(peak2, p2);
  peak3 = std::max(peak3, p3);
  peak4 = std::max(peak4, p4);
}

std::uint8_t OwnedCarRecord::ChannelToByte(float channel) {
  // Clamp first: converting NaN or an out-of-range float to a byte is undefined.
  if (!(channel > 0.0f)) return 0;
  if (channel >= 1.0f) return 255;
  // 0.5 becomes 127.5, which nearbyint takes to the even 128 in the default rounding mode.
  return static_cast<std::uint8_t>(std::nearbyint(channel * 255.0f));
}

OwnedCarRecord OwnedCarRecord::FromCar(const OwnedCar& car) {
  OwnedCarRecord record;
  record.carId = car.carId;
  record.odometer = car.odometer;
  for (int i = 0; i < 4; ++i) {
    const engine::Color& c = car.colours[i];
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k) record.colours[static_cast<std::size_t>(i * 4 + k)] = ChannelToByte(channels[k]);
  }
  return record;
}

OwnedCar OwnedCarRecord::ToCar(const OwnedCarRecord& record) {
  CarColours colours;
  for (int i = 0; i < 4; ++i) {
    const auto* b = &record.colours[static_cast<std::size_t>(i * 4)];
    colours[i] = engine::Color(ByteToChannel(b[0]), ByteToChannel(b[1]), ByteToChannel(b[2]), ByteToChannel(b[3]));
  }
  return OwnedCar(record.carId, record.odometer, colours);
}

std::vector<OwnedCarRecord> OwnedCarRecord::FromCars(const std::vector<OwnedCar>& cars) {
  std::vector<OwnedCarRecord> out;
  out.reserve(cars.size());
  for (const OwnedCar& c : cars) out.push_back(FromCar(c));
  return out;
}

std::vector<OwnedCar> OwnedCarRecord::ToCars(const std::vector<OwnedCarRecord>& records) {
  std::vector<OwnedCar> out;
  out.reserve(records.size());
  for (const OwnedCarRecord& r : records) out.push_back(ToCar(r));
  return out;
}

void ProfileRecord::SetUsesMetricUnits(bool metric) {
  // The settings object can be shared with the profile, and then the change shows there too; a
  // null one is replaced by defaults that belong to this record.
  if (!settings) settings = std::make_shared<GameSettings>();
  settings->units = metric ? 1 : 0;
}

bool ProfileRecord::IsWellFormed() const {
  // Equal lengths let entry i of the two lists be read as a pair.
  if (!settings || eventKeys.size() != eventResults.size()) return false;
  if (carTrackStats.size() > ownedCars.size()) return false;  // one entry per owned car at most
  for (const OwnedCarRecord& car : ownedCars)
    if (car.carId < 0) return false;
  for (const EventKey& key : eventKeys)
    if (key.carId < 0 || key.kind < 1 || key.kind > 4 || key.eventIndex < 0 || key.stageIndex < 0) return false;
  for (const EventResult& result : eventResults)
    if (result.cups < 0 || result.cups > 3) return false;
  return true;
}

}  // namespace game
