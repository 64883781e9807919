/*
 * Builds quads for interface graphics and registers graphics and shadows with the UiSystem while
 * they are enabled. Lookups of the rectangle and the system are cached on first use, and
 * Shadow::Apply rewrites a finished mesh in place.
 */
#include "engine/ui/graphic.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UiMesh::AddRect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color& color, const std::shared_ptr<Texture>& texture, UiQuadMode mode) {
  Quad q;
  q.position = {min, Vector2(max.x, min.y), max, Vector2(min.x, max.y)};
  q.uv = {uvMin, Vector2(uvMax.x, uvMin.y), uvMax, Vector2(uvMin.x, uvMax.y)};
  q.color = color;
  q.texture = texture;
  q.mode = mode;
  quads_.push_back(std::move(q));
}

RectTransform& Graphic::rectTransform() const {
  RectTransform* rt = rect_.Get();
  // A cached rectangle that is gone or belongs to another object is looked up again.
  if (!rt || &rt->gameObject() != &gameObject()) {
    rt = &RectTransform::Of(gameObject());
    rect_ = Ref<RectTransform>(rt);
  }
  return *rt;
}

Canvas* Graphic::canvas() const { return FindRootCanvas(gameObject()); }

UiSystem* Graphic::ui() const {
  // Only a found system is kept; after a null result the next call asks again.
  if (!ui_) ui_ = engine().GetSystem<UiSystem>();
  return ui_;
}

void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() {
  if (UiSystem* system = ui()) system->Attach(*this);
}

void Graphic::OnDisable() {
  // Without this reset, a pressed or highlighted tint would still be there when the graphic is
  // enabled again.
  stateTint_ = Color::White();
  if (UiSystem* system = ui()) system->Detach(*this);
}

void Shadow::OnEnable() {
  if (UiSystem* system = engine().GetSystem<UiSystem>()) system->Attach(*this);
}

void Shadow::OnDisable() {
  if (UiSystem* system = engine().GetSystem<UiSystem>()) system->Detach(*this);
}

void Shadow::Apply(UiMesh& mesh) const {
  std::vector<UiMesh::Quad>& quads = mesh.quads();
  const std::size_t count = quads.size();
  std::vector<UiMesh::Quad> out;
  // Quads A, B become A', B', A, B: with all copies first, no shadow covers a neighbouring
  // original.
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    UiMesh::Quad q = quads[i];
    for (Vector2& p : q.position) p += effectDistance;
    Color c = effectColor;
    // A shadow alpha of 0.5 on a quad of alpha 0.4 gives 0.2.
    if (useGraphicAlpha) c.a *= quads[i].color.a;
    q.color = c;
    out.push_back(std::move(q));
  }
  for (std::size_t i = 0; i < count; ++i) out.push_back(std::move(quads[i]));
  quads = std::move(out);
}

}  // namespace engine
