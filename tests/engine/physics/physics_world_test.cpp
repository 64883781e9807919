/*
 * Exercises the physics world through whole simulated scenes: a falling box, a table of ray casts,
 * and the contact callbacks two touching objects receive. Every test builds its scene with a
 * PhysicsFixture, moves time on in whole fixed steps where it needs motion, and compares the
 * result with numbers worked out by hand. In the contact test, recorder components on both
 * partners write into logs on the test's stack, so the calls can still be read after an object has
 * been destroyed. The recorder notes its body's velocity in FixedUpdate, ahead of that step's
 * contact calls, which lets the test tell the speed of impact from the speed after the collision
 * was solved.
 */
#include "engine/physics/physics_world.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace testing_physics {
namespace {

using engine::RigidBody;

// Checks the two phases separately, because the closed formula holds only while nothing touches
// the box.
TEST(PhysicsWorld, BoxFallsWithGravityAndComesToRestOnMeshGround) {
  PhysicsFixture f;
  f.Ground(10.0f);
  GameObject* box = f.Box("box", {0, 4, 0}, {1, 1, 1}, 1.0f);
  auto* body = box->GetComponent<RigidBody>();

  // Free fall, semi-implicit Euler: v_n = -g n dt, y_n = y_0 - g dt² n (n + 1) / 2.
  const int n = 20;
  // After 20 steps the velocity is -9.81 * 0.02 * 20 = -3.924 and the height 4 - 9.81 * 0.0004 *
  // 210 = 3.176. The underside is then at 2.676, still clear of the ground, so no contact disturbs
  // the formula.
  f.Steps(n);
  const float g = 9.81f, dt = PhysicsFixture::kDt;
  EXPECT_NEAR(body->velocity().y, -g * dt * n, 1e-4f);
  EXPECT_NEAR(body->position().y, 4.0f - g * dt * dt * n * (n + 1) / 2.0f, 1e-4f);
  EXPECT_NEAR(box->transform().position().y, body->position().y, 1e-6f) << "the Transform follows the body";

  // Three more seconds cover the rest of the fall and the settling. The 1 m box then rests with
  // its centre half its height above the mesh, at 0.5.
  f.Steps(150);
  EXPECT_NEAR(body->position().y, 0.5f, 0.02f) << "rests on the ground";
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  EXPECT_LT(glm::length(body->angularVelocity()), 0.01f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared: 1 means the box stayed upright.
  EXPECT_NEAR(std::abs(glm::dot(body->rotation(), engine::kQuaternionIdentity)), 1.0f, 1e-4f);
}

// --- Ray casts ------------------------------------------------------------------------------

TEST(PhysicsWorld, RaycastTable) {
  PhysicsFixture f;
  f.physics->SetGravity({0, 0, 0});
  f.Ground(10.0f);
  f.Box("box", {5, 1, 0}, {2, 2, 2});
  // Mirrors "box" on the other side of the origin, so a ray down through it reaches the ground at
  // distance 10 when its layer is left out and its top at 8 when it is included.
  f.Box("ignored", {-5, 1, 0}, {2, 2, 2})->SetLayer(engine::kLayerIgnoreRaycast);
  f.Box("layer8", {0, 1, 5}, {2, 2, 2})->SetLayer(8);
  GameObject* car = f.Box("car", {0, 1, -5}, {2, 2, 2}, 100.0f);
  RigidBody* carBody = car->GetComponent<RigidBody>();
  // The off-centre mass must not shift what rays hit: the car's top stays at y = 2, so a ray from
  // y = 10 travels 8.
  carBody->SetCenterOfMass({0, -0.5f, 0.3f});  // the shape stays where the object is
  // The bumper has no rigid body of its own, so its hits must report the car's body. It spans z
  // from -4 to -3, just beyond the car's own box, and its top is at 1 + 0.25 = 1.25, hence the
  // distance 8.75 from y = 10.
  GameObject* bumper = f.engine.CreateObject("bumper", car);  // joins the car's shape
  bumper->transform().SetLocalPosition({0, 0, 1.5f});
  bumper->AddComponent<engine::BoxCollider>()->SetSize({2, 0.5f, 1});
  const std::uint32_t all = engine::kAllLayers, def = engine::kDefaultRaycastLayers;

  struct Case {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    bool ignoreCar;
    const char* hit;  // object name, or null for a miss
    float distance;
    Vector3 normal;
  };
  // Directions are deliberately not all unit length, while distances are in world units. For the
  // slanted ray, (3, -4, 0) has length 5 and drops 0.8 per unit, so falling from y = 3 takes 3 /
  // 0.8 = 3.75. The ground mesh is one-sided, so a ray from below misses it.
  const Case cases[] = {
      {"ground from above", {1, 5, 1}, {0, -3, 0}, 100, def, false, "ground", 5, {0, 1, 0}},
      {"pointing away", {1, 5, 1}, {0, 1, 0}, 100, def, false, nullptr, 0, {}},
      {"too short", {1, 5, 1}, {0, -1, 0}, 4.9f, def, false, nullptr, 0, {}},
      {"ground's back face", {1, -5, 1}, {0, 1, 0}, 100, def, false, nullptr, 0, {}},
      {"box top", {5, 10, 0}, {0, -1, 0}, 100, def, false, "box", 8, {0, 1, 0}},
      {"box side", {0, 1, 0}, {1, 0, 0}, 100, def, false, "box", 4, {-1, 0, 0}},
      {"slanted onto the ground", {1, 3, 1}, {3, -4, 0}, 100, def, false, "ground", 3.75f, {0, 1, 0}},
      {"ignore-ray layer skipped", {-5, 10, 0}, {0, -1, 0}, 100, def, false, "ground", 10, {0, 1, 0}},
      {"ignore-ray layer in a full mask", {-5, 10, 0}, {0, -1, 0}, 100, all, false, "ignored", 8, {0, 1, 0}},
      {"layer 8 hit", {0, 10, 5}, {0, -1, 0}, 100, def, false, "layer8", 8, {0, 1, 0}},
      {"layer 8 masked out", {0, 10, 5}, {0, -1, 0}, 100, def & ~engine::LayerBit(8), false, "ground", 10, {0, 1, 0}},
      {"body hit", {0, 10, -5}, {0, -1, 0}, 100, def, false, "car", 8, {0, 1, 0}},
      {"own body left out", {0, 10, -5}, {0, -1, 0}, 100, def, true, "ground", 10, {0, 1, 0}},
      {"from inside own body", {0, 1, -5}, {0, -1, 0}, 100, def, true, "ground", 1, {0, 1, 0}},
      {"body's child collider", {0, 10, -3.5f}, {0, -1, 0}, 100, def, false, "bumper", 8.75f, {0, 1, 0}},
      {"own child collider left out", {0, 10, -3.5f}, {0, -1, 0}, 100, def, true, "ground", 10, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Passing the body must leave out both the car's own collider and the bumper's; null leaves
    // nothing out.
    const auto hit = f.physics->Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.ignoreCar ? carBody : nullptr);
    if (!c.hit) {
      // The streamed message is evaluated only when the expectation fails, so an empty hit is not
      // dereferenced here.
      EXPECT_FALSE(hit) << c.name << ": hit " << hit->collider->gameObject().name();
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    // The hit point must lie on the normalized ray at the expected distance, which ties point and
    // distance together.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-3f) << c.name;
    const bool onCar = std::string(c.hit) == "car" || std::string(c.hit) == "bumper";
    // The collider names the object that was struck, while the rigidbody names the owner of the
    // whole compound shape. The two differ for the bumper, and objects without a body give null.
    EXPECT_EQ(hit->rigidbody.Get(), onCar ? carBody : nullptr) << c.name;
  }
}

// --- Contact reports ------------------------------------------------------------------------

struct ContactLog {
  struct Entry {
    std::string what;
    engine::ContactInfo info;
    Vector3 velocityBeforeStep{0.0f};  // the body's velocity seen in the same step's FixedUpdate
  };
  std::vector<Entry> entries;

  std::string Sequence() const {  // "Begin Stay*3 End": runs of the same call folded
    std::string out;
    for (size_t i = 0; i < entries.size();) {
      size_t j = i;
      while (j < entries.size() && entries[j].what == entries[i].what) ++j;
      // A run of two or more gets a single "*" whatever its length, so Begin, Stay, Stay, Stay,
      // End reads "Begin Stay* End". The exact number of resting steps therefore doesn't matter to
      // the tests.
      out += (out.empty() ? "" : " ") + entries[i].what + (j - i > 1 ? "*" : "");
      i = j;
    }
    return out;
  }
};

// The log must be set before the first contact, since the handlers use it unchecked. On an object
// without a RigidBody the recorded velocity stays zero.
class ContactRecorder : public engine::Component {
  CS_COMPONENT(ContactRecorder)
 public:
  ContactLog* log = nullptr;
  std::function<void(ContactRecorder&)> onStay;

  void FixedUpdate() override {
    if (auto* b = gameObject().GetComponent<RigidBody>()) velocity_ = b->velocity();
  }
  void OnContactBegin(const engine::ContactInfo& c) override { log->entries.push_back({"Begin", c, velocity_}); }
  void OnContactStay(const engine::ContactInfo& c) override {
    log->entries.push_back({"Stay", c, velocity_});
    // Runs after the entry is stored, so a callback that destroys the object still leaves its last
    // Stay in the log.
    if (onStay) onStay(*this);
  }
  void OnContactEnd(const engine::ContactInfo& c) override { log->entries.push_back({"End", c, velocity_}); }

 private:
  Vector3 velocity_{0.0f};
};

class Thrower : public engine::Component {
  CS_COMPONENT(Thrower)
 public:
  void OnContactBegin(const engine::ContactInfo&) override { throw std::runtime_error("handler fault"); }
};

// Plays the same landing three times and then ends the contact in a different way each time.
// Whatever the cause, the ground must hear exactly one run of Begin, Stay and End.
TEST(PhysicsWorld, ContactsBeginStayAndEndInOrder) {
  enum class Ending { SlidesOff, DestroysItselfInStay, GroundDisabled };
  struct Case {
    const char* name;
    Ending ending;
  };
  const Case cases[] = {
      {"slid off the edge", Ending::SlidesOff},
      {"box destroys itself inside a contact call", Ending::DestroysItselfInStay},
      {"ground's collider disabled", Ending::GroundDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> logged;
    // Declared before the fixture, so the sink and its vector outlive the engine and can still
    // take messages logged during teardown.
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    PhysicsFixture f;
    GameObject* ground = f.Ground(2.0f);
    GameObject* box = f.Box("box", {0, 1.5f, 0}, {1, 1, 1}, 2.0f);
    ContactLog boxLog, groundLog;
    auto* boxRec = box->AddComponent<ContactRecorder>();
    boxRec->log = &boxLog;
    box->AddComponent<Thrower>();  // a throwing handler is logged and the others still run
    ground->AddComponent<ContactRecorder>()->log = &groundLog;
    auto* body = box->GetComponent<RigidBody>();
    auto* groundMesh = ground->GetComponent<engine::MeshCollider>();
    // The cast gives both list elements the same type, which the braced list needs for its type to
    // be deduced. Zero friction keeps the later slide from slowing down.
    for (auto* col : {static_cast<engine::Collider*>(groundMesh), box->GetComponent<engine::Collider>()})
      col->SetFriction(0.0f);

    f.Steps(40);  // drops 1 m and settles
    // Stops the test here if nothing was recorded, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(boxLog.entries.empty());
    EXPECT_EQ(boxLog.Sequence(), "Begin Stay*");
    const auto& begin = boxLog.entries.front();
    // A 1 m drop reaches about sqrt(2 * 9.81) = 4.4 m/s, so the bound of 3 leaves room for the
    // step size.
    EXPECT_LT(begin.info.relativeVelocity.y, -3.0f) << "the speed of the impact";
    // The ground doesn't move, so the relative velocity is the box's own velocity from before the
    // collision was solved.
    EXPECT_NEAR(glm::length(begin.info.relativeVelocity - begin.velocityBeforeStep), 0.0f, 1e-6f);
    EXPECT_EQ(begin.info.otherCollider.Get(), groundMesh);
    EXPECT_EQ(begin.info.otherObject.Get(), ground);
    EXPECT_FALSE(begin.info.otherBody);
    EXPECT_EQ(begin.info.thisCollider.Get(), box->GetComponent<engine::BoxCollider>());
    ASSERT_FALSE(begin.info.points.empty());
    for (const auto& p : begin.info.points) {
      EXPECT_NEAR(p.point.y, 0.0f, 1e-3f);
      EXPECT_NEAR(glm::length(p.normal - Vector3(0, 1, 0)), 0.0f, 1e-4f);
    }
    EXPECT_GT(begin.info.impulse.y, 0.0f) << "the ground pushes the box up";
    // The ground hears the same contact from its side.
    ASSERT_FALSE(groundLog.entries.empty());
    EXPECT_EQ(groundLog.Sequence(), "Begin Stay*");
    const auto& mirror = groundLog.entries.front().info;
    EXPECT_EQ(mirror.otherBody.Get(), body);
    // Velocity, impulse and normal are the same values with opposite sign. The normal points
    // towards the object receiving the call: up for the box, down for the ground.
    EXPECT_NEAR(glm::length(mirror.relativeVelocity + begin.info.relativeVelocity), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(mirror.impulse + begin.info.impulse), 0.0f, 1e-6f);
    EXPECT_NEAR(mirror.points.front().normal.y, -1.0f, 1e-4f);
    // Thrower faults only in Begin, so exactly one message also shows that the contact began once
    // and did not flicker while settling.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& m) { return m.find("handler fault") != std::string::npos; }),
              1);

    switch (c.ending) {
      case Ending::SlidesOff:
        // At 4 m/s the 2.5 m take 0.625 s, about 32 steps; the rest of the 60 let the box drop
        // below the ground's level.
        body->SetVelocity({4, 0, 0});  // frictionless: 2.5 m to the edge of the box's far side
        f.Steps(60);
        break;
      case Ending::DestroysItselfInStay:
        // Destroys the object while its own contact call is still running, and the world must get
        // through the rest of that step.
        boxRec->onStay = [&](ContactRecorder& r) { r.engine().Destroy(&r.gameObject()); };
        f.Steps(3);
        break;
      case Ending::GroundDisabled:
        groundMesh->SetEnabled(false);
        f.Steps(3);
        EXPECT_FALSE(groundMesh->isInWorld());
        break;
    }
    EXPECT_EQ(groundLog.Sequence(), "Begin Stay* End");
    // The destroyed box can't be expected to hear the End, so only the ground's log is checked,
    // and its entry no longer refers to a body.
    if (c.ending == Ending::DestroysItselfInStay) {
      EXPECT_FALSE(groundLog.entries.back().info.otherBody) << "the partner is gone";
    } else {
      EXPECT_EQ(boxLog.Sequence(), "Begin Stay* End");
    }
    // The body pointer is read only in this case; after the self-destruction it would refer to a
    // destroyed component.
    if (c.ending == Ending::SlidesOff) {
      EXPECT_LT(body->position().y, -0.5f) << "fell past the edge";
    }
  }
}

}  // namespace
}  // namespace testing_physics
