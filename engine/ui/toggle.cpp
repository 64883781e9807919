/*
 * Keeps a toggle's state, checkmark and group in step. Clicks, submits and the setters all end in
 * Set, which has the group turn the other members off before the toggle raises its own notice.
 * Toggles join their group on enable and leave it on disable, and the group holds them as
 * references that may have died.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  const bool before = isOn_;
  // Stored before the group is asked, so AnyTogglesOn no longer counts this toggle when it is
  // switching off. If that is refused the toggle goes back on, and the comparison with before then
  // raises no notice.
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last one on in a group that needs one stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != before) onValueChanged.Invoke(*this, isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = Ref<ToggleGroup>(g);
  if (g && isActiveAndEnabled()) {
    g->Register(*this);
    if (isOn_) g->NotifyToggleOn(*this);
  }
}

void Toggle::Flip() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Primary) Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(*this);
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
  Selectable::OnDisable();
}

void Toggle::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  r(graphic);
  r(group_);
  onValueChanged.RemapRefs(r);
}

ToggleGroup::ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

void ToggleGroup::Register(Toggle& t) {
  for (const Ref<Toggle>& r : toggles_)
    if (r.Get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (r && r->isOn()) out.push_back(r.Get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Lifted for the loop, since Set would otherwise turn the last member back on.
  const bool allow = allowSwitchOff;
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> list = toggles_;
  for (const Ref<Toggle>& r : list)
    if (Toggle* t = r.Get()) t->Set(false, notify);
  allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // A copy, because a listener may make toggles join or leave the group and so change toggles_
  // during the loop.
  const std::vector<Ref<Toggle>> list = toggles_;
  for (const Ref<Toggle>& r : list) {
    Toggle* t = r.Get();
    if (!t || t == &toggle || !t->isOn_) continue;
    // Written directly and not through Set, which would consult the group again in the middle of
    // the change.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(*t, false);
  }
}

void ToggleGroup::Start() {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

}  // namespace engine
