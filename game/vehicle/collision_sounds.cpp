/*
 * Turns the contact calls of the physics step into sound. A contact that begins goes through
 * Impact, which plays one-shots on one source, while a lasting contact goes through Scrape, which
 * drives the looping source. The flag stayedThisStep ties Scrape to FadeScrape: a step with no
 * lasting contact lets the next FixedUpdate lower the loop. The sources are added in Start, and
 * until then the play paths find no source and stay silent.
 */
#include "game/vehicle/collision_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigid_body.h"

namespace game {

void CollisionSounds::SetVolume(float v) {
  volume = v;
  if (engine::AudioSource* s = oneShotSource.Get()) s->SetVolume(v);
  if (engine::AudioSource* s = loopSource.Get()) s->SetVolume(v);
}

int CollisionSounds::PickRandom(const ClipList& clips) {
  const int count = static_cast<int>(clips.size());
  if (count == 0) return -1;
  return engine::Clamp(random.Range(-1, count), 0, count - 1);
}

int CollisionSounds::PickByLevel(const ClipList& clips, float level) {
  const int count = static_cast<int>(clips.size());
  if (count == 0) return -1;
  // Clamped before the conversion, so the index stays within the list however large the level is.
  return engine::FloatToInt(engine::Clamp(level, 0.0f, static_cast<float>(count - 1)));
}

void CollisionSounds::Start() {
  // Seeding here makes the sequence of clip draws repeat for the same randomSeed and the same
  // contacts.
  random.Seed(randomSeed);
  body = gameObject().GetComponent<engine::RigidBody>();
  auto* once = gameObject().AddComponent<engine::AudioSource>();
  once->SetLoop(false);
  once->SetVolume(volume);
  oneShotSource = once;
  auto* loop = gameObject().AddComponent<engine::AudioSource>();
  loop->SetLoop(true);
  loop->SetVolume(volume);
  loopSource = loop;
}

void CollisionSounds::FixedUpdate() {
  FadeScrape(static_cast<float>(engine().time().fixedDeltaTime()));
}

void CollisionSounds::FadeScrape(float dt) {
  // The flag was set by the contacts of the previous step, since this runs ahead of the current
  // ones. Clearing it afterwards makes each step's contacts prove themselves again.
  if (!stayedThisStep) {
    if (engine::AudioSource* loop = loopSource.Get()) {
      const float v = engine::Clamp01(loop->volume() - scrapeFadeRate * dt) * volume;
      loop->SetVolume(v);
      // Stopping the silent loop also lets the next Scrape choose the clip afresh.
      if (v <= 0.0f && loop->isPlaying()) loop->Stop();
    }
  }
  stayedThisStep = false;
}

void CollisionSounds::OnContactBegin(const engine::ContactInfo& c) {
  const double now = engine().time().time();
  // Impact makes the same test, but it has to come first here too, or an ignored contact would
  // overwrite lastContact and impulseSize.
  if (now - lastImpactTime < kImpactGuard) return;
  lastContact = c;
  impulseSize = engine::Magnitude(c.impulse);
  Impact(engine::Magnitude(c.relativeVelocity), now);
}

void CollisionSounds::Impact(float s, double now) {
  if (now - lastImpactTime < kImpactGuard) return;
  relativeSpeed = s;
  engine::AudioSource* once = oneShotSource.Get();
  auto play = [&](const ClipList& clips, int index, float scale) {
    if (once && index >= 0) once->PlayOneShot(clips[static_cast<size_t>(index)], scale);
  };
  // With the default speeds 1, 2 and 3, an impact at 1.5 plays a heavy clip at scale 0.75 and no
  // crash. At 3.5 the heavy scale is capped at 1 and the crash level is 0.5 before the random
  // factor, at volume 1. A light speed of 0 never reaches the division, because a magnitude is not
  // below 0.
  if (s < lightImpactSpeed) {
    play(lightImpactClips, PickRandom(lightImpactClips),
         engine::Clamp01(s / lightImpactSpeed) * volume * lightImpactVolume);
  } else {
    play(heavyImpactClips, PickRandom(heavyImpactClips),
         engine::Clamp01(s / heavyImpactSpeed) * volume * heavyImpactVolume);
    if (s > heavyImpactSpeed) {
      const float c = engine::Clamp01((s - heavyImpactSpeed) / crashSpeedRange) * volume;
      const ClipList& crash = CrashClips();
      play(crash, PickByLevel(crash, c * random.Range(0.75f, 1.5f)), heavyImpactVolume);
    }
  }
  touching = true;
  lastImpactTime = now;
}

void CollisionSounds::OnContactStay(const engine::ContactInfo&) {
  const engine::RigidBody* b = body.Get();
  // The scrape follows the car's own speed, not the relative speed at the contact; without a body
  // it is held at level 0.
  Scrape(b ? engine::Magnitude(b->velocity()) : 0.0f);
}

void CollisionSounds::Scrape(float bodySpeed) {
  scrapeSpeed = bodySpeed;
  scrapeLevel = engine::Clamp01(scrapeSpeed / crashSpeedRange) * scrapeVolume * volume;
  touching = true;
  stayedThisStep = true;
  engine::AudioSource* loop = loopSource.Get();
  if (!loop) return;
  loop->SetVolume(scrapeLevel);
  const engine::Ref<engine::AudioClip> clip = ScrapeClip();
  // The clip is set only while the loop is stopped, so a change of altClipSet during a scrape is
  // heard from the next start of the loop.
  if (!loop->isPlaying() && clip) {
    loop->SetLoop(true);
    loop->SetClip(clip);
    loop->Play();
  }
}

// Leaves the loop alone; its volume falls in FadeScrape once no contact stays.
void CollisionSounds::OnContactEnd(const engine::ContactInfo&) { touching = false; }

void CollisionSounds::RemapRefs(engine::RefRemapper& r) {
  for (ClipList* list : {&lightImpactClips, &heavyImpactClips, &crashClipsA, &crashClipsB})
    for (auto& c : *list) r(c);
  r(scrapeClipA);
  r(scrapeClipB);
  r(body);
  r(oneShotSource);
  r(loopSource);
  r(lastContact.otherCollider);
  r(lastContact.otherObject);
  r(lastContact.otherBody);
  r(lastContact.thisCollider);
}

}  // namespace game
