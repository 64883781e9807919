#pragma once
// An engine with input and the interface server, a booted empty scene, one
// canvas (800 x 600 units at scale 1) and an event system with the standard
// module; pointer and key input is pushed as events and takes effect next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using namespace engine;

class UiFixture {
 public:
  explicit UiFixture(Vector2 screen = {800.0f, 600.0f}) {
    input = engine.AddSystem<Input>();
    ui = engine.AddSystem<UiSystem>(engine);
    ui->SetScreenSize(screen);
    input->SetAxisTable({Axis("Horizontal", Key::Right, Key::Left), Axis("Vertical", Key::Up, Key::Down),
                         Axis("Submit", Key::Return, Key::Unknown), Axis("Cancel", Key::Escape, Key::Unknown)});
    engine.RegisterScene(0, "ui", [](Scene&) {});
    engine.Boot();
    canvas = DefaultControls::CreateCanvas(engine);
    canvas->referenceResolution = {800.0f, 600.0f};
    canvas->Refresh(ui->screenSize());
    eventSystem = DefaultControls::CreateEventSystem(engine);
    module = eventSystem->gameObject().GetComponent<StandaloneInputModule>();
  }

  static AxisBinding Axis(std::string name, Key positive, Key negative) {
    AxisBinding b;
    b.name = std::move(name);
    b.positiveKeys = {positive};
    if (negative != Key::Unknown) b.negativeKeys = {negative};
    return b;
  }

  GameObject& root() { return canvas->gameObject(); }

  // A child with a raycast-target image, placed by its lower-left corner in canvas units.
  GameObject* Box(const std::string& name, GameObject* parent, Vector2 lowerLeft, Vector2 size) {
    GameObject* o = engine.CreateObject(name, parent ? parent : &root());
    RectTransform& rt = RectTransform::Of(*o);
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetPivot({0.0f, 0.0f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(lowerLeft);
    o->AddComponent<UiImage>();
    return o;
  }
  static void Place(GameObject& o, Vector2 lowerLeft, Vector2 size) {
    RectTransform& rt = RectTransform::Of(o);
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetPivot({0.0f, 0.0f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(lowerLeft);
  }

  void Frame(double dt = 1.0 / 60.0) { engine.Frame(dt); }
  void MoveMouse(Vector2 p) { input->Push(MouseMoveEvent{p}); }
  // One frame each: move there, press, release.
  void Click(Vector2 p, int button = 0) {
    MoveMouse(p);
    input->Push(MouseButtonEvent{button, true});
    Frame();
    input->Push(MouseButtonEvent{button, false});
    Frame();
  }
  void Press(int button = 0) { input->Push(MouseButtonEvent{button, true}); }
  void Release(int button = 0) { input->Push(MouseButtonEvent{button, false}); }
  void Tap(engine::Key k) {  // down for one frame, up the next
    input->Push(KeyEvent{k, true});
    Frame();
    input->Push(KeyEvent{k, false});
  }

  GameObject* selected() const { return eventSystem->currentSelectedGameObject(); }
  std::vector<RaycastResult> Hits(Vector2 p) const {
    std::vector<RaycastResult> out;
    ui->RaycastAll(p, out);
    return out;
  }

  Engine engine;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
  StandaloneInputModule* module = nullptr;
};

}  // namespace ui_test
