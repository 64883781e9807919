#pragma once
// UiImage: a sprite (or any texture, render targets included) or a plain
// colour, drawn simple, nine-sliced or partly filled.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };  // left or bottom; right or top

class UiImage : public Graphic {
  CS_COMPONENT(UiImage)

 public:
  Sprite sprite;  // no texture: a solid colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  float fillAmount = 1.0f;      // 0..1, clamped when drawn
  bool fillCenter = true;       // sliced: draw the middle part
  float pixelsPerUnit = 1.0f;   // sprite pixels per local unit, for sliced borders

  // The sprite's size in local units (its pixel size over pixelsPerUnit); zero without one.
  Vector2 nativeSize() const;
  void SetNativeSize();

  void Populate(UiMesh& mesh, const GraphicDrawContext& context) override;
};

}  // namespace engine
