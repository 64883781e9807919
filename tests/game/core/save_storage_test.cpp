/*
 * Tests the save files from raw bytes up to whole records. A file is a four-byte length, the
 * encrypted header of that length, then the encrypted record up to the end. Tests that touch the
 * disk work in a temporary data folder, and damage is made by writing altered bytes where
 * LoadRecord will look. The central promise is that a bad file or a failed save loses nothing:
 * damaged files are renamed, and the old save stays until the new one has replaced it.
 */
#include "game/core/save_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core_test_support.h"
#include "engine/platform/files.h"
#include "game/core/guest_profile.h"
#include "game/core/player_records.h"
#include "game/core/text_table.h"
#include "game/core/xml_record_serializer.h"

using game::Bytes;
using game::LoadStatus;
using game::ProfileRecord;
using game::SaveCrypto;
using game::SaveHeader;
using game::SaveStorage;

namespace {

constexpr const char* kFile = "profile.dat";
constexpr const char* kPass = "storage-test-pass";

// A failed read marks the test as failed but does not stop it; the caller then gets whatever bytes
// were read.
Bytes ReadFile(const std::string& path) {
  Bytes bytes;
  EXPECT_TRUE(SaveStorage::ReadAll(path, bytes)) << path;
  return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // next call reads them. Binary mode keeps line-end bytes unchanged.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t LengthPrefix(const Bytes& file) {
  // Lowest byte first, so 16, 0, 0, 0 reads as 16. The top byte is widened to unsigned before the
  // shift, because a value of 128 or more would reach the sign bit of an int. The file must hold
  // at least four bytes.
  return file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<std::uint32_t>(file[3]) << 24);
}

SaveHeader HeaderNamed(const std::string& displayName) { return SaveHeader("ProfileRecord", displayName, 0); }

std::size_t HeaderXmlLength(const std::string& displayName) {
  return game::XmlRecordSerializer::Serialize(HeaderNamed(displayName)).size();
}

// Files of the save folder other than kFile.
int OtherFiles() {
  int count = 0;
  // The iterator throws if the folder does not exist, so call this after a save has created it.
  for (const auto& entry : std::filesystem::directory_iterator(SaveStorage::SaveFolder()))
    if (entry.path().filename() != kFile) ++count;
  return count;
}

ProfileRecord SampleProfile() {
  ProfileRecord r;
  r.playerName = "Test Driver";
  r.money = 30000.0f;
  r.racesStarted = 1;
  return r;
}

TEST(SaveStorage, SaveFolderIsTheDataFolderFollowedByItsText) {
  core_test::TempDataFolder folder;
  EXPECT_EQ(SaveStorage::SaveFolder(), folder.path() + game::TextTable::Text(106));
  EXPECT_EQ(SaveStorage::PathOf("a.dat"), folder.path() + game::TextTable::Text(106) + "/a.dat");
  // Asking for paths creates nothing on disk; the folder appears only with CreateFolder.
  EXPECT_FALSE(SaveStorage::FolderExists(""));
  EXPECT_TRUE(SaveStorage::CreateFolder(""));
  EXPECT_TRUE(SaveStorage::FolderExists(""));
}

TEST(SaveStorage, FileLayoutIsLengthThenHeaderThenRecord) {
  // Header names chosen so the header's XML length falls on each side of a block edge.
  for (std::size_t wantedRemainder : {0u, 1u, 15u}) {
    // Once the name is not empty, another letter makes the XML one byte longer, so the loop soon
    // meets any remainder.
    std::string name;
    while (HeaderXmlLength(name) % 16 != wantedRemainder) name += 'n';
    const SaveHeader header = HeaderNamed(name);
    const std::size_t headerPlain = HeaderXmlLength(name);
    const std::size_t recordPlain = game::XmlRecordSerializer::Serialize(SampleProfile()).size();
    const Bytes file = SaveStorage::RecordFileBytes(header, SampleProfile(), kPass);
    const std::uint32_t n = LengthPrefix(file);
    // Integer division plus one always leaves room for padding: header lengths of 32, 33 and 47
    // all give 48.
    EXPECT_EQ(n, 16 * (headerPlain / 16 + 1)) << "header plain length " << headerPlain;
    EXPECT_EQ(file.size(), 4 + n + 16 * (recordPlain / 16 + 1));
    // Skips the four length bytes and takes exactly n, so the header can be decrypted without
    // touching the record.
    const auto headerPlainBytes = SaveCrypto::Decrypt(game::ByteView(file).subspan(4, n), kPass);
    ASSERT_TRUE(headerPlainBytes.has_value());
    EXPECT_EQ(*headerPlainBytes, game::XmlRecordSerializer::Serialize(header));
  }
}

TEST(SaveStorage, EmptyRecordStillGivesLengthHeaderAndRecordBlocks) {
  const Bytes file = SaveStorage::RecordFileBytes(SaveHeader(), SaveHeader(), kPass);
  // The smallest possible file: the length plus one padded block for each part, 36 bytes.
  EXPECT_GE(file.size(), 4u + 16u + 16u);
}

TEST(SaveStorage, SavingTheSameRecordTwiceGivesIdenticalFiles) {
  core_test::TempDataFolder folder;
  ASSERT_TRUE(SaveStorage::SaveRecord(kFile, SaveHeader("ProfileRecord", 0), SampleProfile(), kPass));
  const Bytes first = ReadFile(SaveStorage::PathOf(kFile));
  // The second save replaces an existing file. Equal bytes show that nothing random or
  // time-dependent enters the output.
  ASSERT_TRUE(SaveStorage::SaveRecord(kFile, SaveHeader("ProfileRecord", 0), SampleProfile(), kPass));
  EXPECT_EQ(ReadFile(SaveStorage::PathOf(kFile)), first);
  EXPECT_EQ(OtherFiles(), 0);
}

TEST(SaveStorage, RecordRoundTripsAndAMissingFileIsMissing) {
  core_test::TempDataFolder folder;
  ProfileRecord out;
  EXPECT_EQ(SaveStorage::LoadRecord(kFile, kPass, out), LoadStatus::Missing);
  ProfileRecord in = SampleProfile();
  // Hard cases for XML: outer spaces, markup characters, and a carriage return, which a parser
  // turns into a plain newline unless it was written escaped.
  in.country = " \r\n<x> ";
  in.playTime = 0.1f;
  // A float cannot hold 16777217, so the literal becomes 16777216; writing only six significant
  // digits would lose it.
  in.drivingTime = 16777217.0f;
  ASSERT_TRUE(SaveStorage::SaveRecord(kFile, SaveHeader("ProfileRecord", 0), in, kPass));
  ASSERT_EQ(SaveStorage::LoadRecord(kFile, kPass, out), LoadStatus::Loaded);
  EXPECT_EQ(out.playerName, in.playerName);
  EXPECT_EQ(out.country, in.country);
  EXPECT_EQ(out.playTime, 0.1f);
  EXPECT_EQ(out.drivingTime, 16777217.0f);
  // Neither a missing file nor a good one may raise the notice about a file kept aside.
  EXPECT_FALSE(SaveStorage::TakeKeptAsideNotice());
}

TEST(SaveStorage, DamagedFilesAreUnreadableAndKeptAside) {
  const Bytes good = SaveStorage::RecordFileBytes(SaveHeader("ProfileRecord", 0), SampleProfile(), kPass);
  // Replaces only the length prefix, in the byte order LengthPrefix reads, and leaves both
  // encrypted parts intact.
  auto withLength = [&](std::uint32_t n) {
    Bytes b = good;
    b[0] = static_cast<std::uint8_t>(n);
    b[1] = static_cast<std::uint8_t>(n >> 8);
    b[2] = static_cast<std::uint8_t>(n >> 16);
    b[3] = static_cast<std::uint8_t>(n >> 24);
    return b;
  };
  game::GuestRecord guest;
  struct Case {
    const char* why;
    Bytes file;
  };
  // The lengths probe the bounds check: 0xffffffff is -1 when read as signed, 0x7fffffff overflows
  // a signed sum once 4 is added, and good.size() ends 4 bytes past the file. The last case has
  // the right pass phrase and decrypts properly, so it must be refused for its content.
  const Case cases[] = {
      {"empty", {}},
      {"3 bytes", {16, 0, 0}},
      {"length -1", withLength(0xffffffffu)},
      {"length 0x7fffffff", withLength(0x7fffffffu)},
      {"length past the end", withLength(static_cast<std::uint32_t>(good.size()))},
      {"length not a block multiple", withLength(LengthPrefix(good) - 1)},
      {"truncated by one byte", Bytes(good.begin(), good.end() - 1)},
      {"wrong pass phrase", SaveStorage::RecordFileBytes(SaveHeader("ProfileRecord", 0), SampleProfile(), "other")},
      {"another record type", SaveStorage::RecordFileBytes(SaveHeader("GuestRecord", 0), guest, kPass)},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the ".unreadable" name free, so no numbered name comes into
    // play.
    core_test::TempDataFolder folder;
    WriteFile(SaveStorage::PathOf(kFile), c.file);
    ProfileRecord out = SampleProfile();
    // A marker value: a refused load must not leave the caller's record half filled.
    out.playerName = "untouched";
    EXPECT_EQ(SaveStorage::LoadRecord(kFile, kPass, out), LoadStatus::Unreadable) << c.why;
    EXPECT_EQ(out.playerName, "untouched") << c.why;
    EXPECT_FALSE(SaveStorage::FileExists(kFile)) << c.why;
    EXPECT_EQ(ReadFile(SaveStorage::PathOf(kFile) + ".unreadable"), c.file) << c.why;
    // Taking the notice also clears it, so the player hears of a lost file once and the next case
    // starts without one.
    EXPECT_TRUE(SaveStorage::TakeKeptAsideNotice()) << c.why;
    EXPECT_FALSE(SaveStorage::TakeKeptAsideNotice()) << c.why << ": told once";
  }
}

TEST(SaveStorage, ASecondDamagedFileDoesNotReplaceTheFirstKeptAside) {
  core_test::TempDataFolder folder;
  // Three bytes are too short even for the length, which makes this the quickest unreadable file.
  WriteFile(SaveStorage::PathOf(kFile), {1, 2, 3});
  ProfileRecord out;
  SaveStorage::LoadRecord(kFile, kPass, out);
  WriteFile(SaveStorage::PathOf(kFile), {4, 5, 6});
  SaveStorage::LoadRecord(kFile, kPass, out);
  EXPECT_EQ(ReadFile(SaveStorage::PathOf(kFile) + ".unreadable"), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadFile(SaveStorage::PathOf(kFile) + ".unreadable2"), (Bytes{4, 5, 6}));
}

TEST(SaveStorage, AFailedRenameLeavesTheOldFileIntact) {
  core_test::TempDataFolder folder;
  // Swallows the log messages during the deliberate failure.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  ASSERT_TRUE(SaveStorage::SaveRecord(kFile, SaveHeader("ProfileRecord", 0), SampleProfile(), kPass));
  const Bytes before = ReadFile(SaveStorage::PathOf(kFile));
  // The setting stays in force until it is reset below, so the code in between must not leave the
  // test early.
  engine::SetWriteFailureForTests(engine::WriteStage::Rename);
  ProfileRecord changed = SampleProfile();
  changed.playerName = "Someone Else";
  EXPECT_FALSE(SaveStorage::SaveRecord(kFile, SaveHeader("ProfileRecord", 0), changed, kPass));
  engine::SetWriteFailureForTests(engine::WriteStage::None);
  EXPECT_EQ(ReadFile(SaveStorage::PathOf(kFile)), before);
  EXPECT_EQ(OtherFiles(), 0) << "no temporary file left behind";
}

// Positions beyond the end are cut off instead of failing: a start past the end gives an empty
// list, a reach past it gives what is left.
TEST(SaveStorage, SliceTailAndConcatStayInBounds) {
  const std::vector<int> a = {1, 2, 3, 4};
  EXPECT_EQ(SaveStorage::Tail(a, 1), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(SaveStorage::Tail(a, 9), std::vector<int>{});
  EXPECT_EQ(SaveStorage::Slice(a, 2, 9), (std::vector<int>{3, 4}));
  EXPECT_EQ(SaveStorage::Slice(a, 5, 1), std::vector<int>{});
  // The element type is spelled out because it cannot be deduced from nested braces.
  EXPECT_EQ(SaveStorage::Concat<int>({{1}, {}, {2, 3}}), (std::vector<int>{1, 2, 3}));
}

}  // namespace
