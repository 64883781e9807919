#pragma once
// The test track: a closed circuit of tarmac with kerbs, grass and gravel run-off and walls,
// built in code as one mesh per kind of ground.
#include <vector>

#include "game/content/mesh_data.h"

namespace game {

enum class GroundKind { Tarmac, Kerb, Grass, Gravel };

struct TrackSurface {
  GroundKind kind;
  MeshData mesh;
};

struct TestTrack {
  std::vector<engine::Vector3> centre;    // closed loop, about `spacing` apart, on y = 0
  std::vector<engine::Vector3> forward;   // unit direction of travel at each centre point
  std::vector<float> curvature;           // 1/m; positive turns right (toward +x from +z)
  std::vector<float> distance;            // along the loop from centre[0], m
  float length = 0.0f;                    // of the whole loop, m
  float roadHalfWidth = 6.0f;             // tarmac, m
  float kerbWidth = 1.2f;                 // m
  float runOffWidth = 11.0f;              // grass or gravel beyond the kerb, m
  float wallHeight = 1.0f;                // m

  std::vector<TrackSurface> surfaces;  // tarmac, kerbs, grass, gravel
  MeshData walls;
  MeshData ground;  // the field around the circuit

  // Nearest centre index to p (on the x-z plane) and the signed lateral offset from the
  // centre line there (positive to the right of the direction of travel).
  int NearestIndex(const engine::Vector3& p) const;
  float LateralOffset(const engine::Vector3& p, int index) const;
  engine::Vector3 StartPosition() const { return centre.front(); }
  engine::Quaternion StartRotation() const;
  float wallOffset() const { return roadHalfWidth + kerbWidth + runOffWidth; }
};

// The game's test circuit: about 1.3 km with a long straight, sweepers, a chicane and a hairpin.
TestTrack BuildTestTrack(float spacing = 2.0f);

}  // namespace game
