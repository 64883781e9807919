#pragma once
// RenderTarget: a texture that cameras draw into: square 2D (colour, one-channel
// or depth) or a cube rendered face by face. It exists on the device from its
// first use (or Create) until Release; IsCreated tells whether it does now.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderSystem;

class RenderTarget : public Texture {
 public:
  // format RGBA8, R8, RGBA8_sRGB or Depth; depthBits 0, 16 or 24 (others round to the nearest).
  RenderTarget(int width, int height, TextureFormat format, int depthBits, bool cube);

  static std::shared_ptr<RenderTarget> Create2D(int size, int depthBits = 16,
                                                TextureFormat format = TextureFormat::RGBA8);
  static std::shared_ptr<RenderTarget> CreateCube(int size, int depthBits = 16);  // RGBA8 faces

  int depthBits() const { return depthBits_; }
  bool isCube() const { return shape() == TextureShape::Cube; }

  // The device copy exists and has not been lost.
  bool IsCreated() const;
  // Makes the device copy now (cleared to transparent black); false when the device refuses.
  bool Create(RenderSystem& system);
  // Frees the device copy; the next use creates it again.
  void Release();
  // New size (cube targets stay square); frees the device copy when the size changes.
  void Resize(int width, int height);

 private:
  friend class RenderSystem;
  int depthBits_;
};

}  // namespace engine
