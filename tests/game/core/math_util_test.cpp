/*
 * Pins down the numeric rules of the scalar, vector, random and local-frame helpers, mainly where
 * they part from the standard library. Scalar rules sit in one table compared with a tolerance,
 * while array and vector results are compared exactly because their inputs are small numbers with
 * exact sums. Random helpers take an explicit generator built from a fixed seed, so a failing run
 * repeats.
 */
#include "game/core/math_util.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/math/euler.h"
#include "engine/math/random.h"

namespace game {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The helper runs while the table is being built, so `got` already holds the result when the loop
// starts. Integer results are cast to float to share the table.
struct ScalarCase {
  const char* what;
  float got;
  float want;
};

TEST(MathUtil, RulesThatDifferFromTheLibrary) {
  const std::vector<float> empty;
  // Some rows fix a rule that is easy to lose. Wrap(-1, 360) is 359, where fmod would keep -1.
  // Angle(0, -1) is +pi/2, where atan2(-1, 0) gives -pi/2. PowInt with exponent -1 returns the
  // base. Clamp(5, 3, 1) has crossed bounds: 5 drops to 1, then rises to 3. StepToward climbs by 2
  // but falls by 5, and from 9 it stops at 10 instead of passing it to 11. Round sends halves to
  // the even neighbour.
  const ScalarCase cases[] = {
      {"Wrap(-1, 360)", MathUtil::Wrap(-1.0f, 360.0f), 359.0f},
      {"WrapInt(-1, 4)", static_cast<float>(VectorMath::WrapInt(-1, 4)), 3.0f},
      {"WrapInt(5, 4)", static_cast<float>(VectorMath::WrapInt(5, 4)), 1.0f},
      {"Angle(0, -1)", VectorMath::Angle(0.0f, -1.0f), kPi / 2},
      {"Angle(-1, 0)", VectorMath::Angle(-1.0f, 0.0f), kPi},
      {"Angle(-1, -1)", VectorMath::Angle(-1.0f, -1.0f), -3 * kPi / 4},
      {"Angle(1, 1)", VectorMath::Angle(1.0f, 1.0f), kPi / 4},
      {"SoftLimit(0.5, 1, 1)", VectorMath::SoftLimit(0.5f, 1.0f, 1.0f), 0.5f},
      {"SoftLimit(2, 1, 1)", VectorMath::SoftLimit(2.0f, 1.0f, 1.0f), 1.0f + std::atan(1.0f)},
      {"SoftLimit(-2, 1, 1)", VectorMath::SoftLimit(-2.0f, 1.0f, 1.0f), -1.0f - std::atan(1.0f)},
      {"PowInt(2, 0)", MathUtil::PowInt(2.0f, 0), 1.0f},
      {"PowInt(2, 3)", MathUtil::PowInt(2.0f, 3), 8.0f},
      {"PowInt(2, -1)", MathUtil::PowInt(2.0f, -1), 2.0f},
      {"MinOf([])", MathUtil::MinOf(empty), 0.0f},
      {"Clamp(5, 3, 1)", MathUtil::Clamp(5.0f, 3.0f, 1.0f), 3.0f},
      {"Clamp0(-2, 5)", MathUtil::Clamp0(-2.0f, 5.0f), 0.0f},
      {"StepToward(0, 10, 2, 5, 1)", MathUtil::StepToward(0.0f, 10.0f, 2.0f, 5.0f, 1.0f), 2.0f},
      {"StepToward(10, 0, 2, 5, 1)", MathUtil::StepToward(10.0f, 0.0f, 2.0f, 5.0f, 1.0f), 5.0f},
      {"StepToward(9, 10, 2, 5, 1)", MathUtil::StepToward(9.0f, 10.0f, 2.0f, 5.0f, 1.0f), 10.0f},
      {"StepToward(3, 3, ...)", MathUtil::StepToward(3.0f, 3.0f, 2.0f, 5.0f, 1.0f), 3.0f},
      {"Round(2.5)", MathUtil::Round(2.5f), 2.0f},
      {"Round(3.5)", MathUtil::Round(3.5f), 4.0f},
      {"Round(-2.5)", MathUtil::Round(-2.5f), -2.0f},
      {"RoundToward(2.2, 1)", MathUtil::RoundToward(2.2f, 1), 3.0f},
      {"RoundToward(2.8, -1)", MathUtil::RoundToward(2.8f, -1), 2.0f},
      {"Root(9)", MathUtil::Root(9.0f), 3.0f},
      {"Heading2(0, 0)", MathUtil::Heading2(0.0f, 0.0f), 0.0f},
      {"Heading2(1, 0)", MathUtil::Heading2(1.0f, 0.0f), -kPi / 2},
      {"Heading2(1, 1)", MathUtil::Heading2(1.0f, 1.0f), -kPi / 4},
      {"Heading((0, 5, 0))", MathUtil::Heading(Vector3(0.0f, 5.0f, 0.0f)), 0.0f},
      {"Heading((2, 0, 2))", MathUtil::Heading(Vector3(2.0f, 0.0f, 2.0f)), -kPi / 4},
      {"SignOr(0, 7)", VectorMath::SignOr(0.0f, 7.0f), 7.0f},
      {"SignOr(-3, 7)", VectorMath::SignOr(-3.0f, 7.0f), -1.0f},
  };
  for (const ScalarCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;

  // Root follows std::pow(x, 0.5) at the edges: std::sqrt would give NaN for negative infinity and
  // -0 for -0.
  EXPECT_EQ(MathUtil::Root(-kInf), kInf);
  const float root = MathUtil::Root(-0.0f);
  EXPECT_EQ(root, 0.0f);
  // The equality above can't tell the zeros apart, since -0 == +0, so the sign bit is checked by
  // itself.
  EXPECT_FALSE(std::signbit(root)) << "Root(-0) is +0";
  EXPECT_TRUE(std::isnan(MathUtil::Root(-1.0f)));
  // The lower bound itself doesn't count as between.
  EXPECT_FALSE(MathUtil::Between(1.0f, 1.0f, 2.0f));
  EXPECT_TRUE(MathUtil::Between(1.5f, 1.0f, 2.0f));
}

TEST(MathUtil, ArraysAndVectors) {
  const std::vector<float> a{3.0f, -1.0f, 2.0f};
  const std::vector<float> b{1.0f, 1.0f};
  // The result is as long as the shorter input: 3 + 1 and -1 + 1, and the third element of `a` is
  // dropped.
  EXPECT_EQ(VectorMath::AddArrays(a, b), (std::vector<float>{4.0f, 0.0f}));
  EXPECT_EQ(VectorMath::Abs(std::span<const float>(a)), (std::vector<float>{3.0f, 1.0f, 2.0f}));
  EXPECT_EQ(VectorMath::MinOf(-5.0f, a), -5.0f);
  EXPECT_EQ(VectorMath::MinOf(std::span<const float>(a)), -1.0f);
  const std::vector<int> ints{4, 2, 9};
  EXPECT_EQ(VectorMath::MinOf(std::span<const int>(ints)), 2);
  // A slice that reaches past the end is cut there, and one that starts past the end is empty, so
  // callers need no bounds check of their own.
  EXPECT_EQ(VectorMath::Slice<float>(1, 5, a), (std::vector<float>{-1.0f, 2.0f}));
  EXPECT_TRUE(VectorMath::Slice<float>(7, 1, a).empty());
  EXPECT_EQ(VectorMath::IndexOf<float>(2.0f, a), 2);
  EXPECT_EQ(VectorMath::IndexOf<float>(8.0f, a), -1);
  // Clamp: hi first, then lo, per component.
  EXPECT_EQ(VectorMath::Clamp(Vector3(5.0f, -5.0f, 0.5f), 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.5f));
  // The second vector holds lo 3 and hi 1, which are crossed. 5 drops to 1 and rises to 3, and 0
  // rises to 3, so lo wins.
  EXPECT_EQ(VectorMath::Clamp(Vector2(5.0f, 0.0f), Vector2(3.0f, 1.0f)), Vector2(3.0f, 3.0f));
  // The length goes into z: sqrt(9 + 16) = 5.
  EXPECT_EQ(VectorMath::WithLength(3.0f, 4.0f), Vector3(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(VectorMath::Sum(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), 10.0f);
  // Zero counts as positive here, so no component of the result becomes 0.
  EXPECT_EQ(VectorUtil::SignsOf(Vector3(0.0f, -2.0f, 3.0f)), Vector3(1.0f, -1.0f, 1.0f));
  const std::vector<Vector3> axes{{1, 0, 0}, {0, 1, 0}};
  // Two axes for three components: 2 * x + 3 * y, and the 4 has no axis and is left out. The
  // surplus weight 9 below is ignored in the same way.
  EXPECT_EQ(VectorUtil::CombineAxes(Vector3(2.0f, 3.0f, 4.0f), axes), Vector3(2.0f, 3.0f, 0.0f));
  const std::vector<float> weights{0.5f, 2.0f, 9.0f};
  EXPECT_EQ(VectorUtil::Combine(weights, std::span<const Vector3>(axes)), Vector3(0.5f, 2.0f, 0.0f));
}

TEST(MathUtil, WeightedPickSkipsZeroWeightsAndBoundaries) {
  // The weights add up to 2, which gives the open intervals 0 to 1 and 1 to 2. A draw exactly on
  // an edge picks nothing and returns -1, and the zero weight has no interval to land in.
  const std::vector<float> w{1.0f, 0.0f, 1.0f};
  EXPECT_EQ(MathUtil::WeightedPickAt(w, 0.0f), -1);
  EXPECT_EQ(MathUtil::WeightedPickAt(w, 1.0f), -1);
  EXPECT_EQ(MathUtil::WeightedPickAt(w, 2.0f), -1);
  EXPECT_EQ(MathUtil::WeightedPickAt(w, 0.5f), 0);
  EXPECT_EQ(MathUtil::WeightedPickAt(w, 1.5f), 2);
  engine::Random random(42);
  int seen[3] = {};
  for (int i = 0; i < 2000; ++i) {
    const int j = MathUtil::WeightedPick(random, w);
    ASSERT_NE(j, 1);
    // The -1 of a boundary draw must not be used as an index.
    if (j >= 0) ++seen[j];
  }
  // Equal weights give about 1000 picks each out of 2000, so 800 leaves room for chance.
  EXPECT_GT(seen[0], 800);
  EXPECT_GT(seen[2], 800);
}

TEST(MathUtil, RandomDrawsStayInTheirRanges) {
  engine::Random random(7);
  for (int i = 0; i < 500; ++i) {
    const float f = MathUtil::RandomRange(random, 2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    const float around = MathUtil::RandomAround(random, 0.5f);
    ASSERT_LE(std::fabs(around), 0.5f);
    // The integer range excludes its upper end, unlike the float range above, where the check
    // admits 3. An empty range returns its lower end, as the call with 5 and 5 shows.
    const int n = MathUtil::RandomInt(random, 3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
  }
  EXPECT_EQ(MathUtil::RandomInt(random, 5, 5), 5);
  EXPECT_FALSE(MathUtil::Chance(random, 0.0f));
}

TEST(VectorUtil, LocalToWorldAndBack) {
  engine::Random random(3);
  for (int i = 0; i < 20; ++i) {
    const Quaternion q = engine::EulerToQuaternion(
        {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
    const Vector3 position{random.Range(-9.0f, 9.0f), random.Range(-9.0f, 9.0f), random.Range(-9.0f, 9.0f)};
    // Three different sizes and a negative sign make a swapped axis or a lost sign visible. The
    // scale stays 1 here, so the round trip tests rotation and position only.
    const Vector3 p{1.0f, -2.0f, 3.0f};
    const Vector3 world = VectorUtil::LocalToWorld(p, position, q, Vector3(1.0f));
    const Vector3 back = VectorUtil::WorldToLocal(world, position, q, Vector3(1.0f));
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-4f);
  }
  // Scaled frames: the point is scaled before the position is taken off.
  const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
  // (2, 2, 2) times 2 is (4, 4, 4), and taking off (1, 0, 0) leaves (3, 4, 4).
  EXPECT_EQ(VectorUtil::WorldToLocal(Vector3(2.0f, 2.0f, 2.0f), Vector3(1.0f, 0.0f, 0.0f), identity, Vector3(2.0f)),
            Vector3(3.0f, 4.0f, 4.0f));
}

}  // namespace
}  // namespace game
