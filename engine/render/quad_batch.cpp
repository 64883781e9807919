/*
 * Collects quads as four vertices and one mode byte each, and groups neighbours into runs that can
 * be drawn with one texture and one clip rectangle. The rectangle helpers build corners and pass
 * them to AddQuad, which picks the run before storing the vertices. Only the last run is ever
 * extended, so the order of adding is kept.
 */
#include "engine/render/quad_batch.h"

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

QuadBatch::Run& QuadBatch::RunFor(const std::shared_ptr<Texture>& texture, QuadMode mode) {
  // Index of the quad about to be added, which is right only while its vertices are not yet
  // stored.
  const auto quad = static_cast<std::uint32_t>(quadCount());
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // Clip corners are compared only when clipping is on, as ClearClip leaves old values behind.
    const bool sameClip = last.clipped == clipped_ && (!clipped_ || (last.clipMin == clipMin_ && last.clipMax == clipMax_));
    // Solid quads sample nothing, so they join whatever texture the run has.
    if (sameClip && (mode == QuadMode::Solid || last.texture == texture || !last.texture)) {
      // A run of solid quads takes the first texture that follows. Solid, A, solid, B gives two
      // runs: three quads with A, then one with B starting at quad 3.
      if (!last.texture && mode != QuadMode::Solid) last.texture = texture;
      return last;
    }
  }
  Run r;
  r.texture = mode == QuadMode::Solid ? nullptr : texture;
  r.firstQuad = quad;
  r.clipped = clipped_;
  r.clipMin = clipMin_;
  r.clipMax = clipMax_;
  runs_.push_back(std::move(r));
  return runs_.back();
}

void QuadBatch::AddQuad(const QuadVertex (&corners)[4], const std::shared_ptr<Texture>& texture, QuadMode mode) {
  // Must come before RunFor, which would otherwise treat the quad as needing a texture.
  if (!texture) mode = QuadMode::Solid;
  Run& run = RunFor(texture, mode);
  ++run.quadCount;
  for (const QuadVertex& v : corners) vertices_.push_back(v);
  modes_.push_back(static_cast<std::uint8_t>(mode));
}

void QuadBatch::AddSolid(const Vector2& min, const Vector2& max, const Color& color) {
  AddRect(min, max, nullptr, {0, 0}, {1, 1}, color, QuadMode::Solid);
}

void QuadBatch::AddTextured(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& texture,
                            const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
  AddRect(min, max, texture, uvMin, uvMax, color, QuadMode::Textured);
}

void QuadBatch::AddGlyph(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& atlas,
                         const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
  AddRect(min, max, atlas, uvMin, uvMax, color, QuadMode::Glyph);
}

void QuadBatch::AddRect(const Vector2& min, const Vector2& max, const std::shared_ptr<Texture>& texture,
                        const Vector2& uvMin, const Vector2& uvMax, const Color& color, QuadMode mode) {
  const Color32 c = ToColor32(color);
  const QuadVertex v[4] = {{min, uvMin, c},
                           {{max.x, min.y}, {uvMax.x, uvMin.y}, c},
                           {max, uvMax, c},
                           {{min.x, max.y}, {uvMin.x, uvMax.y}, c}};
  AddQuad(v, texture, mode);
}

void QuadBatch::SetClip(const Vector2& min, const Vector2& max) {
  clipped_ = true;
  clipMin_ = min;
  // A reversed rectangle becomes empty instead of negative: (10, 10) to (5, 20) is stored as (10,
  // 10) to (10, 20).
  clipMax_ = glm::max(min, max);
}

void QuadBatch::ClearClip() { clipped_ = false; }

void QuadBatch::Clear() {
  vertices_.clear();
  modes_.clear();
  runs_.clear();
  // The clip is dropped too, so it has to be set again for the next batch.
  clipped_ = false;
}

}  // namespace engine
