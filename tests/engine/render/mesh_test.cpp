// Mesh data rules and the mesh holder's own copy, headless.
#include "engine/render/mesh.h"

#include "engine/render/mesh_renderer.h"
#include "render_test_support.h"

namespace render_test {
namespace {

TEST(Mesh, BoundsAreComputedUnlessGiven) {
  Mesh m;
  m.SetVertices(std::vector<Vector3>{{-1, 0, 2}, {3, 4, -2}});
  // The minimum and maximum are taken per axis: the first vertex supplies the largest z and the
  // second the smallest.
  EXPECT_EQ(m.bounds(), Bounds::FromMinMax({-1, 0, -2}, {3, 4, 2}));
  const Bounds given{{0, 0, 0}, {10, 10, 10}};
  m.SetBounds(given);
  // Bounds set by hand outlive a change of vertices, so a caller who gives them must also call
  // RecalculateBounds to return to computed ones.
  m.SetVertices(std::vector<Vector3>{{0, 0, 0}});
  EXPECT_EQ(m.bounds(), given) << "kept until recalculated";
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds(), (Bounds{{0, 0, 0}, {0, 0, 0}}));
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_EQ(m.bounds(), Bounds{});
}

TEST(Mesh, TrianglesBySubMesh) {
  Mesh m;
  m.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 3}, 0);  // the partial triangle is dropped
  // Writing sub-mesh 2 directly also creates sub-mesh 1, left empty, which makes the count 3.
  m.SetTriangles(std::vector<std::uint32_t>{2, 1, 0}, 2);
  EXPECT_EQ(m.subMeshCount(), 3);
  EXPECT_EQ(m.triangles(0).size(), 3u);
  EXPECT_TRUE(m.triangles(1).empty());
  EXPECT_EQ(m.triangles(2).size(), 3u);
  // An index past the last sub-mesh reads as an empty list.
  EXPECT_TRUE(m.triangles(7).empty());
  EXPECT_EQ(m.indexCount(), 6u);
  // Shrinking discards the sub-meshes beyond the new count, so the three indices of sub-mesh 2 go
  // and three remain.
  m.SetSubMeshCount(1);
  EXPECT_EQ(m.indexCount(), 3u);
  m.Clear();
  EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(Mesh, RecalculatedNormalsPointToTheClockwiseSide) {
  auto quad = Quad();  // clockwise seen from -z
  quad->RecalculateNormals();
  for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, ColoursAreClampedAndKeptAsBytes) {
  Mesh m;
  m.SetColors(std::vector<Color>{{2, -1, 0.5f, 1}});
  ASSERT_EQ(m.colors32().size(), 1u);
  // 2 clamps to 255 and -1 to 0; 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(m.colors32()[0], (Color32{255, 0, 128, 255}));
}

TEST(Mesh, EveryChangeAdvancesTheVersion) {
  Mesh m;
  std::uint64_t v = m.version();
  // Each call also moves the baseline to the current version, so it answers just for the edits
  // made since the previous call.
  auto changed = [&] {
    const bool c = m.version() != v;
    v = m.version();
    return c;
  };
  m.SetVertices(std::vector<Vector3>(3));
  EXPECT_TRUE(changed());
  m.SetUv(1, std::vector<Vector2>(3));
  EXPECT_TRUE(changed());
  // The valid sets are 0 and 1; a write to set 2 is ignored and must not cost a new version.
  m.SetUv(2, std::vector<Vector2>(3));
  EXPECT_FALSE(changed()) << "there are two uv sets";
  m.SetTangents(std::vector<Vector4>(3));
  EXPECT_TRUE(changed());
}

class MeshHolderTest : public NullTest {};

TEST_F(MeshHolderTest, OwnMeshIsCopiedOnFirstAccessAndKept) {
  auto shared = Quad();
  GameObject* o = engine().CreateObject("o");
  auto* holder = o->AddComponent<MeshHolder>();
  holder->sharedMesh = shared;
  // This first call makes the copy and puts it into sharedMesh, so later edits through the holder
  // no longer reach the mesh it was given.
  const std::shared_ptr<Mesh> own = holder->ownMesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->vertexCount(), shared->vertexCount());
  EXPECT_EQ(holder->sharedMesh, own) << "the holder now shows its own copy";
  EXPECT_EQ(holder->ownMesh(), own) << "made once";
  own->Clear();
  EXPECT_EQ(shared->vertexCount(), 4) << "the shared mesh is untouched";

  // The clone takes over the mesh pointer but not the claim to own it, so its first ownMesh() call
  // copies again.
  GameObject* clone = engine().Instantiate(*o);
  auto* cloneHolder = clone->GetComponent<MeshHolder>();
  EXPECT_EQ(cloneHolder->sharedMesh, own) << "a clone shares until it asks for its own";
  EXPECT_NE(cloneHolder->ownMesh(), own);

  GameObject* empty = engine().CreateObject("empty");
  // A holder without a mesh gets a new empty one, so the result can be used without a null check.
  EXPECT_EQ(empty->AddComponent<MeshHolder>()->ownMesh()->vertexCount(), 0);
}

}  // namespace
}  // namespace render_test
