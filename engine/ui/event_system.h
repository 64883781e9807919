#pragma once
// EventSystem: keeps the selected object and runs the input modules on its
// object once a frame (phase 4). Of several, the one enabled last is current.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace engine {

class Engine;
class InputModule;
class UiSystem;

class EventSystem : public Component {
  CS_COMPONENT(EventSystem)

 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other);  // a copy starts with nothing selected

  static EventSystem* Current(const Engine& engine);  // null when none is enabled

  Ref<GameObject> firstSelectedGameObject;  // selected when a module activates with nothing selected
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;  // pixels a press must move before it becomes a drag

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends deselect to the old selection, then select to the new one. A change
  // asked for from inside those handlers is ignored (and logged).
  void SetSelectedGameObject(GameObject* object);
  void SetSelectedGameObject(GameObject* object, BaseEventData& data);
  bool alreadySelecting() const { return selecting_; }

  InputModule* currentInputModule() const { return currentModule_.Get(); }
  // Every interface element under a screen point, topmost first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  bool IsPointerOverGameObject(int pointerId = -1) const;  // per the current pointer module

  // One frame: UpdateModule on every module, pick the first supported module
  // that wants to activate (switching with Deactivate/Activate), process it.
  void Tick();

  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& r) override { r(firstSelectedGameObject); }

 private:
  UiSystem* ui() const;

  Ref<GameObject> selected_;
  Ref<InputModule> currentModule_;
  bool selecting_ = false;
};

}  // namespace engine
