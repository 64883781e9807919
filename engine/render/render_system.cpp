#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

const char* const RenderSystem::kSunDirection = "cs_SunDirection";
const char* const RenderSystem::kSunColor = "cs_SunColor";
const char* const RenderSystem::kAmbientColor = "cs_AmbientColor";

namespace {

enum Builtin : std::int8_t {
  kNoBuiltin = 0,
  kObjectToWorld,
  kWorldToObject,
  kMatrixV,
  kMatrixP,
  kMatrixVP,
  kMatrixMVP,
  kCameraPosition,
  kTime,
  kScreenSize,
};

struct BuiltinName {
  const char* name;
  Builtin builtin;
};
constexpr BuiltinName kBuiltins[] = {
    {"cs_ObjectToWorld", kObjectToWorld}, {"cs_WorldToObject", kWorldToObject}, {"cs_MatrixV", kMatrixV},
    {"cs_MatrixP", kMatrixP},             {"cs_MatrixVP", kMatrixVP},           {"cs_MatrixMVP", kMatrixMVP},
    {"cs_CameraPosition", kCameraPosition}, {"cs_Time", kTime},               {"cs_ScreenSize", kScreenSize},
};

constexpr const char* kQuadVertex = R"(in vec3 cs_Position;
in vec4 cs_Color;
in vec2 cs_TexCoord0;
in vec2 cs_TexCoord1;
uniform mat4 cs_MatrixP;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  gl_Position = cs_MatrixP * vec4(cs_Position.xy, 0.0, 1.0);
  vUv = cs_TexCoord0;
  vColor = cs_Color;
  vMode = int(cs_TexCoord1.x + 0.5);
})";

constexpr const char* kQuadFragment = R"(uniform sampler2D cs_MainTex;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 cs_FragColor;
void main() {
  if (vMode == 2) {
    cs_FragColor = vColor;
  } else if (vMode == 1) {
    cs_FragColor = vec4(vColor.rgb, vColor.a * texture(cs_MainTex, vUv).r);
  } else {
    cs_FragColor = texture(cs_MainTex, vUv) * vColor;
  }
})";

// Camera space is GL's: the left-handed world's +z becomes -z.
const Matrix4x4 kFlipZ = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));

// Views of the six cube faces, chosen so that GL's cube lookup with a world direction
// returns what lies that way: a pixel at normalised (x, y) sees forward + x right + y up.
struct FaceBasis {
  Vector3 right, up, forward;
};
const FaceBasis kFaces[6] = {
    {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},   // +X
    {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},   // -X
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},     // +Y
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},   // -Y
    {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // +Z
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  // -Z
};

struct Plane {
  Vector3 n;
  float d;
};

// Clip-space planes of a view-projection matrix (x, y, z within -w..w).
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vector4 p[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (int i = 0; i < 6; ++i) out[i] = {Vector3(p[i]), p[i].w};
}

bool Intersects(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    const float r = glm::dot(b.extents, glm::abs(p.n));
    if (glm::dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

void CopyMatrix(const Matrix4x4& m, float* out) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m[c][r];
}

PixelRect ClipRect(const Vector2& lo, const Vector2& hi, int width, int height) {
  const int x0 = std::clamp(static_cast<int>(std::floor(lo.x)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::floor(lo.y)), 0, height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(hi.x)), x0, width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(hi.y)), y0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct RenderSystem::View {
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};
  Matrix4x4 viewProjection{1.0f};
  Vector3 position{0.0f};
  std::uint32_t mask = 0xFFFFFFFFu;
  Shader* replacement = nullptr;
  TargetId target;
  const Texture* targetTexture = nullptr;
  int face = -1;
  int targetWidth = 1;
  int targetHeight = 1;
  PixelRect viewport;
  bool clearColor = true;
  bool clearDepth = true;
  Color clearValue;
  bool frontFaceClockwise = true;
  std::string_view label;
};

struct RenderSystem::Item {
  int queue;
  float distance;  // squared, from the camera
  Shader* shader;
  Material* material;
  MeshRenderer* renderer;
  Mesh* mesh;
  int subMesh;
  std::uint32_t order;
};

std::unique_ptr<RenderDevice> OpenRenderDevice(Window* window) {
  if (window) {
    window->MakeCurrent();
    std::string error;
    if (auto gl = CreateGlRenderDevice(&error)) return gl;
    LogWarning("drawing is off: " + error);
  }
  return std::make_unique<NullRenderDevice>();
}

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderDevice> device, Window* window,
                           std::string shaderFolder)
    : engine_(engine),
      device_(device ? std::move(device) : std::make_unique<NullRenderDevice>()),
      window_(window),
      link_(std::make_shared<detail::GpuLink>()),
      shaders_(shaderFolder.empty() ? std::string(CS_ASSET_DIR) + "/shaders" : std::move(shaderFolder)) {
  link_->device = device_.get();
  for (const std::string& e : shaders_.loadErrors()) LogWarning("shaders: " + e);

  ShaderDef quad;
  quad.name = "engine/quad";
  quad.state = {.blend = BlendMode::Alpha, .depthTest = false, .depthWrite = false, .cull = CullMode::Off};
  quad.queue = kQueueTransparent;
  quad.vertexText = kQuadVertex;
  quad.fragmentText = kQuadFragment;
  quadShader_ = shaders_.Register(std::move(quad));
  quadMesh_ = std::make_unique<Mesh>("overlay quads");
  quadMesh_->MarkDynamic();
  quadMaterial_ = std::make_unique<Material>(quadShader_, "overlay");

  white_ = std::make_shared<Texture2D>(1, 1);
  white_->Fill({255, 255, 255, 255});
  whiteCube_ = std::make_shared<CubeTexture>(1);
  for (int f = 0; f < 6; ++f) whiteCube_->FillFace(f, {255, 255, 255, 255});

  SetSunDirection({0.0f, 1.0f, 0.0f});
  SetSunColor(Color::White());
  SetAmbientColor(ambient_);

  // Components enabled before the system existed.
  engine_.ForEachActiveComponent([this](Component& c) {
    if (auto* cam = dynamic_cast<Camera*>(&c)) Register(*cam);
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) Register(*r);
  });
}

RenderSystem::~RenderSystem() {
  // Drop our own resources first so the device frees them along with the rest.
  white_.reset();
  whiteCube_.reset();
  quadMesh_.reset();
  quadMaterial_.reset();
  ReleasePending();
}

int RenderSystem::screenWidth() const { return window_ ? window_->width() : screenWidth_; }
int RenderSystem::screenHeight() const { return window_ ? window_->height() : screenHeight_; }

void RenderSystem::SetScreenSize(int width, int height) {
  screenWidth_ = std::clamp(width, 1, 16384);
  screenHeight_ = std::clamp(height, 1, 16384);
}

void RenderSystem::SetSunDirection(const Vector3& towardSun) {
  const float len = glm::length(towardSun);
  if (!(len > 1e-6f)) return;
  sunDirection_ = towardSun / len;
  globals_.SetVector(kSunDirection, Vector4(sunDirection_, 0.0f));
}

void RenderSystem::SetSunColor(const Color& c) { globals_.SetColor(kSunColor, c); }

void RenderSystem::SetAmbientColor(const Color& c) {
  ambient_ = c;
  globals_.SetColor(kAmbientColor, c);
}

// --- Registration ------------------------------------------------------------------

void RenderSystem::Register(Camera& camera) {
  if (camera.slot_.index >= 0) return;
  camera.slot_.index = static_cast<int>(cameras_.size());
  cameras_.push_back({Ref<Camera>(&camera), nextSerial_++});
}

void RenderSystem::Unregister(Camera& camera) {
  int i = camera.slot_.index;
  camera.slot_.index = -1;
  if (i < 0 || i >= static_cast<int>(cameras_.size()) || cameras_[static_cast<std::size_t>(i)].camera.Get() != &camera) {
    auto it = std::find_if(cameras_.begin(), cameras_.end(), [&](const CameraEntry& e) { return e.camera.Get() == &camera; });
    if (it == cameras_.end()) return;
    i = static_cast<int>(it - cameras_.begin());
  }
  // Cameras are few: keep their order.
  cameras_.erase(cameras_.begin() + i);
  for (std::size_t k = static_cast<std::size_t>(i); k < cameras_.size(); ++k)
    if (Camera* c = cameras_[k].camera.Get()) c->slot_.index = static_cast<int>(k);
}

void RenderSystem::Register(MeshRenderer& renderer) {
  if (renderer.slot_.index >= 0) return;
  renderer.slot_.index = static_cast<int>(renderers_.size());
  renderers_.emplace_back(&renderer);
}

void RenderSystem::Unregister(MeshRenderer& renderer) {
  int i = renderer.slot_.index;
  renderer.slot_.index = -1;
  if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)].Get() != &renderer) {
    auto it = std::find_if(renderers_.begin(), renderers_.end(), [&](const Ref<MeshRenderer>& r) { return r.Get() == &renderer; });
    if (it == renderers_.end()) return;
    i = static_cast<int>(it - renderers_.begin());
  }
  renderers_[static_cast<std::size_t>(i)] = renderers_.back();
  renderers_.pop_back();
  if (static_cast<std::size_t>(i) < renderers_.size())
    if (MeshRenderer* moved = renderers_[static_cast<std::size_t>(i)].Get()) moved->slot_.index = i;
}

// --- Overlay -------------------------------------------------------------------------

int RenderSystem::AddOverlayDrawer(std::function<void(QuadBatch&)> draw, int order) {
  const int token = nextToken_++;
  overlayDrawers_.push_back({token, order, std::move(draw)});
  std::stable_sort(overlayDrawers_.begin(), overlayDrawers_.end(),
                   [](const OverlayDrawer& a, const OverlayDrawer& b) { return a.order < b.order; });
  return token;
}

void RenderSystem::RemoveOverlayDrawer(int token) {
  std::erase_if(overlayDrawers_, [token](const OverlayDrawer& d) { return d.token == token; });
}

// --- Frame ---------------------------------------------------------------------------

void RenderSystem::Draw() {
  ReleasePending();
  frame_ = {};
  const int sw = screenWidth(), sh = screenHeight();

  // The window starts black each frame, whatever the cameras cover.
  PassDef frame;
  frame.viewport = {0, 0, sw, sh};
  frame.label = "frame";
  if (device_->BeginPass(frame)) device_->EndPass();

  std::vector<std::pair<Camera*, std::uint64_t>> active;
  for (const CameraEntry& e : cameras_)
    if (Camera* c = e.camera.Get())
      if (c->isActiveAndEnabled()) active.emplace_back(c, e.serial);
  std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) {
    const bool ta = a.first->targetTexture != nullptr, tb = b.first->targetTexture != nullptr;
    if (ta != tb) return ta;  // cameras into textures first
    if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
    return a.second < b.second;
  });
  for (const auto& [camera, serial] : active) RenderCamera(*camera);

  const auto drawers = overlayDrawers_;  // a drawer may remove itself
  for (const OverlayDrawer& d : drawers) {
    try {
      d.draw(overlay_);
    } catch (const std::exception& e) {
      LogError(std::string("overlay drawer failed: ") + e.what());
    }
  }
  DrawBatch(overlay_, {}, sw, sh, nullptr);
  overlay_.Clear();

  if (!captures_.empty()) {
    const auto captures = std::move(captures_);
    captures_.clear();
    const Image frame = ReadScreen();
    for (const auto& done : captures) done(frame);
  }
  if (window_) window_->SwapBuffers();
  lastFrame_ = frame_;
}

void RenderSystem::CaptureNextFrame(std::function<void(const Image&)> done) { captures_.push_back(std::move(done)); }

void RenderSystem::RequestScreenshot(std::string pngPath) {
  CaptureNextFrame([path = std::move(pngPath)](const Image& img) {
    if (!img.WritePng(path)) LogError("screenshot could not be written to '" + path + "'");
  });
}

Image RenderSystem::ReadScreen() { return device_->ReadPixels({}, -1, {0, 0, screenWidth(), screenHeight()}); }

Image RenderSystem::ReadTarget(RenderTarget& target, int face) {
  if (target.format() == TextureFormat::Depth || !EnsureTarget(target)) return {};
  return device_->ReadPixels({target.gpu_.index(), target.gpu_.generation()}, target.isCube() ? face : -1,
                             {0, 0, target.width(), target.height()});
}

DepthImage RenderSystem::ReadDepth(RenderTarget& target) {
  if (target.format() != TextureFormat::Depth || !EnsureTarget(target)) return {};
  return device_->ReadDepth({target.gpu_.index(), target.gpu_.generation()}, {0, 0, target.width(), target.height()});
}

// --- Cameras -------------------------------------------------------------------------

RenderSystem::View RenderSystem::MakeView(const Camera& camera, RenderTarget* target, int face, bool cubeFace) {
  View v;
  v.targetWidth = target ? target->width() : screenWidth();
  v.targetHeight = target ? target->height() : screenHeight();
  v.position = camera.transform().position();
  if (cubeFace) {
    const FaceBasis& b = kFaces[face];
    // Rows: right, up, backward; the face is seen as in a mirror, so its winding flips.
    Matrix4x4 r(1.0f);
    for (int c = 0; c < 3; ++c) {
      r[c][0] = b.right[c];
      r[c][1] = b.up[c];
      r[c][2] = -b.forward[c];
    }
    v.view = r * glm::translate(Matrix4x4(1.0f), -v.position);
    v.projection = glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, camera.nearClipPlane, camera.farClipPlane);
    v.viewport = {0, 0, v.targetWidth, v.targetHeight};
    v.frontFaceClockwise = false;
    v.face = face;
  } else {
    const ViewportRect& rc = camera.rect;
    const int x0 = std::clamp(static_cast<int>(std::lround(rc.x * v.targetWidth)), 0, v.targetWidth);
    const int y0 = std::clamp(static_cast<int>(std::lround(rc.y * v.targetHeight)), 0, v.targetHeight);
    const int x1 = std::clamp(static_cast<int>(std::lround((rc.x + rc.width) * v.targetWidth)), x0, v.targetWidth);
    const int y1 = std::clamp(static_cast<int>(std::lround((rc.y + rc.height) * v.targetHeight)), y0, v.targetHeight);
    v.viewport = {x0, y0, x1 - x0, y1 - y0};
    v.view = camera.worldToCameraMatrix();
    const float aspect = v.viewport.height > 0 ? static_cast<float>(v.viewport.width) / v.viewport.height : 1.0f;
    v.projection = camera.ProjectionFor(aspect);
    v.face = target && target->isCube() ? std::clamp(camera.targetFace, 0, 5) : -1;
  }
  v.viewProjection = v.projection * v.view;
  v.mask = camera.cullingMask;
  v.replacement = camera.replacementShader.get();
  if (target) v.target = {target->gpu_.index(), target->gpu_.generation()};
  v.targetTexture = target;
  v.clearColor = camera.clearFlags == CameraClear::Color;
  v.clearDepth = camera.clearFlags != CameraClear::Nothing;
  v.clearValue = camera.backgroundColor;
  v.label = camera.gameObject().name();
  return v;
}

bool RenderSystem::RenderCamera(Camera& camera) {
  RenderTarget* target = camera.targetTexture.get();
  if (target && !EnsureTarget(*target)) return false;
  if (target && target->isCube()) return RenderView(MakeView(camera, target, std::clamp(camera.targetFace, 0, 5), true));
  return RenderView(MakeView(camera, target, -1, false));
}

bool RenderSystem::RenderCube(Camera& camera, RenderTarget& cube, int faceMask) {
  if (!cube.isCube()) {
    LogOnce("RenderCube needs a cube target; '" + cube.name + "' is 2D");
    return false;
  }
  if (!EnsureTarget(cube)) return false;
  for (int face = 0; face < 6; ++face)
    if ((faceMask >> face) & 1)
      if (!RenderView(MakeView(camera, &cube, face, true))) return false;
  return true;
}

bool RenderSystem::RenderView(const View& v) {
  PassDef pass;
  pass.target = v.target;
  pass.face = v.face;
  pass.viewport = v.viewport;
  pass.clearColor = v.clearColor;
  pass.clearDepth = v.clearDepth;
  pass.clearValue = v.clearValue;
  pass.frontFaceClockwise = v.frontFaceClockwise;
  pass.label = v.label;
  if (v.viewport.width <= 0 || v.viewport.height <= 0) return true;  // nothing to draw into
  if (!device_->BeginPass(pass)) return false;
  ++frame_.passes;

  Plane planes[6];
  FrustumPlanes(v.viewProjection, planes);
  items_.clear();
  std::uint32_t order = 0;
  for (std::size_t i = 0; i < renderers_.size();) {
    MeshRenderer* r = renderers_[i].Get();
    if (!r) {  // destroyed without a disable notice
      renderers_[i] = renderers_.back();
      renderers_.pop_back();
      if (i < renderers_.size())
        if (MeshRenderer* moved = renderers_[i].Get()) moved->slot_.index = static_cast<int>(i);
      continue;
    }
    ++i;
    if (!r->isActiveAndEnabled()) continue;
    const int layer = r->gameObject().layer();
    if (!((v.mask >> layer) & 1u)) continue;
    Mesh* mesh = r->mesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const Bounds wb = r->worldBounds();
    if (!Intersects(planes, wb)) {
      ++frame_.culled;
      continue;
    }
    const Vector3 d = wb.center - v.position;
    const float dist = glm::dot(d, d);
    const int subMeshes = std::min(mesh->subMeshCount(), static_cast<int>(r->materials.size()));
    for (int s = 0; s < subMeshes; ++s) {
      Material* m = r->materials[static_cast<std::size_t>(s)].get();
      if (!m) continue;
      Shader* shader = v.replacement ? v.replacement : m->shader().get();
      if (!shader) continue;
      const int queue = v.replacement ? shader->queue() : m->queue();
      items_.push_back({queue, dist, shader, m, r, mesh, s, order++});
    }
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= (kQueueOpaque + kQueueTransparent) / 2) {  // transparent: back to front
      if (a.distance != b.distance) return a.distance > b.distance;
    } else {  // opaque: group by shader and material to save state changes
      if (a.shader != b.shader) return a.shader < b.shader;
      if (a.material != b.material) return a.material < b.material;
    }
    return a.order < b.order;
  });
  for (const Item& it : items_) {
    const Matrix4x4 model = it.renderer->worldSpace ? Matrix4x4(1.0f) : it.renderer->localToWorldMatrix();
    const RenderState state = v.replacement ? v.replacement->state() : it.material->state();
    DrawMesh(v, *it.mesh, it.subMesh, *it.material, *it.shader, model, state, it.renderer->gameObject().name());
  }
  device_->EndPass();
  return true;
}

// --- Draws ---------------------------------------------------------------------------

void RenderSystem::DrawMesh(const View& v, Mesh& mesh, int subMesh, const Material& material, Shader& shader,
                            const Matrix4x4& objectToWorld, RenderState state, std::string_view label, bool scissor,
                            const PixelRect& scissorRect) {
  const MeshId meshId = EnsureMesh(mesh);
  if (!meshId) return;
  const auto s = static_cast<std::size_t>(subMesh);
  if (subMesh < 0 || s + 1 >= mesh.uploadedOffsets_.size()) return;
  const std::uint32_t first = mesh.uploadedOffsets_[s];
  const std::uint32_t count = mesh.uploadedOffsets_[s + 1] - first;
  if (count == 0) return;
  const ProgramId program = EnsureProgram(shader);
  if (!program) return;
  const std::vector<UniformInfo>& infos = device_->Uniforms(program);
  ResolveUniforms(v, shader, infos, material, objectToWorld);
  DrawDef d;
  d.program = program;
  d.mesh = meshId;
  d.firstIndex = first;
  d.indexCount = count;
  d.state = state;
  d.uniforms = uniformScratch_;
  d.scissor = scissor;
  d.scissorRect = scissorRect;
  d.label = label;
  device_->Draw(d);
  ++frame_.draws;
  frame_.triangles += count / 3;
}

void RenderSystem::ResolveUniforms(const View& v, const Shader& shader, const std::vector<UniformInfo>& infos,
                                   const Material& material, const Matrix4x4& model) {
  uniformScratch_.assign(infos.size(), UniformValue{});
  const std::size_t n = std::min(infos.size(), shader.uniformSources_.size());
  for (std::size_t i = 0; i < n; ++i) {
    UniformValue& u = uniformScratch_[i];
    const UniformSource& src = shader.uniformSources_[i];
    const UniformType type = infos[i].type;
    switch (src.builtin) {
      case kObjectToWorld: CopyMatrix(model, u.f); continue;
      case kWorldToObject: CopyMatrix(glm::inverse(model), u.f); continue;
      case kMatrixV: CopyMatrix(v.view, u.f); continue;
      case kMatrixP: CopyMatrix(v.projection, u.f); continue;
      case kMatrixVP: CopyMatrix(v.viewProjection, u.f); continue;
      case kMatrixMVP: CopyMatrix(v.viewProjection * model, u.f); continue;
      case kCameraPosition:
        u.f[0] = v.position.x;
        u.f[1] = v.position.y;
        u.f[2] = v.position.z;
        u.f[3] = 1.0f;
        continue;
      case kTime: {
        const Time& t = engine_.time();
        u.f[0] = static_cast<float>(t.time());
        u.f[1] = static_cast<float>(t.deltaTime());
        u.f[2] = static_cast<float>(t.realtimeSinceStartup());
        u.f[3] = static_cast<float>(t.frameCount());
        continue;
      }
      case kScreenSize:
        u.f[0] = static_cast<float>(v.targetWidth);
        u.f[1] = static_cast<float>(v.targetHeight);
        u.f[2] = 1.0f / static_cast<float>(std::max(v.targetWidth, 1));
        u.f[3] = 1.0f / static_cast<float>(std::max(v.targetHeight, 1));
        continue;
      default: break;
    }
    if (src.property == 0) continue;
    const PropertyId id = PropertyId::FromValue(src.property);
    const PropertyValue* pv = material.properties().Find(id);
    if (!pv) pv = globals_.Find(id);
    if (type == UniformType::Sampler2D || type == UniformType::SamplerCube) {
      Texture* t = nullptr;
      if (pv)
        if (const auto* tp = std::get_if<std::shared_ptr<Texture>>(pv)) t = tp->get();
      const TextureShape want = type == UniformType::SamplerCube ? TextureShape::Cube : TextureShape::Flat;
      // A missing texture, the wrong kind, or the target being drawn into: the default.
      if (!t || t->shape() != want || t == v.targetTexture)
        t = want == TextureShape::Cube ? static_cast<Texture*>(whiteCube_.get()) : white_.get();
      u.texture = EnsureTexture(*t);
      continue;
    }
    if (pv) {
      if (const float* f = std::get_if<float>(pv)) {
        u.f[0] = *f;
      } else if (const Vector4* vec = std::get_if<Vector4>(pv)) {
        u.f[0] = vec->x;
        u.f[1] = vec->y;
        u.f[2] = vec->z;
        u.f[3] = vec->w;
      } else if (const Matrix4x4* m = std::get_if<Matrix4x4>(pv)) {
        CopyMatrix(*m, u.f);
      }
      continue;
    }
    if (type == UniformType::Mat4) {
      CopyMatrix(Matrix4x4(1.0f), u.f);
    } else if (src.hasDefault) {
      for (int k = 0; k < 4; ++k) u.f[k] = src.defaultValue[k];
    } else if (src.scaleOffset) {
      u.f[0] = 1.0f;
      u.f[1] = 1.0f;
    }
  }
}

bool RenderSystem::DrawQuads(const QuadBatch& batch, RenderTarget* target) {
  if (!target) return DrawBatch(batch, {}, screenWidth(), screenHeight(), nullptr);
  if (!EnsureTarget(*target)) return false;
  return DrawBatch(batch, {target->gpu_.index(), target->gpu_.generation()}, target->width(), target->height(), target);
}

bool RenderSystem::DrawBatch(const QuadBatch& batch, TargetId target, int width, int height,
                             const Texture* targetTexture) {
  if (batch.empty()) return true;
  const std::vector<QuadVertex>& qv = batch.vertices();
  std::vector<Vector3> positions(qv.size());
  std::vector<Vector2> uvs(qv.size()), modes(qv.size());
  std::vector<Color32> colors(qv.size());
  for (std::size_t i = 0; i < qv.size(); ++i) {
    positions[i] = Vector3(qv[i].position, 0.0f);
    uvs[i] = qv[i].uv;
    colors[i] = qv[i].color;
    modes[i] = Vector2(static_cast<float>(batch.modes()[i / 4]), 0.0f);
  }
  Mesh& mesh = *quadMesh_;
  mesh.SetVertices(positions);
  mesh.SetUv(0, uvs);
  mesh.SetUv(1, modes);
  mesh.SetColors32(colors);
  const auto& runs = batch.runs();
  mesh.SetSubMeshCount(static_cast<int>(runs.size()));
  std::vector<std::uint32_t> indices;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    indices.clear();
    for (std::uint32_t q = runs[r].firstQuad; q < runs[r].firstQuad + runs[r].quadCount; ++q) {
      const std::uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh.SetTriangles(indices, static_cast<int>(r));
  }

  View v;
  v.projection = glm::orthoRH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  v.viewProjection = v.projection;
  v.target = target;
  v.targetTexture = targetTexture;
  v.targetWidth = width;
  v.targetHeight = height;
  v.viewport = {0, 0, width, height};
  PassDef pass;
  pass.target = target;
  pass.viewport = v.viewport;
  pass.clearColor = false;
  pass.clearDepth = false;
  pass.label = "quads";
  if (!device_->BeginPass(pass)) return false;
  ++frame_.passes;
  static const PropertyId kMainTex("cs_MainTex");
  for (std::size_t r = 0; r < runs.size(); ++r) {
    quadMaterial_->SetTexture(kMainTex, runs[r].texture);
    const PixelRect clip = runs[r].clipped ? ClipRect(runs[r].clipMin, runs[r].clipMax, width, height) : PixelRect{};
    if (runs[r].clipped && (clip.width == 0 || clip.height == 0)) continue;
    DrawMesh(v, mesh, static_cast<int>(r), *quadMaterial_, *quadShader_, Matrix4x4(1.0f), quadShader_->state(),
             "quads", runs[r].clipped, clip);
  }
  quadMaterial_->SetTexture(kMainTex, nullptr);
  device_->EndPass();
  return true;
}

// --- Device copies -------------------------------------------------------------------

MeshId RenderSystem::EnsureMesh(Mesh& mesh) {
  const bool on = mesh.gpu_.IsOn(link_.get());
  if (on && mesh.gpu_.version == mesh.version_)
    return mesh.drawable_ ? MeshId{mesh.gpu_.index(), mesh.gpu_.generation()} : MeshId{};
  std::uint32_t streams = mesh.dirtyStreams_;
  if (!on) {
    const MeshId made = device_->CreateMesh();
    if (!made) return {};
    mesh.gpu_.Set(link_, detail::GpuKind::Mesh, made.index, made.generation);
    streams = kStreamAll;
  }
  const MeshId id{mesh.gpu_.index(), mesh.gpu_.generation()};
  const std::size_t n = mesh.positions_.size();
  if (static_cast<int>(n) != mesh.uploadedVertexCount_) streams = kStreamAll;

  auto fits = [&](std::size_t size, const char* what) {
    if (size == 0 || size == n) return true;
    LogOnce("mesh '" + mesh.name + "': " + what + " has " + std::to_string(size) + " entries for " +
            std::to_string(n) + " vertices; it is left out");
    return false;
  };
  MeshData d;
  d.positions = mesh.positions_;
  if (fits(mesh.normals_.size(), "normals")) d.normals = mesh.normals_;
  if (fits(mesh.tangents_.size(), "tangents")) d.tangents = mesh.tangents_;
  if (fits(mesh.colors_.size(), "colours")) d.colors = mesh.colors_;
  if (fits(mesh.uv0_.size(), "uv0")) d.uv0 = mesh.uv0_;
  if (fits(mesh.uv1_.size(), "uv1")) d.uv1 = mesh.uv1_;

  bool drawable = mesh.drawable_;
  std::vector<std::uint32_t> indices;
  if (streams & kStreamIndices) {
    mesh.uploadedOffsets_.assign(1, 0);
    indices.reserve(mesh.indexCount());
    for (const auto& list : mesh.subMeshes_) {
      indices.insert(indices.end(), list.begin(), list.end());
      mesh.uploadedOffsets_.push_back(static_cast<std::uint32_t>(indices.size()));
    }
    drawable = std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
    if (!drawable) {
      LogOnce("mesh '" + mesh.name + "': a triangle index is past its " + std::to_string(n) +
              " vertices; it is not drawn");
      indices.clear();
    }
    d.indices = indices;
  }
  d.streams = streams;
  d.dynamic = mesh.dynamic_;
  device_->UploadMesh(id, d);
  mesh.uploadedVertexCount_ = static_cast<int>(n);
  mesh.dirtyStreams_ = 0;
  mesh.gpu_.version = mesh.version_;
  mesh.drawable_ = drawable && n > 0;
  return mesh.drawable_ ? id : MeshId{};
}

TextureId RenderSystem::EnsureTexture(Texture& texture) {
  if (auto* rt = dynamic_cast<RenderTarget*>(&texture)) {
    if (!EnsureTarget(*rt)) return {};
    const TextureId id = device_->TargetTexture({rt->gpu_.index(), rt->gpu_.generation()});
    if (rt->uploadedFilter_ != rt->filter || rt->uploadedWrap_ != rt->wrap) {
      device_->SetSampling(id, rt->filter, rt->wrap);
      rt->uploadedFilter_ = rt->filter;
      rt->uploadedWrap_ = rt->wrap;
    }
    return id;
  }
  detail::GpuHandle& gpu = texture.gpu_;
  const bool on = gpu.IsOn(link_.get());
  if (!on) {
    TextureDef def;
    def.width = texture.width();
    def.height = texture.height();
    def.format = texture.format();
    def.cube = texture.shape() == TextureShape::Cube;
    def.filter = texture.filter;
    def.wrap = texture.wrap;
    const TextureId made = device_->CreateTexture(def);
    if (!made) {
      LogOnce("texture '" + texture.name + "' could not be made on the device");
      return {};
    }
    gpu.Set(link_, detail::GpuKind::Texture, made.index, made.generation);
    texture.uploadedFilter_ = texture.filter;
    texture.uploadedWrap_ = texture.wrap;
  }
  const TextureId id{gpu.index(), gpu.generation()};
  if (!on || gpu.version != texture.version_) {
    if (auto* t2 = dynamic_cast<Texture2D*>(&texture)) {
      PixelRect r = on ? t2->dirty_ : PixelRect{0, 0, t2->width(), t2->height()};
      if (r.width > 0 && r.height > 0) {
        const std::size_t c = static_cast<std::size_t>(t2->channels());
        if (r.x == 0 && r.width == t2->width()) {  // whole rows: upload in place
          device_->UploadTexture(id, 0, r, t2->data_.data() + static_cast<std::size_t>(r.y) * r.width * c);
        } else {
          std::vector<std::uint8_t> part(static_cast<std::size_t>(r.width) * r.height * c);
          for (int y = 0; y < r.height; ++y)
            std::copy_n(t2->data_.data() + (static_cast<std::size_t>(r.y + y) * t2->width() + r.x) * c,
                        static_cast<std::size_t>(r.width) * c, part.data() + static_cast<std::size_t>(y) * r.width * c);
          device_->UploadTexture(id, 0, r, part.data());
        }
      }
      t2->dirty_ = {};
    } else if (auto* cube = dynamic_cast<CubeTexture*>(&texture)) {
      for (int f = 0; f < 6; ++f) device_->UploadTexture(id, f, {0, 0, cube->width(), cube->height()}, cube->faces_[f].data());
    }
    gpu.version = texture.version_;
  }
  if (texture.uploadedFilter_ != texture.filter || texture.uploadedWrap_ != texture.wrap) {
    device_->SetSampling(id, texture.filter, texture.wrap);
    texture.uploadedFilter_ = texture.filter;
    texture.uploadedWrap_ = texture.wrap;
  }
  return id;
}

bool RenderSystem::EnsureTarget(RenderTarget& target) {
  detail::GpuHandle& gpu = target.gpu_;
  if (gpu.IsOn(link_.get())) {
    if (!device_->IsTargetLost({gpu.index(), gpu.generation()}) && gpu.version == target.version_) return true;
    gpu.Release();
  } else if (gpu.valid()) {
    gpu.Release();  // made by another renderer
  }
  TargetDef def;
  def.width = target.width();
  def.height = target.height();
  def.format = target.format();
  def.depthBits = target.depthBits();
  def.cube = target.isCube();
  def.filter = target.filter;
  def.wrap = target.wrap;
  const TargetId made = device_->CreateTarget(def);
  if (!made) {
    LogOnce("render target '" + target.name + "' (" + std::to_string(target.width()) + " x " +
            std::to_string(target.height()) + ") could not be made on the device");
    return false;
  }
  gpu.Set(link_, detail::GpuKind::Target, made.index, made.generation);
  gpu.version = target.version_;
  target.uploadedFilter_ = target.filter;
  target.uploadedWrap_ = target.wrap;
  return ClearTarget(target);
}

bool RenderSystem::ClearTarget(RenderTarget& target) {
  const TargetId id{target.gpu_.index(), target.gpu_.generation()};
  const int faces = target.isCube() ? 6 : 1;
  for (int f = 0; f < faces; ++f) {
    PassDef pass;
    pass.target = id;
    pass.face = target.isCube() ? f : -1;
    pass.viewport = {0, 0, target.width(), target.height()};
    pass.clearColor = target.format() != TextureFormat::Depth;
    pass.clearValue = Color::Clear();
    pass.label = "clear";
    if (!device_->BeginPass(pass)) return false;
    device_->EndPass();
  }
  return true;
}

ProgramId RenderSystem::EnsureProgram(Shader& shader) {
  if (shader.failed_) return {};
  if (shader.program_.IsOn(link_.get())) return {shader.program_.index(), shader.program_.generation()};
  std::string vs, fs, error;
  ProgramId id;
  if (shaders_.BuildSources(shader, &vs, &fs, &error)) {
    std::string label = shader.name();
    if (!shader.def().defines.empty()) {
      label += " [";
      for (std::size_t i = 0; i < shader.def().defines.size(); ++i) label += (i ? " " : "") + shader.def().defines[i];
      label += "]";
    }
    id = device_->CreateProgram({label, vs, fs}, &error);
  }
  if (!id) {
    shader.failed_ = true;
    shader.error_ = error;
    LogError(error);
    return {};
  }
  shader.program_.Set(link_, detail::GpuKind::Program, id.index, id.generation);
  const std::vector<UniformInfo>& infos = device_->Uniforms(id);
  shader.uniformSources_.assign(infos.size(), {});
  for (std::size_t i = 0; i < infos.size(); ++i) {
    UniformSource& s = shader.uniformSources_[i];
    const std::string& name = infos[i].name;
    for (const BuiltinName& b : kBuiltins)
      if (name == b.name) s.builtin = b.builtin;
    if (s.builtin == kNoBuiltin && infos[i].type != UniformType::Other) {
      s.property = PropertyId(name).value();
      s.scaleOffset = infos[i].type == UniformType::Vec4 && name.size() > 3 && name.ends_with("_ST");
      const auto d = shader.def().defaults.find(name);
      if (d != shader.def().defaults.end()) {
        s.hasDefault = true;
        s.defaultValue = d->second;
      }
    }
  }
  return id;
}

bool RenderSystem::CompileShader(Shader& shader, std::string* error) {
  const bool ok = static_cast<bool>(EnsureProgram(shader));
  if (!ok && error) *error = shader.error_;
  return ok;
}

void RenderSystem::ReleasePending() {
  auto released = std::move(link_->released);
  link_->released.clear();
  for (const detail::GpuRelease& r : released) {
    switch (r.kind) {
      case detail::GpuKind::Mesh: device_->DestroyMesh({r.index, r.generation}); break;
      case detail::GpuKind::Texture: device_->DestroyTexture({r.index, r.generation}); break;
      case detail::GpuKind::Target: device_->DestroyTarget({r.index, r.generation}); break;
      case detail::GpuKind::Program: device_->DestroyProgram({r.index, r.generation}); break;
    }
  }
}

void RenderSystem::LogOnce(const std::string& message) {
  if (std::find(logged_.begin(), logged_.end(), message) != logged_.end()) return;
  if (logged_.size() < 256) logged_.push_back(message);
  LogWarning(message);
}

}  // namespace engine
