// Sound: a frame in which every engine and tyre voice gets a new pitch and volume.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"

namespace {

// The argument is the number of sources. They are created and started before timing begins, so an
// iteration covers only the pitch and volume changes, the playing query and one engine frame.
void BM_SourceUpdatesPerFrame(benchmark::State& state) {
  engine::Engine e;
  e.AddSystem<engine::AudioSystem>(e, std::make_unique<engine::NullAudioDevice>());
  auto clip = engine::AudioClip::Tone("loop", 220.0f, 1.0);
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = e.CreateObject("car")->AddComponent<engine::AudioSource>();
    s->SetClip(clip.get());
    s->SetLoop(true);
    s->Play();
    sources.push_back(s);
  }
  float t = 0.0f;
  for (auto _ : state) {
    // Moves t each frame so that the setters get new values: pitch climbs from about 1.0 to 1.5
    // and volume from 0.5 to 0.75, then both start over.
    t += 0.01f;
    for (engine::AudioSource* s : sources) {
      s->SetPitch(1.0f + 0.5f * t);
      s->SetVolume(0.5f + 0.25f * t);
      benchmark::DoNotOptimize(s->isPlaying());
    }
    e.Frame(0.016);
    if (t > 1.0f) t = 0.0f;
  }
}
BENCHMARK(BM_SourceUpdatesPerFrame)->Arg(16)->Arg(64);

}  // namespace
