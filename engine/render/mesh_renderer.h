#pragma once
// MeshHolder keeps the mesh of an object; MeshRenderer draws it with one material
// per sub-mesh.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/render_types.h"

namespace engine {

class Material;
class Mesh;

class MeshHolder : public Component {
  CS_COMPONENT(MeshHolder)

 public:
  MeshHolder() = default;
  MeshHolder(const MeshHolder& other);  // shares the mesh; the copy makes its own on ownMesh()

  std::shared_ptr<Mesh> sharedMesh;

  // A mesh of this holder's own: copied from sharedMesh on first access (empty when there
  // is none), then shown as sharedMesh too.
  const std::shared_ptr<Mesh>& ownMesh();

 private:
  std::shared_ptr<Mesh> own_;
};

class MeshRenderer : public Component {
  CS_COMPONENT(MeshRenderer)

 public:
  std::vector<std::shared_ptr<Material>> materials;  // material i draws sub-mesh i
  bool castShadows = true;     // stored for the game's shadow code
  bool receiveShadows = true;  // stored for the game's shadow code
  bool useLightProbes = false; // stored; no effect
  bool worldSpace = false;     // the mesh is in world space: identity model matrix

  std::shared_ptr<Material> sharedMaterial() const;  // the first material, or null
  void SetSharedMaterial(std::shared_ptr<Material> material);  // replaces the first (adds one if none)

  Mesh* mesh() const;  // the sharedMesh of the object's MeshHolder, or null
  Matrix4x4 localToWorldMatrix() const;
  Bounds worldBounds() const;  // the mesh bounds in world space

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  detail::RegistrySlot slot_;
  mutable Ref<MeshHolder> holder_;
};

}  // namespace engine
