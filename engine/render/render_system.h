#pragma once
// RenderSystem: the drawing server in the frame loop. Draw() renders every enabled
// camera (those with a render target first, then by depth), then the 2D overlay,
// takes the requested screenshots and presents the window.
//
// Built-in uniforms every shader may declare: cs_ObjectToWorld, cs_WorldToObject,
// cs_MatrixV (world to camera), cs_MatrixP, cs_MatrixVP, cs_MatrixMVP (mat4);
// cs_CameraPosition (vec4, w = 1); cs_Time (game time, delta time, real time, frame);
// cs_ScreenSize (target width, height, 1/width, 1/height). Global values named
// cs_SunDirection (toward the sun, w = 0), cs_SunColor and cs_AmbientColor light the
// game's shaders.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/material.h"
#include "engine/render/quad_batch.h"
#include "engine/render/render_device.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"

namespace engine {

class Camera;
class CubeTexture;
class MeshRenderer;
class RenderTarget;
class Texture;
class Texture2D;
class Window;

class RenderSystem : public EngineSystem {
 public:
  // window: where window cameras draw and what Draw() presents; null for headless runs
  // (the screen size then comes from SetScreenSize). shaderFolder: empty for assets/shaders.
  RenderSystem(Engine& engine, std::unique_ptr<RenderDevice> device, Window* window = nullptr,
               std::string shaderFolder = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  Engine& engine() const { return engine_; }
  RenderDevice& device() const { return *device_; }
  ShaderLibrary& shaders() { return shaders_; }
  const ShaderLibrary& shaders() const { return shaders_; }

  int screenWidth() const;   // pixels
  int screenHeight() const;  // pixels
  void SetScreenSize(int width, int height);  // without a window (1280 x 720 until set)

  // --- Global shader values: seen by every material that does not set its own ---
  void SetGlobalFloat(PropertyId id, float v) { globals_.SetFloat(id, v); }
  void SetGlobalVector(PropertyId id, const Vector4& v) { globals_.SetVector(id, v); }
  void SetGlobalColor(PropertyId id, const Color& c) { globals_.SetColor(id, c); }
  void SetGlobalMatrix(PropertyId id, const Matrix4x4& m) { globals_.SetMatrix(id, m); }
  void SetGlobalTexture(PropertyId id, std::shared_ptr<Texture> t) { globals_.SetTexture(id, std::move(t)); }
  const PropertyBlock& globals() const { return globals_; }

  void SetSunDirection(const Vector3& towardSun);  // normalised; zero is ignored
  Vector3 sunDirection() const { return sunDirection_; }
  void SetSunColor(const Color& c);
  void SetAmbientColor(const Color& c);
  Color ambientColor() const { return ambient_; }

  // --- Drawing on request ------------------------------------------------------
  bool RenderCamera(Camera& camera);  // false when its target cannot be drawn into
  bool RenderCube(Camera& camera, RenderTarget& cube, int faceMask);
  // Draws a quad batch over the target's contents (null: the window).
  bool DrawQuads(const QuadBatch& batch, RenderTarget* target = nullptr);
  // Quads for this frame's overlay; drawn after the cameras, then cleared.
  QuadBatch& overlay() { return overlay_; }
  // Called every frame, lower order first, to add quads to the overlay; returns a token.
  int AddOverlayDrawer(std::function<void(QuadBatch&)> draw, int order = 0);
  void RemoveOverlayDrawer(int token);

  // Compiles the shader's program now; false with *error (also logged) when it fails.
  bool CompileShader(Shader& shader, std::string* error = nullptr);
  // Makes the target's device copy; false when the device refuses it.
  bool EnsureTarget(RenderTarget& target);

  // --- Reading back ------------------------------------------------------------
  Image ReadScreen();  // the window as drawn so far this frame (before present)
  Image ReadTarget(RenderTarget& target, int face = 0);  // colour targets; empty for depth ones
  DepthImage ReadDepth(RenderTarget& target);            // depth targets; empty otherwise
  // After the overlay of the next Draw and before it presents.
  void CaptureNextFrame(std::function<void(const Image&)> done);
  void RequestScreenshot(std::string pngPath);

  void Draw() override;

  struct FrameStats {
    int passes = 0;
    int draws = 0;
    int culled = 0;
    std::int64_t triangles = 0;
  };
  const FrameStats& lastFrame() const { return lastFrame_; }

  // Components register themselves while enabled and active.
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(MeshRenderer& renderer);
  void Unregister(MeshRenderer& renderer);
  std::size_t cameraCount() const { return cameras_.size(); }

  static const char* const kSunDirection;  // "cs_SunDirection"
  static const char* const kSunColor;      // "cs_SunColor"
  static const char* const kAmbientColor;  // "cs_AmbientColor"

 private:
  struct View;
  struct Item;

  MeshId EnsureMesh(Mesh& mesh);
  TextureId EnsureTexture(Texture& texture);
  ProgramId EnsureProgram(Shader& shader);
  bool ClearTarget(RenderTarget& target);
  void ReleasePending();
  View MakeView(const Camera& camera, RenderTarget* target, int face, bool cubeFace);
  bool RenderView(const View& view);
  void DrawMesh(const View& view, Mesh& mesh, int subMesh, const Material& material, Shader& shader,
                const Matrix4x4& objectToWorld, RenderState state, std::string_view label, bool scissor = false,
                const PixelRect& scissorRect = {});
  void ResolveUniforms(const View& view, const Shader& shader, const std::vector<UniformInfo>& infos,
                       const Material& material, const Matrix4x4& objectToWorld);
  bool DrawBatch(const QuadBatch& batch, TargetId target, int width, int height, const Texture* targetTexture);
  void LogOnce(const std::string& message);

  Engine& engine_;
  std::unique_ptr<RenderDevice> device_;
  Window* window_;
  std::shared_ptr<detail::GpuLink> link_;
  ShaderLibrary shaders_;
  PropertyBlock globals_;
  Vector3 sunDirection_{0.0f, 1.0f, 0.0f};
  Color ambient_{0.2f, 0.2f, 0.2f, 1.0f};
  int screenWidth_ = 1280;
  int screenHeight_ = 720;

  struct CameraEntry {
    Ref<Camera> camera;
    std::uint64_t serial;  // registration order, to keep equal depths stable
  };
  std::vector<CameraEntry> cameras_;
  std::vector<Ref<MeshRenderer>> renderers_;
  std::uint64_t nextSerial_ = 1;

  std::shared_ptr<Texture2D> white_;
  std::shared_ptr<CubeTexture> whiteCube_;
  std::shared_ptr<Shader> quadShader_;
  std::unique_ptr<Mesh> quadMesh_;
  std::unique_ptr<Material> quadMaterial_;

  QuadBatch overlay_;
  struct OverlayDrawer {
    int token;
    int order;
    std::function<void(QuadBatch&)> draw;
  };
  std::vector<OverlayDrawer> overlayDrawers_;
  int nextToken_ = 1;
  std::vector<std::function<void(const Image&)>> captures_;

  FrameStats frame_;
  FrameStats lastFrame_;
  std::vector<Item> items_;
  std::vector<UniformValue> uniformScratch_;
  std::vector<std::string> logged_;
};

}  // namespace engine
