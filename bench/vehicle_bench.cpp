// Our car's physics step against Bullet's own btRaycastVehicle, side by side in one process:
// the same 1200 kg body and box, wheels at the same points, the same flat 400 m x 400 m
// triangle mesh in 2 m cells, both driving circles at the same ride height. Timed in
// alternating blocks of 100 steps after 250 warm-up steps; prints ours / btRaycastVehicle.
// (This file measures Bullet itself, so it uses Bullet directly.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/test_car.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr float kGround = 400.0f;
constexpr float kCell = 2.0f;
constexpr float kRideHeight = 0.32f;  // centre of mass above the ground, both cars
constexpr int kBlock = 100;
constexpr int kWarmUp = 250;
constexpr float kCruise = 12.0f;  // m/s

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Keeps a circling car near the middle of the ground.
bool FarOut(float x, float z) { return x * x + z * z > 150.0f * 150.0f; }

// Our car in the engine; the timed part is the car's own step.
class OurCar {
 public:
  OurCar() {
    engine_.AddSystem<engine::PhysicsWorld>();
    engine_.RegisterScene(0, "bench", [this](engine::Scene& scene) {
      game::BuildMeshGround(scene, kGround, kCell);
      car_ = game::BuildTestCar(scene, {.position = {0.0f, kRideHeight, 0.0f}});
    });
    engine_.Boot();
    for (int i = 0; i < kWarmUp; ++i) Step(nullptr);
    car_.physics->SetEnabled(false);  // from here on the benchmark calls its step itself
  }

  void Step(Clock::duration* timed) {
    game::VehiclePhysics& p = *car_.physics;
    car_.input->controls.throttle = std::clamp(0.3f * (kCruise - p.speed), 0.0f, 1.0f);
    car_.input->controls.steering = 0.15f;
    if (timed) {
      const auto t0 = Clock::now();
      p.StepVehicle();
      *timed += Clock::now() - t0;
    }
    engine_.Frame(kDt);
    const engine::Vector3 at = car_.body->position();
    if (FarOut(at.x, at.z)) car_.body->SetPosition({0.0f, at.y, 0.0f});
  }

  float speed() const { return car_.physics->speed; }
  float height() const { return car_.body->position().y; }

 private:
  engine::Engine engine_;
  game::TestCar car_;
};

// The same car as Bullet's raycast vehicle.
class BulletCar {
 public:
  BulletCar() {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
    world_->setGravity({0.0f, -9.81f, 0.0f});

    const game::FlatGrid grid = game::MakeFlatGrid(kGround, kCell);
    for (const engine::Vector3& v : grid.vertices) vertices_.push_back({v.x, v.y, v.z});
    indices_.assign(grid.indices.begin(), grid.indices.end());
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices_.size() / 3), indices_.data(),
                                                         3 * static_cast<int>(sizeof(int)),
                                                         static_cast<int>(vertices_.size()), vertices_[0].m_floats,
                                                         static_cast<int>(sizeof(btVector3)));
    groundShape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    ground_ = std::make_unique<btRigidBody>(0.0f, nullptr, groundShape_.get());
    world_->addRigidBody(ground_.get());

    box_ = std::make_unique<btBoxShape>(btVector3(0.9f, 0.45f, 2.1f));
    chassisShape_ = std::make_unique<btCompoundShape>();
    btTransform boxAt;
    boxAt.setIdentity();
    boxAt.setOrigin({0.0f, 0.55f, 0.0f});
    chassisShape_->addChildShape(boxAt, box_.get());
    const float mass = 1200.0f;
    btVector3 inertia;
    box_->calculateLocalInertia(mass, inertia);
    btTransform start;
    start.setIdentity();
    start.setOrigin({0.0f, kRideHeight, 0.0f});
    motion_ = std::make_unique<btDefaultMotionState>(start);
    chassis_ = std::make_unique<btRigidBody>(mass, motion_.get(), chassisShape_.get(), inertia);
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(chassis_.get());

    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 20.0f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_frictionSlip = 1.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Stiffness 20 (per unit of mass) sinks each spring by g / (4 * 20); the connection points
    // sit high enough that the centre of mass then rests at our ride height.
    const float radius = 0.33f;
    const float sag = 9.81f / (4.0f * tuning.m_suspensionStiffness);
    const float connectionHeight = 0.2f;
    const float restLength = kRideHeight + connectionHeight - radius + sag;
    const float places[4][2] = {{-0.78f, 1.3f}, {0.78f, 1.3f}, {-0.78f, -1.3f}, {0.78f, -1.3f}};
    for (int i = 0; i < 4; ++i)
      vehicle_->addWheel({places[i][0], connectionHeight, places[i][1]}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                         restLength, radius, tuning, i < 2);
    for (int i = 0; i < kWarmUp; ++i) Step(nullptr);
  }

  ~BulletCar() {
    world_->removeRigidBody(chassis_.get());
    world_->removeRigidBody(ground_.get());
  }

  void Step(Clock::duration* timed) {
    const float speed = static_cast<float>(vehicle_->getCurrentSpeedKmHour()) / 3.6f;
    const float force = std::clamp(0.3f * (kCruise - speed), 0.0f, 1.0f) * 2500.0f;
    vehicle_->applyEngineForce(force, 2);
    vehicle_->applyEngineForce(force, 3);
    vehicle_->setSteeringValue(0.1f, 0);
    vehicle_->setSteeringValue(0.1f, 1);
    if (timed) {
      const auto t0 = Clock::now();
      vehicle_->updateVehicle(kDt);  // its whole step: rays, suspension, friction, forces
      *timed += Clock::now() - t0;
    } else {
      vehicle_->updateVehicle(kDt);
    }
    world_->stepSimulation(kDt, 0);
    btTransform t = chassis_->getWorldTransform();
    if (FarOut(t.getOrigin().x(), t.getOrigin().z())) {
      t.setOrigin({0.0f, t.getOrigin().y(), 0.0f});
      chassis_->setWorldTransform(t);
      chassis_->setInterpolationWorldTransform(t);
    }
  }

  float speed() const { return static_cast<float>(vehicle_->getCurrentSpeedKmHour()) / 3.6f; }
  float height() const { return chassis_->getWorldTransform().getOrigin().y(); }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<btVector3> vertices_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btCompoundShape> chassisShape_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> chassis_;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// One iteration: a block of our steps, then a block of Bullet's; the time is ours.
void BM_CarStepSideBySide(benchmark::State& state) {
  OurCar ours;
  BulletCar theirs;
  std::vector<double> ourBlocks, theirBlocks;
  for (auto _ : state) {
    Clock::duration a{}, b{};
    for (int i = 0; i < kBlock; ++i) ours.Step(&a);
    for (int i = 0; i < kBlock; ++i) theirs.Step(&b);
    ourBlocks.push_back(Seconds(a) / kBlock);
    theirBlocks.push_back(Seconds(b) / kBlock);
    state.SetIterationTime(Seconds(a));
  }
  const double mine = Median(ourBlocks), bullet = Median(theirBlocks);
  state.counters["ours_us"] = mine * 1e6;
  state.counters["btRaycastVehicle_us"] = bullet * 1e6;
  state.counters["ratio"] = bullet > 0.0 ? mine / bullet : 0.0;
  std::printf("car step: ours %.2f us, btRaycastVehicle %.2f us, ratio %.3f (target <= 0.8); "
              "ride height %.3f / %.3f m, speed %.1f / %.1f m/s\n",
              mine * 1e6, bullet * 1e6, bullet > 0.0 ? mine / bullet : 0.0, ours.height(), theirs.height(),
              ours.speed(), theirs.speed());
}
BENCHMARK(BM_CarStepSideBySide)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
