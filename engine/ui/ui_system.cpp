/*
 * Owns the interface's fonts and glyph atlas, and tracks canvases, event systems and selectables
 * through references that may die. Graphics, groups, masks and shadows sit in a table keyed by
 * object; Collect walks a canvas through that table into a flat list in painting order, which hit
 * testing reads backwards and drawing reads forwards. ProcessEvents ticks the current event
 * system, while drawing comes either from the renderer's overlay callback or from Draw into a
 * local batch. Both paths poll the screen size first, so canvases follow it.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

// One graphic with everything it inherited on the way down the tree. The pointers are borrowed, so
// the list is collected afresh for each query and each canvas drawn.
struct UiSystem::DrawItem {
  Graphic* graphic;
  const Shadow* shadow;
  Matrix4x4 world;
  float alpha;
  bool blocksRaycasts;
  bool clipped;
  Rect clip;  // screen pixels
};

namespace {

Matrix4x4 LocalMatrix(const Transform& t) {
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

Vector2 Apply(const Matrix4x4& m, const Vector2& p) {
  const Vector4 w = m * Vector4(p.x, p.y, 0.0f, 1.0f);
  return {w.x, w.y};
}

// The upright box around the four transformed corners, so a rotated mask clips to its bounding box
// and not to its tilted outline.
Rect ScreenBounds(const Matrix4x4& m, const Rect& r) {
  const Vector2 c[4] = {Apply(m, r.min()), Apply(m, {r.x + r.width, r.y}), Apply(m, r.max()),
                        Apply(m, {r.x, r.y + r.height})};
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

// Where a screen point meets the plane of m (viewed along +z), in m's local units.
bool ScreenToLocal(const Matrix4x4& m, const Vector2& screen, Vector2& local) {
  // The columns m[0] and m[1] span the plane, so their cross product is its normal. The plane
  // equation gives the z under the screen point, and the inverse matrix takes that point into
  // local units. A plane seen edge-on has almost no z in its normal and cannot be hit.
  const Vector3 origin(m[3]);
  const Vector3 normal = glm::cross(Vector3(m[0]), Vector3(m[1]));
  if (std::abs(normal.z) < 1e-9f) return false;
  const float z = origin.z - (normal.x * (screen.x - origin.x) + normal.y * (screen.y - origin.y)) / normal.z;
  const Vector4 p = glm::inverse(m) * Vector4(screen.x, screen.y, z, 1.0f);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  local = {p.x, p.y};
  return true;
}

Color Clamped(const Color& c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)}; }

template <class T>
void Compact(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

// The overlay callback holds alive_ weakly, so a drawer that outlives this system finds the
// reference expired and does nothing.
UiSystem::UiSystem(Engine& engine)
    : engine_(&engine), atlas_(std::make_unique<GlyphAtlas>()), alive_(std::make_shared<UiSystem*>(this)) {}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(const Vector2& pixels) {
  // A size that is not finite or is below one pixel is ignored, and the last accepted size stays.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1.0f || pixels.y < 1.0f) return;
  if (pixels == screen_) return;
  screen_ = pixels;
  for (Canvas* c : canvases()) c->Refresh(screen_);
}

void UiSystem::PollScreen() {
  if (screenSource_) SetScreenSize(screenSource_());
}

Input* UiSystem::input() const {
  // A failed lookup is not remembered, so an input system added later is still found.
  if (!input_) input_ = engine_->GetSystem<Input>();
  return input_;
}

Font& UiSystem::defaultFont() {
  // Loaded on first use. If the file cannot be loaded, a fixed-metrics font takes its place for
  // good, so callers still get a reference and the load is not tried again.
  if (!defaultFont_) {
    const std::string path = std::string(CS_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    std::string error;
    std::unique_ptr<Font> font = engine::LoadFont(path, &error);
    if (!font) {
      LogError("interface font: " + error + "; texts use blocks instead");
      font = std::make_unique<FixedMetricsFont>();
    }
    defaultFont_ = font.get();
    fonts_.push_back(std::move(font));
  }
  return *defaultFont_;
}

// Each call loads the file anew and adds another font. The result belongs to fonts_; growing that
// list moves the owning pointers and not the fonts, so earlier results stay valid.
Font* UiSystem::LoadFont(const std::string& path) {
  std::string error;
  std::unique_ptr<Font> font = engine::LoadFont(path, &error);
  if (!font) {
    LogError("interface font: " + error);
    return nullptr;
  }
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

EventSystem* UiSystem::currentEventSystem() const {
  // Searched from the newest, so the latest added event system that is active wins.
  for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
    if (EventSystem* e = it->Get(); e && e->isActiveAndEnabled()) return e;
  return nullptr;
}

std::vector<Selectable*> UiSystem::selectables() const {
  std::vector<Selectable*> out;
  out.reserve(selectables_.size());
  for (const Ref<Selectable>& r : selectables_)
    if (Selectable* s = r.Get(); s && s->isActiveAndEnabled()) out.push_back(s);
  return out;
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& r : canvases_)
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Back to front. Equal sort orders fall back to registration, so a canvas added later lies on
  // top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->registrationOrder() < b->registrationOrder();
  });
  return out;
}

void UiSystem::AddCanvas(Canvas& c) {
  Compact(canvases_);
  // A canvas added again gets a new number and so moves above the others of its sort order.
  c.registration_ = nextCanvasOrder_++;
  canvases_.emplace_back(&c);
}

void UiSystem::RemoveCanvas(Canvas& c) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &c; });
}

void UiSystem::AddEventSystem(EventSystem& e) {
  // Removing it first avoids a duplicate and moves it to the newest place, which
  // currentEventSystem prefers.
  RemoveEventSystem(e);
  eventSystems_.emplace_back(&e);
}

void UiSystem::RemoveEventSystem(EventSystem& e) {
  std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.Get() == &e; });
}

void UiSystem::AddSelectable(Selectable& s) {
  Compact(selectables_);
  selectables_.emplace_back(&s);
}

void UiSystem::RemoveSelectable(Selectable& s) {
  std::erase_if(selectables_, [&](const Ref<Selectable>& r) { return !r || r.Get() == &s; });
}

void UiSystem::ForceUpdateCanvases() {
  PollScreen();
  for (Canvas* c : canvases()) {
    // The canvas is refreshed before its texts are laid out, since wrapping depends on the
    // rectangles.
    c->Refresh(screen_);
    for (Text* t : c->gameObject().GetComponentsInChildren<Text>()) t->layout();
  }
}

void UiSystem::RebuildLayout(RectTransform& root) {
  for (Text* t : root.gameObject().GetComponentsInChildren<Text>()) t->layout();
}

const UiSystem::ObjectParts* UiSystem::PartsOf(const GameObject& object) const {
  auto it = parts_.find(&object);
  return it == parts_.end() ? nullptr : &it->second;
}

namespace {

// Keeps list in component order when c joins it.
template <class T>
void InsertInOrder(std::vector<T*>& list, T& c) {
  if (std::find(list.begin(), list.end(), &c) != list.end()) return;
  // Joining order can differ from component order, so the list is sorted by position among the
  // object's components. Graphics on one object then paint in that order however they were
  // attached.
  list.push_back(&c);
  if (list.size() < 2) return;
  const auto& comps = c.gameObject().components();
  auto index = [&](const T* t) {
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (comps[i].get() == t) return i;
    return comps.size();
  };
  std::stable_sort(list.begin(), list.end(), [&](const T* a, const T* b) { return index(a) < index(b); });
}

}  // namespace

// Detach looks its object up with [], which creates a missing entry, so this also clears away an
// entry made by that lookup. Without it the table could keep keys of objects that are gone.
void UiSystem::DropIfEmpty(const GameObject& o) {
  auto it = parts_.find(&o);
  if (it != parts_.end() && it->second.empty()) parts_.erase(it);
}

void UiSystem::Attach(Graphic& g) { InsertInOrder(parts_[&g.gameObject()].graphics, g); }
void UiSystem::Detach(Graphic& g) {
  std::erase(parts_[&g.gameObject()].graphics, &g);
  DropIfEmpty(g.gameObject());
}
void UiSystem::Attach(CanvasGroup& c) { InsertInOrder(parts_[&c.gameObject()].groups, c); }
void UiSystem::Detach(CanvasGroup& c) {
  std::erase(parts_[&c.gameObject()].groups, &c);
  DropIfEmpty(c.gameObject());
}
void UiSystem::Attach(RectMask& m) { parts_[&m.gameObject()].mask = &m; }
void UiSystem::Detach(RectMask& m) {
  ObjectParts& p = parts_[&m.gameObject()];
  // Another mask may have taken the slot since, and that one must stay.
  if (p.mask == &m) p.mask = nullptr;
  DropIfEmpty(m.gameObject());
}
void UiSystem::Attach(Shadow& s) { parts_[&s.gameObject()].shadow = &s; }
void UiSystem::Detach(Shadow& s) {
  ObjectParts& p = parts_[&s.gameObject()];
  if (p.shadow == &s) p.shadow = nullptr;
  DropIfEmpty(s.gameObject());
}

void UiSystem::Collect(Canvas& canvas, std::vector<DrawItem>& out) const {
  struct State {
    Matrix4x4 world;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
  };
  // State is passed by value, so what a group or mask changes reaches the object's own graphics
  // and its descendants but not its siblings. An object's graphics are pushed before those of its
  // children, so children paint on top.
  auto visit = [&](auto& self, GameObject& o, State s) -> void {
    if (const ObjectParts* parts = PartsOf(o)) {
      for (const CanvasGroup* g : parts->groups) {
        // An alpha of 0.5 inside another 0.5 gives 0.25. With ignoreParentGroups the inner group
        // gives 0.5, and its own blocksRaycasts replaces the inherited one.
        if (g->ignoreParentGroups) {
          s.alpha = g->alpha;
          s.blocks = g->blocksRaycasts;
        } else {
          s.alpha *= g->alpha;
          s.blocks = s.blocks && g->blocksRaycasts;
        }
      }
      if (parts->mask)
        if (const auto* rt = o.GetComponent<RectTransform>()) {
          // Nested masks narrow the clip to their overlap. It is set before the graphics are
          // pushed, so a mask also clips those on its own object.
          const Rect r = ScreenBounds(s.world, rt->rect());
          s.clip = s.clipped ? Intersect(s.clip, r) : r;
          s.clipped = true;
        }
      for (Graphic* g : parts->graphics) out.push_back({g, parts->shadow, s.world, s.alpha, s.blocks, s.clipped, s.clip});
    }
    for (GameObject* child : o.children()) {
      // Skipping an inactive child skips its whole subtree.
      if (!child->IsAlive() || !child->activeSelf()) continue;
      State cs = s;
      cs.world = s.world * LocalMatrix(child->transform());
      self(self, *child, cs);
    }
  };
  GameObject& root = canvas.gameObject();
  // The walk does not stop at nested canvases: canvases() lists roots only, so their graphics are
  // collected here with the root's.
  visit(visit, root, State{root.transform().localToWorldMatrix(), 1.0f, true, false, Rect{}});
}

void UiSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const {
  results.clear();
  std::vector<Canvas*> list = canvases();
  std::vector<DrawItem> items;
  // Canvases and items are read from last to first, so results starts with the topmost hit. Alpha
  // is not consulted, so a fully transparent graphic can still be hit.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas* canvas = *it;
    items.clear();
    Collect(*canvas, items);
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      const DrawItem& d = items[static_cast<std::size_t>(i)];
      if (!d.graphic->raycastTarget || !d.blocksRaycasts) continue;
      // The clip is in screen pixels and the rectangle in the graphic's local units, so the point
      // is tested once in each space.
      if (d.clipped && !d.clip.Contains(screenPoint)) continue;
      Vector2 local;
      if (!ScreenToLocal(d.world, screenPoint, local)) continue;
      const Rect r = d.graphic->rectTransform().rect();
      if (!r.Contains(local) || !d.graphic->IsRaycastLocationValid(local)) continue;
      RaycastResult hit;
      hit.gameObject = Ref<GameObject>(&d.graphic->gameObject());
      hit.graphic = Ref<Graphic>(d.graphic);
      hit.canvas = Ref<Canvas>(canvas);
      hit.screenPosition = screenPoint;
      hit.sortOrder = canvas->sortOrder;
      hit.depth = i;
      results.push_back(std::move(hit));
    }
  }
}

void UiSystem::DrawCanvases(QuadBatch& batch) {
  PollScreen();
  // Tints are updated before stateTint is read for the quads below.
  for (Selectable* s : selectables()) s->UpdateTint();
  std::vector<DrawItem> items;
  UiMesh mesh;
  const std::shared_ptr<Texture2D>& atlasTexture = atlas_->texture();
  for (Canvas* canvas : canvases()) {
    items.clear();
    Collect(*canvas, items);
    bool clipOn = false;
    Rect clipNow;
    for (const DrawItem& d : items) {
      if (d.alpha <= 0.0f) continue;
      if (d.clipped && (d.clip.width <= 0.0f || d.clip.height <= 0.0f)) continue;
      if (d.clipped && !d.graphic->MayDrawOutsideRect()) {  // wholly outside its mask: nothing to build
        Rect bounds = ScreenBounds(d.world, d.graphic->rectTransform().rect());
        if (d.shadow) {
          // The box grows by the full shadow length on all sides, whatever its direction: a
          // distance of (3, 4) at scale 2 adds 10 pixels.
          const float reach = glm::length(d.shadow->effectDistance) * glm::length(Vector3(d.world[0]));
          bounds = {bounds.x - reach, bounds.y - reach, bounds.width + 2 * reach, bounds.height + 2 * reach};
        }
        const Rect overlap = Intersect(bounds, d.clip);
        if (overlap.width <= 0.0f || overlap.height <= 0.0f) continue;
      }
      mesh.Clear();
      GraphicDrawContext context;
      // The length of the world x axis is the number of pixels one local unit covers.
      context.pixelsPerUnit = glm::length(Vector3(d.world[0]));
      engine_->Guard(*d.graphic, "Populate", [&] { d.graphic->Populate(mesh, context); });
      if (mesh.empty()) continue;
      if (d.shadow) d.shadow->Apply(mesh);

      // Compared with the clip set last, so consecutive graphics under the same mask share one
      // SetClip.
      if (d.clipped != clipOn || (d.clipped && !(d.clip == clipNow))) {
        if (d.clipped)
          batch.SetClip(d.clip.min(), d.clip.max());
        else
          batch.ClearClip();
        clipOn = d.clipped;
        clipNow = d.clip;
      }
      const Color tint = d.graphic->stateTint();
      const bool axisAligned = d.world[0].y == 0.0f && d.world[1].x == 0.0f;
      const std::shared_ptr<Texture> glyphTexture = atlasTexture;
      const Vector2 atlasScale(1.0f / static_cast<float>(atlas_->width()), 1.0f / static_cast<float>(atlas_->height()));
      for (const UiMesh::Quad& q : mesh.quads()) {
        // Clamped before the tint is applied: a red of 2 under a tint of 0.5 gives 0.5 and not 1.
        Color c = Clamped(q.color) * tint;
        c.a *= d.alpha;
        if (c.a <= 0.0f) continue;
        QuadVertex v[4];
        for (int k = 0; k < 4; ++k) v[k].position = Apply(d.world, q.position[static_cast<std::size_t>(k)]);
        if (d.clipped) {  // quads wholly outside the mask are dropped here, the rest cut by the renderer
          const Vector2 lo = glm::min(glm::min(v[0].position, v[1].position), glm::min(v[2].position, v[3].position));
          const Vector2 hi = glm::max(glm::max(v[0].position, v[1].position), glm::max(v[2].position, v[3].position));
          const Rect overlap = Intersect(Rect::MinMax(lo, hi), d.clip);
          if (overlap.width <= 0.0f || overlap.height <= 0.0f) continue;
        }
        const Color32 c32 = ToColor32(c);
        for (int k = 0; k < 4; ++k) {
          v[k].color = c32;
          v[k].uv = q.uv[static_cast<std::size_t>(k)];
        }
        // Stays solid for a textured quad whose texture is null.
        QuadMode mode = QuadMode::Solid;
        std::shared_ptr<Texture> texture = q.texture;
        if (q.mode == UiQuadMode::Glyph) {
          mode = QuadMode::Glyph;
          texture = glyphTexture;
          // Glyph uvs come in atlas pixels: 128 in an atlas 512 wide becomes 0.25.
          for (QuadVertex& vx : v) vx.uv *= atlasScale;
          if (axisAligned) {  // whole pixels keep glyphs sharp
            // One shift for all four corners keeps the glyph's size: with the first corner at x
            // 10.3, the whole quad moves by -0.3.
            const Vector2 snap = glm::round(v[0].position) - v[0].position;
            for (QuadVertex& vx : v) vx.position += snap;
          }
        } else if (q.mode == UiQuadMode::Textured && texture) {
          mode = QuadMode::Textured;
        }
        batch.AddQuad(v, texture, mode);
      }
    }
    // The next canvas starts with clipOn false, so the batch must be unclipped to match.
    if (clipOn) batch.ClearClip();
  }
}

void UiSystem::HookRenderer() {
  if (hooked_) return;
  RenderSystem* render = engine_->GetSystem<RenderSystem>();
  // With no renderer yet, hooked_ stays false and the next call tries again.
  if (!render) return;
  hooked_ = true;
  if (!screenSource_)
    screenSource_ = [render] {
      return Vector2(static_cast<float>(render->screenWidth()), static_cast<float>(render->screenHeight()));
    };
  std::weak_ptr<UiSystem*> alive = alive_;
  render->AddOverlayDrawer([alive](QuadBatch& batch) {
    if (auto self = alive.lock()) (*self)->DrawCanvases(batch);
  });
}

void UiSystem::ProcessEvents() {
  HookRenderer();
  // Polled before the tick, so pointer hits are tested against canvases of the current size.
  PollScreen();
  if (EventSystem* es = currentEventSystem()) es->Tick();
}

void UiSystem::Draw() {
  HookRenderer();
  if (hooked_) return;  // the renderer calls DrawCanvases with its overlay
  // Without a render system the quads are gathered in batch_, which is emptied on each call.
  batch_.Clear();
  DrawCanvases(batch_);
}

}  // namespace engine
