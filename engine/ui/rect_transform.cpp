/*
 * Works out an element's rectangle from its parent's size, its anchors, pivot and sizeDelta, and
 * keeps the object's Transform in step. The anchored position is not stored: it is read back as
 * the Transform's local x and y minus a reference point that depends on the parent's rectangle.
 * Changing anchors, pivot or size would therefore alter what is read back, so Change records the
 * positions first, applies the edit and then writes them again. The offset, stretch, inset and
 * reparenting methods build on these basic setters.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// NaN compares unequal even to itself, so the setters' equality checks would let it through, and
// size() would carry it to the rectangles below.
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) { return a + (b - a) * t; }

// Records anchored positions as they are before a change. A child without a RectTransform ends the
// descent on its branch, because rectangles under it have no parent rectangle to depend on.
void CollectBelow(const RectTransform& rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  for (GameObject* child : rt.gameObject().children()) {
    if (!child->IsAlive()) continue;
    if (RectTransform* c = child->GetComponent<RectTransform>()) {
      out.emplace_back(c, c->anchoredPosition());
      CollectBelow(*c, out);
    }
  }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const Vector2 lo = glm::max(a.min(), b.min());
  // The outer max stops disjoint inputs from giving a negative size: x ranges 0..10 and 20..30
  // give lo 20 and hi 10, which is raised to 20, so the width is 0.
  const Vector2 hi = glm::max(glm::min(a.max(), b.max()), lo);
  return Rect::MinMax(lo, hi);
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  RectTransform* rt = object.AddComponent<RectTransform>();
  rt->SetAnchoredPosition({0.0f, 0.0f});
  return *rt;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  if (!p) return nullptr;
  // The cached component counts only while it still sits on the current parent. A parent without a
  // RectTransform is searched again on each call, so one added later is found.
  if (p == parentObject_)
    if (RectTransform* cached = parentRect_.Get(); cached && &cached->gameObject() == p) return cached;
  parentObject_ = p;
  parentRect_ = Ref<RectTransform>(p->GetComponent<RectTransform>());
  return parentRect_.Get();
}

Vector2 RectTransform::size() const {
  const RectTransform* p = parentRect();
  const Vector2 parentSize = p ? p->size() : Vector2(0.0f);
  // With a parent 200 wide, anchors 0.25 and 0.75 and a sizeDelta of 10, the width is 200 * 0.5 +
  // 10 = 110. Without a parent rectangle, sizeDelta alone is the size.
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return Vector2(0.0f);
  const Rect pr = p->rect();
  // In a 200 by 100 parent with a centred pivot, min is (-100, -50), so both anchors at (1, 1)
  // give (100, 50). Between spread anchors the pivot picks the point.
  return pr.min() + pr.size() * Lerp(anchorMin_, anchorMax_, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& local = transform().localPosition();
  return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::WriteAnchored(const Vector2& anchored) {
  Transform& t = transform();
  const Vector2 target = AnchorReference() + anchored;
  const Vector3& local = t.localPosition();
  if (local.x != target.x || local.y != target.y) t.SetLocalPosition({target.x, target.y, local.z});
}

template <class F>
void RectTransform::Change(bool keepSelf, F&& change) {
  std::vector<std::pair<RectTransform*, Vector2>> keep;
  if (keepSelf) keep.emplace_back(this, anchoredPosition());
  CollectBelow(*this, keep);
  change();
  for (auto& [rt, anchored] : keep) rt->WriteAnchored(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vector2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  if (!Finite(min) || !Finite(max)) return;
  if (min == anchorMin_ && max == anchorMax_) return;
  Change(true, [&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(const Vector2& v) {
  if (!Finite(v) || v == pivot_) return;
  Change(true, [&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  if (!Finite(v) || v == sizeDelta_) return;
  // The element's own position needs no restoring: its reference point depends on the parent's
  // rectangle, its anchors and its pivot, not on its own size.
  Change(false, [&] { sizeDelta_ = v; });
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  if (!Finite(v)) return;
  WriteAnchored(v);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(const Vector2& v) {
  if (!Finite(v)) return;
  const Vector2 delta = v - offsetMin();
  // Moves the lower-left corner and leaves the upper-right one still. With pivot 0.5, sizeDelta
  // 100 and anchored position 0, the offsets are -50 and 50; setting the minimum to -30 gives
  // delta 20, position 10 and sizeDelta 80, which spans -30..50.
  const Vector2 anchored = anchoredPosition() + delta * (Vector2(1.0f) - pivot_);
  SetSizeDelta(sizeDelta_ - delta);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  if (!Finite(v)) return;
  const Vector2 delta = v - offsetMax();
  const Vector2 anchored = anchoredPosition() + delta * pivot_;
  SetSizeDelta(sizeDelta_ + delta);
  SetAnchoredPosition(anchored);
}

void RectTransform::Stretch() {
  SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  SetOffsetMin({0.0f, 0.0f});
  SetOffsetMax({0.0f, 0.0f});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
  if (!std::isfinite(length)) return;
  const int a = axis == RectAxis::Horizontal ? 0 : 1;
  const RectTransform* p = parentRect();
  const float parentLength = p ? p->size()[a] : 0.0f;
  Vector2 delta = sizeDelta_;
  // Under a parent 200 long with anchors 0 and 1, a length of 150 needs a sizeDelta of -50.
  delta[a] = length - parentLength * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float length) {
  if (!std::isfinite(inset) || !std::isfinite(length)) return;
  const int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  const bool far = edge == RectEdge::Top || edge == RectEdge::Right;
  const float anchor = far ? 1.0f : 0.0f;
  Vector2 lo = anchorMin_, hi = anchorMax_;
  lo[a] = anchor;
  hi[a] = anchor;
  SetAnchors(lo, hi);
  Vector2 delta = sizeDelta_;
  delta[a] = length;
  SetSizeDelta(delta);
  Vector2 anchored = anchoredPosition();
  // For the right edge with inset 10, length 40 and pivot 0.5 this gives -10 - 20 = -30, so the
  // rectangle spans -50..-10 from that edge.
  anchored[a] = far ? -inset - length * (1.0f - pivot_[a]) : inset + length * pivot_[a];
  SetAnchoredPosition(anchored);
}

void RectTransform::SetParentKeepingRect(GameObject* newParent) {
  // Size and pivot position must be read before the move, since size() depends on the parent.
  const Vector2 s = size();
  const Vector3 pivotWorld = transform().position();
  gameObject().SetParent(newParent, true);
  // Fixed-size anchors, so the new parent's size does not stretch it.
  const Vector2 mid = Lerp(anchorMin_, anchorMax_, pivot_);
  SetAnchors(mid, mid);
  SetSizeDelta(s);
  // Comes last because SetAnchors rewrites the local position to hold the anchored one.
  transform().SetPosition(pivotWorld);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

// A turned element gets a box larger than itself: 100 by 100 at 45 degrees about z gives about 141
// by 141 at unit scale.
Rect RectTransform::worldRect() const {
  const auto c = GetWorldCorners();
  Vector2 lo(c[0]), hi(c[0]);
  for (const Vector3& p : c) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  return Rect::MinMax(lo, hi);
}

namespace RectTransformUtility {

bool ScreenPointToLocalPoint(const RectTransform& rect, const Vector2& screenPoint, Vector2& local) {
  // The view looks along +z; find where that ray meets the element's plane.
  const Transform& t = rect.transform();
  const Vector3 origin = t.position();
  const Vector3 normal = t.forward();
  if (std::abs(normal.z) < 1e-6f) return false;
  // Solves the plane equation for z at the given x and y; dividing by a normal.z near zero is
  // ruled out above. An unrotated element gives origin.z for any point.
  const float z = origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
  const Vector3 p = t.InverseTransformPoint({screenPoint.x, screenPoint.y, z});
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  local = {p.x, p.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPoint(rect, screenPoint, local) && rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Vector3& world) { return {world.x, world.y}; }

}  // namespace RectTransformUtility

}  // namespace engine
