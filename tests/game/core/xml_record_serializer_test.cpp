/*
 * Checks the XML form of save records in both directions: filled records are serialized, read back
 * and compared, and hand-written XML pins down what the reader accepts. Reading gives an optional,
 * so a refused document is an empty result, never a half-filled record. The accept and refuse
 * cases pass literal text through a small helper that makes bytes of it first. The tests share no
 * state and can run in any order.
 */
#include "game/core/xml_record_serializer.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/guest_profile.h"
#include "game/core/player_records.h"
#include "game/core/progress_journal.h"
#include "game/core/save_header.h"

using game::Bytes;
using game::GameSettings;
using game::ProfileRecord;
using game::SaveCrypto;
using game::XmlRecordSerializer;

namespace {

// T cannot be deduced from the argument, so the caller names the record type, and that type
// decides which root element is accepted.
template <class T>
std::optional<T> Parse(const std::string& xml) {
  return XmlRecordSerializer::Deserialize<T>(SaveCrypto::ToBytes(xml));
}

TEST(XmlRecordSerializer, AwkwardTextsAndFloatsRoundTripExactly) {
  // XML parsers turn a raw CR LF into LF, and XML 1.0 does not allow character 1 at all, so plain
  // escaping of markup is not enough here. The blank and empty texts catch a reader that trims or
  // drops whitespace.
  const char* texts[] = {"a\r\nb", "  ", "\t", "x\x01y", "<&>\"'", "\xc3\xa4\xe4\xb8\xad", " lead", "trail ", "", "\r"};
  // The largest finite float and the smallest one above zero mark the ends of the range. 0.1f
  // returns exactly only if enough digits are written; nine significant ones suffice for a float.
  const float floats[] = {0.1f, 1e-7f, 16777217.0f, -0.0f, 3.4028235e38f, 1.4e-45f, 30000.0f};
  for (const char* text : texts) {
    for (float value : floats) {
      ProfileRecord r;
      r.playerName = text;
      // The bar puts the same awkward text next to an ordinary character, and keeps the two
      // strings different so that swapped fields would show.
      r.country = std::string(text) + "|";
      r.money = value;
      r.playTime = 1.0f;
      r.drivingTime = 2.0f;
      const auto back = XmlRecordSerializer::Deserialize<ProfileRecord>(XmlRecordSerializer::Serialize(r));
      ASSERT_TRUE(back.has_value()) << '"' << text << "\" " << value;
      EXPECT_EQ(back->playerName, r.playerName);
      EXPECT_EQ(back->country, r.country);
      EXPECT_EQ(back->money, value);
      EXPECT_EQ(back->playTime, 1.0f);
      EXPECT_EQ(back->drivingTime, 2.0f);
    }
  }
}

TEST(XmlRecordSerializer, EveryProfileFieldRoundTrips) {
  ProfileRecord r;
  r.playerName = "Ana";
  r.country = "Chile";
  r.difficulty = 2;
  r.money = 1234.5f;
  r.experience = 77;
  r.bonusCups = 3;
  r.selectedCar = 1;
  r.settings->padBindings = {1, 2, 3, 4, 5, 6};
  r.settings->padDirections = {-1, 0, 1, -1, 0, 1};
  r.settings->musicVolume = 0.25f;
  // A car carries exactly 16 colour bytes. The 255 tests a byte above the signed range, and the
  // second car leaves its colours at their defaults.
  r.ownedCars = {{1, 500.5f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255}}, {2, 0.0f, {}}};
  r.eventKeys = {{1, 2, 3, 4}};
  // One result goes with the one key above, because keys without results are refused on reading.
  r.eventResults = {{61.5f, 9000.0f, 1, 800, 2, 40}};
  r.playTime = 3600.0f;
  r.drivingTime = 1200.0f;
  r.racesStarted = 12;
  r.threeCupFinishes = 4;
  r.podiumFinishes = 5;
  // Two entries for two owned cars; a record with more statistics than cars would not be read
  // back.
  r.carTrackStats = {{{{3, 1000.0f, 90.0f, 1, 2, 3, 4}}}, {}};
  const auto back = XmlRecordSerializer::Deserialize<ProfileRecord>(XmlRecordSerializer::Serialize(r));
  ASSERT_TRUE(back.has_value());
  // Comparing the texts covers written fields that have no check of their own, such as
  // racesStarted. A field the writer forgot would be absent from both texts, which is why the
  // direct comparisons follow.
  EXPECT_EQ(XmlRecordSerializer::Serialize(*back), XmlRecordSerializer::Serialize(r));
  EXPECT_EQ(back->ownedCars, r.ownedCars);
  EXPECT_EQ(back->eventKeys, r.eventKeys);
  EXPECT_EQ(back->eventResults, r.eventResults);
  EXPECT_EQ(back->carTrackStats, r.carTrackStats);
  EXPECT_EQ(*back->settings, *r.settings);
  EXPECT_EQ(back->playTime, 3600.0f);
  EXPECT_EQ(back->drivingTime, 1200.0f);
}

TEST(XmlRecordSerializer, DocumentHasTheRecordRootAndFieldsInOrder) {
  game::SaveHeader h("ProfileRecord", 0);
  const std::string xml = SaveCrypto::ToText(XmlRecordSerializer::Serialize(h));
  // A search backwards from position 0 can match only at position 0, so this means the text starts
  // with the declaration.
  EXPECT_NE(xml.rfind("<?xml", 0), std::string::npos);  // no byte-order mark before it
  const auto root = xml.find("<SaveHeader>");
  const auto a = xml.find("<recordName>ProfileRecord</recordName>");
  const auto b = xml.find("<displayName>ProfileRecord</displayName>");
  const auto c = xml.find("<version>0</version>");
  ASSERT_NE(root, std::string::npos);
  EXPECT_TRUE(root < a && a < b && b < c) << xml;
}

TEST(XmlRecordSerializer, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
  const auto s = Parse<GameSettings>("<GameSettings><units>1</units><future>9</future></GameSettings>");
  ASSERT_TRUE(s.has_value());
  GameSettings expected;
  expected.units = 1;
  EXPECT_EQ(*s, expected);
  const auto guest = Parse<game::GuestRecord>("<GuestRecord><cups>2</cups></GuestRecord>");
  ASSERT_TRUE(guest.has_value());
  // The XML has no settings element, yet the record must still own a default settings object that
  // callers can dereference.
  ASSERT_NE(guest->settings, nullptr);
  EXPECT_EQ(*guest->settings, GameSettings());
}

TEST(XmlRecordSerializer, RefusesWhatIsNotARecordOfTheType) {
  struct Case {
    const char* why;
    const char* xml;
  };
  // Both pad arrays need exactly six entries, so five and seven are refused instead of being
  // filled up or cut. 99999999999 does not fit in 32 bits.
  const Case settings[] = {
      {"not XML", "hello"},
      {"unclosed", "<GameSettings><units>1</units>"},
      {"other root", "<GuestRecord/>"},
      {"number with junk", "<GameSettings><units>1x</units></GameSettings>"},
      {"number out of range", "<GameSettings><units>99999999999</units></GameSettings>"},
      {"float not finite", "<GameSettings><musicVolume>nan</musicVolume></GameSettings>"},
      {"five pad bindings", "<GameSettings><padBindings><int>1</int><int>1</int><int>1</int><int>1</int><int>1</int>"
                            "</padBindings></GameSettings>"},
      {"seven pad directions", "<GameSettings><padDirections><int>0</int><int>0</int><int>0</int><int>0</int>"
                               "<int>0</int><int>0</int><int>0</int></padDirections></GameSettings>"},
  };
  for (const Case& c : settings) EXPECT_FALSE(Parse<GameSettings>(c.xml)) << c.why;

  // Base64 packs three bytes into four characters: 20 without padding give 15 bytes, 24 with one
  // equals sign give 17. Neither is the required 16.
  const Case profiles[] = {
      {"15 colour bytes", "<ProfileRecord><ownedCars><OwnedCarRecord><colours>AAAAAAAAAAAAAAAAAAAA</colours>"
                          "</OwnedCarRecord></ownedCars></ProfileRecord>"},
      {"17 colour bytes", "<ProfileRecord><ownedCars><OwnedCarRecord><colours>AAAAAAAAAAAAAAAAAAAAAAA=</colours>"
                          "</OwnedCarRecord></ownedCars></ProfileRecord>"},
      {"bad base64", "<ProfileRecord><ownedCars><OwnedCarRecord><colours>AAAAAAAAAAAAAAAAAAAA!A==</colours>"
                     "</OwnedCarRecord></ownedCars></ProfileRecord>"},
      {"keys without results", "<ProfileRecord><eventKeys><EventKey><kind>1</kind></EventKey></eventKeys></ProfileRecord>"},
      {"kind 5", "<ProfileRecord><eventKeys><EventKey><kind>5</kind></EventKey></eventKeys>"
                 "<eventResults><EventResult/></eventResults></ProfileRecord>"},
      {"negative car", "<ProfileRecord><ownedCars><OwnedCarRecord><carId>-1</carId></OwnedCarRecord></ownedCars>"
                       "</ProfileRecord>"},
      {"more statistics than cars", "<ProfileRecord><carTrackStats><CarTrackStats/></carTrackStats></ProfileRecord>"},
  };
  for (const Case& c : profiles) EXPECT_FALSE(Parse<ProfileRecord>(c.xml)) << c.why;
  // The same nesting with 16 bytes is accepted, so the refusals above come from the colour data
  // and not from the surrounding elements.
  EXPECT_TRUE(Parse<ProfileRecord>("<ProfileRecord><ownedCars><OwnedCarRecord><colours>AAECAwQFBgcICQoLDA0ODw=="
                                   "</colours></OwnedCarRecord></ownedCars></ProfileRecord>"));
}

TEST(XmlRecordSerializer, TrailingBytesAfterTheDocumentAreAllowedOnlyAsPadding) {
  Bytes bytes = XmlRecordSerializer::Serialize(game::ProgressJournalEntry());
  bytes.insert(bytes.end(), 5, 0);  // what a zero-filled decryption buffer would add
  EXPECT_TRUE(XmlRecordSerializer::Deserialize<game::ProgressJournalEntry>(bytes));
}

}  // namespace
