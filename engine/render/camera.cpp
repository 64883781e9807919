/*
 * Turns a camera's settings and transform into viewport sizes, view and projection matrices and
 * screen positions, and hands drawing to RenderSystem. Enabling registers the camera there and
 * disabling removes it. Sizes come from the target texture when there is one, otherwise from the
 * renderer's screen.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {
// Mirrors z to pass between the left-handed world and GL's camera space.
const Matrix4x4 kFlipZ = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}  // namespace

// At least 1, so aspect() never divides by zero. Without a renderer the width is taken as 1280: a
// rect width of 0.5 gives 640.
int Camera::pixelWidth() const {
  if (targetTexture) return std::max(1, static_cast<int>(std::lround(targetTexture->width() * rect.width)));
  const RenderSystem* rs = engine().GetSystem<RenderSystem>();
  const int w = rs ? rs->screenWidth() : 1280;
  return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}

int Camera::pixelHeight() const {
  if (targetTexture) return std::max(1, static_cast<int>(std::lround(targetTexture->height() * rect.height)));
  const RenderSystem* rs = engine().GetSystem<RenderSystem>();
  const int h = rs ? rs->screenHeight() : 720;
  return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::ProjectionFor(float aspect) const {
  const float a = aspect > 0.0f ? aspect : 1.0f;
  const float n = std::max(nearClipPlane, 1e-5f);
  // Keeps far beyond near, since equal planes would divide by zero in both projections.
  const float f = std::max(farClipPlane, n * 1.0001f);
  if (orthographic) {
    // Half the height: size 5 at aspect 2 shows 10 units up and 20 across.
    const float h = orthographicSize;
    return glm::orthoRH_NO(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspectiveRH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), a, n, f);
}

Matrix4x4 Camera::projectionMatrix() const { return ProjectionFor(aspect()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The conjugate of a unit quaternion is its inverse. Scale is left out, so a scaled parent does
  // not distort the view.
  const Matrix4x4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation())));
  return kFlipZ * inverseRotation * glm::translate(Matrix4x4(1.0f), -t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * eye;
  // Avoids dividing by zero for a point level with the camera.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float width = static_cast<float>(pixelWidth()), height = static_cast<float>(pixelHeight());
  float x0 = 0.0f, y0 = 0.0f;
  if (targetTexture) {
    x0 = rect.x * static_cast<float>(targetTexture->width());
    y0 = rect.y * static_cast<float>(targetTexture->height());
  } else if (const RenderSystem* rs = engine().GetSystem<RenderSystem>()) {
    x0 = rect.x * static_cast<float>(rs->screenWidth());
    y0 = rect.y * static_cast<float>(rs->screenHeight());
  }
  // Maps -1..1 to the viewport: 0 lands in its middle. Eye space looks down -z, so a point 10
  // units ahead has eye.z = -10 and returns 10; behind the camera z is negative.
  return {x0 + (clip.x / w * 0.5f + 0.5f) * width, y0 + (clip.y / w * 0.5f + 0.5f) * height, -eye.z};
}

bool Camera::Render() {
  RenderSystem* rs = engine().GetSystem<RenderSystem>();
  return rs && rs->RenderCamera(*this);
}

bool Camera::RenderCube(const std::shared_ptr<RenderTarget>& cube, int faceMask) {
  RenderSystem* rs = engine().GetSystem<RenderSystem>();
  return rs && cube && rs->RenderCube(*this, *cube, faceMask);
}

Camera* Camera::Main(const Engine& engine) {
  for (Camera* c : engine.FindAll<Camera>())
    if (c->isMain && c->enabled()) return c;
  return nullptr;
}

void Camera::OnEnable() {
  if (RenderSystem* rs = engine().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Camera::OnDisable() {
  if (RenderSystem* rs = engine().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
