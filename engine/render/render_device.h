#pragma once
// RenderDevice: the drawing server. A GL 3.3 core backend and a null backend
// (for headless runs) implement it; RenderSystem drives it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

class Window;

// Vertex streams of one mesh upload; empty spans are absent streams.
struct MeshData {
  std::span<const Vector3> positions;
  std::span<const Vector3> normals;
  std::span<const Vector4> tangents;
  std::span<const Color32> colors;
  std::span<const Vector2> uv0;
  std::span<const Vector2> uv1;
  std::span<const std::uint32_t> indices;
  std::uint32_t streams = 0;  // MeshStream bits to upload; the rest keep their device copy
  bool dynamic = false;       // rewritten often: orphan the buffers
};

enum MeshStream : std::uint32_t {
  kStreamPositions = 1u << 0,
  kStreamNormals = 1u << 1,
  kStreamTangents = 1u << 2,
  kStreamColors = 1u << 3,
  kStreamUv0 = 1u << 4,
  kStreamUv1 = 1u << 5,
  kStreamIndices = 1u << 6,
  kStreamAll = 0x7Fu,
};

struct TextureDef {
  int width = 1;
  int height = 1;
  TextureFormat format = TextureFormat::RGBA8;
  bool cube = false;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

struct TargetDef {
  int width = 1;
  int height = 1;
  TextureFormat format = TextureFormat::RGBA8;  // Depth: the target is a depth texture only
  int depthBits = 16;                           // 0, 16 or 24 (24 carries 8 stencil bits)
  bool cube = false;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

struct ProgramSource {
  std::string name;  // for messages
  std::string vertex;
  std::string fragment;
};

enum class UniformType : std::uint8_t { Float, Vec2, Vec3, Vec4, Mat4, Int, Sampler2D, SamplerCube, Other };

struct UniformInfo {
  std::string name;
  UniformType type = UniformType::Other;
};

// One resolved uniform value; `texture` is used by sampler uniforms only.
struct UniformValue {
  float f[16] = {};
  TextureId texture;
};

struct PassDef {
  TargetId target;  // null: the window
  int face = -1;    // cube face 0..5 (+X, -X, +Y, -Y, +Z, -Z) for cube targets
  PixelRect viewport;
  bool clearColor = true;
  bool clearDepth = true;
  Color clearValue{0, 0, 0, 1};
  bool frontFaceClockwise = true;  // false where the view is a mirror (cube faces)
  std::string_view label;          // camera name, for records and messages
};

struct DrawDef {
  ProgramId program;
  MeshId mesh;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  RenderState state;
  std::span<const UniformValue> uniforms;  // one per entry of Uniforms(program)
  bool scissor = false;
  PixelRect scissorRect;
  std::string_view label;  // object name, for records
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual const char* name() const = 0;
  virtual bool isNull() const { return false; }

  virtual MeshId CreateMesh() = 0;
  virtual void UploadMesh(MeshId mesh, const MeshData& data) = 0;
  virtual void DestroyMesh(MeshId mesh) = 0;

  virtual TextureId CreateTexture(const TextureDef& def) = 0;  // null when refused
  // Writes a region of one face (0 for 2D); rows bottom to top, tightly packed.
  virtual void UploadTexture(TextureId texture, int face, const PixelRect& region, const void* pixels) = 0;
  virtual void SetSampling(TextureId texture, FilterMode filter, WrapMode wrap) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  virtual TargetId CreateTarget(const TargetDef& def) = 0;  // null when refused
  virtual TextureId TargetTexture(TargetId target) const = 0;  // what binding the target samples
  virtual bool IsTargetLost(TargetId target) const = 0;       // contents gone (device reset)
  virtual void DestroyTarget(TargetId target) = 0;

  // Compiles and links; null with *error naming the program and the stage when that fails.
  virtual ProgramId CreateProgram(const ProgramSource& source, std::string* error) = 0;
  virtual const std::vector<UniformInfo>& Uniforms(ProgramId program) const = 0;
  virtual void DestroyProgram(ProgramId program) = 0;

  // Draws go between BeginPass and EndPass; EndPass only after a BeginPass that returned true.
  virtual bool BeginPass(const PassDef& pass) = 0;  // false: incomplete or failed target
  virtual void Draw(const DrawDef& draw) = 0;
  virtual void EndPass() = 0;

  // Reads back the window (null target) or a colour target's face; rect in pixels from the bottom left.
  virtual Image ReadPixels(TargetId target, int face, const PixelRect& rect) = 0;
  virtual DepthImage ReadDepth(TargetId target, const PixelRect& rect) = 0;

  // Waits until every command sent so far has been carried out (benchmarks).
  virtual void Finish() {}
};

// The GL 3.3 core backend over the current context; null when the context is too old.
std::unique_ptr<RenderDevice> CreateGlRenderDevice(std::string* error = nullptr);
// The GL backend when a window is given and works, else the null backend after one warning.
std::unique_ptr<RenderDevice> OpenRenderDevice(Window* window);

}  // namespace engine
