#pragma once
// RectTransform: the rectangle of an interface element, laid out inside its
// parent's rectangle by anchors, a pivot and a size. It lives beside the
// object's Transform: the Transform holds the pivot's local position, scale and
// rotation, the RectTransform the rest, and both stay in step.
#include <array>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

// An axis-aligned rectangle; (x, y) is the lower-left corner, y up.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vector2& p) const {  // edges included
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  static Rect MinMax(const Vector2& lo, const Vector2& hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rectangles; zero-sized when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
  CS_COMPONENT(RectTransform)

 public:
  // The object's RectTransform; one is added (at anchored position 0) when missing.
  static RectTransform& Of(GameObject& object);

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  // The pivot's offset from the anchor reference point, in parent units.
  Vector2 anchoredPosition() const;
  Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
  Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor

  // Every setter keeps the anchored positions of this rectangle and of the ones
  // below it, and moves their Transforms at once. Non-finite values are refused.
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);
  // Anchors 0..1 with zero offsets: the rectangle fills its parent.
  void Stretch();

  Rect rect() const;    // in local units, relative to the pivot
  Vector2 size() const;  // rect().size()

  // Sets sizeDelta on one axis so the rectangle is `size` long with the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors the rectangle to one edge of its parent, `inset` from it and `size` long.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // Moves the object under newParent keeping its world rectangle (size and place).
  void SetParentKeepingRect(GameObject* newParent);

  // World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  Rect worldRect() const;  // bounds of the world corners; screen pixels under an overlay canvas

  RectTransform* parentRect() const;  // the parent object's RectTransform, or null

 private:
  Vector2 AnchorReference() const;  // in the parent's local units, relative to its pivot
  void WriteAnchored(const Vector2& anchored);
  // Runs change, then puts back the anchored positions of self (when
  // keepSelf) and of every rectangle below it.
  template <class F>
  void Change(bool keepSelf, F&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // The parent's RectTransform, found once per parent object.
  mutable const GameObject* parentObject_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
};

// Conversions between screen pixels (y up, origin bottom-left) and element space.
namespace RectTransformUtility {
// The point of the element's plane under a screen point, in its local units;
// false when the plane is seen edge-on.
bool ScreenPointToLocalPoint(const RectTransform& rect, const Vector2& screenPoint, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
Vector2 WorldToScreenPoint(const Vector3& world);  // overlay canvases: world x, y are pixels
}  // namespace RectTransformUtility

}  // namespace engine
