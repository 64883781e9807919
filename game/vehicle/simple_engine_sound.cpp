/*
 * Drives one looping audio source from the car core's engine state. Start finds the car, checks
 * the divisor and creates the source; Update then passes the core's figures through Evaluate each
 * frame, keeps the result in pitch and level and hands it to the source. Without a car or a source
 * Update does nothing.
 */
#include "game/vehicle/simple_engine_sound.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

void SimpleEngineSound::Start() {
  if (!vehicle) vehicle = gameObject().GetComponentInParent<VehiclePhysics>();
  // NaN compares unequal to zero and so passes the middle test; isfinite is what refuses it.
  if (!vehicle || !(pitchDivisor != 0.0f) || !std::isfinite(pitchDivisor)) {
    engine::LogWarning("SimpleEngineSound on '" + gameObject().name() +
                       "' needs a car and a non-zero pitch divisor; switched off");
    SetEnabled(false);
    return;
  }
  auto* s = gameObject().AddComponent<engine::AudioSource>();
  s->SetClip(clip);
  s->SetLoop(true);
  s->Play();
  source = s;
}

SimpleEngineSound::Output SimpleEngineSound::Evaluate(float engineSpeed, float topEngineSpeed, float engineRpm,
                                                      float throttle) const {
  const float f = engine::SafeDivide(engineSpeed, topEngineSpeed, 0.0f);
  Output o;
  // At half the top speed, 6000 rpm and a divisor of 8000 the pitch is 0.5 * 6000 / 8000 = 0.375.
  o.pitch = f * engineRpm / pitchDivisor;
  // The clamp covers only the product of the two factors, so a masterVolume above 1 can lift the
  // level past 1.
  o.level = engine::Clamp01(engine::LerpUnclamped(volumeBySpeed.x, volumeBySpeed.y, f) *
                            engine::LerpUnclamped(volumeByThrottle.x, volumeByThrottle.y, throttle)) *
            masterVolume;
  return o;
}

void SimpleEngineSound::Update() {
  const VehiclePhysics* car = vehicle.Get();
  engine::AudioSource* s = source.Get();
  if (!car || !s) return;
  const Output o = Evaluate(car->engineSpeed, car->engineSpeedRange.y, car->engineRpm, car->throttle);
  pitch = o.pitch;
  level = o.level;
  s->SetPitch(pitch);  // 0 at a standing engine: the source keeps its smallest pitch
  s->SetVolume(level);
}

void SimpleEngineSound::RemapRefs(engine::RefRemapper& r) {
  r(vehicle);
  r(clip);
  r(source);
}

}  // namespace game
