// The OpenGL 3.3 core backend (through libepoxy). Only this file sees GL types.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

// Attribute locations shared with the shaders (declared in assets/shaders/common.glsl).
constexpr GLuint kPositionLocation = 0;
constexpr GLuint kNormalLocation = 1;
constexpr GLuint kTangentLocation = 2;
constexpr GLuint kColorLocation = 3;
constexpr GLuint kUv0Location = 4;
constexpr GLuint kUv1Location = 5;
// The order matters: the index of a name is its attribute location. CreateProgram binds name i to
// location i, and GlMesh::vbo uses the same index.
constexpr const char* kAttributeNames[] = {"cs_Position", "cs_Normal",    "cs_Tangent",
                                           "cs_Color",    "cs_TexCoord0", "cs_TexCoord1"};

// Generation-checked slots; index 0 is never used.
template <class T>
class Table {
 public:
  // Reuses the slot freed last, or grows the table. Growing can move the slots, so a pointer from
  // Get must not be kept across an Add to the same table.
  std::pair<std::uint32_t, std::uint32_t> Add(T value) {
    std::uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.value = std::move(value);
    s.live = true;
    return {i, s.generation};
  }
  // Null for index 0, an index out of range, a freed slot, or an id from before the slot was
  // reused.
  T* Get(std::uint32_t index, std::uint32_t generation) {
    if (index == 0 || index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.live && s.generation == generation ? &s.value : nullptr;
  }
  const T* Get(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<Table*>(this)->Get(index, generation);
  }
  // Frees only the table's side; callers delete the GL objects first, since the reset value no
  // longer holds their names.
  bool Remove(std::uint32_t index, std::uint32_t generation) {
    if (!Get(index, generation)) return false;
    Slot& s = slots_[index];
    s.live = false;
    s.value = T{};
    // Makes ids already handed out stale: after {3, 1} is removed, slot 3 comes back as {3, 2},
    // and Get(3, 1) returns null.
    ++s.generation;
    free_.push_back(index);
    return true;
  }
  template <class F>
  void ForEachLive(F&& f) {
    for (Slot& s : slots_)
      if (s.live) f(s.value);
  }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
  };
  // Starts with one slot that is never live, so the first Add returns index 1 and index 0 can mean
  // "none".
  std::vector<Slot> slots_{1};
  std::vector<std::uint32_t> free_;
};

// A buffer name of 0 means the stream has not been uploaded or was removed. indexCount is the
// limit that Draw checks its range against.
struct GlMesh {
  GLuint vao = 0;
  GLuint vbo[6] = {};
  GLuint ebo = 0;
  std::uint32_t indexCount = 0;
};

struct GlTexture {
  GLuint name = 0;
  GLenum target = GL_TEXTURE_2D;
  TextureFormat format = TextureFormat::RGBA8;
  int width = 0;
  int height = 0;
};

// Owns its texture, which also sits in the texture table under its own id. depthBuffer stays 0 for
// depth-only targets and for targets made with depthBits 0.
struct GlTarget {
  GLuint fbo = 0;
  GLuint depthBuffer = 0;
  TextureId texture;
  TargetDef def;
};

// The three vectors run in parallel: entry i describes one uniform, and Draw pairs it with entry i
// of the values it is given.
struct GlProgram {
  GLuint name = 0;
  std::vector<UniformInfo> uniforms;
  std::vector<GLint> locations;
  std::vector<GLint> units;  // texture unit per sampler uniform, -1 otherwise
};

struct Formats {
  GLenum internal;
  GLenum format;
  GLenum type;
};

// depthBits matters for the Depth format only: 24 or more picks 24-bit storage, less picks 16-bit.
Formats FormatsFor(TextureFormat f, int depthBits) {
  switch (f) {
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBA8_sRGB: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::Depth:
      return {depthBits >= 24 ? GLenum(GL_DEPTH_COMPONENT24) : GLenum(GL_DEPTH_COMPONENT16), GL_DEPTH_COMPONENT,
              GL_UNSIGNED_INT};
    case TextureFormat::RGBA8: break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Booleans are set as integers. A type without a case becomes Other, which Draw leaves unset.
UniformType TypeOf(GLenum t) {
  switch (t) {
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_VEC2: return UniformType::Vec2;
    case GL_FLOAT_VEC3: return UniformType::Vec3;
    case GL_FLOAT_VEC4: return UniformType::Vec4;
    case GL_FLOAT_MAT4: return UniformType::Mat4;
    case GL_INT:
    case GL_BOOL: return UniformType::Int;
    case GL_SAMPLER_2D: return UniformType::Sampler2D;
    case GL_SAMPLER_CUBE: return UniformType::SamplerCube;
    default: return UniformType::Other;
  }
}

std::string InfoLog(GLuint object, bool program) {
  GLint len = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // GL's length counts the terminating zero. At least one byte is reserved even for an empty log,
  // and the loop below trims the zero and trailing newlines.
  std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
  if (program) glGetProgramInfoLog(object, len, nullptr, log.data());
  else glGetShaderInfoLog(object, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// GL can hold several error flags and returns one per call, so it is read until none is left. An
// old error would otherwise be blamed on the next texture or target created.
void DrainErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Keeps GL objects in generation-checked tables and hands out ids, so a stale id is ignored or
// yields an empty result. Bindings and render state are cached to skip repeated GL calls, so code
// that changes them directly must update the cache too. The GL context has to be current from
// construction through destruction.
class GlRenderDevice final : public RenderDevice {
 public:
  GlRenderDevice() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &maxCube_);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer_);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxUnits_);
    // At most 32 units are handed out to samplers, even where the driver offers more.
    maxUnits_ = std::min(maxUnits_, 32);
    // Values that absent streams read (generic attributes are context state).
    glVertexAttrib4f(kNormalLocation, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(kTangentLocation, 1.0f, 0.0f, 0.0f, 1.0f);
    // A vertex reads this value when its mesh has no colour array, so such meshes come out white.
    glVertexAttrib4f(kColorLocation, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(kUv0Location, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(kUv1Location, 0.0f, 0.0f, 0.0f, 1.0f);
    // Rows are tightly packed. With GL's default of 4, an R8 image 3 pixels wide would be read as
    // if each row had 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    DrainErrors();
  }

  // Unbinds first, since GL postpones deleting a program that is in use.
  ~GlRenderDevice() override {
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    meshes_.ForEachLive([](GlMesh& m) { FreeMesh(m); });
    // The texture of a target is not deleted here, because the loop over textures_ below reaches
    // it as well.
    targets_.ForEachLive([](GlTarget& t) {
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.depthBuffer) glDeleteRenderbuffers(1, &t.depthBuffer);
    });
    textures_.ForEachLive([](GlTexture& t) { glDeleteTextures(1, &t.name); });
    programs_.ForEachLive([](GlProgram& p) { glDeleteProgram(p.name); });
  }

  const char* name() const override { return "gl33"; }

  // --- Meshes ---------------------------------------------------------------------

  MeshId CreateMesh() override {
    // Only the vertex array exists at first. Its buffers appear with UploadMesh, and until indices
    // arrive Draw rejects the mesh.
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    auto [i, g] = meshes_.Add(m);
    return {i, g};
  }

  // Changes only the streams flagged in d.streams; the others keep their buffers. A flagged but
  // empty vertex stream is removed.
  void UploadMesh(MeshId id, const MeshData& d) override {
    GlMesh* m = meshes_.Get(id.index, id.generation);
    if (!m) return;
    // The attribute pointers, enabled arrays and index buffer set below are recorded in this
    // vertex array.
    BindVao(m->vao);
    const GLenum usage = d.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    struct Stream {
      std::uint32_t bit;
      GLuint location;
      const void* data;
      std::size_t bytes;
      GLint components;
      GLenum type;
      GLboolean normalised;
    };
    // Colours are four bytes scaled to 0..1, so 255 reads as 1.0 in the shader; the other streams
    // are plain floats.
    const Stream streams[] = {
        {kStreamPositions, kPositionLocation, d.positions.data(), d.positions.size_bytes(), 3, GL_FLOAT, GL_FALSE},
        {kStreamNormals, kNormalLocation, d.normals.data(), d.normals.size_bytes(), 3, GL_FLOAT, GL_FALSE},
        {kStreamTangents, kTangentLocation, d.tangents.data(), d.tangents.size_bytes(), 4, GL_FLOAT, GL_FALSE},
        {kStreamColors, kColorLocation, d.colors.data(), d.colors.size_bytes(), 4, GL_UNSIGNED_BYTE, GL_TRUE},
        {kStreamUv0, kUv0Location, d.uv0.data(), d.uv0.size_bytes(), 2, GL_FLOAT, GL_FALSE},
        {kStreamUv1, kUv1Location, d.uv1.data(), d.uv1.size_bytes(), 2, GL_FLOAT, GL_FALSE},
    };
    for (const Stream& s : streams) {
      if (!(d.streams & s.bit)) continue;
      GLuint& vbo = m->vbo[s.location];
      if (s.bytes == 0) {
        // With its array disabled, the attribute falls back to the constant set in the
        // constructor.
        glDisableVertexAttribArray(s.location);
        if (vbo) glDeleteBuffers(1, &vbo);
        vbo = 0;
        continue;
      }
      if (!vbo) glGenBuffers(1, &vbo);
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      Fill(GL_ARRAY_BUFFER, s.data, s.bytes, usage, d.dynamic);
      // Captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above must come
      // first. A stride of 0 means tightly packed.
      glVertexAttribPointer(s.location, s.components, s.type, s.normalised, 0, nullptr);
      glEnableVertexAttribArray(s.location);
    }
    if (d.streams & kStreamIndices) {
      if (!m->ebo) glGenBuffers(1, &m->ebo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);  // part of the VAO's state
      Fill(GL_ELEMENT_ARRAY_BUFFER, d.indices.data(), d.indices.size_bytes(), usage, d.dynamic);
      // An empty index upload sets this to 0, after which Draw skips the mesh.
      m->indexCount = static_cast<std::uint32_t>(d.indices.size());
    }
    // This binding is not part of the vertex array, so clearing it is harmless. Doing the same to
    // the index buffer here would detach it from the mesh.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  void DestroyMesh(MeshId id) override {
    GlMesh* m = meshes_.Get(id.index, id.generation);
    if (!m) return;
    // GL falls back to 0 when the bound vertex array is deleted. Without this, a new array that
    // gets the same name would be taken for bound already.
    if (boundVao_ == m->vao) boundVao_ = 0;
    FreeMesh(*m);
    meshes_.Remove(id.index, id.generation);
  }

  // --- Textures -------------------------------------------------------------------

  TextureId CreateTexture(const TextureDef& def) override {
    const int limit = def.cube ? maxCube_ : maxTexture_;
    // An empty id reports failure. Sizes are checked before GL is touched.
    if (def.width < 1 || def.height < 1 || def.width > limit || def.height > limit) return {};
    if (def.cube && def.width != def.height) return {};
    GlTexture t;
    t.target = def.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    t.format = def.format;
    t.width = def.width;
    t.height = def.height;
    glGenTextures(1, &t.name);
    // Binding on unit 0 needs no cache, because Draw binds the textures of its samplers again each
    // time.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(t.target, t.name);
    const Formats f = FormatsFor(def.format, 24);
    // A cube needs storage for its six faces at the same size to be complete. The null pixels
    // reserve memory without filling it.
    if (def.cube) {
      for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(f.internal), def.width, def.height,
                     0, f.format, f.type, nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), def.width, def.height, 0, f.format, f.type,
                   nullptr);
    }
    // There is just level 0. GL's default expects a chain of smaller levels, and a mipmapping
    // filter would then treat the texture as incomplete.
    glTexParameteri(t.target, GL_TEXTURE_MAX_LEVEL, 0);
    ApplySampling(t, def.filter, def.wrap);
    glBindTexture(t.target, 0);
    // Catches what the size checks cannot foresee, such as running out of memory; the name is
    // deleted and nothing enters the table.
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &t.name);
      return {};
    }
    auto [i, g] = textures_.Add(t);
    return {i, g};
  }

  void UploadTexture(TextureId id, int face, const PixelRect& r, const void* pixels) override {
    GlTexture* t = textures_.Get(id.index, id.generation);
    // Depth textures take no pixel uploads; they are filled by rendering.
    if (!t || !pixels || t->format == TextureFormat::Depth) return;
    // The rectangle must lie wholly inside the texture. It is refused rather than cut, since
    // cutting would change how the rows of pixels are read.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > t->width || r.y + r.height > t->height)
      return;
    const bool cube = t->target == GL_TEXTURE_CUBE_MAP;
    if (cube && (face < 0 || face > 5)) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(t->target, t->name);
    const Formats f = FormatsFor(t->format, 24);
    // The six face targets are consecutive GL constants, so face 2 is
    // GL_TEXTURE_CUBE_MAP_POSITIVE_X + 2, the +Y face.
    glTexSubImage2D(cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GLenum(GL_TEXTURE_2D), 0, r.x, r.y, r.width,
                    r.height, f.format, f.type, pixels);
    glBindTexture(t->target, 0);
  }

  void SetSampling(TextureId id, FilterMode filter, WrapMode wrap) override {
    GlTexture* t = textures_.Get(id.index, id.generation);
    if (!t) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(t->target, t->name);
    ApplySampling(*t, filter, wrap);
    glBindTexture(t->target, 0);
  }

  void DestroyTexture(TextureId id) override {
    GlTexture* t = textures_.Get(id.index, id.generation);
    if (!t) return;
    glDeleteTextures(1, &t->name);
    textures_.Remove(id.index, id.generation);
  }

  // --- Render targets -------------------------------------------------------------

  TargetId CreateTarget(const TargetDef& def) override {
    // Checks the renderbuffer limit, which the depth buffer needs; CreateTexture checks the
    // texture limits.
    if (def.width > maxRenderbuffer_ || def.height > maxRenderbuffer_) return {};
    const bool depthOnly = def.format == TextureFormat::Depth;
    if (depthOnly && def.cube) return {};
    GlTarget t;
    t.def = def;
    TextureDef texDef;
    texDef.width = def.width;
    texDef.height = def.height;
    texDef.format = def.format;
    texDef.cube = def.cube;
    texDef.filter = def.filter;
    texDef.wrap = def.wrap;
    t.texture = CreateTexture(texDef);
    // The pointer stays good through this method, because nothing more is added to textures_.
    GlTexture* tex = textures_.Get(t.texture.index, t.texture.generation);
    if (!tex) return {};
    if (depthOnly) {
      // Re-specify with the requested depth precision.
      const Formats f = FormatsFor(def.format, def.depthBits);
      glBindTexture(GL_TEXTURE_2D, tex->name);
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), def.width, def.height, 0, f.format, f.type,
                   nullptr);
      // Shaders then read the stored depth itself instead of the result of a comparison.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (depthOnly) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex->name, 0);
      // There is no colour attachment, so drawing and reading colour are switched off; otherwise
      // GL 3.3 calls the framebuffer incomplete.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    } else {
      // A cube starts with its +X face attached; BeginPass and ReadPixels attach the face they
      // need.
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                             def.cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X) : GLenum(GL_TEXTURE_2D), tex->name, 0);
      if (def.depthBits > 0) {
        glGenRenderbuffers(1, &t.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthBuffer);
        // From 24 bits up the buffer is packed depth and stencil and needs the combined attachment
        // point. A smaller request, such as 16, gets 16-bit depth without stencil.
        const bool d24 = def.depthBits >= 24;
        glRenderbufferStorage(GL_RENDERBUFFER, d24 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, def.width, def.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, d24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, t.depthBuffer);
      }
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The binds above bypassed BindFbo, so the cache is corrected by hand.
    boundFbo_ = 0;
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.depthBuffer) glDeleteRenderbuffers(1, &t.depthBuffer);
      // The texture was already in its table, so it is removed by id, while the framebuffer and
      // renderbuffer are still plain names.
      DestroyTexture(t.texture);
      return {};
    }
    auto [i, g] = targets_.Add(t);
    return {i, g};
  }

  TextureId TargetTexture(TargetId id) const override {
    const GlTarget* t = targets_.Get(id.index, id.generation);
    return t ? t->texture : TextureId{};
  }

  bool IsTargetLost(TargetId id) const override { return targets_.Get(id.index, id.generation) == nullptr; }

  void DestroyTarget(TargetId id) override {
    GlTarget* t = targets_.Get(id.index, id.generation);
    if (!t) return;
    // Unbinds before deleting and resets the cache, so that a new framebuffer given the same name
    // is really bound.
    if (boundFbo_ == t->fbo) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      boundFbo_ = 0;
    }
    glDeleteFramebuffers(1, &t->fbo);
    if (t->depthBuffer) glDeleteRenderbuffers(1, &t->depthBuffer);
    // The texture goes with the target, so ids obtained from TargetTexture become stale here.
    DestroyTexture(t->texture);
    targets_.Remove(id.index, id.generation);
  }

  // --- Programs -------------------------------------------------------------------

  ProgramId CreateProgram(const ProgramSource& src, std::string* error) override {
    GLuint vs = Compile(GL_VERTEX_SHADER, src, error);
    if (!vs) return {};
    GLuint fs = Compile(GL_FRAGMENT_SHADER, src, error);
    if (!fs) {
      glDeleteShader(vs);
      return {};
    }
    GlProgram p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    // Locations take effect at link time, so they must be bound before glLinkProgram.
    for (GLuint i = 0; i < 6; ++i) glBindAttribLocation(p.name, i, kAttributeNames[i]);
    glBindFragDataLocation(p.name, 0, "cs_FragColor");
    glLinkProgram(p.name);
    // GL keeps attached shaders alive until the program is deleted, so the names can be given up
    // now, whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      if (error) *error = "shader '" + src.name + "': link failed:\n" + InfoLog(p.name, true);
      glDeleteProgram(p.name);
      return {};
    }
    // Runs before the move into the table, and leaves this program current with its sampler units
    // set.
    Introspect(p);
    auto [i, g] = programs_.Add(std::move(p));
    return {i, g};
  }

  // The reference points into the program table. Copy the list if it must outlive the program or
  // the creation of another one. An unknown id gives an empty list.
  const std::vector<UniformInfo>& Uniforms(ProgramId id) const override {
    const GlProgram* p = programs_.Get(id.index, id.generation);
    return p ? p->uniforms : noUniforms_;
  }

  void DestroyProgram(ProgramId id) override {
    GlProgram* p = programs_.Get(id.index, id.generation);
    if (!p) return;
    // GL keeps a deleted program alive while it is in use, so it is released first; the cache is
    // cleared in case the name comes back.
    if (boundProgram_ == p->name) {
      glUseProgram(0);
      boundProgram_ = 0;
    }
    glDeleteProgram(p->name);
    programs_.Remove(id.index, id.generation);
  }

  // --- Passes and draws -----------------------------------------------------------

  bool BeginPass(const PassDef& pass) override {
    GLuint fbo = 0;
    if (pass.target) {
      GlTarget* t = targets_.Get(pass.target.index, pass.target.generation);
      if (!t) return false;
      fbo = t->fbo;
      BindFbo(fbo);
      // The cube's faces share one framebuffer, so the wanted face is attached at the start of
      // each pass.
      if (t->def.cube) {
        if (pass.face < 0 || pass.face > 5) return false;
        const GlTexture* tex = textures_.Get(t->texture.index, t->texture.generation);
        if (!tex) return false;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + pass.face,
                               tex->name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
      }
    } else {
      BindFbo(0);
    }
    const PixelRect& v = pass.viewport;
    // GL rejects negative sizes, so they become 0.
    glViewport(v.x, v.y, std::max(v.width, 0), std::max(v.height, 0));
    SetFrontFace(pass.frontFaceClockwise);
    if (pass.clearColor || pass.clearDepth) {
      // Clears ignore the viewport: cut them to it.
      SetScissor(true, v);
      GLbitfield bits = 0;
      if (pass.clearColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      if (pass.clearDepth) {
        // glClear obeys the depth mask. If the last draw had depth writes off, the depth would
        // otherwise stay uncleared.
        SetDepthWrite(true);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT;
      }
      glClear(bits);
    }
    // Opens the gate for Draw, which ignores calls outside a pass. The scissor may still be on
    // from the clear; Draw sets its own and EndPass switches it off.
    inPass_ = true;
    return true;
  }

  void Draw(const DrawDef& d) override {
    if (!inPass_) return;
    GlProgram* p = programs_.Get(d.program.index, d.program.generation);
    GlMesh* m = meshes_.Get(d.mesh.index, d.mesh.generation);
    if (!p || !m || d.indexCount == 0) return;
    // Subtracting avoids the 32-bit wrap that firstIndex + indexCount could have. With 9 indices
    // in the mesh, first 6 and count 6 leaves 9 - 6 = 3, so the draw is skipped.
    if (d.firstIndex > m->indexCount || d.indexCount > m->indexCount - d.firstIndex) return;
    if (boundProgram_ != p->name) {
      glUseProgram(p->name);
      boundProgram_ = p->name;
    }
    // Values are matched by position to the list from Uniforms(). If fewer are passed, the
    // remaining uniforms keep what they last held in this program.
    const std::size_t n = std::min(d.uniforms.size(), p->uniforms.size());
    for (std::size_t i = 0; i < n; ++i) {
      const GLint loc = p->locations[i];
      const UniformValue& u = d.uniforms[i];
      switch (p->uniforms[i].type) {
        case UniformType::Float: glUniform1f(loc, u.f[0]); break;
        case UniformType::Vec2: glUniform2f(loc, u.f[0], u.f[1]); break;
        case UniformType::Vec3: glUniform3f(loc, u.f[0], u.f[1], u.f[2]); break;
        case UniformType::Vec4: glUniform4f(loc, u.f[0], u.f[1], u.f[2], u.f[3]); break;
        // GL_FALSE means the matrix is already column by column, as GL expects.
        case UniformType::Mat4: glUniformMatrix4fv(loc, 1, GL_FALSE, u.f); break;
        // Integers arrive in the float slot, which is exact up to 16777216; a fraction is cut off.
        case UniformType::Int: glUniform1i(loc, static_cast<GLint>(u.f[0])); break;
        case UniformType::Sampler2D:
        case UniformType::SamplerCube: {
          const GLint unit = p->units[i];
          // Introspect had no unit left for this sampler, so nothing is bound for it.
          if (unit < 0) break;
          const GLenum want = p->uniforms[i].type == UniformType::SamplerCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
          const GlTexture* t = textures_.Get(u.texture.index, u.texture.generation);
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
          // A stale id or a texture of the wrong kind binds 0, so the texture of an earlier draw
          // cannot show through.
          glBindTexture(want, t && t->target == want ? t->name : 0);
          break;
        }
        case UniformType::Other: break;
      }
    }
    ApplyState(d.state);
    // Set on each draw, because BeginPass may have left its clear rectangle on.
    SetScissor(d.scissor, d.scissorRect);
    BindVao(m->vao);
    // The last argument is a byte offset into the bound index buffer: firstIndex 6 starts at byte
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(d.firstIndex) * sizeof(std::uint32_t)));
  }

  void EndPass() override {
    inPass_ = false;
    SetScissor(false, {});
  }

  // --- Read back ------------------------------------------------------------------

  Image ReadPixels(TargetId target, int face, const PixelRect& r) override {
    Image img;
    if (r.width <= 0 || r.height <= 0) return img;
    int channels = 4;
    if (target) {
      GlTarget* t = targets_.Get(target.index, target.generation);
      // A depth target is read with ReadDepth instead; here it returns an empty image, as does a
      // stale id.
      if (!t || t->def.format == TextureFormat::Depth) return img;
      channels = t->def.format == TextureFormat::R8 ? 1 : 4;
      // The framebuffer stays bound afterwards; the next pass binds its own through the same
      // cache.
      BindFbo(t->fbo);
      if (t->def.cube) {
        if (face < 0 || face > 5) return img;
        const GlTexture* tex = textures_.Get(t->texture.index, t->texture.generation);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               tex ? tex->name : 0, 0);
      }
      glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
      BindFbo(0);
    }
    // The width is widened first, so the product is worked out in size_t rather than overflowing
    // int.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(r.width) * r.height * channels);
    glReadPixels(r.x, r.y, r.width, r.height, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.width = r.width;
    img.height = r.height;
    img.channels = channels;
    img.pixels.resize(raw.size());
    // Bytes in a row. The loop turns the picture over: with 4 rows, output row 0 comes from raw
    // row 3.
    const std::size_t row = static_cast<std::size_t>(r.width) * channels;
    for (int y = 0; y < r.height; ++y)  // GL rows run bottom up
      std::memcpy(img.pixels.data() + row * static_cast<std::size_t>(y),
                  raw.data() + row * static_cast<std::size_t>(r.height - 1 - y), row);
    return img;
  }

  DepthImage ReadDepth(TargetId target, const PixelRect& r) override {
    DepthImage img;
    GlTarget* t = targets_.Get(target.index, target.generation);
    // Only depth-only targets can be read. An empty id is not in the table, so the window's own
    // depth gives an empty result.
    if (!t || t->def.format != TextureFormat::Depth || r.width <= 0 || r.height <= 0) return img;
    BindFbo(t->fbo);
    std::vector<float> raw(static_cast<std::size_t>(r.width) * r.height);
    // Values are window depths from 0 at the near plane to 1 at the far plane, and are not linear
    // in distance for a perspective view.
    glReadPixels(r.x, r.y, r.width, r.height, GL_DEPTH_COMPONENT, GL_FLOAT, raw.data());
    img.width = r.width;
    img.height = r.height;
    img.values.resize(raw.size());
    for (int y = 0; y < r.height; ++y)
      std::memcpy(img.values.data() + static_cast<std::size_t>(y) * r.width,
                  raw.data() + static_cast<std::size_t>(r.height - 1 - y) * r.width, sizeof(float) * r.width);
    return img;
  }

  void Finish() override { glFinish(); }

 private:
  static void FreeMesh(GlMesh& m) {
    // glDeleteBuffers skips names that are 0, so streams that were never uploaded need no test.
    glDeleteBuffers(6, m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
  }

  static void Fill(GLenum target, const void* data, std::size_t bytes, GLenum usage, bool orphan) {
    const auto size = static_cast<GLsizeiptr>(bytes);
    if (orphan) {
      // Orphaning gives the driver fresh storage instead of waiting on the last frame's draws.
      glBufferData(target, size, nullptr, usage);
      // With no bytes there is nothing to copy, and data may be null.
      if (bytes) glBufferSubData(target, 0, size, data);
    } else {
      glBufferData(target, size, bytes ? data : nullptr, usage);
    }
  }

  // Works on the texture bound to t.target, so callers bind it first. The filters use no mipmaps,
  // in line with the single level.
  static void ApplySampling(const GlTexture& t, FilterMode filter, WrapMode wrap) {
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_T, w);
    // A cube is sampled with three coordinates, so its third axis needs the wrap mode too.
    if (t.target == GL_TEXTURE_CUBE_MAP) glTexParameteri(t.target, GL_TEXTURE_WRAP_R, w);
  }

  // Returns 0 on failure, with the compiler's log in *error when the caller gave one. The log has
  // to be read before the shader is deleted.
  static GLuint Compile(GLenum stage, const ProgramSource& src, std::string* error) {
    const std::string& text = stage == GL_VERTEX_SHADER ? src.vertex : src.fragment;
    GLuint s = glCreateShader(stage);
    const char* p = text.c_str();
    const auto len = static_cast<GLint>(text.size());
    glShaderSource(s, 1, &p, &len);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      if (error)
        *error = "shader '" + src.name + "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " stage failed to compile:\n" + InfoLog(s, false);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  // Lists the active uniforms in the order Draw expects and gives each sampler a texture unit of
  // its own.
  void Introspect(GlProgram& p) {
    GLint count = 0;
    glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use, so this one is made current and the cache told.
    glUseProgram(p.name);
    boundProgram_ = p.name;
    GLint nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p.name, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
      std::string n(name, static_cast<std::size_t>(std::max(len, 0)));
      // GL reports an array as, say, "lights[0]"; it is listed as "lights", and Draw sets only its
      // first element.
      if (n.size() > 3 && n.ends_with("[0]")) n.resize(n.size() - 3);  // arrays: the first element
      const GLint loc = glGetUniformLocation(p.name, n.c_str());
      if (loc < 0) continue;  // in a uniform block
      UniformInfo info{n, TypeOf(type)};
      GLint unit = -1;
      if (info.type == UniformType::Sampler2D || info.type == UniformType::SamplerCube) {
        if (nextUnit < maxUnits_) {
          // Units are given out in order, so two samplers get 0 and 1. The choice is stored in the
          // program once, and draws only have to bind textures.
          unit = nextUnit++;
          glUniform1i(loc, unit);
        }
      }
      p.uniforms.push_back(std::move(info));
      p.locations.push_back(loc);
      p.units.push_back(unit);
    }
  }

  void BindVao(GLuint vao) {
    if (boundVao_ == vao) return;
    glBindVertexArray(vao);
    boundVao_ = vao;
  }

  void BindFbo(GLuint fbo) {
    if (boundFbo_ == fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    boundFbo_ = fbo;
  }

  void SetFrontFace(bool clockwise) {
    const int v = clockwise ? 1 : 0;
    if (frontFace_ == v) return;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
    frontFace_ = v;
  }

  void SetDepthWrite(bool on) {
    const int v = on ? 1 : 0;
    if (depthWrite_ == v) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite_ = v;
  }

  void SetScissor(bool on, const PixelRect& r) {
    const int v = on ? 1 : 0;
    if (scissorOn_ != v) {
      if (on) glEnable(GL_SCISSOR_TEST);
      else glDisable(GL_SCISSOR_TEST);
      scissorOn_ = v;
    }
    // The rectangle is compared only while the scissor is on; switching it off leaves the last
    // rectangle cached, which still matches GL.
    if (on && !(scissorRect_ == r)) {
      glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
      scissorRect_ = r;
    }
  }

  // Sends only the parts that differ from the cache. The caches start at -1, which matches no real
  // value, so the first call sets everything.
  void ApplyState(const RenderState& s) {
    const int blend = static_cast<int>(s.blend);
    if (blend_ != blend) {
      switch (s.blend) {
        case BlendMode::Off: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
          glEnable(GL_BLEND);
          // Colour is mixed by source alpha, while alpha adds up as coverage: 0.5 drawn over 0.5
          // gives 0.5 + 0.5 * 0.5 = 0.75.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
        case BlendMode::Multiply:
          glEnable(GL_BLEND);
          // Multiplies the colour already there by the new one and keeps the target's alpha.
          glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
          break;
        case BlendMode::Additive:
          glEnable(GL_BLEND);
          // Adds the colour scaled by its alpha and keeps the target's alpha.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
          break;
      }
      blend_ = blend;
    }
    const int depthTest = s.depthTest ? 1 : 0;
    if (depthTest_ != depthTest) {
      if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        // Equal depths pass, so a surface drawn a second time at the same depth is not rejected.
        glDepthFunc(GL_LEQUAL);
      } else {
        // In GL this also stops depth writes, whatever the depth mask says.
        glDisable(GL_DEPTH_TEST);
      }
      depthTest_ = depthTest;
    }
    SetDepthWrite(s.depthWrite);
    const int cull = static_cast<int>(s.cull);
    if (cull_ != cull) {
      if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
      }
      cull_ = cull;
    }
  }

  Table<GlMesh> meshes_;
  Table<GlTexture> textures_;
  Table<GlTarget> targets_;
  Table<GlProgram> programs_;
  std::vector<UniformInfo> noUniforms_;
  // The limits here are starting values that the constructor's queries overwrite.
  GLint maxTexture_ = 2048;
  GLint maxCube_ = 2048;
  GLint maxRenderbuffer_ = 2048;
  GLint maxUnits_ = 16;
  bool inPass_ = false;
  // Cached GL state; -1 is unknown.
  GLuint boundVao_ = 0;
  // Zero is what a fresh context has bound; the constructor does not query it.
  GLuint boundFbo_ = 0;
  GLuint boundProgram_ = 0;
  int frontFace_ = -1;
  int depthWrite_ = -1;
  int depthTest_ = -1;
  int blend_ = -1;
  int cull_ = -1;
  int scissorOn_ = -1;
  PixelRect scissorRect_{-1, -1, -1, -1};
};

}  // namespace

std::unique_ptr<RenderDevice> CreateGlRenderDevice(std::string* error) {
  // epoxy reports the version as major * 10 + minor, so 33 is 3.3. A context must be current
  // before this is called, and OpenGL ES is refused whatever its version.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 or later is needed (the current context has " + std::to_string(epoxy_gl_version()) + ")";
    return nullptr;
  }
  return std::make_unique<GlRenderDevice>();
}

}  // namespace engine
