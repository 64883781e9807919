/*
 * Builds small WAV files byte by byte in memory and checks what AudioClip makes of them. A test
 * fills in a Wav, Build turns it into bytes with the little-endian writers, and FromWav either
 * yields a clip of float samples or refuses with an error text. The later tests take the same clip
 * through a file on disk and through the factories that start from raw samples or a generated
 * tone.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/platform/test_support.h"

using engine::AudioClip;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and bits above the lowest 16 are dropped: 22050 is 0x5622 and becomes 22 56.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so a short name needs its padding space, as
// in "fmt ".
void Tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

struct Wav {
  std::uint16_t format = 1, channels = 1, bits = 16;
  std::uint32_t rate = 22050;
  Bytes data;
  // Signed and 64 bits wide so that -1 stays distinct from 0xFFFFFFFF, which a test writes as a
  // real header value.
  std::int64_t dataSizeField = -1;  // as written in the header; -1: the real size
  bool extraChunkFirst = false;
  Bytes Build() const {
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size stays 0 even in the files that must load, so these tests also require a reader
    // that does not depend on it.
    Put32(b, 0);
    Tag(b, "WAVE");
    if (extraChunkFirst) {  // an odd-sized chunk: readers must skip its pad byte
      Tag(b, "LIST");
      // The size says 3 though four bytes follow: the pad byte is not counted. A reader that steps
      // by the size alone lands one byte early and misses the format chunk.
      Put32(b, 3);
      for (char c : {'a', 'b', 'c', '\0'}) b.push_back(static_cast<std::uint8_t>(c));
    }
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    Tag(b, "data");
    Put32(b, dataSizeField < 0 ? static_cast<std::uint32_t>(data.size()) : static_cast<std::uint32_t>(dataSizeField));
    for (std::uint8_t byte : data) b.push_back(byte);
    return b;
  }
};

Bytes Pcm16(std::initializer_list<std::int16_t> samples) {
  Bytes b;
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

TEST(AudioClip, ReadsSixteenBitWav) {
  Wav w;
  w.extraChunkFirst = true;
  // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays
  // just below 1.
  w.data = Pcm16({0, 16384, -32768, 32767});
  std::string error;
  auto clip = AudioClip::FromWav("beep", w.Build(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->frames(), 4);
  EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 22050.0);
  EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()),
            (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
}

TEST(AudioClip, ReadsStereoFloatWav) {
  Wav w;
  w.format = 3;
  w.bits = 32;
  w.channels = 2;
  w.rate = 48000;
  for (float f : {0.25f, -0.25f, 2.0f, NAN}) {
    // Copies the bit pattern of the float, NaN included, so that Put32 can write it like an
    // integer.
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(w.data, u);
  }
  auto clip = AudioClip::FromWav("f", w.Build());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()),
            (std::vector<float>{0.25f, -0.25f, 1.0f, 0.0f}));  // out-of-range and NaN samples made safe
}

TEST(AudioClip, RefusesMalformedWav) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Wav ok;
  ok.data = Pcm16({1, 2});
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not RIFF", Bytes(64, 'x')});
  Bytes cut = ok.Build();
  // The RIFF header takes 12 bytes and the chunk header 8, so 30 bytes leave 10 of the 16 format
  // bytes.
  cut.resize(30);
  cases.push_back({"cut inside the format chunk", cut});
  // Starting again from the good file leaves one wrong field per case.
  Wav w = ok;
  w.bits = 24;
  cases.push_back({"24-bit", w.Build()});
  w = ok;
  w.channels = 3;
  cases.push_back({"three channels", w.Build()});
  w = ok;
  w.rate = 0;
  cases.push_back({"rate 0", w.Build()});
  w = ok;
  w.format = 2;
  cases.push_back({"ADPCM", w.Build()});
  Bytes noData = ok.Build();
  // 12 + 8 + 16 = 36, so the file ends right after a complete format chunk.
  noData.resize(36);
  cases.push_back({"no data chunk", noData});
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav("x", c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(AudioClip, DataLongerThanTheFileIsCutToWhatIsThere) {
  Wav w;
  w.data = Pcm16({1, 2, 3});
  w.data.push_back(0x7F);  // half a frame
  w.dataSizeField = 0xFFFFFFFF;
  auto clip = AudioClip::FromWav("s", w.Build());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 3);
}

TEST(AudioClip, LoadsAFileNamedAfterIt) {
  testing_platform::TempFolder tmp;
  Wav w;
  w.data = Pcm16({5, 6});
  const Bytes bytes = w.Build();
  // The stream is a temporary: it is flushed and closed at the end of this statement, before
  // LoadWav opens the file.
  std::ofstream(tmp / "engine_idle.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto clip = AudioClip::LoadWav(tmp / "engine_idle.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "engine_idle");
  EXPECT_FALSE(AudioClip::LoadWav(tmp / "missing.wav"));
}

TEST(AudioClip, SamplesMadeInCodeMustFormWholeFrames) {
  const float stereo[] = {0.1f, 0.2f, 0.3f, 0.4f};
  auto clip = AudioClip::FromSamples("s", stereo, 2, 44100);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
  // Three samples cannot be split into two-channel frames.
  EXPECT_FALSE(AudioClip::FromSamples("s", std::span(stereo, 3), 2, 44100));
  EXPECT_FALSE(AudioClip::FromSamples("s", stereo, 3, 44100));
  EXPECT_FALSE(AudioClip::FromSamples("s", stereo, 1, 100));
  const std::int16_t pcm[] = {-32768, 0, 16384};
  auto fromPcm = AudioClip::FromPcm16("p", pcm, 1, 8000);
  ASSERT_TRUE(fromPcm);
  EXPECT_EQ(fromPcm->samples()[0], -1.0f);
  EXPECT_EQ(fromPcm->samples()[2], 0.5f);
  auto tone = AudioClip::Tone("t", 440.0f, 0.5, 48000);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->frames(), 24000);
  EXPECT_DOUBLE_EQ(tone->length(), 0.5);
}

}  // namespace
