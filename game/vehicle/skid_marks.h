#pragma once
// SkidMarks: every car's tyre marks as one dynamic mesh over a ring buffer of sections.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/vehicle/skid_mark_layer.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace game {

// One slot of the ring buffer.
struct SkidMarkSection {
  engine::Vector3 centre{0.0f};
  engine::Vector3 normal{0.0f};
  engine::Vector3 leftCorner{0.0f};
  engine::Vector3 rightCorner{0.0f};
  engine::Vector4 tangent{0.0f};
  engine::Color32 colour{0, 0, 0, 0};
  int lastIndex = -1;  // previous section of the same mark; -1 starts a mark
  float width = 0.0f;
};

class SkidMarks : public SkidMarkLayer {
  CS_COMPONENT(SkidMarks)
 public:
  // Shared settings: one set for the whole game.
  static inline int maxMarks = 2048;
  static inline float markWidth = 0.35f;
  static inline float groundOffset = 0.02f;
  static void SetMinMarkDistance(float d);
  static float GetMinMarkDistance() { return minMarkDistance; }
  static inline engine::Ref<SkidMarks> instance;

  std::shared_ptr<engine::Material> material;  // none: the renderer's default

  void Start() override;
  void LateUpdate() override;  // uploads the mesh once a frame, when something changed
  void OnDestroy() override;

  // (Re)allocates the buffer at maxMarks; marks laid before are dropped.
  void InitSkidMarks();
  // Adds one section; returns the slot to pass as lastIndex next time, -1 when nothing was laid.
  int AddSkidMark(const engine::Vector3& point, const engine::Vector3& normal, float intensity, int lastIndex,
                  float width, float red, float green) override;
  int AddSkidMarkDefault(const engine::Vector3& point, const engine::Vector3& normal, float intensity,
                         int lastIndex);

  int writeSlot() const { return writeSlot_; }
  bool meshDirty() const { return meshDirty_; }
  const std::vector<SkidMarkSection>& sections() const { return sections_; }
  const std::vector<engine::Vector3>& vertices() const { return vertices_; }
  const std::vector<engine::Color32>& colours() const { return colours_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  // The byte a colour channel gets: truncated toward zero, low 8 bits kept (so -0.25 gives 193).
  static std::uint8_t ChannelByte(float v);

 private:
  static inline float minMarkDistance = 0.25f;
  static inline float minMarkDistanceSq = 0.0625f;

  void WriteQuad(int slot);
  void Upload();

  int writeSlot_ = 0;
  std::vector<SkidMarkSection> sections_;
  std::vector<engine::Vector3> vertices_, normals_;
  std::vector<engine::Vector4> tangents_;
  std::vector<engine::Color32> colours_;
  std::vector<engine::Vector2> uvs_;
  std::vector<std::uint32_t> triangles_;
  bool meshDirty_ = false;
  bool boundsSet_ = false;
  std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace game
