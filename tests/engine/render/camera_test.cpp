// Camera matrices in the left-handed world, headless.
#include "engine/render/camera.h"

#include <glm/gtc/epsilon.hpp>

#include "engine/math/euler.h"
#include "engine/render/render_target.h"
#include "render_test_support.h"

namespace render_test {
namespace {

class CameraTest : public NullTest {};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Divides by w, so the same helper serves affine camera matrices and perspective projections.
Vector3 Apply(const Matrix4x4& m, const Vector3& p) {
  const Vector4 r = m * Vector4(p, 1.0f);
  return Vector3(r) / r.w;
}

TEST_F(CameraTest, WorldToCameraFlipsZOfTheInversePose) {
  // Yawed 90 degrees: looking down world +x, with its right along world -z.
  Camera* cam = scene().AddCamera("cam", {1, 2, 3}, EulerToQuaternion({0, 90, 0}));
  // The camera stands at (1, 2, 3) facing +x, so (6, 2, 3) lies 5 ahead and maps to z = -5, while
  // (1, 2, 2) lies one step along its right and maps to x = 1.
  const Matrix4x4 v = cam->worldToCameraMatrix();
  struct Case {
    Vector3 world;
    Vector3 camera;  // GL camera space: looking down -z
  };
  const Case cases[] = {
      {{6, 2, 3}, {0, 0, -5}},  // five ahead
      {{1, 2, 2}, {1, 0, 0}},   // to the right
      {{1, 4, 3}, {0, 2, 0}},   // above
      {{1, 2, 3}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Apply(v, c.world), c.camera));
  // The inverse pose has +z ahead; scaling z by -1 on the left turns that into GL's -z.
  const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
  const Matrix4x4 pose = cam->transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(glm::all(glm::epsilonEqual(v[i], (flip * glm::inverse(pose))[i], 1e-5f))) << "column " << i;
  EXPECT_TRUE(Near(Apply(cam->cameraToWorldMatrix(), {0, 0, -5}), {6, 2, 3}));
}

TEST_F(CameraTest, ProjectionsUseGlClipSpace) {
  Camera* cam = scene().AddCamera("cam", {0, 0, 0});
  // The field of view is left at its default, which the check further down expects to be 60
  // degrees.
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 100.0f;
  const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  EXPECT_NEAR(Apply(vp, {0, 0, 0.5f}).z, -1.0f, 1e-4f) << "near plane";
  EXPECT_NEAR(Apply(vp, {0, 0, 100.0f}).z, 1.0f, 1e-4f) << "far plane";
  // Half of 60 degrees gives the top edge: tan(30) * 10 is about 5.77 at distance 10, which must
  // land on y = 1.
  const float top = std::tan(glm::radians(30.0f)) * 10.0f;
  EXPECT_NEAR(Apply(vp, {0, top, 10.0f}).y, 1.0f, 1e-4f) << "60-degree vertical field";
  EXPECT_NEAR(cam->aspect(), 160.0f / 120.0f, 1e-6f) << "from the screen size";

  cam->orthographic = true;
  cam->orthographicSize = 2.0f;
  // The size of 2 is half the view height. A square target makes the half width 2 as well, so (2,
  // 2) on the near plane is the corner (1, 1, -1).
  cam->targetTexture = RenderTarget::Create2D(64);
  EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f) << "from the target";
  const Matrix4x4 ortho = cam->projectionMatrix() * cam->worldToCameraMatrix();
  EXPECT_TRUE(Near(Apply(ortho, {2, 2, 0.5f}), {1, 1, -1}));
  EXPECT_TRUE(Near(Apply(ortho, {-2, -2, 100.0f}), {-1, -1, 1}));
}

TEST_F(CameraTest, WorldToScreenPointInPixelsFromTheBottomLeft) {
  Camera* cam = scene().AddCamera("cam", {0, 0, -5});
  // The middle of the 160 by 120 screen is (80, 60), and z is the distance ahead of the camera,
  // here 5.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 0}), {80, 60, 5}));
  const Vector3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 80.0f);
  EXPECT_GT(upRight.y, 60.0f);
  // The right half of the screen starts at x = 80 and is 80 wide, so its centre moves to 80 + 40 =
  // 120.
  cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 0}), {120, 60, 5}));
}

}  // namespace
}  // namespace render_test
