#pragma once
// QuadBatch: a list of 2D quads in pixels (origin at the bottom left, y up), drawn in
// the order added with alpha blending: textured quads (sprites, render targets),
// solid quads, and glyph quads whose one-channel atlas gives the coverage.
// RenderSystem draws its overlay batch over the window after every camera; a batch
// can also be drawn into a render target (RenderSystem::DrawQuads).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Texture;

enum class QuadMode : std::uint8_t {
  Textured = 0,  // texture colour x vertex colour
  Glyph = 1,     // vertex colour with alpha x the texture's red channel (R8 atlas)
  Solid = 2,     // vertex colour; the texture is not sampled
};

struct QuadVertex {
  Vector2 position;  // pixels
  Vector2 uv;
  Color32 color;
};

class QuadBatch {
 public:
  // Axis-aligned quads from min (bottom left) to max (top right). Colours are clamped to 0..1.
  void AddSolid(const Vector2& min, const Vector2& max, const Color& color);
  void AddTextured(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& texture,
                   const Vector2& uvMin, const Vector2& uvMax, const Color& color);
  void AddGlyph(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& atlas,
                const Vector2& uvMin, const Vector2& uvMax, const Color& color);
  // Any quad: corners bottom left, bottom right, top right, top left (as seen unrotated).
  // A null texture draws textured quads as solid.
  void AddQuad(const QuadVertex (&corners)[4], const std::shared_ptr<Texture>& texture, QuadMode mode);

  // Later quads are cut to this rectangle (pixels) until ClearClip.
  void SetClip(const Vector2& min, const Vector2& max);
  void ClearClip();

  void Clear();
  bool empty() const { return vertices_.empty(); }
  std::size_t quadCount() const { return vertices_.size() / 4; }

  // One run per change of texture or clip; read by the renderer.
  struct Run {
    std::shared_ptr<Texture> texture;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool clipped = false;
    Vector2 clipMin{0.0f};
    Vector2 clipMax{0.0f};
  };
  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint8_t>& modes() const { return modes_; }  // one per quad

 private:
  Run& RunFor(const std::shared_ptr<Texture>& texture, QuadMode mode);
  void AddRect(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& texture, const Vector2& uvMin,
               const Vector2& uvMax, const Color& color, QuadMode mode);

  std::vector<QuadVertex> vertices_;
  std::vector<std::uint8_t> modes_;
  std::vector<Run> runs_;
  bool clipped_ = false;
  Vector2 clipMin_{0.0f};
  Vector2 clipMax_{0.0f};
};

}  // namespace engine
