#pragma once
// A headless engine with a physics world, and small scene builders for the physics tests.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace testing_physics {

using engine::GameObject;
using engine::Vector3;

struct PhysicsFixture {
  engine::Engine engine;
  engine::PhysicsWorld* physics = engine.AddSystem<engine::PhysicsWorld>();

  // A square triangle mesh at height y whose front faces up.
  GameObject* Ground(float halfSize, float y = 0.0f, const std::string& name = "ground") {
    GameObject* o = engine.CreateObject(name);
    auto* mesh = o->AddComponent<engine::MeshCollider>();
    const float s = halfSize;
    EXPECT_TRUE(mesh->SetMesh({{-s, y, -s}, {-s, y, s}, {s, y, s}, {s, y, -s}}, {0, 1, 2, 0, 2, 3}));
    return o;
  }

  // A box collider on a new object; with mass > 0 it also gets a rigid body.
  GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size, float mass = 0.0f) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (mass > 0.0f) o->AddComponent<engine::RigidBody>()->SetMass(mass);
    return o;
  }

  // n frames of the engine loop, one physics step each: a frame as long as the step (0.02 s
  // held as a float) runs exactly one.
  void Steps(int n) {
    const auto target = physics->stepCount() + n;
    for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime());
    ASSERT_EQ(physics->stepCount(), target);
  }

  static constexpr float kDt = 0.02f;
};

}  // namespace testing_physics
