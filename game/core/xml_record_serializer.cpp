/*
 * Turns records into XML and back from a single list of fields per type. Each Fields overload
 * calls a visitor with an element name and a field; Writer appends a child element for it, and
 * Reader looks that child up and parses it. Nested records and lists go through the visitor's
 * Record, which runs Fields again one level down. Serialize and Deserialize do this for the root
 * element. A bad value anywhere makes Deserialize return nothing, while a missing element is
 * accepted.
 */
#include "game/core/xml_record_serializer.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>

#include <pugixml.hpp>

#include "game/core/guest_profile.h"
#include "game/core/player_records.h"
#include "game/core/progress_journal.h"
#include "game/core/save_header.h"

namespace game {
namespace {

// Element names of the record types (roots and list entries).
template <class T>
constexpr const char* kName = nullptr;
template <>
constexpr const char* kName<SaveHeader> = "SaveHeader";
template <>
constexpr const char* kName<GameSettings> = "GameSettings";
template <>
constexpr const char* kName<GuestRecord> = "GuestRecord";
template <>
constexpr const char* kName<ProgressJournalEntry> = "ProgressJournalEntry";
template <>
constexpr const char* kName<ProfileRecord> = "ProfileRecord";
template <>
constexpr const char* kName<OwnedCarRecord> = "OwnedCarRecord";
template <>
constexpr const char* kName<EventKey> = "EventKey";
template <>
constexpr const char* kName<EventResult> = "EventResult";
template <>
constexpr const char* kName<CarTrackStats> = "CarTrackStats";
template <>
constexpr const char* kName<TrackStats> = "TrackStats";

// The fields of each record, in stored order.
template <class V>
void Fields(V& v, SaveHeader& r) {
  // These names are the element names in the stored file. After a rename, Reader would not find
  // the value in existing files and would silently keep the field's default.
  v("recordName", r.recordName);
  v("displayName", r.displayName);
  v("version", r.version);
}
template <class V>
void Fields(V& v, GameSettings& r) {
  v("carDetail", r.carDetail);
  v("reflectionLevel", r.reflectionLevel);
  v("shadowMode", r.shadowMode);
  v("smokeQuality", r.smokeQuality);
  v("skidMarkLevel", r.skidMarkLevel);
  v("units", r.units);
  v("cameraView", r.cameraView);
  v("hudVisibility", r.hudVisibility);
  v("difficulty", r.difficulty);
  v("controlScheme", r.controlScheme);
  v("padBindings", r.padBindings);
  v("padDirections", r.padDirections);
  v("carSoundVolume", r.carSoundVolume);
  v("musicVolume", r.musicVolume);
}
template <class V>
void Fields(V& v, GuestRecord& r) {
  v("lastScore", r.lastScore);
  v("lastTime", r.lastTime);
  v("experience", r.experience);
  v("cups", r.cups);
  // Written as a nested element with all the fields of GameSettings inside it, as in
  // ProfileRecord.
  v("settings", r.settings);
}
template <class V>
void Fields(V& v, ProgressJournalEntry& r) {
  v("carId", r.carId);
  v("carDistance", r.carDistance);
  v("realTime", r.realTime);
  v("drivingTime", r.drivingTime);
  v("statsCar", r.statsCar);
  v("statsTrack", r.statsTrack);
  v("statsLaps", r.statsLaps);
  v("statsDistance", r.statsDistance);
  v("statsTime", r.statsTime);
  v("statsPeak1", r.statsPeak1);
  v("statsPeak2", r.statsPeak2);
  v("statsPeak3", r.statsPeak3);
  v("statsPeak4", r.statsPeak4);
}
template <class V>
void Fields(V& v, OwnedCarRecord& r) {
  v("carId", r.carId);
  v("odometer", r.odometer);
  v("colours", r.colours);
}
template <class V>
void Fields(V& v, EventKey& r) {
  v("carId", r.carId);
  v("kind", r.kind);
  v("eventIndex", r.eventIndex);
  v("stageIndex", r.stageIndex);
}
template <class V>
void Fields(V& v, EventResult& r) {
  v("time", r.time);
  v("score", r.score);
  v("place", r.place);
  v("money", r.money);
  v("cups", r.cups);
  v("experience", r.experience);
}
template <class V>
void Fields(V& v, TrackStats& r) {
  v("laps", r.laps);
  v("distance", r.distance);
  v("time", r.time);
  v("peak1", r.peak1);
  v("peak2", r.peak2);
  v("peak3", r.peak3);
  v("peak4", r.peak4);
}
template <class V>
void Fields(V& v, CarTrackStats& r) {
  v("tracks", r.tracks);
}
template <class V>
void Fields(V& v, ProfileRecord& r) {
  v("playerName", r.playerName);
  v("country", r.country);
  v("difficulty", r.difficulty);
  v("money", r.money);
  v("experience", r.experience);
  v("bonusCups", r.bonusCups);
  v("selectedCar", r.selectedCar);
  v("settings", r.settings);
  v("ownedCars", r.ownedCars);
  v("eventKeys", r.eventKeys);
  v("eventResults", r.eventResults);
  v("playTime", r.playTime);
  v("drivingTime", r.drivingTime);
  v("racesStarted", r.racesStarted);
  v("threeCupFinishes", r.threeCupFinishes);
  v("podiumFinishes", r.podiumFinishes);
  v("carTrackStats", r.carTrackStats);
}

// Calls the record's own IsWellFormed if the type has one, decided at compile time; other types
// pass. Reader::Record asks it after the fields are read, so the check sees the complete record.
template <class T>
bool IsWellFormed(const T& record) {
  if constexpr (requires { record.IsWellFormed(); })
    return record.IsWellFormed();
  else
    return true;
}

// --- base64 of the 16 colour bytes -------------------------------------------

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as four groups of six bits, and fills a short last group with '='.
// The single byte FF (hex) gives "/w==". The 16 colour bytes make five full groups and one
// left-over byte, so 24 characters ending in "==".
std::string EncodeBase64(const std::uint8_t* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t b0 = data[i];
    const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t n = (b0 << 16) | (b1 << 8) | b2;
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < size ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kBase64[n & 63] : '=';
  }
  return out;
}

// Gives -1 for characters outside the alphabet, '=' among them; DecodeBase64 handles padding
// before it calls this.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Exactly the canonical encoding of N bytes, nothing else.
template <std::size_t N>
bool DecodeBase64(std::string_view text, std::array<std::uint8_t, N>& out) {
  // For N = 16 this is 18 / 3 * 4 = 24 characters.
  constexpr std::size_t kLength = (N + 2) / 3 * 4;
  if (text.size() != kLength) return false;
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pads = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int value = 0;
      // '=' counts as padding only in the last two places of the final group. Elsewhere it falls
      // through to Base64Value and is refused.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++pads;
      } else {
        // Once padding has begun, no other character may follow, so "/w=A" fails.
        if (pads > 0) return false;
        value = Base64Value(c);
        if (value < 0) return false;
      }
      n = (n << 6) | static_cast<std::uint32_t>(value);
    }
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                                   static_cast<std::uint8_t>(n)};
    // Each '=' takes one byte off the group: two leave one byte, none leaves three.
    for (int k = 0; k < 3 - pads; ++k) {
      // Without padding, 24 characters would give 18 bytes, so this stops a write past the end of
      // a 16-byte array.
      if (written >= N) return false;
      out[written++] = bytes[k];
    }
  }
  if (written != N) return false;
  // "/x==" also decodes to FF (hex), because the low four bits of 'x' are dropped, but it encodes
  // back to "/w==" and is refused. The output is already filled by then, so a caller must discard
  // it when this returns false.
  return EncodeBase64(out.data(), N) == text;  // refuses non-zero padding bits
}

// --- writing -------------------------------------------------------------------

template <class T>
std::string NumberText(T value) {
  // 64 characters are ample for an int or for the shortest text that reads back as the same float.
  // to_chars ignores the locale, so the decimal sign is a point on every system, and it adds no
  // terminator, hence the end pointer below.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Each call appends one child to node, so the order of calls in Fields is the order in the file.
struct Writer {
  pugi::xml_node node;

  void operator()(const char* name, const std::string& value) { node.append_child(name).text().set(value.c_str()); }
  void operator()(const char* name, int value) { node.append_child(name).text().set(NumberText(value).c_str()); }
  // Negative zero compares equal to zero and is written as "0" instead of "-0", so equal values
  // give equal text.
  void operator()(const char* name, float value) {
    node.append_child(name).text().set(NumberText(value == 0.0f ? 0.0f : value).c_str());
  }
  // Written as a wrapper with six "int" children, the shape that Reader expects.
  void operator()(const char* name, const std::array<int, 6>& values) {
    pugi::xml_node list = node.append_child(name);
    for (int v : values) list.append_child("int").text().set(NumberText(v).c_str());
  }
  void operator()(const char* name, const std::array<std::uint8_t, 16>& bytes) {
    node.append_child(name).text().set(EncodeBase64(bytes.data(), bytes.size()).c_str());
  }
  // A null pointer is written as default settings, so the element is present in any case.
  void operator()(const char* name, const std::shared_ptr<GameSettings>& settings) {
    GameSettings copy = settings ? *settings : GameSettings();
    Record(node.append_child(name), copy);
  }
  // An empty list still leaves its empty wrapper. On reading, that gives an empty list, whereas a
  // missing wrapper leaves the field untouched.
  template <class R>
  void operator()(const char* name, const std::vector<R>& list) {
    pugi::xml_node wrapper = node.append_child(name);
    for (const R& item : list) {
      // Fields takes its record by non-const reference because Reader fills it through the same
      // function; the copy lets Writer share it without touching the caller's data.
      R copy = item;
      Record(wrapper.append_child(kName<R>), copy);
    }
  }
  template <class R>
  static void Record(pugi::xml_node at, R& record) {
    Writer w{at};
    Fields(w, record);
  }
};

// --- reading -------------------------------------------------------------------

constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // Parsed aside, so out keeps its value on failure.
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The text must be used up to its end and fit the type: "12 " with a trailing space and
  // 3000000000 for an int both fail.
  if (ec != std::errc() || ptr != end) return false;
  // from_chars accepts "inf" and "nan", which no record may hold.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

// Starts with ok true, and the calls can turn it false but not back. A child that is missing is no
// error: apart from settings, which get a new default object, the field keeps the value it had.
struct Reader {
  pugi::xml_node node;
  bool ok = true;

  void operator()(const char* name, std::string& value) {
    if (pugi::xml_node c = node.child(name)) value = c.text().get();
  }
  template <class N>
    requires std::is_arithmetic_v<N>
  void operator()(const char* name, N& value) {
    // The parse stands before "&& ok" so that it runs even after an earlier failure, while that
    // failure still holds.
    if (pugi::xml_node c = node.child(name)) ok = ParseNumber(c.text().get(), value) && ok;
  }
  void operator()(const char* name, std::array<int, 6>& values) {
    pugi::xml_node list = node.child(name);
    if (!list) return;
    std::array<int, 6> read{};
    std::size_t count = 0;
    for (pugi::xml_node item : list.children("int")) {
      // The count is tested first, so a seventh item is refused before it could be written past
      // the array.
      if (count == read.size() || !ParseNumber(item.text().get(), read[count])) {
        ok = false;
        return;
      }
      ++count;
    }
    // Fewer than six items are refused too; values is replaced as a whole or not at all.
    if (count != read.size()) {
      ok = false;
      return;
    }
    values = read;
  }
  void operator()(const char* name, std::array<std::uint8_t, 16>& bytes) {
    if (pugi::xml_node c = node.child(name)) ok = DecodeBase64(c.text().get(), bytes) && ok;
  }
  void operator()(const char* name, std::shared_ptr<GameSettings>& settings) {
    pugi::xml_node c = node.child(name);
    // Created even when the element is missing, so that a record that was read never has null
    // settings.
    auto read = std::make_shared<GameSettings>();
    if (c) ok = Record(c, *read) && ok;
    settings = std::move(read);
  }
  template <class R>
  void operator()(const char* name, std::vector<R>& list) {
    pugi::xml_node wrapper = node.child(name);
    if (!wrapper) return;
    std::vector<R> read;
    // Children with other element names are passed over without an error.
    for (pugi::xml_node item : wrapper.children(kName<R>)) {
      R entry;
      // One bad entry fails the whole record, and the list is left as it was.
      if (!Record(item, entry)) {
        ok = false;
        return;
      }
      read.push_back(std::move(entry));
    }
    list = std::move(read);
  }
  template <class R>
  static bool Record(pugi::xml_node at, R& record) {
    // Each nested record gets a reader with its own ok flag; its result reaches the outer reader
    // through the return value.
    Reader r{at};
    Fields(r, record);
    return r.ok && IsWellFormed(record);
  }
};

// pugixml's writer interface, collecting into bytes.
struct ByteSink : pugi::xml_writer {
  // pugixml may hand over the document in several pieces, so each write appends.
  Bytes bytes;
  void write(const void* data, size_t size) override {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
};

}  // namespace

template <class T>
Bytes XmlRecordSerializer::Serialize(const T& record) {
  pugi::xml_document doc;
  T copy = record;
  Writer::Record(doc.append_child(kName<T>), copy);
  ByteSink sink;
  // The default format indents by the two spaces given and puts an XML declaration in front.
  doc.save(sink, "  ", pugi::format_default, pugi::encoding_utf8);
  return std::move(sink.bytes);
}

template <class T>
std::optional<T> XmlRecordSerializer::Deserialize(ByteView bytes) {
  pugi::xml_document doc;
  // The parse options leave line ends inside texts as they are, and keep a text made up of spaces
  // alone when it is its element's sole content; by default pugixml would drop such a text.
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) return std::nullopt;
  const pugi::xml_node root = doc.document_element();
  // The root name tells the record types apart: well-formed XML of a GuestRecord is refused when a
  // ProfileRecord is asked for.
  if (!root || std::string_view(root.name()) != kName<T>) return std::nullopt;
  T record;
  if (!Reader::Record(root, record)) return std::nullopt;
  return record;
}

// Only types that stand at the root of a document are listed; OwnedCarRecord, EventKey and the
// like are reached through the lists that hold them. A new root type needs a kName, a Fields
// overload and a line here.
#define CS_RECORD_TYPE(T)                                                  \
  template Bytes XmlRecordSerializer::Serialize<T>(const T&);               \
  template std::optional<T> XmlRecordSerializer::Deserialize<T>(ByteView);
CS_RECORD_TYPE(SaveHeader)
CS_RECORD_TYPE(GameSettings)
CS_RECORD_TYPE(GuestRecord)
CS_RECORD_TYPE(ProgressJournalEntry)
CS_RECORD_TYPE(ProfileRecord)
#undef CS_RECORD_TYPE

}  // namespace game
