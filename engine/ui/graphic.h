#pragma once
// Graphic: the base of everything the interface draws (images, texts). A
// graphic fills a UiMesh with quads in its rectangle's local units; the canvas
// renderer moves them to the screen, clips them and adds the state tint and
// the alpha of the canvas groups above.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Texture;
class Canvas;
class UiSystem;

enum class UiQuadMode : std::uint8_t {
  Textured,  // texture colour x vertex colour; uv 0..1
  Glyph,     // vertex colour with the atlas coverage; uv in atlas pixels
  Solid,     // vertex colour only
};

// Quads in local units, corners lower-left, lower-right, upper-right, upper-left.
class UiMesh {
 public:
  struct Quad {
    std::array<Vector2, 4> position;
    std::array<Vector2, 4> uv;
    Color color;  // before clamping, tint and group alpha
    std::shared_ptr<Texture> texture;
    UiQuadMode mode = UiQuadMode::Solid;
  };

  void Clear() { quads_.clear(); }
  void AddQuad(Quad quad) { quads_.push_back(std::move(quad)); }
  void AddRect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, const Color& color,
               const std::shared_ptr<Texture>& texture, UiQuadMode mode);
  void Append(const UiMesh& other) { quads_.insert(quads_.end(), other.quads_.begin(), other.quads_.end()); }
  const std::vector<Quad>& quads() const { return quads_; }
  std::vector<Quad>& quads() { return quads_; }
  bool empty() const { return quads_.empty(); }

 private:
  std::vector<Quad> quads_;
};

// What a graphic needs to know when it is drawn.
struct GraphicDrawContext {
  float pixelsPerUnit = 1.0f;  // screen pixels per local unit (the canvas scale times local scales)
};

class Graphic : public Component {
 public:
  Color color = Color::White();  // the game's colour, stored as written; clamped only when drawn
  bool raycastTarget = true;     // hit by pointers, and blocks what lies below

  // Multiplier from a control's state (normal, pressed, ...); never written into color.
  const Color& stateTint() const { return stateTint_; }
  void SetStateTint(const Color& tint) { stateTint_ = tint; }

  RectTransform& rectTransform() const;  // added when the graphic wakes
  Canvas* canvas() const;                // the root canvas above, or null
  UiSystem* ui() const;                  // the interface server, or null

  // Fills mesh with this graphic's quads in local units.
  virtual void Populate(UiMesh& mesh, const GraphicDrawContext& context) = 0;
  // Whether a hit at a local point inside the rectangle counts (for shaped graphics).
  virtual bool IsRaycastLocationValid(const Vector2& /*local*/) const { return true; }
  // False lets a mask skip the graphic when its rectangle lies wholly outside.
  virtual bool MayDrawOutsideRect() const { return false; }

  // Types deriving from Graphic call these when they override them.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color stateTint_ = Color::White();
  mutable Ref<RectTransform> rect_;  // found once; checked against the object on use
  mutable UiSystem* ui_ = nullptr;
};

// Draws a copy of the graphic's quads behind it, offset and recoloured.
class Shadow : public Component {
  CS_COMPONENT(Shadow)

 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};  // local units
  bool useGraphicAlpha = true;           // the shadow's alpha is multiplied by each quad's alpha

  void OnEnable() override;
  void OnDisable() override;

  // Puts an offset, recoloured copy of every quad of mesh behind it.
  void Apply(UiMesh& mesh) const;
};

}  // namespace engine
