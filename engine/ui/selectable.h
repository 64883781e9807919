#pragma once
// Selectable: the base of every control. It can be selected (by pointer or by
// navigation), shows its state through a tint on its target graphic (a
// multiplier kept apart from the graphic's colour), and finds its neighbours
// for up, down, left and right.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/event_data.h"
#include "engine/ui/not_copied.h"

namespace engine {

class EventSystem;
class Graphic;
class UiSystem;

enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

class Selectable;

struct Navigation {
  NavigationMode mode = NavigationMode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // explicit mode only
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  Color ColorFor(SelectionState state) const;
};

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
  CS_COMPONENT(Selectable)

 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // found on the object when it wakes, if not set
  Navigation navigation;

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return state_->pointerInside; }
  bool isPointerDown() const { return state_->pointerDown; }
  bool hasSelection() const { return state_->hasSelection; }

  // Neighbours: explicit links, or the best-placed interactable selectable in
  // that direction (none for the other axis in horizontal or vertical mode).
  Selectable* FindSelectable(const Vector3& worldDirection) const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;

  void Select();  // makes it the current event system's selection
  void UpdateTint();  // puts the tint of the current state on the target graphic

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  // A primary press selects it first (when interactable and navigable).
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnMove(AxisEventData& data) override;  // selects the neighbour in the move's direction

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& r) override;

 protected:
  EventSystem* CurrentEventSystem() const;
  UiSystem* ui() const;
  bool IsActiveControl() const { return isActiveAndEnabled(); }

 private:
  void Navigate(AxisEventData& data, Selectable* target);

  struct State {
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
  };
  NotCopied<State> state_;  // a copy starts from rest
  mutable UiSystem* ui_ = nullptr;
};

}  // namespace engine
