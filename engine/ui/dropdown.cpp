/*
 * Keeps a clamped choice among text options and, on demand, builds a pop-up list for changing it.
 * A primary click or submit leads to Show, which puts a blocker and a copy of the template under
 * the root canvas and fills the copy with one item per option. Toggling an item goes through
 * OnItemChosen, which sets the value and then hides the list; the blocker, cancel and disabling
 * only hide it. The references in shown_ tie the two halves together: Show fills them, Hide clears
 * them, and IsExpanded reads them.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine {

void DropdownItem::OnPointerEnter(PointerEventData&) {
  if (EventSystem* es = EventSystem::Current(engine())) es->SetSelectedGameObject(&gameObject());
}

// Show moves the selection onto an item, so a cancel arrives here rather than at the dropdown and
// has to be passed on. The owner is set on shown copies only, hence the check.
void DropdownItem::OnCancel(BaseEventData&) {
  if (Dropdown* d = owner.Get()) d->Hide();
}

void DropdownItem::RemapRefs(RefRemapper& r) {
  r(text);
  r(toggle);
  r(owner);
}

void Dropdown::Set(int v, bool notify) {
  const int last = static_cast<int>(options.size()) - 1;
  // The inner max keeps the upper bound at 0 when there are no options, since clamp needs low <=
  // high. With 3 options, 7 becomes 2 and -1 becomes 0.
  v = std::clamp(v, 0, std::max(0, last));
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(*this, value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

std::string Dropdown::OptionText(int index) const {
  if (index < 0 || index >= static_cast<int>(options.size())) return {};
  return options[static_cast<std::size_t>(index)].text;
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  // The value is kept, but its text may only exist now, for instance after options were added to
  // an empty list.
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) caption->text = OptionText(value_);
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
  RectTransform* tmpl = templateRect.Get();
  Canvas* canvas = FindRootCanvas(gameObject());
  if (!tmpl || !canvas) {
    LogWarning("Dropdown '" + gameObject().name() + "' has no template or no canvas");
    return;
  }
  DropdownItem* templateItem = tmpl->gameObject().GetComponentInChildren<DropdownItem>(true);
  // An item on the template's root is refused because the item is switched off below, which would
  // hide the whole list.
  if (!templateItem || &templateItem->gameObject() == &tmpl->gameObject()) {
    LogWarning("Dropdown '" + gameObject().name() + "': its template needs a DropdownItem below it");
    return;
  }
  Engine& e = engine();
  GameObject& canvasObject = canvas->gameObject();

  // The blocker covers the whole canvas, under the list, and closes it.
  GameObject* blocker = e.CreateObject("Blocker", &canvasObject);
  RectTransform::Of(*blocker).Stretch();
  UiImage* shade = blocker->AddComponent<UiImage>();
  shade->color = Color::Clear();
  Button* close = blocker->AddComponent<Button>();
  close->transition = SelectableTransition::None;
  close->navigation.mode = NavigationMode::None;
  // The pop-up hangs under the canvas and not under the dropdown, so its callbacks hold a Ref and
  // check it instead of capturing this.
  const Ref<Dropdown> self(this);
  close->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  shown_->blocker = Ref<GameObject>(blocker);

  // The list: a copy of the template, moved on top of everything else.
  GameObject* list = e.Instantiate(tmpl->gameObject(), tmpl->gameObject().parent());
  list->SetName("Dropdown List");
  list->SetActive(true);
  RectTransform::Of(*list).SetParentKeepingRect(&canvasObject);
  shown_->list = Ref<GameObject>(list);

  DropdownItem* itemTemplate = list->GetComponentInChildren<DropdownItem>(true);
  GameObject& itemObject = itemTemplate->gameObject();
  // Switched off before copying, so each copy starts inactive and is only activated once its text,
  // toggle and listener are in place.
  itemObject.SetActive(false);
  RectTransform& itemRect = RectTransform::Of(itemObject);
  const Vector2 itemStart = itemRect.anchoredPosition();
  const float itemHeight = itemRect.size().y;
  RectTransform* contentRect = itemRect.parentRect();

  GameObject* selectedItem = nullptr;
  const int count = static_cast<int>(options.size());
  for (int i = 0; i < count; ++i) {
    GameObject* copy = e.Instantiate(itemObject, itemObject.parent());
    copy->SetName("Item " + std::to_string(i) + ": " + options[static_cast<std::size_t>(i)].text);
    // Rows go downwards from the template item's place: with a height of 20, item 3 sits 60 below
    // it.
    RectTransform::Of(*copy).SetAnchoredPosition(itemStart - Vector2(0.0f, itemHeight * static_cast<float>(i)));
    DropdownItem* item = copy->GetComponent<DropdownItem>();
    item->owner = self;
    if (Text* t = item->text.Get()) t->text = options[static_cast<std::size_t>(i)].text;
    if (Toggle* t = item->toggle.Get()) {
      t->SetIsOnWithoutNotify(i == value_);
      // The new toggle state is ignored: pressing the option that is already on turns it off, yet
      // still counts as choosing it. Set then sees no change, and the list just closes.
      t->onValueChanged.AddListener([self, i](bool) {
        if (Dropdown* d = self.Get()) d->OnItemChosen(i);
      });
    }
    copy->SetActive(true);
    if (i == value_) selectedItem = copy;
  }
  if (contentRect) {
    // Whatever the content had beyond one item is kept as padding. Content of 28 with items of 20
    // leaves 8, so 5 options give 5 * 20 + 8 = 108.
    const float margin = contentRect->size().y - itemHeight;
    contentRect->SetSizeWithCurrentAnchors(RectAxis::Vertical, itemHeight * static_cast<float>(count) + std::max(0.0f, margin));
  }
  if (ScrollRect* scroll = list->GetComponentInChildren<ScrollRect>()) {
    // The first option maps to 0 and the last to 1, so index 3 of 5 gives 0.75. One option or none
    // gives 0 and avoids dividing by zero.
    const float hidden = count > 1 ? static_cast<float>(value_) / static_cast<float>(count - 1) : 0.0f;
    scroll->SetVerticalNormalizedPosition(hidden);
  }
  if (EventSystem* es = EventSystem::Current(e); es && selectedItem) es->SetSelectedGameObject(selectedItem);
}

void Dropdown::OnItemChosen(int index) {
  // Listeners of the value run while the list is still open; Hide follows.
  SetValue(index);
  Hide();
}

void Dropdown::Hide() {
  // Read before the references are cleared, because IsExpanded depends on them. Selection returns
  // to the dropdown only if a list was really open, so a spare call to Hide does not steal it.
  const bool wasShown = IsExpanded();
  if (GameObject* list = shown_->list.Get()) engine().Destroy(list);
  if (GameObject* blocker = shown_->blocker.Get()) engine().Destroy(blocker);
  shown_->list = nullptr;
  shown_->blocker = nullptr;
  if (wasShown && isActiveAndEnabled()) Select();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Primary) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::Awake() {
  Selectable::Awake();
  if (RectTransform* t = templateRect.Get()) t->gameObject().SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The list and blocker are not children of this object, so they would stay on the canvas if they
  // were not removed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  r(templateRect);
  r(captionText);
  onValueChanged.RemapRefs(r);
}

}  // namespace engine
