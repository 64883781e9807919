#pragma once
// Shaders by name. A shader is a GLSL 330 source pair under assets/shaders
// (<source>.vert and <source>.frag) plus keyword defines and its draw state, so
// families, levels and qualities are variants of one source. Shaders compile on
// first use.
//
// Files: every <name>.vert with a <name>.frag registers the shader <name> (its path
// below the folder, '/'-separated). Every *.json file below the folder adds or
// overrides entries:
//   {"shaders": [{"name": "unlit/alpha", "source": "unlit", "defines": ["TEXTURED"],
//                 "blend": "alpha", "depthWrite": false, "depthTest": true,
//                 "cull": "back", "queue": "transparent", "properties": {"Color": [1, 1, 1, 1]}}]}
// blend: off | alpha | multiply | additive; cull: back | off | front;
// queue: opaque | transparent | a number; properties: defaults for float and vector
// uniforms (a number or 1 to 4 numbers) that a material or global does not set.
// Sources may `#include "file.glsl"` (once each).
// The library puts `#version 330 core`, `#define CS_VERTEX` or `#define CS_FRAGMENT`
// and one `#define KEYWORD 1` per define before the source.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gpu_handle.h"
#include "engine/render/render_types.h"

namespace engine {

struct ShaderDef {
  std::string name;
  std::string source;                // file pair below the folder; empty: the name
  std::vector<std::string> defines;  // identifiers, or NAME=VALUE
  RenderState state;
  int queue = kQueueOpaque;
  std::map<std::string, Vector4, std::less<>> defaults;  // uniform name -> value when nothing sets it
  // Sources given in code (tests, engine-internal shaders) instead of files.
  std::string vertexText;
  std::string fragmentText;
};

// Where a program uniform takes its value from; filled when the program is made.
struct UniformSource {
  std::int32_t property = 0;  // PropertyId value; 0 for built-ins and unknown types
  std::int8_t builtin = 0;    // a built-in cs_* value when not 0
  bool scaleOffset = false;   // a <texture>_ST vector: default (1, 1, 0, 0)
  bool hasDefault = false;    // the shader gives a default value
  Vector4 defaultValue{0.0f};
};

class Shader {
 public:
  explicit Shader(ShaderDef def) : def_(std::move(def)) {}

  const std::string& name() const { return def_.name; }
  const ShaderDef& def() const { return def_; }
  const RenderState& state() const { return def_.state; }
  int queue() const { return def_.queue; }
  bool HasKeyword(std::string_view keyword) const;

  // Set once a compile on the device failed; the shader then draws nothing.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  friend class RenderSystem;
  ShaderDef def_;
  detail::GpuHandle program_;
  bool failed_ = false;
  std::string error_;
  std::vector<UniformSource> uniformSources_;  // one per device uniform
};

class ShaderLibrary {
 public:
  // Scans the folder (see above); problems are kept in loadErrors().
  explicit ShaderLibrary(std::string directory);
  ShaderLibrary() = default;  // empty; shaders come from Register

  std::shared_ptr<Shader> Find(std::string_view exactName) const;  // null when unknown
  // Adds or replaces a shader; null (and an error) for a bad name or define.
  std::shared_ptr<Shader> Register(ShaderDef def, std::string* error = nullptr);
  std::vector<std::shared_ptr<Shader>> All() const;  // name order
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }
  const std::string& directory() const { return directory_; }

  // The full text of each stage; false with *error naming the shader and file.
  bool BuildSources(const Shader& shader, std::string* vertex, std::string* fragment, std::string* error) const;

 private:
  void LoadManifest(const std::string& path);
  bool Expand(const std::string& file, std::string& out, std::vector<std::string>& files, int depth,
              std::string* error) const;
  bool BuildStage(const Shader& shader, const char* stageDefine, const std::string& fileName,
                  const std::string& inlineText, std::string* out, std::string* error) const;

  std::string directory_;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
  std::vector<std::string> loadErrors_;
};

}  // namespace engine
