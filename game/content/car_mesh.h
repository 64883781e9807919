#pragma once
// The car's body and wheel meshes, built in code around the car's root (wheel-centre height).
#include "game/content/mesh_data.h"

namespace game {

// Parts of the body that take different materials: paint takes the car's colour.
struct CarBodyMeshes {
  MeshData paint;   // white vertices, tinted by the paint material's colour
  MeshData stripe;  // racing stripe over bonnet, roof and boot, tinted by the second colour
  MeshData glass;
  MeshData trim;    // bumpers, sills, grille, under-body
  MeshData lights;  // head lights (front) and tail lights (rear)
};

struct CarMeshSpec {
  float length = 4.2f;
  float width = 1.8f;
  float wheelRadius = 0.33f;
  float wheelWidth = 0.24f;
  float wheelbase = 2.6f;
  float track = 1.56f;
};

CarBodyMeshes BuildCarBody(const CarMeshSpec& dims = {});
// One wheel centred on its own origin, axle along x; spokes show it turning.
MeshData BuildWheel(const CarMeshSpec& dims = {});

}  // namespace game
