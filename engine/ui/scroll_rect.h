#pragma once
// ScrollRect: a scroll view. Its content rectangle moves inside a viewport
// (which clips it with a RectMask) by dragging, by the wheel and through
// optional scrollbars, with inertia and an elastic or clamped edge.
// Normalised positions run from 0 at the start (left, top) to 1 at the end.
#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/not_copied.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  CS_COMPONENT(ScrollRect)

 public:
  Ref<RectTransform> content;   // a child of the viewport
  Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;          // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 20.0f;  // local units per wheel line
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;  // runs top to bottom
  UiEvent<Vector2> onValueChanged;   // the normalised position
  Vector2 velocity{0.0f};            // local units per second

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = Vector2(0.0f); }
  bool dragging() const { return drag_->active; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  struct Bounds {
    Vector2 min{0.0f}, max{0.0f};
    Vector2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  bool Measure(Bounds& view, Bounds& contentBounds) const;  // both in the viewport's local units
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalized(float value, int axis);
  void UpdateScrollbars();
  void HookScrollbars();  // listens to the scrollbars now set, and to no others
  void UnhookScrollbars();

  struct DragState {
    bool active = false;
    Vector2 pointerStart{0.0f};
    Vector2 contentStart{0.0f};
    Vector2 previousPosition{0.0f};
    Vector2 previousNormalized{-1.0f};
    Ref<Scrollbar> hooked[2];
    int listener[2] = {0, 0};
  };
  NotCopied<DragState> drag_;  // drag state and scrollbar hooks; a copy starts from rest
};

}  // namespace engine
