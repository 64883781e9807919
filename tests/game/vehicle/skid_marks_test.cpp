/*
 * Lays marks on a SkidMarks component inside a real engine scene and checks the slots it returns,
 * the section data and the mesh buffers. The buffer is a ring sized from the static maxMarks. A
 * call that lays a section returns its slot, which the caller passes back as the fourth argument
 * to join the next section, or -1 to start a new mark. Laying a section only flags the mesh as
 * dirty; a later engine frame brings the mesh up to date and clears the flag.
 */
#include "game/vehicle/skid_marks.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"

namespace {

using engine::Vector3;
using game::SkidMarks;

// A scene with one SkidMarks component, its buffer set to `slots`.
struct Fixture {
  engine::Engine engine;
  SkidMarks* marks = nullptr;
  explicit Fixture(int slots) {
    SkidMarks::maxMarks = slots;
    SkidMarks::SetMinMarkDistance(0.25f);
    engine.RegisterScene(0, "s", [](engine::Scene&) {});
    engine.Boot();
    marks = engine.CreateObject("marks")->AddComponent<SkidMarks>();
    engine.Frame(0.02);  // Start initialises the buffer
  }
  // maxMarks is static and outlives the fixture, so it is put back to keep one test's capacity
  // from reaching the next.
  ~Fixture() { SkidMarks::maxMarks = 2048; }
};

const Vector3 kUp{0, 1, 0};

TEST(SkidMarks, ZeroCapacityAddsNothingAndReturnsTheWriteSlot) {
  Fixture f(0);
  EXPECT_EQ(f.marks->AddSkidMark({0, 0, 0}, kUp, 1.0f, -1, 0.3f, 0, 0), 0);
  EXPECT_EQ(f.marks->AddSkidMark({0, 0, 5}, kUp, 1.0f, 0, 0.3f, 0, 0), 0);
  EXPECT_FALSE(f.marks->meshDirty());
}

TEST(SkidMarks, MarkSectionsJoinIntoQuadsAndTheFirstHasNoLength) {
  Fixture f(8);
  const int first = f.marks->AddSkidMark({0, 0, 0}, kUp, 1.0f, -1, 0.4f, 0, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(f.marks->sections()[0].colour.a, 0);  // a mark fades in from its first section
  // Closer than the minimum distance to slot 0: slot 0 again, not -1.
  EXPECT_EQ(f.marks->AddSkidMark({0, 0, 0.1f}, kUp, 1.0f, first, 0.4f, 0, 0), 0);
  const int second = f.marks->AddSkidMark({0, 0, 1}, kUp, 2.0f, first, 0.4f, 0, 0);
  ASSERT_EQ(second, 1);
  EXPECT_EQ(f.marks->sections()[1].colour.a, 255);  // intensity clamped at 1
  const auto& v = f.marks->vertices();
  const Vector3 lift = kUp * SkidMarks::groundOffset;
  // Travelling +z with up +y: left is -x. The first section took the second's corners.
  EXPECT_EQ(v[4], Vector3(-0.2f, 0, 1) + lift);
  EXPECT_EQ(v[5], Vector3(0.2f, 0, 1) + lift);
  EXPECT_EQ(v[6], Vector3(-0.2f, 0, 1) + lift);
  EXPECT_EQ(v[7], Vector3(0.2f, 0, 1) + lift);
  const auto& t = f.marks->triangles();
  // A section has four vertices and six indices, so slot 1 owns vertices 4 to 7 and the six
  // indices from offset 6.
  EXPECT_EQ(std::vector<std::uint32_t>(t.begin() + 6, t.begin() + 12), (std::vector<std::uint32_t>{4, 6, 5, 6, 7, 5}));
  EXPECT_TRUE(f.marks->meshDirty());
  f.engine.Frame(0.02);
  EXPECT_FALSE(f.marks->meshDirty());
  ASSERT_TRUE(f.marks->mesh());
  // The mesh covers the whole buffer, not just the two sections laid: 8 slots of 4 vertices.
  EXPECT_EQ(f.marks->mesh()->vertexCount(), 32);
}

TEST(SkidMarks, NegativeIntensityLaysNothing) {
  Fixture f(8);
  EXPECT_EQ(f.marks->AddSkidMark({0, 0, 0}, kUp, -0.1f, -1, 0.3f, 0, 0), -1);
  EXPECT_EQ(f.marks->writeSlot(), 0);
}

TEST(SkidMarks, TheRingReusesTheOldestSlot) {
  Fixture f(4);
  int last = -1;
  std::vector<int> slots;
  for (int i = 0; i < 6; ++i) {
    // Points 1 apart clear the 0.25 minimum, so each call takes a new slot and the fifth wraps to
    // slot 0.
    last = f.marks->AddSkidMark({0, 0, static_cast<float>(i)}, kUp, 1.0f, last, 0.3f, 0, 0);
    slots.push_back(last);
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST(SkidMarks, ColourBytesTruncateAndWrap) {
  struct Case {
    float in;
    int out;
  };
  // Scaling by 255 truncates toward zero and then wraps modulo 256: -0.25 gives -63.75, then -63,
  // then 193.
  const Case cases[] = {{0.5f, 127}, {-0.25f, 193}, {-0.75f, 65}, {1.0f, 255}, {0.0f, 0}, {-1.0f, 1}};
  for (const Case& c : cases) EXPECT_EQ(SkidMarks::ChannelByte(c.in), c.out) << "in=" << c.in;
  EXPECT_EQ(SkidMarks::ChannelByte(std::nanf("")), 0);
}

TEST(SkidMarks, ReinitialisingSmallerStartsOverAndDropsStaleLinks) {
  Fixture f(16);
  int last = -1;
  for (int i = 0; i < 12; ++i) last = f.marks->AddSkidMark({0, 0, static_cast<float>(i)}, kUp, 1.0f, last, 0.3f, 0, 0);
  ASSERT_EQ(last, 11);
  SkidMarks::maxMarks = 4;
  f.marks->InitSkidMarks();
  EXPECT_EQ(f.marks->writeSlot(), 0);
  // The wheel still holds slot 11, which no longer exists: it starts a new mark.
  const int slot = f.marks->AddSkidMark({0, 0, 20}, kUp, 1.0f, last, 0.3f, 0, 0);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(f.marks->sections()[0].lastIndex, -1);
}

}  // namespace
