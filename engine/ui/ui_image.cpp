/*
 * Builds the quads of an image from its rectangle and sprite: one for a simple or filled image, up
 * to nine for a sliced one. Positions and texture coordinates are cut in parallel, so a quad shows
 * the matching part of the sprite. Without a texture the quads are a solid colour.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Vector2 UiImage::nativeSize() const {
  if (!sprite.texture) return Vector2(0.0f);
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  return sprite.pixelSize() / ppu;
}

void UiImage::SetNativeSize() {
  if (!sprite.texture) return;
  RectTransform& rt = rectTransform();
  const Vector2 s = nativeSize();
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, s.x);
  rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, s.y);
}

void UiImage::Populate(UiMesh& mesh, const GraphicDrawContext&) {
  const Rect r = rectTransform().rect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  const std::shared_ptr<Texture>& tex = sprite.texture;
  const UiQuadMode mode = tex ? UiQuadMode::Textured : UiQuadMode::Solid;
  const Vector2 uvMin = tex ? sprite.uvMin() : Vector2(0.0f);
  const Vector2 uvMax = tex ? sprite.uvMax() : Vector2(1.0f);

  if (type == ImageType::Filled) {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Vector2 lo = r.min(), hi = r.max(), tlo = uvMin, thi = uvMax;
    // Rectangle and texture are cut by the same fraction, so the sprite is uncovered and not
    // squeezed. At amount 0.25 on a width of 200 from x 0, Start keeps 0..50 with the first
    // quarter of the texture, End keeps 150..200 with the last.
    if (fillOrigin == FillOrigin::Start) {
      hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
      thi[axis] = tlo[axis] + (thi[axis] - tlo[axis]) * amount;
    } else {
      lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
      tlo[axis] = thi[axis] - (thi[axis] - tlo[axis]) * amount;
    }
    mesh.AddRect(lo, hi, tlo, thi, color, tex, mode);
    return;
  }

  const Vector4 border = sprite.border;
  if (type != ImageType::Sliced || !tex || border == Vector4(0.0f)) {
    mesh.AddRect(r.min(), r.max(), uvMin, uvMax, color, tex, mode);
    return;
  }

  // Nine slices: the corners keep their size (shrunk together when the
  // rectangle is smaller than the two borders), edges and middle stretch.
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  Vector2 b0(border.x / ppu, border.y / ppu);  // left, bottom
  Vector2 b1(border.z / ppu, border.w / ppu);  // right, top
  for (int a = 0; a < 2; ++a) {
    const float total = b0[a] + b1[a];
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5: the corners meet and the
    // middle has no width.
    if (total > r.size()[a] && total > 0.0f) {
      const float k = r.size()[a] / total;
      b0[a] *= k;
      b1[a] *= k;
    }
  }
  const Vector2 px = sprite.pixelSize();
  const Vector2 uvSize = uvMax - uvMin;
  // Taken from the unshrunk border, so a shrunk corner still shows its whole part of the sprite:
  // 16 of 64 pixels is a quarter of the uv range. The max avoids dividing by zero.
  const Vector2 uvB0 = Vector2(border.x, border.y) / glm::max(px, Vector2(1.0f)) * uvSize;
  const Vector2 uvB1 = Vector2(border.z, border.w) / glm::max(px, Vector2(1.0f)) * uvSize;
  const float xs[4] = {r.x, r.x + b0.x, r.x + r.width - b1.x, r.x + r.width};
  const float ys[4] = {r.y, r.y + b0.y, r.y + r.height - b1.y, r.y + r.height};
  const float us[4] = {uvMin.x, uvMin.x + uvB0.x, uvMax.x - uvB1.x, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + uvB0.y, uvMax.y - uvB1.y, uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Columns or rows without size come from a zero border or from shrunk corners that meet.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, tex, mode);
    }
}

}  // namespace engine
