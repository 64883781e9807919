/*
 * Records which interface events reach an object, and in what order, so that tests can compare the
 * result with an expected list. The handlers pass their event and its kind to one private
 * function, which appends a line to a vector owned by the caller. Components given the same vector
 * interleave their lines, which shows the order of events across objects. The vector must outlive
 * every component that still receives events. A component can also mark chosen kinds as used.
 */
#pragma once
// A component that answers every interface event by writing "object:Event" into a shared log.
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"

namespace ui_test {

using namespace engine;

class EventLog : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public InitializePotentialDragHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler,
                 public ScrollHandler,
                 public SelectHandler,
                 public DeselectHandler,
                 public UpdateSelectedHandler,
                 public MoveHandler,
                 public SubmitHandler,
                 public CancelHandler {
  CS_COMPONENT(EventLog)

 public:
  // Leaves the log null, so events are not written.
  EventLog() = default;
  explicit EventLog(std::vector<std::string>* out, std::set<EventKind> uses = {}) : log(out), use(std::move(uses)) {}

  std::vector<std::string>* log = nullptr;
  std::set<EventKind> use;  // kinds whose events this marks used
  // Kept apart because the log line carries no click count; it holds the count of the latest click
  // only.
  int lastClickCount = 0;

  void OnPointerEnter(PointerEventData& d) override { Note(d, EventKind::PointerEnter); }
  void OnPointerExit(PointerEventData& d) override { Note(d, EventKind::PointerExit); }
  void OnPointerDown(PointerEventData& d) override { Note(d, EventKind::PointerDown); }
  void OnPointerUp(PointerEventData& d) override { Note(d, EventKind::PointerUp); }
  void OnPointerClick(PointerEventData& d) override {
    lastClickCount = d.clickCount;
    Note(d, EventKind::PointerClick);
  }
  void OnInitializePotentialDrag(PointerEventData& d) override { Note(d, EventKind::InitializePotentialDrag); }
  void OnBeginDrag(PointerEventData& d) override { Note(d, EventKind::BeginDrag); }
  void OnDrag(PointerEventData& d) override { Note(d, EventKind::Drag); }
  void OnEndDrag(PointerEventData& d) override { Note(d, EventKind::EndDrag); }
  void OnDrop(PointerEventData& d) override { Note(d, EventKind::Drop); }
  void OnScroll(PointerEventData& d) override { Note(d, EventKind::Scroll); }
  void OnSelect(BaseEventData& d) override { Note(d, EventKind::Select); }
  void OnDeselect(BaseEventData& d) override { Note(d, EventKind::Deselect); }
  void OnUpdateSelected(BaseEventData& d) override { Note(d, EventKind::UpdateSelected); }
  void OnMove(AxisEventData& d) override { Note(d, EventKind::Move); }
  void OnSubmit(BaseEventData& d) override { Note(d, EventKind::Submit); }
  void OnCancel(BaseEventData& d) override { Note(d, EventKind::Cancel); }

 private:
  // Logging and marking are independent: with a null log, a kind listed in the set is still marked
  // used. Listing UpdateSelected therefore does two things, letting it into the log and marking it
  // used.
  void Note(BaseEventData& d, EventKind kind) {
    if (kind == EventKind::UpdateSelected && !use.count(kind)) return;  // every frame: only when asked for
    // Drops the first two characters of the kind's name. A name shorter than two would make substr
    // throw.
    if (log) log->push_back(gameObject().name() + ":" + std::string(EventKindName(kind)).substr(2));
    if (use.count(kind)) d.Use();
  }
};

}  // namespace ui_test
