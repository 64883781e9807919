#pragma once
// Camera: renders the objects of its culling mask every frame while enabled, into the
// window or a render target; Render() and RenderCube() draw on request.
//
// The world is left-handed (x right, y up, z forward). worldToCameraMatrix() is
// diag(1, 1, -1, 1) x inverse(the camera's world pose), so camera space is GL's
// (looking down -z) and projectionMatrix() maps it to GL clip space (z in -1..1).
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/gpu_handle.h"

namespace engine {

class Engine;
class RenderTarget;
class Shader;

enum class CameraClear : std::uint8_t { Color, DepthOnly, Nothing };

// Normalised viewport: fractions of the target, from the bottom left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

class Camera : public Component {
  CS_COMPONENT(Camera)

 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // degrees, vertical
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::Color;
  Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit i: objects on layer i are drawn
  std::shared_ptr<RenderTarget> targetTexture;  // null: the window
  int targetFace = 0;                           // cube face drawn each frame when the target is a cube
  ViewportRect rect;
  float depth = 0.0f;  // order among cameras of the same kind: lower draws first
  bool isMain = false;
  std::shared_ptr<Shader> replacementShader;  // draws every object with this shader (shadow maps)

  // Width over height of the viewport on its target (or on the window).
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;   // for aspect()
  Matrix4x4 ProjectionFor(float aspect) const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // Pixels from the bottom left of the target; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // Draws now into the target; false when there is no renderer or the target cannot be drawn into.
  bool Render();
  // Draws the faces of faceMask (bit i = face i: +X, -X, +Y, -Y, +Z, -Z) of a cube target
  // from the camera position with 90-degree square views; false on failure.
  bool RenderCube(const std::shared_ptr<RenderTarget>& cube, int faceMask = 63);

  // The first enabled camera flagged as main, in scene and hierarchy order; null when none.
  static Camera* Main(const Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  detail::RegistrySlot slot_;
};

}  // namespace engine
