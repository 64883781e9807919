/*
 * Keeps a target's size, format and depth bits, and leaves device work to the RenderSystem and the
 * gpu_ handle, which IsCreated asks and Release frees.
 */
#include "engine/render/render_target.h"

#include <algorithm>

#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// Ties go down at 8 and up at 20: 8 gives 0, 9 gives 16, 20 gives 24.
int NormaliseDepthBits(int bits) {
  if (bits <= 8) return 0;
  return bits < 20 ? 16 : 24;
}

}  // namespace

// A cube takes its height from width and is RGBA8 whatever format was passed, so the test in the
// body reads format_, not the argument.
RenderTarget::RenderTarget(int width, int height, TextureFormat format, int depthBits, bool cube)
    : Texture(width, cube ? width : height, cube ? TextureFormat::RGBA8 : format,
              cube ? TextureShape::Cube : TextureShape::Flat),
      depthBits_(NormaliseDepthBits(depthBits)) {
  // A depth texture needs depth bits to hold anything.
  if (format_ == TextureFormat::Depth && depthBits_ == 0) depthBits_ = 16;
}

std::shared_ptr<RenderTarget> RenderTarget::Create2D(int size, int depthBits, TextureFormat format) {
  return std::make_shared<RenderTarget>(size, size, format, depthBits, false);
}

std::shared_ptr<RenderTarget> RenderTarget::CreateCube(int size, int depthBits) {
  return std::make_shared<RenderTarget>(size, size, TextureFormat::RGBA8, depthBits, true);
}

bool RenderTarget::IsCreated() const {
  const detail::GpuLink* link = gpu_.link();
  if (!link || !link->device) return false;
  return !link->device->IsTargetLost({gpu_.index(), gpu_.generation()});
}

bool RenderTarget::Create(RenderSystem& system) { return system.EnsureTarget(*this); }

void RenderTarget::Release() { gpu_.Release(); }

void RenderTarget::Resize(int width, int height) {
  const int w = std::clamp(width, 1, kMaxSize);
  const int h = isCube() ? w : std::clamp(height, 1, kMaxSize);
  // Compared after clamping, so a request that clamps to the current size keeps the device copy.
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  ++version_;
  Release();
}

}  // namespace engine
