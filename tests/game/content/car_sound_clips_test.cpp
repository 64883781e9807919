/*
 * Converts the shared car sound set to audio clips and checks that names, lengths and bank sizes
 * survive the conversion.
 */
#include "game/content/car_sound_clips.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CarSoundClips, EverySoundBecomesAClipOfTheSameNameAndLength) {
  const CarSoundSet& set = SharedCarSoundSet();
  const std::shared_ptr<const CarSoundClips> clips = MakeCarSoundClips(set);
  // This has to stop the test on failure, because the loop indexes both lists with the same i.
  ASSERT_EQ(clips->engineLoops.size(), set.engineLoops.size());
  for (size_t i = 0; i < set.engineLoops.size(); ++i) {
    const engine::AudioClip& c = *clips->engineLoops[i];
    EXPECT_EQ(c.name(), set.engineLoops[i].name);
    EXPECT_EQ(c.channels(), 1);
    EXPECT_EQ(c.frequency(), kSynthSampleRate);
    // With a single channel a frame is one sample, so the two counts must match exactly.
    EXPECT_EQ(c.frames(), static_cast<std::int64_t>(set.engineLoops[i].samples.size()));
  }
  EXPECT_EQ(clips->gravel.size(), 3u);
  EXPECT_EQ(clips->crashB.size(), 2u);
  ASSERT_TRUE(clips->scrapeA);
  EXPECT_EQ(clips->scrapeA->name(), "scrape_metal");
  const auto refs = CarSoundClips::Refs(clips->tyreSqueals);
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[2]->name(), "skid_0.8");
}

}  // namespace
}  // namespace game
