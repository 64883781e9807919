/*
 * Assembles a drivable scene in one pass: track, car, driver input, sounds, skid marks and chase
 * camera, then a controller that keeps references to them. Colliders and sounds are set up with or
 * without a RenderSystem, while meshes, materials, sun and Camera hang on one Looks pointer being
 * non-null. The same track object gives the spawn pose and stays with the controller, which uses
 * it again when R puts the car back.
 */
#include "game/scenes/test_drive.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/content/car_mesh.h"
#include "game/content/car_sound_clips.h"
#include "game/scenes/test_drive_input.h"
#include "game/vehicle/car_sound_rig.h"
#include "game/vehicle/chase_camera.h"
#include "game/vehicle/skid_marks.h"
#include "game/vehicle/surface_properties.h"
#include "game/vehicle/wheel_suspension.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Mesh> ToMesh(const MeshData& data, std::string name) {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(data.positions);
  mesh->SetNormals(data.normals);
  mesh->SetColors32(data.colours);
  mesh->SetUv(0, data.uvs);
  mesh->SetTriangles(data.indices);
  return mesh;
}

// The materials of the scene, made once from the renderer's shader library.
struct Looks {
  // Make reads this without a null test, so a Looks is handed on only when the renderer exists; a
  // null Looks pointer means no drawing.
  engine::RenderSystem* render = nullptr;
  // Returns a fresh material per call, so DressCar can set Gloss on the paint without touching the
  // stripe, which uses the same shader.
  std::shared_ptr<engine::Material> Make(const char* shader, const Color& colour) const {
    auto material = std::make_shared<engine::Material>(render->shaders().Find(shader), shader);
    material->SetColor("Color", colour);
    return material;
  }
};

void Draw(engine::GameObject& o, const std::shared_ptr<engine::Mesh>& mesh,
          std::shared_ptr<engine::Material> material) {
  o.AddComponent<engine::MeshHolder>()->sharedMesh = mesh;
  auto* r = o.AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
}

// Allocates a new asset on each call, so two objects of one ground kind do not share an instance.
// The third grip number is 0.01 for all grounds.
SurfaceAsset Surface(float peak, float sliding, float soundA, float soundB, float skidBase, float skidTint,
                     float offTrack) {
  auto s = std::make_shared<SurfaceProperties>();
  s->grip = {peak, sliding, 0.01f};
  s->soundLevelA = soundA;
  s->soundLevelB = soundB;
  s->skidBase = skidBase;
  s->skidTint = skidTint;
  s->offTrackWeight = offTrack;
  return s;
}

// Kerbs sound on level A at 0.6 of gravel's strength, grass on level B alone, tarmac on neither.
SurfaceAsset SurfaceFor(GroundKind kind) {
  switch (kind) {
    case GroundKind::Tarmac: return Surface(1.0f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    case GroundKind::Kerb: return Surface(0.95f, 0.68f, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f);
    case GroundKind::Grass: return Surface(0.55f, 0.42f, 0.0f, 1.0f, 0.3f, 0.6f, 1.0f);
    case GroundKind::Gravel: return Surface(0.5f, 0.4f, 1.0f, 0.0f, 0.4f, 0.3f, 1.0f);
  }
  // Reached for a value outside the four kinds: tarmac's grip, yet weighted as off track. With no
  // default label, compilers that check enum switches can point out a kind added later.
  return Surface(1.0f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

const char* NameOf(GroundKind kind) {
  switch (kind) {
    case GroundKind::Tarmac: return "Tarmac";
    case GroundKind::Kerb: return "Kerbs";
    case GroundKind::Grass: return "Grass";
    case GroundKind::Gravel: return "Gravel";
  }
  return "Ground";
}

// Colliders and surface tags are made even when looks is null, so physics does not depend on
// drawing. The walls carry no SurfaceTag, unlike the track surfaces and the surrounding field,
// which counts as grass.
void BuildTrack(engine::Scene& scene, const TestTrack& track, const Looks* looks) {
  engine::GameObject* root = scene.CreateObject("Track");
  for (const TrackSurface& s : track.surfaces) {
    engine::GameObject* o = scene.CreateObject(NameOf(s.kind), root);
    o->AddComponent<engine::MeshCollider>()->SetMesh(s.mesh.positions, s.mesh.indices);
    o->AddComponent<SurfaceTag>(SurfaceFor(s.kind));
    if (looks) Draw(*o, ToMesh(s.mesh, NameOf(s.kind)), looks->Make("game/ground", Color::White()));
  }
  engine::GameObject* walls = scene.CreateObject("Walls", root);
  walls->AddComponent<engine::MeshCollider>()->SetMesh(track.walls.positions, track.walls.indices);
  if (looks) Draw(*walls, ToMesh(track.walls, "walls"), looks->Make("lit/vertex-colour", Color::White()));
  engine::GameObject* field = scene.CreateObject("Field", root);
  field->AddComponent<engine::MeshCollider>()->SetMesh(track.ground.positions, track.ground.indices);
  field->AddComponent<SurfaceTag>(SurfaceFor(GroundKind::Grass));
  if (looks) Draw(*field, ToMesh(track.ground, "field"), looks->Make("game/ground", Color::White()));
}

// The body parts take the layer of the car's root, so whatever sorts by layer sees car and
// bodywork alike. They get no collider here, so dressing the car leaves its physical shape alone.
void DressCar(engine::Scene& scene, const TestCar& car, const Looks& looks) {
  const CarBodyMeshes body = BuildCarBody();
  engine::GameObject* shell = scene.CreateObject("Body", car.root.Get());
  auto part = [&](const MeshData& data, const char* name, std::shared_ptr<engine::Material> m) {
    engine::GameObject* o = scene.CreateObject(name, shell);
    o->SetLayer(car.root->layer());
    Draw(*o, ToMesh(data, name), std::move(m));
  };
  auto paint = looks.Make("game/car_paint", Color(0.85f, 0.12f, 0.08f));
  paint->SetFloat("Gloss", 0.7f);
  auto stripe = looks.Make("game/car_paint", Color(0.95f, 0.95f, 0.95f));
  auto glass = looks.Make("game/car_paint", Color(0.35f, 0.4f, 0.45f));
  glass->SetFloat("Gloss", 1.0f);
  part(body.paint, "Paint", paint);
  part(body.stripe, "Stripe", stripe);
  part(body.glass, "Glass", glass);
  part(body.trim, "Trim", looks.Make("lit/vertex-colour", Color::White()));
  part(body.lights, "Lights", looks.Make("unlit/vertex-colour", Color::White()));
  const auto wheelMesh = ToMesh(BuildWheel(), "wheel");
  const auto wheelMaterial = looks.Make("lit/vertex-colour", Color::White());
  // Wheels are drawn on the objects the car already has, so the mesh moves with them. All share
  // one mesh and material, and an unset wheel is skipped.
  for (const auto& w : {car.wheels->frontLeftWheel, car.wheels->frontRightWheel, car.wheels->rearLeftWheel,
                        car.wheels->rearRightWheel})
    if (w) Draw(*w.Get(), wheelMesh, wheelMaterial);
}

}  // namespace

// Clears the pointer only while it still names this object: if a newer TestDrive has awoken in the
// meantime, current belongs to that one and must stay.
void TestDrive::OnDestroy() {
  if (current.Get() == this) current = nullptr;
}

// A new Ref member has to be listed here too, including those nested in car. The track is left out
// because it is a shared pointer to constant data, not a reference to a scene object.
void TestDrive::RemapRefs(engine::RefRemapper& r) {
  r(car.root);
  r(car.body);
  r(car.physics);
  r(car.wheels);
  r(car.curve);
  r(car.input);
  r(input);
  r(chase);
  r(cameraObject);
  r(skidMarks);
}

// Does nothing until both body and track are set. The 0.32 lift equals the one in
// BuildTestDriveScene, so a reset repeats the first spawn pose; change both together. The
// velocities are zeroed because a new position alone would leave the car moving at its old speed.
// The camera comes last so that it finds the car in its new place.
void TestDrive::ResetCar() {
  if (!car.body || !track) return;
  car.body->SetPositionAndRotation(track->StartPosition() + Vector3(0.0f, 0.32f, 0.0f), track->StartRotation());
  car.body->SetVelocity(Vector3(0.0f));
  car.body->SetAngularVelocity(Vector3(0.0f));
  if (chase) chase->ResetBehindCar();
}

void TestDrive::Update() {
  const engine::Input* in = engine().GetSystem<engine::Input>();
  if (!in) return;
  if (in->GetKeyDown(engine::Key::Escape)) engine().RequestQuit();
  if (in->GetKeyDown(engine::Key::R)) ResetCar();
}

void BuildTestDriveScene(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  // A local that looks points into, so nothing built here may keep that pointer after the call.
  Looks looksStore{engine.GetSystem<engine::RenderSystem>()};
  const Looks* looks = looksStore.render ? &looksStore : nullptr;

  auto track = std::make_shared<const TestTrack>(BuildTestTrack());
  BuildTrack(scene, *track, looks);

  TestCarSettings carSettings;
  carSettings.position = track->StartPosition() + Vector3(0.0f, 0.32f, 0.0f);
  carSettings.rotation = track->StartRotation();
  // The car comes without an input of its own; the TestDriveInput added below becomes the one its
  // physics reads.
  carSettings.withInput = false;
  TestCar car = BuildTestCar(scene, carSettings);
  auto* input = car.root->AddComponent<TestDriveInput>();
  car.physics->playerInput = input;

  // The car's sounds, synthesised once per process; the store keeps the clips alive.
  auto sounds = MakeCarSoundClips();
  car.root->AddComponent<CarSoundClipStore>()->clips = sounds;
  CarSoundRigClips rig;
  rig.engineLoops = CarSoundClips::Refs(sounds->engineLoops);
  rig.tyreSqueals = CarSoundClips::Refs(sounds->tyreSqueals);
  rig.surfaceA = CarSoundClips::Refs(sounds->gravel);   // sound level A: gravel and kerbs
  rig.surfaceB = CarSoundClips::Refs(sounds->grass);    // sound level B: grass
  rig.roadNoise = CarSoundClips::Refs(sounds->tarmac);  // every ground, by speed
  rig.lightImpacts = CarSoundClips::Refs(sounds->lightImpacts);
  rig.heavyImpacts = CarSoundClips::Refs(sounds->heavyImpacts);
  rig.crashA = CarSoundClips::Refs(sounds->crashA);
  rig.crashB = CarSoundClips::Refs(sounds->crashB);
  rig.scrapeA = sounds->scrapeA.get();
  rig.scrapeB = sounds->scrapeB.get();
  AddCarSounds(*car.root, rig);

  engine::GameObject* marksObject = scene.CreateObject("Skid Marks");
  auto* marks = marksObject->AddComponent<SkidMarks>();
  car.wheels->skidMarks = marks;

  // The camera hangs on the chase mount, tipped down a little so the car sits low in the view.
  engine::GameObject* mount = scene.CreateObject("Chase Mount");
  auto* chase = mount->AddComponent<ChaseCamera>();
  chase->target = car.root;
  chase->targetBody = car.body;
  chase->distance = 6.5f;
  chase->height = 2.0f;
  chase->positionFollow = 0.6f;
  chase->rotationFollow = 0.6f;
  chase->turnRate = 1.6f;
  engine::GameObject* view = scene.CreateObject("Camera", mount);
  view->transform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});

  auto* drive = scene.CreateObject("Test Drive")->AddComponent<TestDrive>();
  drive->car = car;
  drive->input = input;
  drive->chase = chase;
  drive->cameraObject = view;
  drive->skidMarks = marks;
  drive->track = track;

  // The mount and camera object already exist at this point, so the chase camera is there in a
  // headless run too; just the Camera component and the visuals are missing.
  if (looks) {
    looks->render->SetSunDirection(engine::Normalize(Vector3(0.45f, 0.75f, -0.35f)));
    looks->render->SetSunColor(Color(1.0f, 0.95f, 0.85f));
    looks->render->SetAmbientColor(Color(0.38f, 0.42f, 0.5f));
    auto* camera = view->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 1500.0f;
    camera->backgroundColor = Color(0.62f, 0.74f, 0.88f);
    marks->material = looks->Make("game/skid_marks", Color(0.06f, 0.06f, 0.06f, 0.85f));
    DressCar(scene, car, *looks);
    MeshData sky;
    AddSphere(sky, 100.0f, 12, 24, engine::Color32{255, 255, 255, 255}, true);
    Draw(*scene.CreateObject("Sky"), ToMesh(sky, "sky"), looks->Make("game/sky", Color::White()));
  }
  // Stands outside the drawing branch and after the target and distances are set, so the view
  // starts behind the car with or without a renderer.
  chase->ResetBehindCar();
}

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kTestDriveSceneIndex, kTestDriveSceneName, BuildTestDriveScene);
}

}  // namespace game
