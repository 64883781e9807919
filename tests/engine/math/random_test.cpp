/*
 * Pins the seeded generator's raw output and checks the ranges and shapes drawn from it. Every
 * generator here has a fixed seed, so even the statistical checks give the same answer on every
 * run. The raw draw comes first, as floats, integer ranges and points all build on the same
 * stream, and each draw moves that stream on.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace engine {
namespace {

TEST(Random, SeededSequenceIsPinned) {
  // xoshiro128** seeded with two splitmix64 outputs (low word first). Changing the algorithm
  // changes every seeded sequence in the game: update these only on purpose.
  struct Case { std::uint64_t seed; std::array<std::uint32_t, 4> first; };
  const Case kCases[] = {{0, {0xDEC9045Du, 0x9A089D75u, 0xAB77D362u, 0xC3E16405u}},
                         {12345, {0x89F4BEFDu, 0x94E95A78u, 0x7A8293BCu, 0xF0F3CCF8u}}};
  for (const Case& c : kCases) {
    Random r(c.seed);
    for (std::uint32_t expected : c.first) EXPECT_EQ(r.NextUInt(), expected) << "seed " << c.seed;
  }
  Random r(12345);
  // The top 24 bits are divided by 2^24 - 1, not 2^24, so that 1.0 itself can be reached.
  EXPECT_EQ(r.Value(), static_cast<float>(0x89F4BEFDu >> 8) / 16777215.0f);
}

TEST(Random, SeedRestartsTheSequence) {
  Random a(99), b(100);
  const std::uint32_t first = a.NextUInt();
  EXPECT_NE(first, b.NextUInt());
  // This extra draw moves the state on, so the check below passes only if Seed resets it.
  a.NextUInt();
  a.Seed(99);
  EXPECT_EQ(a.NextUInt(), first);
}

TEST(Random, FloatRangeReachesBothEnds) {
  // Seeds whose first draw has all 24 used bits set, or none.
  constexpr std::uint64_t kSeedTop = 19333426, kSeedBottom = 3054910;
  EXPECT_EQ(Random(kSeedTop).Value(), 1.0f);
  EXPECT_EQ(Random(kSeedBottom).Value(), 0.0f);
  // Computing low + (high - low) * 1 can miss the high end by a rounding step, so the ends are
  // compared exactly.
  EXPECT_EQ(Random(kSeedTop).Range(-3.7f, 12.1f), 12.1f);
  EXPECT_EQ(Random(kSeedBottom).Range(-3.7f, 12.1f), -3.7f);
  // Reversed ends are allowed: the top draw still gives the second argument.
  EXPECT_EQ(Random(kSeedTop).Range(12.1f, -3.7f), -3.7f);
  EXPECT_EQ(Random(kSeedTop).Range(0.1f, 0.3f), 0.3f);
  EXPECT_EQ(Random(5).Range(2.5f, 2.5f), 2.5f);
  Random r(1);
  for (int i = 0; i < 10000; ++i) {
    const float x = r.Range(0.1f, 0.3f);
    ASSERT_GE(x, 0.1f);
    ASSERT_LE(x, 0.3f);
  }
}

TEST(Random, IntRangeExcludesTopAndIsEven) {
  Random r(3);
  std::array<int, 10> counts{};
  for (int i = 0; i < 20000; ++i) {
    const int k = r.Range(0, 10);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 10);
    ++counts[static_cast<std::size_t>(k)];
  }
  for (int c : counts) {
    // An even spread puts 2000 in each bin; the margin of 300 allows for chance.
    EXPECT_GT(c, 1700);
    EXPECT_LT(c, 2300);
  }
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, too wide for an int, so the width has to be computed unsigned.
    const int k = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(k, INT_MAX);
    const int n = r.Range(-3, -1);
    ASSERT_TRUE(n == -3 || n == -2) << n;
  }
}

TEST(Random, EmptyIntRangeGivesLowerEndWithoutDrawing) {
  Random a(42), b(42);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 3), 5);
  // Equal next values show that the empty ranges took nothing from the stream.
  EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, PointsFillDiscAndBallEvenly) {
  Random r(11);
  constexpr int kDraws = 4000;
  int innerDisc = 0, innerBall = 0;
  Vector2 discSum(0);
  for (int i = 0; i < kDraws; ++i) {
    const Vector2 p = r.InsideUnitCircle();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    if (glm::length(p) < 0.5f) ++innerDisc;
    discSum += p;
    const Vector3 s = r.OnUnitSphere();
    ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
    const Vector3 b = r.InsideUnitSphere();
    ASSERT_LE(glm::length(b), 1.0f + 1e-6f);
    if (glm::length(b) < 0.5f) ++innerBall;
  }
  // Uniform by area: a quarter of the disc and an eighth of the ball lie within radius 0.5.
  EXPECT_NEAR(innerDisc / static_cast<float>(kDraws), 0.25f, 0.03f);
  EXPECT_NEAR(innerBall / static_cast<float>(kDraws), 0.125f, 0.02f);
  // Counting by radius would miss points bunched to one side, so their mean must lie near the
  // centre.
  EXPECT_LT(glm::length(discSum / static_cast<float>(kDraws)), 0.05f);
}

}  // namespace
}  // namespace engine
