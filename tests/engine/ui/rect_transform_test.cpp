/*
 * Checks how anchors, pivot, anchored position and size delta resolve into rectangles, and how the
 * canvas turns a window size into a scale. Each test builds a fresh fixture, lays objects out
 * under its root canvas and compares the resulting rectangles with numbers worked out by hand.
 * Layout results are read in screen pixels through worldRect, so the canvas scale is part of what
 * they prove, while anchored positions and size deltas stay in canvas units. The canvas has to be
 * given its settings and refreshed before its scale is read.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// Uses EXPECT rather than ASSERT, so a wrong rectangle reports every edge that differs. The label
// is needed because failures point at these shared lines, not at the case that called them.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// A panel 400 x 300 at the centre of the canvas holds the element under test.
// The canvas follows the height (match 1) of an 800 x 600 reference, so a
// 1200 x 600 window widens it to 1200 units and a 1600 x 1200 one doubles the scale.
TEST(RectTransform, AnchorAndPivotLayoutsAtTwoWindowSizes) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect atReference;  // screen pixels at 800 x 600
    Rect atWide;       // at 1200 x 600
  };
  // Anchors are fractions of the panel, which covers x 200..600 and y 150..450 at the reference
  // size. For the upper-right case the anchor is (600, 450); the offset of -5 puts the element's
  // top right corner at (595, 445), and taking off 40 x 20 gives (555, 425). Where the anchors are
  // apart, sizeDelta is added to the span between them: 400 - 20 = 380 wide with margins. The wide
  // window only moves the panel 200 to the right.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}, {550, 275, 100, 50}},
      {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -10}, {100, 50}, {370, 265, 100, 50},
       {570, 265, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {40, 20}, {210, 160, 40, 20}, {410, 160, 40, 20}},
      {"upper-right corner, pivot at the top right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 20}, {555, 425, 40, 20},
       {755, 425, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {210, 160, 380, 280},
       {410, 160, 380, 280}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {200, 420, 400, 30}, {400, 420, 400, 30}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {200, 150, 200, 300}, {400, 150, 200, 300}},
  };
  for (const Case& c : cases) {
    UiFixture f;
    f.canvas->matchWidthOrHeight = 1.0f;
    f.canvas->Refresh(f.ui->screenSize());
    GameObject* panel = f.engine.CreateObject("panel", &f.root());
    RectTransform::Of(*panel).SetSizeDelta({400, 300});
    GameObject* e = f.engine.CreateObject("element", panel);
    RectTransform& rt = RectTransform::Of(*e);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt.worldRect(), c.atReference, std::string(c.name) + " at 800 x 600");

    // The panel stays in the middle of a wider canvas; the element keeps its place in it.
    RectTransform::Of(*panel).SetAnchoredPosition({0, 0});
    f.ui->SetScreenSize({1200, 600});
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(f.canvas->size(), Vector2(1200, 600));
    ExpectRect(rt.worldRect(), c.atWide, std::string(c.name) + " at 1200 x 600");
    // A resize changes the derived rectangle only; the stored position must not be rewritten.
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition) << c.name;

    f.ui->SetScreenSize({1600, 1200});  // twice the reference: everything doubles on screen
    // 1600 x 1200 has the reference's proportions, so the canvas is 800 x 600 units again and
    // atReference, not atWide, is the base. The centred case becomes (700, 550, 200, 100).
    const Rect r = c.atReference;
    ExpectRect(rt.worldRect(), {r.x * 2, r.y * 2, r.width * 2, r.height * 2}, std::string(c.name) + " at 1600 x 1200");
  }
}

TEST(RectTransform, OffsetsSizesAndEdgeInsets) {
  UiFixture f;
  GameObject* e = f.engine.CreateObject("e", &f.root());
  RectTransform& rt = RectTransform::Of(*e);
  rt.Stretch();
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  // Offsets are measured from the anchors at the canvas corners: the width is 800 - 10 - 30 = 760,
  // the height 600 - 20 - 40 = 540.
  ExpectRect(rt.worldRect(), {10, 20, 760, 540}, "offsets inside the canvas");
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));

  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt.rect().width, 100.0f);
  // The anchors still span all 800 units, so a width of 100 is stored as 100 - 800 = -700.
  EXPECT_FLOAT_EQ(rt.sizeDelta().x, -700.0f);

  struct Edge {
    RectEdge edge;
    Rect expected;
  };
  // Only the axis that the edge controls is compared below; the zeros fill the other one and are
  // not expectations.
  const Edge edges[] = {{RectEdge::Left, {5, 0, 50, 0}},
                        {RectEdge::Right, {800 - 5 - 50, 0, 50, 0}},
                        {RectEdge::Bottom, {0, 5, 0, 50}},
                        {RectEdge::Top, {0, 600 - 5 - 50, 0, 50}}};
  for (const Edge& edge : edges) {
    GameObject* o = f.engine.CreateObject("edge", &f.root());
    RectTransform& r = RectTransform::Of(*o);
    r.SetSizeDelta({0, 0});
    r.SetInsetAndSizeFromParentEdge(edge.edge, 5, 50);
    const Rect w = r.worldRect();
    const bool horizontal = edge.edge == RectEdge::Left || edge.edge == RectEdge::Right;
    if (horizontal) {
      EXPECT_FLOAT_EQ(w.x, edge.expected.x) << static_cast<int>(edge.edge);
      EXPECT_FLOAT_EQ(w.width, 50.0f);
    } else {
      EXPECT_FLOAT_EQ(w.y, edge.expected.y) << static_cast<int>(edge.edge);
      EXPECT_FLOAT_EQ(w.height, 50.0f);
    }
  }
}

TEST(RectTransform, TransformWritesAndParentChangesStayInStep) {
  UiFixture f;
  GameObject* panel = f.engine.CreateObject("panel", &f.root());
  RectTransform& p = RectTransform::Of(*panel);
  p.SetSizeDelta({200, 100});
  GameObject* child = f.engine.CreateObject("child", panel);
  RectTransform& c = RectTransform::Of(*child);
  // Both anchors sit on the panel's top right corner, (100, 50) from its centre, so an anchored
  // position of (-10, -10) gives the local position (90, 40).
  c.SetAnchors({1, 1}, {1, 1});
  c.SetSizeDelta({20, 20});
  c.SetAnchoredPosition({-10, -10});
  EXPECT_EQ(child->transform().localPosition(), Vector3(90, 40, 0));  // from the panel's centre

  // Writing the Transform moves the anchored position with it.
  child->transform().SetLocalPosition({80, 30, 0});
  // The inverse of the sum above: (80, 30) - (100, 50).
  EXPECT_EQ(c.anchoredPosition(), Vector2(-20, -20));

  // A parent that grows keeps the child at its corner.
  p.SetSizeDelta({300, 100});
  EXPECT_EQ(c.anchoredPosition(), Vector2(-20, -20));
  // The wider panel moves the corner to (150, 50), and 150 - 20 = 130; the anchored position is
  // what stays fixed, the local position is derived again.
  EXPECT_EQ(child->transform().localPosition(), Vector3(130, 30, 0));

  // A copy keeps the whole layout.
  GameObject* copy = f.engine.Instantiate(*panel, &f.root());
  RectTransform& cc = RectTransform::Of(*copy->child(0));
  ExpectRect(cc.worldRect(), c.worldRect(), "copy of the child");
  EXPECT_EQ(cc.anchoredPosition(), c.anchoredPosition());

  // Non-finite values are refused.
  c.SetSizeDelta({NAN, 5});
  c.SetAnchoredPosition({INFINITY, 0});
  // One bad component refuses the whole vector: the valid 5 and 0 passed with it are not stored
  // either.
  EXPECT_EQ(c.sizeDelta(), Vector2(20, 20));
  EXPECT_EQ(c.anchoredPosition(), Vector2(-20, -20));
}

TEST(Canvas, ScaleFactorFollowsTheScreen) {
  struct Case {
    CanvasScaleMode mode;
    Vector2 reference;
    float match;
    Vector2 screen;
    float expected;
  };
  // Match 0 takes the width ratio, 1600 / 800 = 2, and match 1 the height ratio, 600 / 600 = 1.
  // The 3200 x 600 case tells a geometric blend from a plain average, which would give 2.5. A
  // reference with a zero side falls back to a scale of 1.
  const Case cases[] = {
      {CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 0.0f, {1600, 600}, 2.0f},
      {CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 1.0f, {1600, 600}, 1.0f},
      {CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 0.5f, {1600, 1200}, 2.0f},
      {CanvasScaleMode::ScaleWithScreenSize, {800, 600}, 0.5f, {3200, 600}, 2.0f},  // geometric: sqrt(4 x 1)
      {CanvasScaleMode::ScaleWithScreenSize, {0, 600}, 0.5f, {800, 600}, 1.0f},     // bad reference
      {CanvasScaleMode::ConstantPixelSize, {800, 600}, 0.5f, {1600, 1200}, 1.0f},
  };
  for (const Case& c : cases) {
    UiFixture f;
    f.canvas->scaleMode = c.mode;
    f.canvas->referenceResolution = c.reference;
    f.canvas->matchWidthOrHeight = c.match;
    f.ui->SetScreenSize(c.screen);
    f.canvas->Refresh(c.screen);
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), c.expected) << c.screen.x << " x " << c.screen.y << " match " << c.match;
    // The canvas size is in its own units, so multiplying by the scale must give back the screen
    // width: 1600 units at scale 2 fill 3200 pixels.
    EXPECT_NEAR(f.canvas->size().x * c.expected, c.screen.x, 1e-3f);
    const Vector2 p = f.canvas->ScreenToCanvas({100, 50});
    EXPECT_NEAR(p.x, 100 / c.expected, 1e-4f);
    // The two conversions must undo each other: at scale 2, (100, 50) becomes (50, 25) and
    // returns.
    const Vector2 back = f.canvas->CanvasToScreen(p);
    EXPECT_NEAR(back.x, 100, 1e-3f);
    EXPECT_NEAR(back.y, 50, 1e-3f);
  }
}

}  // namespace
