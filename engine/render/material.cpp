/*
 * Maps property names to process-wide integer ids and stores material values under them. Names are
 * interned under a mutex; after that, value lookups compare ids in a flat list. Material getters
 * fall back to defaults when a property is absent or holds an unsuitable type. Queue and render
 * state come from the shader unless the material overrides them.
 */
#include "engine/render/material.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Interned names; ids are stable for the life of the process and shared by all engines.
struct NameTable {
  std::mutex mutex;
  std::unordered_map<std::string, std::int32_t> ids;
  std::deque<std::string> names{""};  // a deque keeps handed-out references valid
  // Parallel to names: entry i holds the id of names[i] + "_ST", or 0 until it is first asked for.
  // Slot 0 belongs to the empty name, so 0 is free to mean "none".
  std::vector<std::int32_t> scaleOffset{0};

  std::int32_t Intern(std::string_view name) {
    std::lock_guard lock(mutex);
    return InternLocked(name);
  }
  // The caller must hold mutex. It isn't recursive, so scaleOffset(), which already holds it,
  // would deadlock if it went through Intern. A new id is the size of names before the insert, so
  // the first real name gets 1.
  std::int32_t InternLocked(std::string_view name) {
    if (name.empty()) return 0;
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return it->second;
    const auto id = static_cast<std::int32_t>(names.size());
    names.emplace_back(name);
    scaleOffset.push_back(0);
    ids.emplace(std::string(name), id);
    return id;
  }
};

NameTable& Names() {
  static NameTable table;
  return table;
}

const std::string kEmpty;

}  // namespace

PropertyId::PropertyId(std::string_view name) : id_(Names().Intern(name)) {}

const std::string& PropertyId::name() const {
  NameTable& t = Names();
  std::lock_guard lock(t.mutex);
  if (id_ <= 0 || static_cast<std::size_t>(id_) >= t.names.size()) return kEmpty;
  return t.names[static_cast<std::size_t>(id_)];
}

PropertyId PropertyId::scaleOffset() const {
  NameTable& t = Names();
  std::lock_guard lock(t.mutex);
  if (id_ <= 0 || static_cast<std::size_t>(id_) >= t.names.size()) return {};
  const auto i = static_cast<std::size_t>(id_);
  if (t.scaleOffset[i] == 0) {
    // If "_MainTex" is the only name, with id 1, this interns "_MainTex_ST" as 2 and caches 2 in
    // scaleOffset[1].
    const std::int32_t st = t.InternLocked(t.names[i] + "_ST");  // grows the table: index again after
    t.scaleOffset[i] = st;
  }
  return FromValue(t.scaleOffset[i]);
}

PropertyId PropertyId::FromValue(std::int32_t id) {
  PropertyId p;
  p.id_ = id;
  return p;
}

// --- PropertyBlock ---------------------------------------------------------------

void PropertyBlock::Set(PropertyId id, PropertyValue v) {
  if (!id.valid()) return;
  // Replacing in place keeps each id to a single entry, which lets Find stop at the first match.
  for (auto& e : entries_) {
    if (e.first == id) {
      e.second = std::move(v);
      return;
    }
  }
  entries_.emplace_back(id, std::move(v));
}

void PropertyBlock::SetTexture(PropertyId id, std::shared_ptr<Texture> t) { Set(id, std::move(t)); }

const PropertyValue* PropertyBlock::Find(PropertyId id) const {
  for (const auto& e : entries_)
    if (e.first == id) return &e.second;
  return nullptr;
}

void PropertyBlock::Remove(PropertyId id) {
  std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
}

// --- Material --------------------------------------------------------------------

Material::Material(std::shared_ptr<Shader> shader, std::string name) : name(std::move(name)), shader_(std::move(shader)) {}

void Material::SetTextureScale(PropertyId texture, const Vector2& scale) {
  const PropertyId st = texture.scaleOffset();
  // One vector holds (scale.x, scale.y, offset.x, offset.y), so the current value is read first to
  // keep the offset half. Scale (2, 2) on an untouched texture stores (2, 2, 0, 0).
  const Vector4 v = ScaleOffset(st);
  props_.SetVector(st, {scale.x, scale.y, v.z, v.w});
}

void Material::SetTextureOffset(PropertyId texture, const Vector2& offset) {
  const PropertyId st = texture.scaleOffset();
  const Vector4 v = ScaleOffset(st);
  props_.SetVector(st, {v.x, v.y, offset.x, offset.y});
}

// The default is scale 1, offset 0; GetVector alone would return a zero scale for an unset
// property.
Vector4 Material::ScaleOffset(PropertyId st) const { return props_.Has(st) ? GetVector(st) : Vector4(1, 1, 0, 0); }

float Material::GetFloat(PropertyId id) const {
  const PropertyValue* v = props_.Find(id);
  if (!v) return 0.0f;
  if (const float* f = std::get_if<float>(v)) return *f;
  if (const Vector4* vec = std::get_if<Vector4>(v)) return vec->x;
  return 0.0f;
}

Vector4 Material::GetVector(PropertyId id) const {
  const PropertyValue* v = props_.Find(id);
  if (!v) return Vector4(0.0f);
  if (const Vector4* vec = std::get_if<Vector4>(v)) return *vec;
  // A float widens to (f, 0, 0, 0), the counterpart of GetFloat taking x from a vector.
  if (const float* f = std::get_if<float>(v)) return Vector4(*f, 0, 0, 0);
  return Vector4(0.0f);
}

Color Material::GetColor(PropertyId id) const {
  const PropertyValue* v = props_.Find(id);
  if (!v) return Color::Clear();
  const Vector4 c = GetVector(id);
  return {c.x, c.y, c.z, c.w};
}

Matrix4x4 Material::GetMatrix(PropertyId id) const {
  const PropertyValue* v = props_.Find(id);
  if (const Matrix4x4* m = v ? std::get_if<Matrix4x4>(v) : nullptr) return *m;
  return Matrix4x4(1.0f);
}

std::shared_ptr<Texture> Material::GetTexture(PropertyId id) const {
  const PropertyValue* v = props_.Find(id);
  if (const auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr) return *t;
  return nullptr;
}

Vector2 Material::GetTextureScale(PropertyId texture) const {
  const Vector4 v = ScaleOffset(texture.scaleOffset());
  return {v.x, v.y};
}

Vector2 Material::GetTextureOffset(PropertyId texture) const {
  const Vector4 v = ScaleOffset(texture.scaleOffset());
  return {v.z, v.w};
}

int Material::queue() const {
  if (renderQueue) return *renderQueue;
  return shader_ ? shader_->queue() : kQueueOpaque;
}

RenderState Material::state() const {
  // s is a copy, so the overrides below affect this material and not others that share the shader.
  RenderState s = shader_ ? shader_->state() : RenderState{};
  if (blend) s.blend = *blend;
  if (depthWrite) s.depthWrite = *depthWrite;
  if (depthTest) s.depthTest = *depthTest;
  if (cull) s.cull = *cull;
  return s;
}

}  // namespace engine
