/*
 * Holds the current selection and drives the input modules that sit on the same object. Tick
 * updates the enabled modules, settles which one is current and lets that one process the frame;
 * selection changes go out as deselect and select events through ExecuteEvents. Enabling and
 * disabling registers and removes the object with the UiSystem, which Current and RaycastAll rely
 * on.
 */
#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/input_module.h"
#include "engine/ui/ui_system.h"

namespace engine {

// The selection, current module and selecting flag are left at their defaults. A copied flag that
// was set would make the copy ignore selection changes.
EventSystem::EventSystem(const EventSystem& other)
    : Component(other),
      firstSelectedGameObject(other.firstSelectedGameObject),
      sendNavigationEvents(other.sendNavigationEvents),
      pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem* EventSystem::Current(const Engine& engine) {
  UiSystem* ui = engine.GetSystem<UiSystem>();
  return ui ? ui->currentEventSystem() : nullptr;
}

UiSystem* EventSystem::ui() const { return engine().GetSystem<UiSystem>(); }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  BaseEventData data(this);
  SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData& data) {
  if (selecting_) {
    LogWarning("a selection change was asked for while the selection was changing; ignored");
    return;
  }
  // A destroyed object counts as null, so asking for it clears the selection.
  if (object && !object->IsAlive()) object = nullptr;
  if (selected_.Get() == object) return;
  selecting_ = true;
  // Clears the flag on every way out, including an exception from a handler; if it stayed set, all
  // later changes would be ignored.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{selecting_};
  GameObject* old = selected_.Get();
  ExecuteEvents::Execute(old, data, EventKind::Deselect);
  // Assigned between the two events: deselect handlers still see the old object as selected,
  // select handlers already see the new one.
  selected_ = Ref<GameObject>(object);
  ExecuteEvents::Execute(object, data, EventKind::Select);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  if (UiSystem* system = ui()) system->RaycastAll(data.position, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto* module = dynamic_cast<const PointerInputModule*>(currentModule_.Get());
  return module && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::Tick() {
  const std::vector<InputModule*> modules = gameObject().GetComponents<InputModule>();
  for (InputModule* m : modules)
    if (m->isActiveAndEnabled()) engine().Guard(*m, "UpdateModule", [&] { m->UpdateModule(); });

  InputModule* current = currentModule_.Get();
  if (current && !current->isActiveAndEnabled()) current = nullptr;
  InputModule* pick = nullptr;
  for (InputModule* m : modules) {
    if (!m->isActiveAndEnabled()) continue;
    bool wants = false;
    engine().Guard(*m, "ShouldActivate", [&] { wants = m->IsSupported() && m->ShouldActivate(); });
    if (wants) {
      // The first willing module in component order wins, even over a current module that is also
      // willing.
      pick = m;
      break;
    }
  }
  // Nothing asks to activate: keep the current module, else the first supported one.
  if (!pick && current && current->IsSupported()) pick = current;
  if (!pick)
    for (InputModule* m : modules)
      if (m->isActiveAndEnabled() && m->IsSupported()) {
        pick = m;
        break;
      }
  // Compared with the stored module and not with the filtered one above, so a module that was
  // disabled still gets its Deactivate. A null pick leaves no module current.
  if (pick != currentModule_.Get()) {
    if (InputModule* old = currentModule_.Get()) engine().Guard(*old, "Deactivate", [&] { old->Deactivate(); });
    currentModule_ = Ref<InputModule>(pick);
    if (pick) engine().Guard(*pick, "Activate", [&] { pick->Activate(); });
  }
  // Read again because the calls above may have changed or disabled the module.
  if (InputModule* m = currentModule_.Get(); m && m->isActiveAndEnabled())
    engine().Guard(*m, "Process", [&] { m->Process(); });
}

void EventSystem::OnEnable() {
  if (UiSystem* system = ui()) system->AddEventSystem(*this);
}

void EventSystem::OnDisable() {
  // Disabling skips the switch in Tick, so the module is told here.
  if (InputModule* m = currentModule_.Get()) engine().Guard(*m, "Deactivate", [&] { m->Deactivate(); });
  currentModule_ = nullptr;
  if (UiSystem* system = ui()) system->RemoveEventSystem(*this);
}

}  // namespace engine
