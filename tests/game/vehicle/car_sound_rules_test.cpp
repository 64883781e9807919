/*
 * Pins the pure functions behind the car sounds with tables of inputs and expected results: curve
 * lookup, crossfade weights, table gain, range position, and the reading of clip and object names.
 * No engine or audio device is needed. Much of the weight lies on bad input, such as empty lists,
 * NaN, equal neighbours and malformed numbers, which must yield a defined value.
 */
#include "game/vehicle/car_sound_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

TEST(CarSoundRules, CurveLookup) {
  const std::vector<Vector2> curve{{1000.0f, 0.2f}, {3000.0f, 1.0f}, {5000.0f, 0.6f}};
  struct Case {
    float x, y;
  };
  // Values between points are interpolated: 4500 lies three quarters of the way from 1.0 down to
  // 0.6, giving 0.7. Outside the curve the end values hold, and NaN takes the first one.
  const Case cases[] = {{0.0f, 0.2f},    {1000.0f, 0.2f}, {2000.0f, 0.6f}, {3000.0f, 1.0f},
                        {4500.0f, 0.7f}, {5000.0f, 0.6f}, {9000.0f, 0.6f}, {NAN, 0.2f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CurveLookup(curve, c.x), c.y) << "x=" << c.x;
  // An empty curve answers -1, which none of the curves here contains, so a caller can tell it
  // from a real value.
  EXPECT_EQ(CurveLookup({}, 100.0f), -1.0f);
  // Two points at one x: a step, never a division by zero.
  const std::vector<Vector2> step{{1.0f, 0.0f}, {1.0f, 1.0f}};
  EXPECT_FLOAT_EQ(CurveLookup(step, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(CurveLookup(step, 2.0f), 1.0f);
}

TEST(CarSoundRules, CrossfadeWeights) {
  const std::vector<float> refs{1000.0f, 3000.0f, 5000.0f};
  struct Case {
    float x;
    float w[3];
  };
  // Only the two clips around x sound, and their weights add up to 1: 4500 is 1500 of 2000 past
  // the middle clip, hence 0.25 and 0.75.
  const Case cases[] = {{500.0f, {1, 0, 0}},    {1000.0f, {1, 0, 0}}, {2000.0f, {0.5f, 0.5f, 0}},
                        {3000.0f, {0, 1, 0}},   {4500.0f, {0, 0.25f, 0.75f}}, {5000.0f, {0, 0, 1}},
                        {6000.0f, {0, 0, 1}}};
  for (const Case& c : cases) {
    const std::vector<float> w = CrossfadeWeights(refs, c.x);
    ASSERT_EQ(w.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w[static_cast<size_t>(i)], c.w[i]) << "x=" << c.x << " clip " << i;
  }
  EXPECT_TRUE(CrossfadeWeights({}, 1.0f).empty());
  // Equal neighbours are scene data the game must survive: no NaN reaches a source.
  for (float w : CrossfadeWeights(std::vector<float>{2.0f, 2.0f, 4.0f}, 2.0f)) EXPECT_FALSE(std::isnan(w));
}

TEST(CarSoundRules, TableGainAndRange) {
  // The components are the corners of a square: (0,0), (1,0), (0,1) and (1,1) in that order.
  const Vector4 table{0.0f, 1.0f, 0.5f, 2.0f};
  EXPECT_FLOAT_EQ(TableGain(table, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(TableGain(table, 1.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(TableGain(table, 0.0f, 1.0f), 0.5f);
  // The centre is the mean of all four corners: 3.5 / 4 = 0.875.
  EXPECT_FLOAT_EQ(TableGain(table, 0.5f, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(TableGain(table, 7.0f, -3.0f), 1.0f);  // both clamped
  EXPECT_FLOAT_EQ(TableGain(table, NAN, NAN), 0.0f);
  EXPECT_FLOAT_EQ(NormaliseInRange(15.0f, 10.0f, 20.0f), 0.5f);
  // An empty range acts as a step: 1 at the bound, 0 below it.
  EXPECT_FLOAT_EQ(NormaliseInRange(10.0f, 10.0f, 10.0f), 1.0f);  // an empty range: no NaN
  EXPECT_FLOAT_EQ(NormaliseInRange(9.0f, 10.0f, 10.0f), 0.0f);
}

TEST(CarSoundRules, ReferenceFromClipName) {
  struct Case {
    const char* name;
    float value;
  };
  // The number is what follows the last separator, or the whole name if there is none. It must be
  // complete and finite, so 12abc and 1e999 give 0 and not a partial or infinite value.
  const Case cases[] = {{"skid_1500", 1500.0f}, {"skid_abc", 0.0f},      {"engine_load_0.25", 0.25f},
                        {"skid_", 0.0f},        {"2500", 2500.0f},       {"tarmac-5", 5.0f},
                        {"skid_12abc", 0.0f},   {"skid_1e999", 0.0f},    {"", 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ReferenceFromClipName(c.name, "_-"), c.value) << c.name;
}

TEST(CarSoundRules, LinkFromName) {
  struct Case {
    const char* name;
    bool core, body;
  };
  // Tags: names starting with "Engine", or holding "[rpm]" / "[core]", hear the car core;
  // names holding "[speed]" / "[body]" hear the body's speed.
  const Case cases[] = {{"Engine", true, false},          {"Engine voices", true, false},
                        {"my Engine", false, false},      {"tyres [rpm]", true, false},
                        {"[core] whine", true, false},    {"tarmac [speed]", false, true},
                        {"[body] wind", false, true},     {"Engine [speed]", true, true},
                        {"tyres", false, false}};
  // The two links are independent: one name can set both, as "Engine [speed]" does, or neither.
  for (const Case& c : cases) {
    const SoundNameLink link = LinkFromName(c.name);
    EXPECT_EQ(link.core, c.core) << c.name;
    EXPECT_EQ(link.body, c.body) << c.name;
  }
}

}  // namespace
}  // namespace game
