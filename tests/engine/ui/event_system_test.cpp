#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "event_log.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using ui_test::EventLog;
using ui_test::UiFixture;
using Log = std::vector<std::string>;

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const RaycastResult& h : hits) out.push_back(h.gameObject->name());
  return out;
}

TEST(EventSystem, RaycastsTopmostFirstThroughGroupsAndMasks) {
  UiFixture f;
  // Back to front in the first canvas: a panel, a box on it, a label that is no target.
  GameObject* panel = f.Box("panel", nullptr, {0, 0}, {400, 400});
  f.Box("box", panel, {50, 50}, {100, 100});
  f.Box("label", panel, {60, 60}, {20, 20})->GetComponent<UiImage>()->raycastTarget = false;
  // A group that lets pointers through, with a box inside.
  GameObject* ghost = f.engine.CreateObject("ghost", &f.root());
  ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  f.Box("ghost box", ghost, {50, 50}, {100, 100});
  // A second canvas on top, with a box over part of the first.
  Canvas* over = DefaultControls::CreateCanvas(f.engine, "over");
  over->sortOrder = 5;
  over->referenceResolution = {800, 600};
  over->Refresh(f.ui->screenSize());
  ui_test::UiFixture::Place(*f.engine.CreateObject("top", &over->gameObject()), {100, 100}, {100, 100});
  over->gameObject().child(0)->AddComponent<UiImage>();
  // A masked list: its item reaches outside the mask's rectangle.
  GameObject* mask = f.Box("mask", nullptr, {500, 0}, {100, 100});
  mask->AddComponent<RectMask>();
  mask->GetComponent<UiImage>()->raycastTarget = false;
  f.Box("item", mask, {0, 50}, {100, 100});  // canvas y 50..150, shown up to 100

  struct Case {
    Vector2 at;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {{65, 65}, {"box", "panel"}},          // the label is not a target; the ghost lets it through
      {{120, 120}, {"top", "box", "panel"}},  // the higher canvas first
      {{300, 300}, {"panel"}},
      {{550, 75}, {"item"}},
      {{550, 125}, {}},  // the item lies there, but the mask hides it
      {{700, 500}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(f.Hits(c.at)), c.hits) << c.at.x << ", " << c.at.y;

  // A blocking group switched off lets pointers through the whole subtree.
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(Names(f.Hits({65, 65})), std::vector<std::string>{});
  panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  // An inactive object, or a disabled image, is not hit.
  panel->child(0)->SetActive(false);
  EXPECT_EQ(Names(f.Hits({65, 65})), std::vector<std::string>{"panel"});
  panel->GetComponent<UiImage>()->SetEnabled(false);
  EXPECT_EQ(Names(f.Hits({65, 65})), std::vector<std::string>{});
}

TEST(EventSystem, ClickSequenceWithEnterExitAndBubbling) {
  UiFixture f;
  Log log;
  GameObject* row = f.Box("row", nullptr, {0, 0}, {300, 100});
  row->AddComponent<EventLog>(&log);
  GameObject* a = f.Box("a", row, {0, 0}, {100, 100});
  a->AddComponent<EventLog>(&log);
  GameObject* b = f.Box("b", row, {200, 0}, {100, 100});
  GameObject* bIcon = f.Box("bIcon", b, {10, 10}, {20, 20});  // no handler: events go up to the row
  (void)bIcon;

  f.MoveMouse({50, 50});
  f.Frame();
  EXPECT_EQ(log, (Log{"row:PointerEnter", "a:PointerEnter"}));  // down the chain
  log.clear();

  f.MoveMouse({215, 15});  // from a to b's icon: only a is left; row stays entered
  f.Frame();
  EXPECT_EQ(log, (Log{"a:PointerExit"}));
  log.clear();

  f.Press();
  f.Frame();
  f.Release();
  f.Frame();
  // b has no handlers: down and click land on the row above it.
  EXPECT_EQ(log, (Log{"row:PointerDown", "row:InitializePotentialDrag", "row:PointerUp", "row:PointerClick"}));
  log.clear();

  f.MoveMouse({700, 500});
  f.Frame();
  EXPECT_EQ(log, (Log{"row:PointerExit"}));
}

TEST(EventSystem, ExecuteReachesEveryHandlerAndTheUsedFlagSticks) {
  UiFixture f;
  Log log;
  GameObject* parent = f.engine.CreateObject("parent", &f.root());
  parent->AddComponent<EventLog>(&log);
  GameObject* child = f.engine.CreateObject("child", parent);
  auto* first = child->AddComponent<EventLog>(&log, std::set<EventKind>{EventKind::Submit});
  child->AddComponent<EventLog>(&log);

  BaseEventData data(f.eventSystem);
  EXPECT_TRUE(ExecuteEvents::Execute(child, data, EventKind::Submit));
  EXPECT_EQ(log, (Log{"child:Submit", "child:Submit"}));  // both components, in order
  EXPECT_TRUE(data.used());

  log.clear();
  first->SetEnabled(false);
  data.Reset();
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, data, EventKind::Cancel), child);
  EXPECT_EQ(log, (Log{"child:Cancel"}));
  EXPECT_FALSE(data.used());

  GameObject* bare = f.engine.CreateObject("bare", child);
  log.clear();
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(bare, data, EventKind::Submit), child);
  EXPECT_FALSE(ExecuteEvents::Execute(bare, data, EventKind::Submit));
  EXPECT_EQ(ExecuteEvents::GetEventHandler(EventKind::Submit, bare), child);
  child->SetActive(false);  // inactive handlers do not count: the search goes on to the parent
  EXPECT_EQ(ExecuteEvents::GetEventHandler(EventKind::Submit, bare), parent);
  // Pointer events need pointer data.
  EXPECT_FALSE(ExecuteEvents::Execute(parent, data, EventKind::PointerDown));
}

TEST(EventSystem, APressSelectsBeforeTheClickHandlerRuns) {
  UiFixture f;
  Button* button = DefaultControls::CreateButton(f.root(), "ok");
  UiFixture::Place(button->gameObject(), {100, 100}, {100, 40});
  GameObject* seenSelected = nullptr;
  int clicks = 0;
  button->onClick.AddListener([&] {
    seenSelected = f.selected();
    ++clicks;
  });
  f.Click({150, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seenSelected, &button->gameObject());

  // The secondary button neither clicks nor selects; a press on nothing deselects.
  f.Click({700, 500});
  EXPECT_EQ(f.selected(), nullptr);
  f.Click({150, 120}, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.selected(), nullptr);

  // Not interactable (itself, or through a group): no selection, no click.
  button->interactable = false;
  f.Click({150, 120});
  button->interactable = true;
  f.root().AddComponent<CanvasGroup>()->interactable = false;
  f.Click({150, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.selected(), nullptr);
}

TEST(EventSystem, ClickCountGrowsWithinAThirdOfASecond) {
  UiFixture f;
  Log log;
  GameObject* box = f.Box("box", nullptr, {0, 0}, {100, 100});
  auto* handler = box->AddComponent<EventLog>(&log);
  f.Click({50, 50});
  EXPECT_EQ(handler->lastClickCount, 1);
  f.Click({50, 50});  // two frames later
  EXPECT_EQ(handler->lastClickCount, 2);
  f.Frame(0.4);
  f.Click({50, 50});
  EXPECT_EQ(handler->lastClickCount, 1);
}

TEST(EventSystem, DragPastTheThresholdScrollsInsteadOfClicking) {
  UiFixture f;
  ScrollRect* view = DefaultControls::CreateScrollView(f.root(), "view");
  UiFixture::Place(view->gameObject(), {0, 0}, {220, 200});
  view->inertia = false;
  RectTransform* content = view->content.Get();
  content->SetSizeDelta({0, 1000});
  Button* button = DefaultControls::CreateButton(content->gameObject(), "row");
  RectTransform& br = RectTransform::Of(button->gameObject());
  br.SetAnchors({0, 1}, {1, 1});
  br.SetPivot({0.5f, 1});
  br.SetSizeDelta({0, 40});
  br.SetAnchoredPosition({0, 0});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  f.eventSystem->pixelDragThreshold = 10;

  // A press that wobbles less than the threshold is still a click.
  f.MoveMouse({100, 180});
  f.Press();
  f.Frame();
  f.MoveMouse({100, 172});
  f.Frame();
  f.Release();
  f.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);

  // Past it, the scroll view takes the drag: the button is released without a click,
  // and the drag goes on even outside the view.
  f.Press();
  f.Frame();
  EXPECT_TRUE(button->isPointerDown());
  f.MoveMouse({100, 220});
  f.Frame();
  EXPECT_FALSE(button->isPointerDown());
  EXPECT_TRUE(view->dragging());
  f.MoveMouse({100, 400});
  f.Frame();
  f.Release();
  f.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(view->dragging());
  // It follows the pointer from where the drag began (y 220) to where it ended (y 400).
  EXPECT_NEAR(content->anchoredPosition().y, 180.0f, 1e-3f);

  // The wheel scrolls what is under the pointer; up shows what lies above.
  f.MoveMouse({100, 100});
  f.input->Push(MouseWheelEvent{{0, 2}});
  f.Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 180.0f - 2 * view->scrollSensitivity, 1e-3f);
}

TEST(EventSystem, ReleaseAfterADragSendsUpThenDropThenEndDrag) {
  UiFixture f;
  Log log;
  GameObject* a = f.Box("a", nullptr, {0, 0}, {100, 100});
  a->AddComponent<EventLog>(&log);
  GameObject* b = f.Box("b", nullptr, {200, 0}, {100, 100});
  b->AddComponent<EventLog>(&log);
  f.MoveMouse({50, 50});
  f.Frame();
  f.Press();
  f.Frame();
  f.MoveMouse({250, 50});
  f.Frame();
  log.clear();
  f.Release();
  f.Frame();
  EXPECT_EQ(log, (Log{"a:PointerUp", "b:Drop", "a:EndDrag"}));  // no click: the release is on another object
}

TEST(EventSystem, TwoFingersDragTwoSlidersAtOnce) {
  UiFixture f;
  Slider* left = DefaultControls::CreateSlider(f.root(), "left");
  Slider* right = DefaultControls::CreateSlider(f.root(), "right");
  UiFixture::Place(left->gameObject(), {0, 0}, {220, 20});
  UiFixture::Place(right->gameObject(), {0, 100}, {220, 20});
  // The handle travels over x = 10..210 of each slider.
  f.input->Push(TouchEvent{1, TouchPhase::Began, {10, 10}});
  f.input->Push(TouchEvent{2, TouchPhase::Began, {210, 110}});
  f.Frame();
  EXPECT_NEAR(left->value(), 0.0f, 1e-4f);
  EXPECT_NEAR(right->value(), 1.0f, 1e-4f);
  f.input->Push(TouchEvent{1, TouchPhase::Moved, {160, 10}});
  f.input->Push(TouchEvent{2, TouchPhase::Moved, {60, 110}});
  f.Frame();
  EXPECT_NEAR(left->value(), 0.75f, 1e-4f);
  EXPECT_NEAR(right->value(), 0.25f, 1e-4f);
  f.input->Push(TouchEvent{1, TouchPhase::Ended, {160, 10}});
  f.input->Push(TouchEvent{2, TouchPhase::Ended, {60, 110}});
  f.Frame();
  f.Frame();
  EXPECT_FALSE(f.module->FindPointerData(1));
}

TEST(EventSystem, SelectionChangesSendDeselectThenSelectAndIgnoreNestedChanges) {
  UiFixture f;
  Log log;
  GameObject* a = f.engine.CreateObject("a", &f.root());
  GameObject* b = f.engine.CreateObject("b", &f.root());
  GameObject* c = f.engine.CreateObject("c", &f.root());
  a->AddComponent<EventLog>(&log);
  b->AddComponent<EventLog>(&log);
  f.eventSystem->SetSelectedGameObject(a);
  f.eventSystem->SetSelectedGameObject(b);
  EXPECT_EQ(log, (Log{"a:Select", "a:Deselect", "b:Select"}));

  // A select handler that tries to move the selection on is ignored (and logged).
  struct Thief : Component, SelectHandler {
    CS_COMPONENT(Thief)
    Ref<GameObject> to;
    void OnSelect(BaseEventData& d) override { d.eventSystem()->SetSelectedGameObject(to.Get()); }
  };
  c->AddComponent<Thief>()->to = a;
  std::vector<std::string> warnings;
  ScopedLogSink sink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  f.eventSystem->SetSelectedGameObject(c);
  EXPECT_EQ(f.selected(), c);
  EXPECT_EQ(warnings.size(), 1u);

  // The object enabled last is the current event system.
  EventSystem* second = DefaultControls::CreateEventSystem(f.engine);
  EXPECT_EQ(EventSystem::Current(f.engine), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::Current(f.engine), f.eventSystem);
}

// Records the switching protocol of the event system.
class ProbeModule : public InputModule {
  CS_COMPONENT(ProbeModule)

 public:
  ProbeModule() = default;
  ProbeModule(std::string n, Log* l) : name(std::move(n)), log(l) {}
  std::string name;
  Log* log = nullptr;
  bool wants = false;
  bool supported = true;
  void UpdateModule() override { log->push_back(name + ":Update"); }
  bool IsSupported() const override { return supported; }
  bool ShouldActivate() const override { return InputModule::ShouldActivate() && wants; }
  void Activate() override { log->push_back(name + ":Activate"); }
  void Deactivate() override { log->push_back(name + ":Deactivate"); }
  void Process() override { log->push_back(name + ":Process"); }
};

TEST(EventSystem, ModulesSwitchByTheFirstThatWantsToActivate) {
  UiFixture f;
  f.module->SetEnabled(false);
  Log log;
  auto* first = f.eventSystem->gameObject().AddComponent<ProbeModule>("first", &log);
  auto* second = f.eventSystem->gameObject().AddComponent<ProbeModule>("second", &log);
  f.Frame();  // nobody asks: the first supported module is taken
  EXPECT_EQ(log, (Log{"first:Update", "second:Update", "first:Activate", "first:Process"}));
  log.clear();
  second->wants = true;
  f.Frame();
  EXPECT_EQ(log, (Log{"first:Update", "second:Update", "first:Deactivate", "second:Activate", "second:Process"}));
  log.clear();
  second->wants = false;
  f.Frame();  // no one asks now: the current one stays
  EXPECT_EQ(log, (Log{"first:Update", "second:Update", "second:Process"}));
  log.clear();
  first->wants = true;
  second->supported = false;
  f.Frame();
  EXPECT_EQ(log, (Log{"first:Update", "second:Update", "second:Deactivate", "first:Activate", "first:Process"}));
}

TEST(EventSystem, NavigationMovesBetweenNeighboursInAGrid) {
  UiFixture f;
  // 3 x 3 buttons, 100 apart, row 0 at the top.
  Selectable* grid[3][3];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Button* b = DefaultControls::CreateButton(f.root(), "b" + std::to_string(row) + std::to_string(col));
      UiFixture::Place(b->gameObject(), {100.0f + 100 * col, 400.0f - 100 * row}, {80, 40});
      grid[row][col] = b;
    }
  Selectable* centre = grid[1][1];
  EXPECT_EQ(centre->FindSelectableOnUp(), grid[0][1]);
  EXPECT_EQ(centre->FindSelectableOnDown(), grid[2][1]);
  EXPECT_EQ(centre->FindSelectableOnLeft(), grid[1][0]);
  EXPECT_EQ(centre->FindSelectableOnRight(), grid[1][2]);
  EXPECT_EQ(grid[0][0]->FindSelectableOnUp(), nullptr);
  EXPECT_EQ(grid[0][0]->FindSelectableOnLeft(), nullptr);
  EXPECT_EQ(grid[2][2]->FindSelectableOnDown(), nullptr);

  // Not interactable, or not navigable, neighbours are skipped.
  grid[1][2]->interactable = false;
  EXPECT_EQ(centre->FindSelectableOnRight(), grid[0][2]) << "the nearest one further right";
  grid[1][2]->interactable = true;
  grid[0][1]->navigation.mode = NavigationMode::None;
  EXPECT_NE(centre->FindSelectableOnUp(), grid[0][1]);
  grid[0][1]->navigation.mode = NavigationMode::Automatic;

  // Modes: horizontal has no up; explicit uses its links only.
  centre->navigation.mode = NavigationMode::Horizontal;
  EXPECT_EQ(centre->FindSelectableOnUp(), nullptr);
  EXPECT_EQ(centre->FindSelectableOnLeft(), grid[1][0]);
  centre->navigation.mode = NavigationMode::Explicit;
  centre->navigation.selectOnUp = grid[2][2];
  EXPECT_EQ(centre->FindSelectableOnUp(), grid[2][2]);
  EXPECT_EQ(centre->FindSelectableOnLeft(), nullptr);
  centre->navigation.mode = NavigationMode::Automatic;

  // Keys move the selection through the module.
  f.eventSystem->SetSelectedGameObject(&centre->gameObject());
  f.Tap(Key::Up);
  EXPECT_EQ(f.selected(), &grid[0][1]->gameObject());
  f.Frame();
  f.Tap(Key::Right);
  EXPECT_EQ(f.selected(), &grid[0][2]->gameObject());
  f.Frame();
  f.Tap(Key::Up);  // nothing above: stays
  EXPECT_EQ(f.selected(), &grid[0][2]->gameObject());
}

TEST(EventSystem, HeldNavigationRepeatsAfterADelay) {
  UiFixture f;
  Log log;
  GameObject* o = f.engine.CreateObject("o", &f.root());
  o->AddComponent<EventLog>(&log);
  f.eventSystem->SetSelectedGameObject(o);
  f.input->Push(KeyEvent{Key::Down, true});
  // Frames of 0.04 s: a move at once, the next once 0.5 s have passed, then one every 0.1 s.
  std::vector<int> movesAt;
  for (int frame = 0; frame < 26; ++frame) {
    log.clear();
    f.Frame(0.04);
    if (!log.empty() && log.back() == "o:Move") movesAt.push_back(frame);
  }
  EXPECT_EQ(movesAt, (std::vector<int>{0, 13, 16, 19, 22, 25}));
  f.input->Push(KeyEvent{Key::Down, false});
  f.Frame(0.05);
  log.clear();
  f.Frame(0.05);
  EXPECT_TRUE(log.empty());

  // A handler that uses the update-selected event keeps moves and submits away.
  o->GetComponent<EventLog>()->use = {EventKind::UpdateSelected};
  f.input->Push(KeyEvent{Key::Return, true});
  f.input->Push(KeyEvent{Key::Down, true});
  f.Frame(0.05);
  EXPECT_EQ(log, (Log{"o:UpdateSelected"}));
}

}  // namespace
