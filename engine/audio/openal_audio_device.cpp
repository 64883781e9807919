/*
 * Carries the device calls to OpenAL Soft, mapping engine ids to OpenAL source and buffer names
 * through two slot tables in Impl. Voice and buffer calls make this device's context current
 * first, because OpenAL acts on whichever context is current. Gain and pitch pass the same limits
 * as in NullAudioDevice, so both devices agree on them. OpenAudioDevice at the end tries this
 * device and falls back to the silent one.
 */
#include "engine/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/slot_table.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"

namespace engine {

// Owns the device, the context and the OpenAL names in the tables. When Open or OpenLoopback gives
// up halfway, this destructor cleans up whatever was opened by then.
struct OpenAlAudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set for a loopback device
  bool floatBuffers = false;
  audio_internal::SlotTable<BufferId, ALuint> buffers;
  audio_internal::SlotTable<VoiceId, ALuint> voices;

  // Tests run several engines in one process; each device makes its own context current.
  void Use() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ~Impl() {
    if (context) {
      Use();
      // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
      // source. The context must be current for these calls, is released before it is destroyed,
      // and the device closes last.
      voices.ForEach([](VoiceId, ALuint& s) {
        alSourceStop(s);
        alDeleteSources(1, &s);
      });
      buffers.ForEach([](BufferId, ALuint& b) { alDeleteBuffers(1, &b); });
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  bool CreateContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context) return false;
    Use();
    // AL extensions are queried on the current context, so this has to wait until Use has switched
    // to the new one.
    floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alGetError();
    return true;
  }
};

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudioDevice::~OpenAlAudioDevice() = default;

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(const std::string& deviceName) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl->device || !impl->CreateContext(nullptr)) return nullptr;
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

// The two entry points belong to an extension and are fetched at run time. The mixer then runs
// only when Render asks for samples, so voices on a loopback device advance by rendered frames and
// not by wall time.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->device = open(nullptr);
  if (!impl->device) return nullptr;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, 0};
  if (!impl->CreateContext(attributes)) return nullptr;
  // Set only here, so a non-null pointer is what marks a loopback device for isLoopback and
  // Render.
  impl->renderSamples = render;
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

bool OpenAlAudioDevice::isLoopback() const { return impl_->renderSamples != nullptr; }

bool OpenAlAudioDevice::Render(std::span<float> interleavedStereo) {
  if (!impl_->renderSamples || interleavedStereo.size() % 2 != 0) return false;
  impl_->Use();
  // OpenAL counts sample frames, not floats: a span of 960 floats asks for 480 stereo frames.
  impl_->renderSamples(impl_->device, interleavedStereo.data(), static_cast<ALCsizei>(interleavedStereo.size() / 2));
  return true;
}

BufferId OpenAlAudioDevice::CreateBuffer(const AudioClip& clip) {
  impl_->Use();
  // OpenAL holds an error until it is read, so a leftover one is cleared here; otherwise the check
  // below would blame this call for it.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return {};
  const bool stereo = clip.channels() == 2;
  const auto samples = clip.samples();
  if (impl_->floatBuffers) {
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.frequency());
  } else {
    // Without float support the samples become 16-bit: 1.5 is clamped to 1.0 and gives 32767, and
    // -0.5 gives -16384 after rounding. Without the clamp, loud samples would not fit the short.
    std::vector<ALshort> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      pcm[i] = static_cast<ALshort>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    LogWarning("OpenAL refused the clip " + clip.name());
    return {};
  }
  return impl_->buffers.Add(buffer);
}

void OpenAlAudioDevice::DestroyBuffer(BufferId id) {
  const ALuint* buffer = impl_->buffers.Find(id);
  if (!buffer) return;
  impl_->Use();
  // OpenAL will not delete a buffer a source still holds.
  impl_->voices.ForEach([&](VoiceId, ALuint& s) {
    ALint attached = 0;
    alGetSourcei(s, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) == *buffer) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
  });
  ALuint name = *buffer;
  alDeleteBuffers(1, &name);
  impl_->buffers.Remove(id);
}

VoiceId OpenAlAudioDevice::CreateVoice() {
  impl_->Use();
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return {};
  // Positions are given relative to the listener, already in its axes.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  // AL_MAX_GAIN defaults to 1, which would cut off the gains up to 4 that SanitiseGain lets
  // through.
  alSourcef(source, AL_MAX_GAIN, 4.0f);
  return impl_->voices.Add(source);
}

void OpenAlAudioDevice::DestroyVoice(VoiceId id) {
  ALuint* source = impl_->voices.Find(id);
  if (!source) return;
  impl_->Use();
  alSourceStop(*source);
  alDeleteSources(1, source);
  impl_->voices.Remove(id);
}

void OpenAlAudioDevice::SetBuffer(VoiceId id, BufferId buffer) {
  const ALuint* source = impl_->voices.Find(id);
  if (!source) return;
  impl_->Use();
  const ALuint* b = impl_->buffers.Find(buffer);
  // OpenAL rejects a new buffer on a playing or paused source, so the source stops first. An
  // unknown buffer id attaches 0, which leaves the voice empty.
  alSourceStop(*source);
  alSourcei(*source, AL_BUFFER, b ? static_cast<ALint>(*b) : 0);
}

void OpenAlAudioDevice::Play(VoiceId id) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    ALint buffer = 0;
    alGetSourcei(*source, AL_BUFFER, &buffer);
    // A source already playing starts again from the beginning, as in NullAudioDevice; one without
    // a buffer is left alone.
    if (buffer != 0) alSourcePlay(*source);
  }
}

void OpenAlAudioDevice::Pause(VoiceId id) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    if (GetState(id) == VoiceState::Playing) alSourcePause(*source);
  }
}

void OpenAlAudioDevice::Stop(VoiceId id) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    alSourceStop(*source);
  }
}

void OpenAlAudioDevice::SetGain(VoiceId id, float gain) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    alSourcef(*source, AL_GAIN, SanitiseGain(gain));
  }
}

void OpenAlAudioDevice::SetPitch(VoiceId id, float pitch) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    alSourcef(*source, AL_PITCH, SanitisePitch(pitch));
  }
}

void OpenAlAudioDevice::SetLooping(VoiceId id, bool loop) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    alSourcei(*source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenAlAudioDevice::SetPosition(VoiceId id, Vector3 p) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    if (!std::isfinite(p.x + p.y + p.z)) p = Vector3(0.0f);
    impl_->Use();
    alSource3f(*source, AL_POSITION, p.x, p.y, -p.z);  // OpenAL's forward is -z
  }
}

VoiceState OpenAlAudioDevice::GetState(VoiceId id) const {
  const ALuint* source = impl_->voices.Find(id);
  if (!source) return VoiceState::Stopped;
  impl_->Use();
  ALint state = AL_STOPPED;
  alGetSourcei(*source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // A source that has not been played yet is in AL_INITIAL, which also lands here.
  return VoiceState::Stopped;
}

double OpenAlAudioDevice::GetTime(VoiceId id) const {
  const ALuint* source = impl_->voices.Find(id);
  if (!source) return 0.0;
  impl_->Use();
  ALfloat seconds = 0.0f;
  alGetSourcef(*source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioDevice::SetTime(VoiceId id, double seconds) {
  if (const ALuint* source = impl_->voices.Find(id)) {
    impl_->Use();
    alGetError();
    // Negative and non-finite times go to the start. Past the end the two devices differ: asked
    // for 10 s in a 3 s clip, NullAudioDevice clamps to 3, while this voice stays where it was.
    alSourcef(*source, AL_SEC_OFFSET, std::isfinite(seconds) ? static_cast<ALfloat>(std::max(seconds, 0.0)) : 0.0f);
    alGetError();  // an offset past the end is refused by OpenAL; the voice keeps its place
  }
}

// Does not return null, so callers need no special case for a machine without sound.
std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioDeviceOptions& options) {
  if (auto device = OpenAlAudioDevice::Open(options.deviceName)) return device;
  LogWarning("no sound device could be opened; the game runs silent");
  return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
