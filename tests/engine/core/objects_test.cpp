/*
 * Checks engine objects from the outside: references, tree copies, hierarchy lookups, reparenting
 * and transform math. Each test boots its own engine with an empty scene and builds a small tree
 * by hand. Where life-cycle order matters, Recorders write to the fixture's log and the test
 * compares its entries.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/math/euler.h"
#include "recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using testing_core::CallLog;
using testing_core::Recorder;

namespace {

// Members are destroyed in reverse order, so log has to stay declared above engine.
struct Fixture {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Fixture() {
    engine.RegisterScene(0, "s", [](engine::Scene&) {});
    engine.Boot();
  }
};

// Compares each coordinate with an absolute tolerance of 1e-4, since rotations built from angles
// are not exact in float. The last argument names the check in the failure output.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(Ref, ReadsNullOnceTheTargetIsDestroyedAndComparesByTarget) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("o");
  Ref<Recorder> r = o->AddComponent<Recorder>();
  // A ref to a derived type converts to a base ref implicitly; the way back needs Cast.
  Ref<engine::Component> base = r;
  EXPECT_TRUE(r);
  EXPECT_EQ(base, r);
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_EQ(Ref<Recorder>::Cast(base), r);
  f.engine.Destroy(o);
  // Refs read null straight after Destroy, before the next frame frees the object.
  EXPECT_FALSE(r);
  EXPECT_FALSE(base);
  EXPECT_EQ(r, nullptr);
  f.engine.Frame(0.02);  // freed; the slot may be reused by a new object
  Ref<GameObject> fresh = f.engine.CreateObject("n");
  EXPECT_FALSE(r);
  EXPECT_TRUE(fresh);
}

TEST(Instantiate, CopiesTheTreeAndRemapsInnerRefs) {
  Fixture f;
  GameObject* root = f.engine.CreateObject("car");
  GameObject* wheel = f.engine.CreateObject("wheel", root);
  GameObject* outside = f.engine.CreateObject("outside");
  auto* rootRec = root->AddComponent<Recorder>(&f.log, "root");
  auto* wheelRec = wheel->AddComponent<Recorder>(&f.log, "wheel");
  auto* outsideRec = outside->AddComponent<Recorder>();
  rootRec->partner = wheelRec;    // inside the tree: follows the copy
  wheelRec->partner = outsideRec;  // outside: kept
  root->transform().SetPosition({1, 2, 3});
  wheel->transform().SetLocalPosition({0.5f, 0, 0});

  // Drops the entries made while building the originals, so the comparison below sees the copy's
  // calls alone.
  f.log.clear();
  GameObject* copy = f.engine.Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "car");
  ASSERT_EQ(copy->childCount(), 1);
  auto* copyRoot = copy->GetComponent<Recorder>();
  auto* copyWheel = copy->child(0)->GetComponent<Recorder>();
  EXPECT_EQ(copyRoot->partner.Get(), copyWheel);
  EXPECT_EQ(copyWheel->partner.Get(), outsideRec);
  // The copied root keeps (1, 2, 3) and the child its local (0.5, 0, 0), which add up to (1.5, 2,
  // 3) as nothing is rotated or scaled.
  ExpectNear(copy->child(0)->transform().position(), {1.5f, 2, 3}, "child position");
  // The copy woke only after it was whole: both Awakes after both were built.
  EXPECT_EQ(f.log, (CallLog{"root.Awake", "root.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
}

TEST(Instantiate, InactiveTemplateGivesAnInactiveSleepingCopy) {
  Fixture f;
  GameObject* t = f.engine.CreateObject("template");
  t->AddComponent<Recorder>(&f.log, "t");
  t->SetActive(false);
  f.log.clear();
  GameObject* copy = f.engine.Instantiate(*t);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(f.log.empty());
  // Awake was put off while the copy was inactive, so its first activation brings both calls.
  copy->SetActive(true);
  EXPECT_EQ(f.log, (CallLog{"t.Awake", "t.OnEnable"}));
}

TEST(Hierarchy, LookupsSearchInPreOrderAndSkipInactiveUnlessAsked) {
  Fixture f;
  GameObject* a = f.engine.CreateObject("a");
  GameObject* b = f.engine.CreateObject("b", a);
  GameObject* c = f.engine.CreateObject("c", b);
  GameObject* d = f.engine.CreateObject("d", a);
  c->AddComponent<Recorder>(&f.log, "c");
  d->AddComponent<Recorder>(&f.log, "d");
  EXPECT_EQ(a->FindChildByName("d"), d);
  // The search by name starts at the children, so a does not find itself. GetComponentInParent,
  // used below, does start at the object it is called on.
  EXPECT_EQ(a->FindChildByName("a"), nullptr);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 2u);
  // Pre-order visits a, b, c, d: c lies deeper than d but comes first, because b's subtree is
  // finished before the next child of a.
  EXPECT_EQ(a->GetComponentInChildren<Recorder>()->gameObject().name(), "c");
  EXPECT_EQ(c->GetComponentInParent<Recorder>()->gameObject().name(), "c");
  // c stays active itself but sits under an inactive parent, which is enough to hide it, so d
  // becomes the first match.
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>()->gameObject().name(), "d");
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(f.engine.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(f.engine.FindAll<Recorder>(true).size(), 2u);
}

TEST(Hierarchy, SetParentKeepsOrDropsTheWorldPoseAndRefusesCycles) {
  Fixture f;
  GameObject* p = f.engine.CreateObject("p");
  GameObject* c = f.engine.CreateObject("c");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(engine::EulerToQuaternion({0, 90, 0}));
  c->transform().SetPosition({0, 0, 5});
  c->SetParent(p, true);
  ExpectNear(c->transform().position(), {0, 0, 5}, "kept world position");
  // Without keeping the pose the local values stay, so the world pose follows the new parent.
  const Vector3 local = c->transform().localPosition();
  // From p, c is offset by (-10, 0, 5). Undoing p's 90 degree turn, which takes +z to +x and +x to
  // -z, gives the local position (-5, 0, -10). As a root, c has those same numbers as its world
  // position.
  c->SetParent(nullptr, false);
  ExpectNear(c->transform().position(), local, "a root at its old local position");
  c->SetParent(p, false);
  ExpectNear(c->transform().localPosition(), local, "local unchanged");
  ExpectNear(c->transform().position(), {0, 0, 5}, "back where it was under p");
  p->SetParent(c);  // would make a cycle: refused
  EXPECT_EQ(p->parent(), nullptr);
}

TEST(Transform, PointsAndDirectionsFollowRotationAndScale) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("o");
  o->transform().SetPosition({1, 0, 0});
  o->transform().SetRotation(engine::EulerToQuaternion({0, 90, 0}));  // +z turns toward +x
  o->transform().SetLocalScale({2, 2, 2});
  ExpectNear(o->transform().forward(), {1, 0, 0}, "forward");
  ExpectNear(o->transform().right(), {0, 0, -1}, "right");
  // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
  // (2, 0, 0) and moves to (3, 0, 0).
  ExpectNear(o->transform().TransformPoint({0, 0, 1}), {3, 0, 0}, "point");
  // Directions are rotated but neither scaled nor moved, so the length stays 1 in spite of the
  // scale of 2.
  ExpectNear(o->transform().TransformDirection({0, 0, 1}), {1, 0, 0}, "direction");
  ExpectNear(o->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1}, "inverse point");
  ExpectNear(o->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");
  ExpectNear(o->transform().eulerAngles(), {0, 90, 0}, "euler");
  // LookAt takes a world point, not a direction: from (1, 0, 0) this target lies straight along
  // -z.
  o->transform().LookAt({1, 0, -5});
  ExpectNear(o->transform().forward(), {0, 0, -1}, "look at");
  ExpectNear(o->transform().up(), {0, 1, 0}, "look at keeps up");
}

}  // namespace
