/*
 * Connects an object's mesh to the renderer: a holder keeps the mesh, and the renderer component
 * finds it on the same object and registers itself with the RenderSystem while enabled. Meshes are
 * shared until ownMesh() is called, which swaps in a private copy that the renderer then picks up
 * through sharedMesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace engine {

// own_ stays null in the copy, so its first ownMesh() call clones the mesh instead of editing the
// original's.
MeshHolder::MeshHolder(const MeshHolder& other) : Component(other), sharedMesh(other.sharedMesh) {}

const std::shared_ptr<Mesh>& MeshHolder::ownMesh() {
  // Also true when sharedMesh was reassigned after an earlier call: the old private mesh is
  // dropped and the new one copied.
  if (!own_ || sharedMesh != own_) {
    own_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh = own_;
  }
  return own_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) materials.push_back(std::move(material));
  else materials.front() = std::move(material);
}

Mesh* MeshRenderer::mesh() const {
  MeshHolder* h = holder_.Get();
  // The owner is compared too, so a cached holder on another object is looked up again.
  if (!h || &h->gameObject() != &gameObject()) {
    h = gameObject().GetComponent<MeshHolder>();
    holder_ = Ref<MeshHolder>(h);
  }
  return h ? h->sharedMesh.get() : nullptr;
}

Matrix4x4 MeshRenderer::localToWorldMatrix() const {
  return worldSpace ? Matrix4x4(1.0f) : transform().localToWorldMatrix();
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m) return {transform().position(), Vector3(0.0f)};
  const Bounds b = m->bounds();
  if (worldSpace) return b;
  const Matrix4x4 t = transform().localToWorldMatrix();
  const Vector3 center(t * Vector4(b.center, 1.0f));
  // Each world extent is the sum of the box's axes projected on it.
  const glm::mat3 a(t);
  // Extents (1, 2, 3) turned 90 degrees about z become (2, 1, 3); without abs the negative axis
  // would give -2.
  const Vector3 extents = glm::abs(a[0]) * b.extents.x + glm::abs(a[1]) * b.extents.y + glm::abs(a[2]) * b.extents.z;
  return {center, extents};
}

void MeshRenderer::OnEnable() {
  if (RenderSystem* rs = engine().GetSystem<RenderSystem>()) rs->Register(*this);
}

void MeshRenderer::OnDisable() {
  if (RenderSystem* rs = engine().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
