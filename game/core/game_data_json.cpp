/*
 * Turns cars.json, tracks.json and careers.json into GameTables, and cars.json separately into
 * CarSetup records. One Reader passes through all the Read functions and keeps the first error, so
 * they return no status of their own. An optional field that is absent leaves the value the struct
 * already holds. Once the files are read, ReadGameTables tests the asset keys, the table sizes
 * and, through Checker, the track and colour indices. The output is assigned after the last test,
 * so a failed read leaves the caller's tables as they were.
 */
#include "game/core/internal/game_data_json.h"

#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/core/car_setup.h"
#include "game/core/data_paths.h"
#include "game/core/game_database.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Reads fields, keeping the first error with where it happened.
class Reader {
 public:
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The first message stays and later ones are dropped. From then on ok() is false, which also
  // ends the loops in Each.
  void Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what;
  }

  // Null stands for both an absent field and an error, so callers simply return and leave their
  // output alone; ok() tells the two apart. The pointer refers into obj and is valid no longer
  // than obj is.
  const Json* Field(const Json& obj, const std::string& where, const char* key, bool required) {
    if (!obj.is_object()) {
      Fail(where, "not an object");
      return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    return &*it;
  }
  void Get(const Json& obj, const std::string& where, const char* key, int& out, bool required = false) {
    const Json* v = Field(obj, where, key, required);
    if (!v) return;
    // The range is tested as long long before narrowing: 3000000000 is a whole number but above
    // the int maximum of 2147483647, so it is refused. A number written as 5.0 is parsed as
    // floating point and fails the first test.
    if (!v->is_number_integer() || v->get<long long>() < std::numeric_limits<int>::min() ||
        v->get<long long>() > std::numeric_limits<int>::max())
      return Fail(where, std::string("\"") + key + "\" is not a whole number");
    out = v->get<int>();
  }
  void Get(const Json& obj, const std::string& where, const char* key, float& out, bool required = false) {
    const Json* v = Field(obj, where, key, required);
    if (!v) return;
    // Whole numbers pass this test as well, so 1200 and 1200.0 are both accepted.
    if (!v->is_number()) return Fail(where, std::string("\"") + key + "\" is not a number");
    out = v->get<float>();
  }
  void Get(const Json& obj, const std::string& where, const char* key, std::string& out, bool required = false) {
    const Json* v = Field(obj, where, key, required);
    if (!v) return;
    if (!v->is_string()) return Fail(where, std::string("\"") + key + "\" is not a text");
    out = v->get<std::string>();
  }
  template <std::size_t N>
  void GetFloats(const Json& obj, const std::string& where, const char* key, float* out) {
    const Json* v = Field(obj, where, key, false);
    if (!v) return;
    // The length must match exactly. The test comes before the first write, so a list of the wrong
    // length changes nothing in out.
    if (!v->is_array() || v->size() != N) return Fail(where, std::string("\"") + key + "\" needs " + std::to_string(N) + " numbers");
    for (std::size_t i = 0; i < N; ++i) {
      if (!(*v)[i].is_number()) return Fail(where, std::string("\"") + key + "\" needs numbers");
      // Entries before a bad one are already stored when the loop fails. The recorded error then
      // makes ReadGameTables and ReadCarSetups discard the whole result.
      out[i] = (*v)[i].get<float>();
    }
  }
  // N is an int here, unlike in GetFloats, because glm's length type is int and N is deduced from
  // the glm::vec argument.
  template <int N>
  void GetVector(const Json& obj, const std::string& where, const char* key, glm::vec<N, float>& out) {
    float values[N];
    // Starts from the present values: GetFloats writes nothing when the field is absent, and the
    // copy back would then read uninitialised floats.
    for (int i = 0; i < N; ++i) values[i] = out[i];
    GetFloats<N>(obj, where, key, values);
    for (int i = 0; i < N; ++i) out[i] = values[i];
  }
  // Calls each(item, where) for every entry of an array field.
  template <class F>
  void Each(const Json& obj, const std::string& where, const char* key, F&& each, bool required = false) {
    const Json* v = Field(obj, where, key, required);
    if (!v) return;
    if (!v->is_array()) return Fail(where, std::string("\"") + key + "\" is not a list");
    // ok() is tested before each entry, so an error ends the list at once. The place grows with
    // each nested list: the second race of the first career is reported as
    // careers.json.careers[0].races[1].
    for (std::size_t i = 0; i < v->size() && ok(); ++i) each((*v)[i], where + "." + key + "[" + std::to_string(i) + "]");
  }

 private:
  std::string error_;
};

bool ReadJson(const std::filesystem::path& file, Json& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = Json::parse(text.str(), nullptr, false);
  // A list at the top level is refused too, since the callers look up their tables by name.
  if (out.is_discarded() || !out.is_object()) {
    if (error) *error = file.string() + " is not a JSON object";
    return false;
  }
  return true;
}

// A partial unlock object changes just the counts it names; the others keep their zeros and ask
// for nothing.
void ReadUnlock(Reader& r, const Json& obj, const std::string& where, UnlockRule& out) {
  const Json* u = r.Field(obj, where, "unlock", false);
  if (!u) return;
  r.Get(*u, where + ".unlock", "requiredCups", out.requiredCups);
  r.Get(*u, where + ".unlock", "requiredEvents", out.requiredEvents);
  r.Get(*u, where + ".unlock", "eventKind", out.eventKind);
}

void ReadCar(Reader& r, const Json& c, const std::string& where, CarInfo& car) {
  r.Get(c, where, "name", car.name, true);
  r.Get(c, where, "brand", car.brand, true);
  r.Get(c, where, "model", car.model, true);
  int kind = 0;
  r.Get(c, where, "specKind", kind);
  // The number is cast without a range test. The enum's underlying type is int, so an unknown kind
  // is still a valid value, and SpecKindText gives an empty text for it.
  car.specKind = static_cast<CarSpecKind>(kind);
  r.Get(c, where, "specCount", car.specCount);
  r.Get(c, where, "specValue", car.specValue);
  r.Get(c, where, "specNumber", car.specNumber);
  r.Get(c, where, "orderKey", car.orderKey);
  r.Get(c, where, "price", car.price, true);
  int colour = 0;
  r.Each(c, where, "defaultColours", [&](const Json& item, const std::string& at) {
    float rgba[4] = {0, 0, 0, 1};
    // GetFloats looks its list up by name, so the bare colour is wrapped in a small object under
    // the key "c".
    Json holder = {{"c", item}};
    r.GetFloats<4>(holder, at, "c", rgba);
    // Extra colours are counted but not stored, which keeps the write inside the four slots and
    // lets the test after the loop see the true total.
    if (colour < 4) car.defaultColours[colour] = engine::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    ++colour;
  });
  // A count of 0 means the list is absent or empty, and the defaults stay. Lists of 3 or 5 colours
  // fail here.
  if (r.ok() && colour != 0 && colour != 4) r.Fail(where, "defaultColours needs 4 colours");
}

// Writes over the values the CarSetup already holds, so a car needs to name just the fields that
// differ from them. A missing setup, physics or torqueCurve object is no error.
void ReadSetup(Reader& r, const Json& c, const std::string& where, CarSetup& setup) {
  const Json* s = r.Field(c, where, "setup", false);
  if (!s) return;
  const std::string at = where + ".setup";
  if (const Json* p = r.Field(*s, at, "physics", false)) {
    CarPhysicsSetup& ph = setup.physics;
    const std::string pw = at + ".physics";
    r.Get(*p, pw, "mass", ph.mass);
    r.GetVector(*p, pw, "dragCoefficients", ph.dragCoefficients);
    r.GetVector(*p, pw, "downforceCoefficients", ph.downforceCoefficients);
    r.GetVector(*p, pw, "rpmRange", ph.rpmRange);
    r.Get(*p, pw, "limiterRpm", ph.limiterRpm);
    r.Get(*p, pw, "finalDriveRatio", ph.finalDriveRatio);
    // Up to eight floats are written through the bare pointer, so gearRatios must have room for at
    // least eight.
    r.GetFloats<8>(*p, pw, "gearRatios", ph.gearRatios.data());
    r.Get(*p, pw, "clutchCapacity", ph.clutchCapacity);
    r.GetVector(*p, pw, "shiftRpm", ph.shiftRpm);
    r.Get(*p, pw, "frontBrakeTorque", ph.frontBrakeTorque);
    r.Get(*p, pw, "rearBrakeTorque", ph.rearBrakeTorque);
    r.GetVector(*p, pw, "frontGrip", ph.frontGrip);
    r.GetVector(*p, pw, "rearGrip", ph.rearGrip);
    r.GetVector(*p, pw, "yawGain", ph.yawGain);
    r.GetVector(*p, pw, "driftYawGain", ph.driftYawGain);
    r.Get(*p, pw, "auxiliaryValue", ph.auxiliaryValue);
  }
  if (const Json* t = r.Field(*s, at, "torqueCurve", false)) {
    TorqueCurveSetup& tc = setup.torqueCurve;
    const std::string tw = at + ".torqueCurve";
    r.Get(*t, tw, "minInput", tc.minInput);
    r.Get(*t, tw, "maxInput", tc.maxInput);
    r.Get(*t, tw, "peakValue", tc.peakValue);
    r.Get(*t, tw, "peakPosition", tc.peakPosition);
    r.Get(*t, tw, "fadeStart", tc.fadeStart);
    r.Get(*t, tw, "startFraction", tc.startFraction);
    r.Get(*t, tw, "endFraction", tc.endFraction);
    r.Get(*t, tw, "shapeExponent", tc.shapeExponent);
    // The bounds start as the input range, so minInput and maxInput must be read first. With
    // maxInput 9000 and no upperBound in the file, the upper bound becomes 9000; a named
    // upperBound then replaces it.
    tc.lowerBound = tc.minInput;
    tc.upperBound = tc.maxInput;
    r.Get(*t, tw, "lowerBound", tc.lowerBound);
    r.Get(*t, tw, "upperBound", tc.upperBound);
  }
}

template <class Stage>
void ReadStageCounts(Reader& r, const Json& s, const std::string& where, Stage& stage) {
  r.Get(s, where, "laps", stage.laps, true);
  r.Get(s, where, "cars", stage.cars, true);
  r.Get(s, where, "colourIndex", stage.colourIndex);
}

template <class Event>
void ReadEventHead(Reader& r, const Json& e, const std::string& where, Event& event) {
  r.Get(e, where, "name", event.name, true);
  r.Get(e, where, "subtitle", event.subtitle);
  ReadUnlock(r, e, where, event.unlock);
}

void ReadCareer(Reader& r, const Json& c, const std::string& where, CarCareer& career) {
  r.Each(c, where, "races", [&](const Json& e, const std::string& at) {
    // The record is appended first and filled through the reference. This holds because the inner
    // callbacks append to event.stages and not to career.races, so the vector cannot move its
    // elements while the reference is in use. The other three kinds work the same way.
    RaceEvent& event = career.races.emplace_back();
    ReadEventHead(r, e, at, event);
    r.Each(e, at, "stages", [&](const Json& s, const std::string& sat) {
      RaceStage& stage = event.stages.emplace_back();
      r.Get(s, sat, "name", stage.name, true);
      ReadUnlock(r, s, sat, stage.unlock);
      r.Get(s, sat, "track", stage.track, true);
      ReadStageCounts(r, s, sat, stage);
      r.Get(s, sat, "reward", stage.reward, true);
    }, true);
  });
  r.Each(c, where, "cups", [&](const Json& e, const std::string& at) {
    CupEvent& event = career.cups.emplace_back();
    ReadEventHead(r, e, at, event);
    r.Get(e, at, "track", event.track, true);
    r.Get(e, at, "colourIndex", event.colourIndex);
    r.Get(e, at, "extraValue", event.extraValue);
    r.Each(e, at, "stages", [&](const Json& s, const std::string& sat) {
      CupStage& stage = event.stages.emplace_back();
      r.Get(s, sat, "name", stage.name, true);
      ReadStageCounts(r, s, sat, stage);
      r.Get(s, sat, "reward", stage.reward, true);
    }, true);
  });
  r.Each(c, where, "series", [&](const Json& e, const std::string& at) {
    SeriesEvent& event = career.series.emplace_back();
    ReadEventHead(r, e, at, event);
    r.Get(e, at, "track", event.track, true);
    r.Get(e, at, "colourIndex", event.colourIndex);
    r.Get(e, at, "reward", event.reward, true);
    r.Each(e, at, "stages", [&](const Json& s, const std::string& sat) {
      SeriesStage& stage = event.stages.emplace_back();
      r.Get(s, sat, "name", stage.name, true);
      ReadStageCounts(r, s, sat, stage);
    }, true);
  });
  r.Each(c, where, "tours", [&](const Json& e, const std::string& at) {
    TourEvent& event = career.tours.emplace_back();
    ReadEventHead(r, e, at, event);
    r.Get(e, at, "colourIndex", event.colourIndex);
    r.Each(e, at, "stages", [&](const Json& s, const std::string& sat) {
      TourStage& stage = event.stages.emplace_back();
      r.Get(s, sat, "name", stage.name, true);
      r.Get(s, sat, "track", stage.track, true);
      ReadStageCounts(r, s, sat, stage);
      r.Get(s, sat, "reward", stage.reward, true);
    }, true);
  });
}

// Values the race and the menu index with.
class Checker {
 public:
  // The track count is fixed here, so the tracks must be read before a Checker is made. It reports
  // through the shared Reader, which must outlive it.
  Checker(Reader& r, std::size_t trackCount) : r_(r), trackCount_(trackCount) {}
  void Track(int track, const std::string& where) {
    // With 5 tracks, 4 passes and 5 fails. Negative numbers are caught before the cast to an
    // unsigned type.
    if (track < 0 || static_cast<std::size_t>(track) >= trackCount_) r_.Fail(where, "track out of range");
  }
  void Colour(int index, const std::string& where) {
    if (index < 0 || index >= GameDatabase::kColourIndexCount) r_.Fail(where, "colourIndex out of range");
  }
  template <class Stage>
  void Counts(const Stage& s, const std::string& where) {
    if (s.laps < 1 || s.cars < 1) r_.Fail(where, "laps and cars must be at least 1");
    Colour(s.colourIndex, where);
  }
  template <class Event>
  void Stages(const Event& e, const std::string& where) {
    // A missing list has already failed in ReadCareer, where stages is required; an empty list
    // passes there and is caught here.
    if (e.stages.empty()) r_.Fail(where, "an event needs stages");
  }
  // The four loops differ because the data does: races and tours have a track for each stage, cups
  // and series one for the whole event, and a race event has no colour of its own. Errors in a
  // stage are reported with the place of its event.
  void Career(const CarCareer& c, const std::string& where) {
    for (std::size_t i = 0; i < c.races.size(); ++i) {
      const std::string at = where + ".races[" + std::to_string(i) + "]";
      Stages(c.races[i], at);
      for (const RaceStage& s : c.races[i].stages) {
        Track(s.track, at);
        Counts(s, at);
      }
    }
    for (std::size_t i = 0; i < c.cups.size(); ++i) {
      const std::string at = where + ".cups[" + std::to_string(i) + "]";
      Stages(c.cups[i], at);
      Track(c.cups[i].track, at);
      Colour(c.cups[i].colourIndex, at);
      for (const CupStage& s : c.cups[i].stages) Counts(s, at);
    }
    for (std::size_t i = 0; i < c.series.size(); ++i) {
      const std::string at = where + ".series[" + std::to_string(i) + "]";
      Stages(c.series[i], at);
      Track(c.series[i].track, at);
      Colour(c.series[i].colourIndex, at);
      for (const SeriesStage& s : c.series[i].stages) Counts(s, at);
    }
    for (std::size_t i = 0; i < c.tours.size(); ++i) {
      const std::string at = where + ".tours[" + std::to_string(i) + "]";
      Stages(c.tours[i], at);
      Colour(c.tours[i].colourIndex, at);
      for (const TourStage& s : c.tours[i].stages) {
        Track(s.track, at);
        Counts(s, at);
      }
    }
  }

 private:
  Reader& r_;
  std::size_t trackCount_;
};

}  // namespace

bool ReadGameTables(const std::filesystem::path& folder, GameTables& out, std::string* error) {
  Json cars, tracks, careers;
  // The chain stops at the first file that cannot be read, so the error names that one.
  if (!ReadJson(folder / "cars.json", cars, error) || !ReadJson(folder / "tracks.json", tracks, error) ||
      !ReadJson(folder / "careers.json", careers, error))
    return false;
  Reader r;
  GameTables tables;
  // The cars come first because the careers are compared with them below. The list is required,
  // while specialCars may be absent.
  r.Each(cars, "cars.json", "cars", [&](const Json& c, const std::string& at) { ReadCar(r, c, at, tables.cars.emplace_back()); }, true);
  r.Each(cars, "cars.json", "specialCars",
         [&](const Json& c, const std::string& at) { ReadCar(r, c, at, tables.specialCars.emplace_back()); });
  r.Each(tracks, "tracks.json", "tracks", [&](const Json& t, const std::string& at) {
    TrackInfo& track = tables.tracks.emplace_back();
    r.Get(t, at, "name", track.name, true);
    r.Get(t, at, "subtitle", track.subtitle);
    r.Get(t, at, "length", track.length, true);
    r.Get(t, at, "featureCount", track.featureCount);
  }, true);
  r.Each(careers, "careers.json", "careers", [&](const Json& c, const std::string& at) {
    std::string car;
    r.Get(c, at, "car", car, true);
    // Taken before the career is appended, so it is this entry's own position. The third career
    // must name the asset key of the third car, which is what lets one car id index both tables.
    const std::size_t index = tables.careers.size();
    if (r.ok() && (index >= tables.cars.size() || tables.cars[index].AssetKey() != car))
      r.Fail(at, "careers must follow the car table's order (expected " +
                     (index < tables.cars.size() ? tables.cars[index].AssetKey() : std::string("no car")) + ")");
    ReadCareer(r, c, at, tables.careers.emplace_back());
  }, true);
  // Asset keys name scenes, and scene names are [a-z0-9_-] only.
  for (const auto* list : {&tables.cars, &tables.specialCars})
    for (const CarInfo& car : *list)
      if (r.ok() && car.AssetKey().find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos)
        r.Fail("cars.json", "the asset key of " + car.name + " has characters a scene name cannot hold");
  if (r.ok() && tables.cars.empty()) r.Fail("cars.json", "needs at least one car");
  if (r.ok() && tables.tracks.empty()) r.Fail("tracks.json", "needs at least one track");
  // The order test above cannot notice careers missing at the end: with 3 cars and 2 careers both
  // entries match, and the shortage shows up here.
  if (r.ok() && tables.careers.size() != tables.cars.size()) r.Fail("careers.json", "needs one career per car");
  Checker check(r, tables.tracks.size());
  for (std::size_t i = 0; i < tables.careers.size() && r.ok(); ++i)
    check.Career(tables.careers[i], "careers[" + std::to_string(i) + "]");
  if (!r.ok()) {
    // Just the first problem is reported, so a file with several mistakes takes several runs to
    // correct.
    if (error) *error = r.error();
    return false;
  }
  out = std::move(tables);
  return true;
}

// Reads each car through ReadCar again, because the asset key is built from brand and model; the
// rest of the CarInfo is dropped. A bad price or colour list therefore fails the set-ups too.
// Ordinary and special cars end up in one list, in that order.
bool ReadCarSetups(const std::filesystem::path& folder, std::vector<CarSetup>& out, std::string* error) {
  Json cars;
  if (!ReadJson(folder / "cars.json", cars, error)) return false;
  Reader r;
  std::vector<CarSetup> setups;
  const auto read = [&](const Json& c, const std::string& at) {
    CarInfo info;
    ReadCar(r, c, at, info);
    CarSetup& setup = setups.emplace_back();
    setup.assetKey = info.AssetKey();
    ReadSetup(r, c, at, setup);
  };
  r.Each(cars, "cars.json", "cars", read, true);
  r.Each(cars, "cars.json", "specialCars", read);
  if (!r.ok()) {
    if (error) *error = r.error();
    return false;
  }
  out = std::move(setups);
  return true;
}

// The set-ups are read at the first call and kept, so the returned pointers stay valid until the
// program's statics are destroyed. A failed read is logged once and leaves the list empty; later
// calls then return null without trying again.
const CarSetup* FindCarSetup(std::string_view assetKey) {
  static const std::vector<CarSetup> setups = [] {
    std::vector<CarSetup> read;
    std::string error;
    if (!ReadCarSetups(AssetPath("data"), read, &error)) engine::LogError("car set-ups: " + error);
    return read;
  }();
  // The search goes in file order, so if two cars share an asset key the earlier one is found.
  for (const CarSetup& s : setups)
    if (s.assetKey == assetKey) return &s;
  return nullptr;
}

}  // namespace game
