#pragma once
// Materials: a shader plus named property values, shared by the renderers that use
// them. A shader uniform takes the material's value first, then the global value of
// the same name (RenderSystem::SetGlobal*), then its default (0, identity, white
// texture, texture scale/offset (1, 1, 0, 0)).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/render_types.h"

namespace engine {

class Shader;
class Texture;

// An interned property name; the same text always gives the same id.
class PropertyId {
 public:
  PropertyId() = default;
  PropertyId(std::string_view name);  // NOLINT: implicit, so names can be passed where ids are taken
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  std::int32_t value() const { return id_; }
  bool valid() const { return id_ > 0; }
  const std::string& name() const;
  // "<name>_ST": the texture scale (xy) and offset (zw) of a texture property.
  PropertyId scaleOffset() const;

  static PropertyId FromValue(std::int32_t id);  // back from value(); invalid for unknown ids

  friend bool operator==(PropertyId a, PropertyId b) { return a.id_ == b.id_; }

 private:
  std::int32_t id_ = 0;
};

using PropertyValue = std::variant<float, Vector4, Matrix4x4, std::shared_ptr<Texture>>;

// Name -> value; a small list, as materials carry few properties.
class PropertyBlock {
 public:
  void SetFloat(PropertyId id, float v) { Set(id, v); }
  void SetVector(PropertyId id, const Vector4& v) { Set(id, v); }
  void SetColor(PropertyId id, const Color& c) { Set(id, Vector4(c.r, c.g, c.b, c.a)); }
  void SetMatrix(PropertyId id, const Matrix4x4& m) { Set(id, m); }
  void SetTexture(PropertyId id, std::shared_ptr<Texture> t);  // null keeps a "none" entry

  const PropertyValue* Find(PropertyId id) const;
  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  void Remove(PropertyId id);
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<std::pair<PropertyId, PropertyValue>>& entries() const { return entries_; }

 private:
  void Set(PropertyId id, PropertyValue v);
  std::vector<std::pair<PropertyId, PropertyValue>> entries_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
  Material(const Material& other) = default;  // the copy keeps the name
  Material& operator=(const Material& other) = default;

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }  // values stay

  void SetFloat(PropertyId id, float v) { props_.SetFloat(id, v); }
  void SetInt(PropertyId id, int v) { props_.SetFloat(id, static_cast<float>(v)); }
  void SetVector(PropertyId id, const Vector4& v) { props_.SetVector(id, v); }
  void SetColor(PropertyId id, const Color& c) { props_.SetColor(id, c); }
  void SetMatrix(PropertyId id, const Matrix4x4& m) { props_.SetMatrix(id, m); }
  // 2D, cube, render target or depth target; null binds nothing (the default texture).
  void SetTexture(PropertyId id, std::shared_ptr<Texture> t) { props_.SetTexture(id, std::move(t)); }
  void SetTextureScale(PropertyId texture, const Vector2& scale);
  void SetTextureOffset(PropertyId texture, const Vector2& offset);

  float GetFloat(PropertyId id) const;      // 0 when unset or not a number
  Vector4 GetVector(PropertyId id) const;   // zero when unset
  Color GetColor(PropertyId id) const;      // transparent black when unset
  Matrix4x4 GetMatrix(PropertyId id) const; // identity when unset
  std::shared_ptr<Texture> GetTexture(PropertyId id) const;  // null when unset
  Vector2 GetTextureScale(PropertyId texture) const;   // (1, 1) when unset
  Vector2 GetTextureOffset(PropertyId texture) const;  // (0, 0) when unset
  bool HasProperty(PropertyId id) const { return props_.Has(id); }
  const PropertyBlock& properties() const { return props_; }

  // Overrides of the shader's state; unset fields take the shader's.
  std::optional<int> renderQueue;
  std::optional<BlendMode> blend;
  std::optional<bool> depthWrite;
  std::optional<bool> depthTest;
  std::optional<CullMode> cull;

  int queue() const;          // effective draw queue
  RenderState state() const;  // effective state

 private:
  Vector4 ScaleOffset(PropertyId st) const;  // (1, 1, 0, 0) when unset

  std::shared_ptr<Shader> shader_;
  PropertyBlock props_;
};

}  // namespace engine
