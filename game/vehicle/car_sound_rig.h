#pragma once
// Hangs a full set of car sounds on a car: layered engine voices, the tyre bank (turned into the
// four-wheel skid sound at start), two surface banks, collision sounds and the feed from the
// wheels. The clips come from whoever owns them (the synthesised content, in the game).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
}

namespace game {

class CarSoundFeed;
class CollisionSounds;
class CrossfadeSound;
class EngineSound;

using ClipRefs = std::vector<engine::Ref<engine::AudioClip>>;

// Banks in rising order, each clip named "<name>_<value>" (rpm, |sin slip|, speed in m/s).
// surfaceA and surfaceB sound as loud as the grounds' sound levels A and B under the wheels;
// roadNoise rolls with the car's speed alone, whatever the ground.
struct CarSoundRigClips {
  ClipRefs engineLoops, tyreSqueals, surfaceA, surfaceB, roadNoise;
  ClipRefs lightImpacts, heavyImpacts, crashA, crashB;
  engine::Ref<engine::AudioClip> scrapeA, scrapeB;
};

struct CarSoundRig {
  engine::Ref<EngineSound> engineSound;
  engine::Ref<CrossfadeSound> tyres, surfaceA, surfaceB, roadNoise;
  engine::Ref<CollisionSounds> collisions;
  engine::Ref<CarSoundFeed> feed;
};

// car: the object with the VehiclePhysics, WheelSuspension and RigidBody. Adds child objects
// named for their inputs ("Engine", "Tyres", "Surface A [speed]", "Surface B [speed]",
// "Road [speed]"); a bank without clips is left out.
CarSoundRig AddCarSounds(engine::GameObject& car, const CarSoundRigClips& clips);

}  // namespace game
