/*
 * Fits root canvases to the screen and looks up the canvases and groups above an object. An
 * enabled canvas registers with the UiSystem and then runs Refresh, which writes the scale factor
 * into its transform and the matching size into its rectangle. The point conversions go through
 * that same transform, so they depend on the latest Refresh. Masks and groups only attach to the
 * UiSystem and detach again.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Each path yields a fallback of 1 for unusable input, since Refresh divides by the result. With a
// reference of 1280 x 720, a 2560 x 720 screen and a match of 0.5, the logs are 1 and 0 and the
// factor is 2^0.5, about 1.41.
float Canvas::ComputeScaleFactor(const Canvas& c, const Vector2& screen) {
  if (c.scaleMode == CanvasScaleMode::ConstantPixelSize)
    return std::isfinite(c.constantScaleFactor) && c.constantScaleFactor > 0.0f ? c.constantScaleFactor : 1.0f;
  const Vector2 ref = c.referenceResolution;
  // The negated comparisons also catch NaN, which would pass a plain <= 0 test.
  if (!(ref.x > 0.0f) || !(ref.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
  const float match = std::isfinite(c.matchWidthOrHeight) ? std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  // A geometric blend, so doubling either side scales alike.
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent and skips disabled canvases, so the answer can change when an ancestor is
  // switched on or off.
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Vector2 Canvas::size() const {
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->size() : Vector2(0.0f);
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screenPixels) const {
  const Vector3 p = transform().InverseTransformPoint({screenPixels.x, screenPixels.y, 0.0f});
  return {p.x, p.y};
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const {
  const Vector3 p = transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
  return {p.x, p.y};
}

void Canvas::Refresh(const Vector2& screenPixels) {
  if (!isRootCanvas()) return;
  scaleFactor_ = ComputeScaleFactor(*this, screenPixels);
  RectTransform& rt = RectTransform::Of(gameObject());
  Transform& t = transform();
  const Vector3 scale(scaleFactor_, scaleFactor_, 1.0f);
  if (t.localScale() != scale) t.SetLocalScale(scale);
  if (t.localRotation() != kQuaternionIdentity) t.SetLocalRotation(kQuaternionIdentity);
  if (t.localPosition() != kVectorZero) t.SetLocalPosition(kVectorZero);
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetPivot({0.0f, 0.0f});
  // A 1920 x 1080 screen at factor 1.5 gives 1280 x 720 canvas units.
  rt.SetSizeDelta(screenPixels / scaleFactor_);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  UiSystem* ui = engine().GetSystem<UiSystem>();
  if (!ui) {
    Refresh(referenceResolution);  // no screen to follow: lay out at the reference size
    return;
  }
  ui->AddCanvas(*this);
  Refresh(ui->screenSize());
}

void Canvas::OnDisable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void RectMask::Awake() { RectTransform::Of(gameObject()); }

void RectMask::OnEnable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->Attach(*this);
}

void RectMask::OnDisable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->Detach(*this);
}

void CanvasGroup::OnEnable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->Attach(*this);
}

void CanvasGroup::OnDisable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->Detach(*this);
}

Canvas* FindRootCanvas(const GameObject& object) {
  Canvas* found = nullptr;
  // Does not stop at the first match: the last one found is the topmost.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

bool GroupsAllowInteraction(const GameObject& object, const UiSystem& ui) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    const UiSystem::ObjectParts* parts = ui.PartsOf(*o);
    if (!parts) continue;
    // There is no enabled test because groups attach in OnEnable and detach in OnDisable.
    for (const CanvasGroup* g : parts->groups) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Tested before ignoreParentGroups, so a group that ignores its parents can still block by
      // itself.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  return true;
}

}  // namespace engine
