/*
 * Runs the guest through its save file and through the engine's object lifetime. One object saves
 * its record, then a second object and a player profile read it back, so the comparisons cover
 * what was stored and not what stayed in memory. The static `current` is then followed through a
 * replacement and a scene change, and a damaged file has to read as no guest.
 */
#include "game/core/guest_profile.h"

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "game/core/text_table.h"

using game::GuestProfile;

namespace {

TEST(GuestProfile, SaveWritesTheGuestAndItsSettingsWhichTheProfileThenLoads) {
  core_test::EngineFixture f;
  auto* guest = f.Add<GuestProfile>("guest");
  EXPECT_FALSE(guest->Load());
  guest->record.lastScore = 4321.5f;
  guest->record.lastTime = 75.25f;
  guest->record.experience = 30;
  guest->record.cups = 2;
  guest->record.settings->controlScheme = 2;
  guest->record.settings->musicVolume = 0.5f;
  ASSERT_TRUE(guest->Save());

  GuestProfile other;
  ASSERT_TRUE(other.Load());
  EXPECT_EQ(other.record.lastScore, 4321.5f);
  EXPECT_EQ(other.record.lastTime, 75.25f);
  EXPECT_EQ(other.record.experience, 30);
  EXPECT_EQ(other.record.cups, 2);
  EXPECT_EQ(*other.record.settings, *guest->record.settings);

  // Saving a guest also stores its settings where a player profile finds them, without any profile
  // having been saved.
  game::PlayerProfile profile;
  ASSERT_TRUE(profile.LoadSettings());
  EXPECT_EQ(*profile.settings, *guest->record.settings);
}

TEST(GuestProfile, TheNewestGuestIsCurrentAndTheOlderObjectGoes) {
  core_test::EngineFixture f;
  auto* first = f.Add<GuestProfile>("guest1");
  EXPECT_EQ(GuestProfile::current.Get(), first);
  auto* second = f.Add<GuestProfile>("guest2");
  EXPECT_EQ(GuestProfile::current.Get(), second);
  EXPECT_TRUE(first->destroyed());
  f.engine.LoadScene("next");
  f.engine.Frame(0.02);
  EXPECT_EQ(GuestProfile::current.Get(), second) << "kept across scene changes";
}

TEST(GuestProfile, ADamagedGuestFileReadsAsNoGuest) {
  core_test::EngineFixture f;
  game::SaveStorage::CreateFolder("");
  game::SaveStorage::WriteAll(game::SaveStorage::PathOf(game::TextTable::Text(109)), game::Bytes(40, 7));
  GuestProfile guest;
  EXPECT_FALSE(guest.Load());
  // The failed load also has to clear the file from its normal path, so the next start finds no
  // guest there.
  EXPECT_FALSE(game::SaveStorage::FileExists(game::TextTable::Text(109)));
}

}  // namespace
