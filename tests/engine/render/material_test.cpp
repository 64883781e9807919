// Material properties and state, headless.
#include "engine/render/material.h"

#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace render_test {
namespace {

// Ids compare by the text they were made from, whether it came as a literal or a std::string. The
// number behind an id can be turned back into the same id, and an empty name gives an invalid one.
TEST(PropertyId, SameNameSameId) {
  const PropertyId a("Tint"), b(std::string("Tint")), c("Other");
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.name(), "Tint");
  EXPECT_EQ(a.scaleOffset().name(), "Tint_ST");
  EXPECT_EQ(PropertyId::FromValue(a.value()), a);
  EXPECT_FALSE(PropertyId("").valid());
}

TEST(Material, PropertiesByNameWithDefaults) {
  Material m;
  m.SetFloat("Gloss", 0.5f);
  m.SetColor("Tint", {1, 0.5f, 0.25f, 1});
  m.SetMatrix("Light", glm::scale(Matrix4x4(1.0f), Vector3(2.0f)));
  auto tex = std::make_shared<Texture2D>(2, 2);
  m.SetTexture("MainTex", tex);
  EXPECT_EQ(m.GetFloat("Gloss"), 0.5f);
  EXPECT_EQ(m.GetColor("Tint"), (Color{1, 0.5f, 0.25f, 1}));
  // A colour can be read back as a vector under the same name, with r, g, b, a in x, y, z, w.
  EXPECT_EQ(m.GetVector("Tint"), Vector4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(m.GetMatrix("Light")[0][0], 2.0f);
  EXPECT_EQ(m.GetTexture("MainTex"), tex);
  EXPECT_EQ(m.GetFloat("Unset"), 0.0f);
  // An unset matrix reads as identity, not as zeros.
  EXPECT_EQ(m.GetMatrix("Unset"), Matrix4x4(1.0f));
  EXPECT_EQ(m.GetTexture("Unset"), nullptr);
  m.SetFloat("Gloss", 0.75f);
  EXPECT_EQ(m.GetFloat("Gloss"), 0.75f) << "a second write replaces";
  // Gloss, Tint, Light and MainTex: neither the second write to Gloss nor the reads of "Unset"
  // added an entry.
  EXPECT_EQ(m.properties().size(), 4u);
  m.SetTexture("MainTex", nullptr);
  EXPECT_EQ(m.GetTexture("MainTex"), nullptr);
  EXPECT_TRUE(m.HasProperty("MainTex")) << "set to none, not removed";
}

TEST(Material, TextureScaleAndOffsetShareOneVector) {
  Material m;
  EXPECT_EQ(m.GetTextureScale("MainTex"), Vector2(1, 1));
  EXPECT_EQ(m.GetTextureOffset("MainTex"), Vector2(0, 0));
  m.SetTextureOffset("MainTex", {1, 0});
  m.SetTextureScale("MainTex", {-1, 1});
  // Scale sits in x and y, offset in z and w. Each setter must keep the other half: the offset (1,
  // 0) written first survives the later scale (-1, 1).
  EXPECT_EQ(m.GetVector("MainTex_ST"), Vector4(-1, 1, 1, 0));
  EXPECT_EQ(m.GetTextureScale("MainTex"), Vector2(-1, 1));
  EXPECT_EQ(m.GetTextureOffset("MainTex"), Vector2(1, 0));
}

TEST(Material, CopyKeepsNameAndValuesShaderSwapKeepsValues) {
  ShaderDef opaque;
  opaque.name = "a";
  ShaderDef glass;
  glass.name = "b";
  glass.state.blend = BlendMode::Alpha;
  glass.queue = kQueueTransparent;
  auto a = std::make_shared<Shader>(opaque), b = std::make_shared<Shader>(glass);
  Material m(a, "paint");
  m.SetColor("Tint", Color::White());
  Material copy(m);
  EXPECT_EQ(copy.name, "paint");
  EXPECT_EQ(copy.GetColor("Tint"), Color::White());
  copy.SetColor("Tint", Color::Black());
  EXPECT_EQ(m.GetColor("Tint"), Color::White()) << "the copy has values of its own";

  // Values belong to the material, while blend state and queue come from whichever shader it
  // holds, so the swap changes just the latter.
  m.SetShader(b);
  EXPECT_EQ(m.GetColor("Tint"), Color::White());
  EXPECT_EQ(m.state().blend, BlendMode::Alpha);
  EXPECT_EQ(m.queue(), kQueueTransparent);
  // From here the material's own settings win over the shader's: queue() gives 2500 although the
  // shader asks for kQueueTransparent.
  m.renderQueue = 2500;
  m.cull = CullMode::Off;
  m.depthWrite = false;
  EXPECT_EQ(m.queue(), 2500);
  EXPECT_EQ(m.state().cull, CullMode::Off);
  EXPECT_FALSE(m.state().depthWrite);
  // With no shader to ask, the queue falls back to opaque.
  EXPECT_EQ(Material().queue(), kQueueOpaque);
}

}  // namespace
}  // namespace render_test
