/*
 * Checks how a rigid body turns forces, torques and direct writes into motion, without gravity so
 * that hand-computed values apply exactly. One test applies loads during a single step and then
 * lets the body coast, one spins it about its centre of mass, and one moves it in four ways while
 * it is travelling. State is read both straight after a write and after a step, since writes have
 * to be visible at once and also survive the next integration.
 */
#include "engine/physics/rigid_body.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/math/euler.h"
#include "physics_fixture.h"

namespace testing_physics {
namespace {

using engine::Quaternion;
using engine::RigidBody;

// As an angular speed in radians per second, this gives a quarter turn in one second.
constexpr float kHalfPi = 1.57079632679f;

// The tolerance bounds the length of the difference vector, not each component on its own.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

// Runs a callback in the FixedUpdate of its first physics step.
class FirstStep : public engine::Component {
  CS_COMPONENT(FirstStep)
 public:
  std::function<void()> call;
  void FixedUpdate() override {
    if (call) call();
    // Cleared only after the call has returned, so the function isn't destroyed while it runs.
    // Without this the load would be applied again in the next step, and the coasting checks would
    // fail.
    call = nullptr;
  }
};

TEST(RigidBody, ForceAtPointGivesHandComputedAccelerations) {
  // A 2 x 1 x 4 box of 10 kg: I = m/12 (h² + d², w² + d², w² + h²) = (14.1667, 16.6667, 4.1667).
  const Vector3 inertia(10.0f / 12.0f * 17.0f, 10.0f / 12.0f * 20.0f, 10.0f / 12.0f * 5.0f);
  struct Case {
    const char* name;
    float yawDegrees;
    Vector3 force, point;  // world; the point relative to the centre of mass
    int splits;            // the force applied in this many equal parts
    Vector3 torque;        // added with AddTorque
    Vector3 acceleration, angularAcceleration;
  };
  // Angular acceleration is the lever arm crossed with the force, divided by the inertia about
  // that axis. In the first case (1, 0, 0) x (0, 0, 100) = (0, -100, 0), and -100 / 16.6667 = -6
  // rad/s²; after one step of 0.02 s that is -0.12 rad/s, next to a speed of 0.2 m/s.
  const Case cases[] = {
      {"push forward at the right side", 0, {0, 0, 100}, {1, 0, 0}, 1, {}, {0, 0, 10}, {0, -100 / inertia.y, 0}},
      {"same force in four parts", 0, {0, 0, 100}, {1, 0, 0}, 4, {}, {0, 0, 10}, {0, -100 / inertia.y, 0}},
      {"lift at the front end", 0, {0, 50, 0}, {0, 0, 2}, 1, {}, {0, 5, 0}, {-100 / inertia.x, 0, 0}},
      // Turned 90 degrees: the local x axis lies along world -z.
      {"lift at the front of a turned box", 90, {0, 100, 0}, {1, 0, 0}, 1, {}, {0, 10, 0}, {0, 0, 100 / inertia.x}},
      {"pure torque", 0, {}, {}, 1, {0, 10, 0}, {}, {0, 10 / inertia.y, 0}},
      // Spins about two axes of unlike inertia: a gyroscopic term would bend it while coasting.
      {"lift at the front right corner", 0, {0, 100, 0}, {1, 0, 2}, 1, {}, {0, 10, 0}, {-200 / inertia.x, 0, 100 / inertia.z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.physics->SetGravity({0, 0, 0});
    GameObject* box = f.Box("box", {3, 2, 1}, {2, 1, 4}, 10.0f);
    box->transform().SetRotation(engine::EulerToQuaternion({0, c.yawDegrees, 0}));
    auto* body = box->GetComponent<RigidBody>();
    ExpectNear(body->inertiaTensor(), inertia, 1e-4f, "inertia from the collider");
    // The load is added from inside FixedUpdate, so it falls within the step that integrates it.
    // The equal parts must add up to the same result as one call.
    box->AddComponent<FirstStep>()->call = [&] {
      for (int i = 0; i < c.splits; ++i)
        body->AddForceAtPosition(c.force / static_cast<float>(c.splits), body->worldCenterOfMass() + c.point);
      body->AddTorque(c.torque);
    };
    f.Steps(1);
    const float dt = PhysicsFixture::kDt;
    ExpectNear(body->velocity(), c.acceleration * dt, 1e-5f, "linear");
    ExpectNear(body->angularVelocity(), c.angularAcceleration * dt, 1e-5f, "angular");
    // Forces are cleared after the integration: the next step coasts.
    const Vector3 v = body->velocity(), w = body->angularVelocity();
    f.Steps(1);
    ExpectNear(body->velocity(), v, 1e-6f, "no force left over");
    ExpectNear(body->angularVelocity(), w, 1e-5f, "no torque left over");
  }
}

TEST(RigidBody, CentreOfMassIsThePointTheBodyTurnsAbout) {
  struct Case {
    const char* name;
    Vector3 colliderCenter;
    bool setOffset;
    Vector3 offset;
    Vector3 expectedCom;  // local
  };
  // With the collider ahead, the centre of mass is (0, 0, 1). A quarter turn carries the origin's
  // offset from it, (0, 0, -1), to (-1, 0, 0), so the origin ends at (-1, 0, 1).
  const Case cases[] = {
      {"centred collider", {0, 0, 0}, false, {}, {0, 0, 0}},
      {"collider ahead of the origin", {0, 0, 1}, false, {}, {0, 0, 1}},
      {"offset set behind", {0, 0, 0}, true, {0, 0, -2}, {0, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.physics->SetGravity({0, 0, 0});
    GameObject* o = f.Box("body", {0, 0, 0}, {1, 1, 1}, 5.0f);
    o->GetComponent<engine::BoxCollider>()->SetCenter(c.colliderCenter);
    auto* body = o->GetComponent<RigidBody>();
    // Without this call the centre of mass has to follow from the collider's centre, which was
    // moved after the body was added.
    if (c.setOffset) body->SetCenterOfMass(c.offset);
    // Read before any step, so a change to the collider must already show in the body.
    ExpectNear(body->centerOfMass(), c.expectedCom, 1e-6f, "local centre of mass");
    body->SetAngularVelocity({0, kHalfPi, 0});

    f.Steps(50);  // one second: a quarter turn
    const Quaternion quarter = engine::AngleAxis(90.0f, engine::kVectorUp);
    ExpectNear(body->worldCenterOfMass(), c.expectedCom, 1e-4f, "the centre of mass stays put");
    ExpectNear(body->position(), c.expectedCom + quarter * -c.expectedCom, 1e-4f, "the origin swings round it");
    ExpectNear(o->transform().position(), body->position(), 1e-5f, "the Transform follows");
    EXPECT_NEAR(std::abs(glm::dot(body->rotation(), quarter)), 1.0f, 1e-5f);
    // A point on a spinning body moves at the angular velocity crossed with its offset from the
    // centre of mass. In the second case that is (0, π/2, 0) x (-1, 0, 0) = (0, 0, π/2).
    ExpectNear(body->GetPointVelocity(body->position()),
               glm::cross(Vector3(0, kHalfPi, 0), body->position() - body->worldCenterOfMass()), 1e-5f,
               "point velocity");
  }
}

TEST(RigidBody, TeleportKeepsVelocities) {
  enum class Way { SetPosition, SetPositionAndRotation, TransformWrite, ParentWrite };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {
      {"RigidBody::SetPosition", Way::SetPosition},
      {"RigidBody::SetPositionAndRotation", Way::SetPositionAndRotation},
      {"write to its Transform", Way::TransformWrite},
      {"write to its parent's Transform", Way::ParentWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.physics->SetGravity({0, 0, 0});
    GameObject* holder = f.engine.CreateObject("holder");
    GameObject* car = f.Box("car", {0, 1, 0}, {2, 1, 4}, 1200.0f);
    car->SetParent(holder);
    // The wheel has no collider, so the centre of mass stays at the car's origin and the spin
    // doesn't shift the car's position. It serves to show that children move along.
    GameObject* wheel = f.engine.CreateObject("wheel", car);
    wheel->transform().SetLocalPosition({1, -0.5f, 1.5f});
    auto* body = car->GetComponent<RigidBody>();
    const Vector3 v(3, 0, -2), w(0, 0.5f, 0);
    body->SetVelocity(v);
    body->SetAngularVelocity(w);
    // Exact comparison is intended: no step has run, so the written value must come back
    // unchanged.
    EXPECT_EQ(body->velocity(), v) << "read after write";
    EXPECT_EQ(body->angularVelocity(), w);

    const Vector3 target(10, 2, -4);
    // The ways that only move the body must keep the rotation it already has.
    Quaternion rot = body->rotation();
    switch (c.way) {
      case Way::SetPosition: body->SetPosition(target); break;
      case Way::SetPositionAndRotation:
        rot = engine::EulerToQuaternion({0, 30, 0});
        body->SetPositionAndRotation(target, rot);
        break;
      case Way::TransformWrite: car->transform().SetPosition(target); break;
      // The car sits at (0, 1, 0) under the holder, so placing the holder at (10, 1, -4) brings
      // the car to the target.
      case Way::ParentWrite: holder->transform().SetPosition(target - Vector3(0, 1, 0)); break;
    }
    // These checks come before the next step, so a teleport that only took effect during
    // simulation would fail them.
    ExpectNear(body->position(), target, 1e-5f, "moved at once");
    ExpectNear(car->transform().position(), target, 1e-5f, "object moved");
    ExpectNear(wheel->transform().position(), target + rot * Vector3(1, -0.5f, 1.5f), 1e-5f, "child followed");
    EXPECT_EQ(body->velocity(), v);
    EXPECT_EQ(body->angularVelocity(), w);

    f.Steps(1);
    // One step adds (3, 0, -2) * 0.02, giving (10.06, 2, -4.04). A leftover of the old place, or a
    // velocity derived from the jump, would show up here.
    ExpectNear(body->position(), target + v * PhysicsFixture::kDt, 1e-4f, "carries on from the new place");
    ExpectNear(body->velocity(), v, 1e-5f, "velocity kept");
    ExpectNear(body->angularVelocity(), w, 1e-5f, "angular velocity kept");
  }
}

}  // namespace
}  // namespace testing_physics
