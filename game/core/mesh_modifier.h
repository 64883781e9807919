#pragma once
// MeshModifier: base of the components that change a procedural mesh when its
// builder rebuilds it.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ProceduralMeshBuilder;

class MeshModifier : public engine::Component {
 public:
  engine::Ref<engine::Component> builder;  // the ProceduralMeshBuilder it belongs to

  virtual void Modify(ProceduralMeshBuilder& /*meshBuilder*/) {}  // the base changes nothing
  void RemapRefs(engine::RefRemapper& r) override { r(builder); }
};

}  // namespace game
