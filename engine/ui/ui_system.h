#pragma once
// UiSystem: the interface server. It knows the screen size, keeps the fonts
// and the glyph atlas, tracks canvases, selectables and event systems, runs
// the current event system in phase 4 and draws every canvas in phase 8
// through the renderer's quad layer, after the 3D cameras.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/quad_batch.h"
#include "engine/ui/event_data.h"

namespace engine {

class Canvas;
class CanvasGroup;
class EventSystem;
class Font;
class GlyphAtlas;
class Graphic;
class Input;
class RectMask;
class RectTransform;
class Selectable;
class Shadow;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  Engine& engine() const { return *engine_; }

  // --- Screen --------------------------------------------------------------------
  Vector2 screenSize() const { return screen_; }  // pixels
  // Re-measures every canvas at once when the size changes; sizes below 1 are refused.
  void SetScreenSize(const Vector2& pixels);
  // Polled at the start of phases 4 and 8 (the window's drawable size).
  void SetScreenSizeSource(std::function<Vector2()> source) { screenSource_ = std::move(source); }

  // --- Devices and fonts -----------------------------------------------------------
  Input* input() const;  // the engine's input server, or null
  Font& defaultFont();   // DejaVu Sans from the assets; a fixed-metrics stand-in (logged) if unreadable
  Font* LoadFont(const std::string& path);  // kept for the engine's life; null (logged) on failure
  GlyphAtlas& glyphAtlas() { return *atlas_; }

  // --- Registries ------------------------------------------------------------------
  EventSystem* currentEventSystem() const;  // the one enabled last
  std::vector<Selectable*> selectables() const;  // enabled, on active objects
  std::vector<Canvas*> canvases() const;         // enabled root canvases, in draw order

  // The interface components an object carries: enabled ones on active objects,
  // in component order. Null when it has none.
  struct ObjectParts {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    RectMask* mask = nullptr;
    Shadow* shadow = nullptr;
    bool empty() const { return graphics.empty() && groups.empty() && !mask && !shadow; }
  };
  const ObjectParts* PartsOf(const GameObject& object) const;

  // --- Layout ----------------------------------------------------------------------
  // Makes every canvas fit the screen and every text measurement current.
  void ForceUpdateCanvases();
  void RebuildLayout(RectTransform& root);  // the same for one subtree

  // --- Hit tests -------------------------------------------------------------------
  // The raycast-target graphics under a screen point, topmost first: canvases
  // by sort order, then reverse draw order; clipped by masks; skipping subtrees
  // whose canvas groups do not block raycasts.
  void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const;

  // --- Drawing ---------------------------------------------------------------------
  // Appends every canvas, in sort order, to batch (state tints brought up to date first).
  void DrawCanvases(QuadBatch& batch);
  // What the last Draw built when no RenderSystem is present (headless runs).
  const QuadBatch& overlayBatch() const { return batch_; }

  // --- Engine phases ---------------------------------------------------------------
  void ProcessEvents() override;
  void Draw() override;

 private:
  friend class Canvas;
  friend class CanvasGroup;
  friend class EventSystem;
  friend class Graphic;
  friend class RectMask;
  friend class Selectable;
  friend class Shadow;

  struct DrawItem;
  void Collect(Canvas& canvas, std::vector<DrawItem>& out) const;
  void PollScreen();
  void HookRenderer();  // draws through the RenderSystem's overlay once there is one

  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  void AddEventSystem(EventSystem& e);
  void RemoveEventSystem(EventSystem& e);
  void AddSelectable(Selectable& s);
  void RemoveSelectable(Selectable& s);
  void Attach(Graphic& g);
  void Detach(Graphic& g);
  void Attach(CanvasGroup& g);
  void Detach(CanvasGroup& g);
  void Attach(RectMask& m);
  void Detach(RectMask& m);
  void Attach(Shadow& s);
  void Detach(Shadow& s);
  void DropIfEmpty(const GameObject& o);

  Engine* engine_;
  Vector2 screen_{1280.0f, 720.0f};
  std::function<Vector2()> screenSource_;
  mutable Input* input_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  Font* defaultFont_ = nullptr;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> eventSystems_;
  std::vector<Ref<Selectable>> selectables_;
  // Kept by the components' OnEnable and OnDisable, which always run before they go.
  std::unordered_map<const GameObject*, ObjectParts> parts_;
  int nextCanvasOrder_ = 0;
  QuadBatch batch_;
  bool hooked_ = false;
  std::shared_ptr<UiSystem*> alive_;  // the overlay drawer outlives nothing it points at
};

}  // namespace engine
