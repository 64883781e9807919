/*
 * Synthesizes engine, tyre, surface, impact and scrape sounds and checks them by measurement
 * instead of against stored recordings. The CarSoundSet tests mostly walk the shared set for
 * level, loop seams and names, while the others synthesize a sound from a few settings and compare
 * spectra or decay times. Most limits are ratios or wide bands, so the synthesis can be retuned
 * without breaking them as long as the character of each sound holds.
 */
#include "game/content/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/content/car_sound_set.h"
#include "game/content/sound_measure.h"

namespace game {
namespace {

using test::MeasureSpectrum;
using test::RmsOf;
using test::SeamStepRatio;

// Flattens the banks and the two single scrapes into one list. The pointers refer into the set, so
// the set must outlive the list and its banks must not be resized meanwhile.
std::vector<const SynthSound*> AllSounds(const CarSoundSet& set) {
  std::vector<const SynthSound*> all;
  for (const auto* bank : {&set.engineLoops, &set.tyreSqueals, &set.tarmac, &set.gravel, &set.grass,
                           &set.lightImpacts, &set.heavyImpacts, &set.crashA, &set.crashB})
    for (const SynthSound& s : *bank) all.push_back(&s);
  all.push_back(&set.scrapeA);
  all.push_back(&set.scrapeB);
  return all;
}

TEST(CarSoundSet, EverySoundIsAudibleFiniteAndInRange) {
  const CarSoundSet& set = SharedCarSoundSet();
  const std::vector<const SynthSound*> all = AllSounds(set);
  // The terms follow the order in AllSounds: 6 engine loops, 3 squeals, 9 for the three surfaces,
  // 3 light and 2 heavy impacts, 2 and 2 crashes, and the 2 scrapes.
  EXPECT_EQ(all.size(), 6u + 3u + 9u + 3u + 2u + 2u + 2u + 2u);
  for (const SynthSound* s : all) {
    SCOPED_TRACE(s->name);
    ASSERT_EQ(s->sampleRate, kSynthSampleRate);
    EXPECT_GT(s->seconds(), 0.3);
    bool finite = true;
    float peak = 0.0f;
    for (float v : s->samples) {
      // Finiteness needs its own flag: std::max keeps the old peak when the new value is NaN, so
      // the peak checks alone would let a NaN through.
      finite = finite && std::isfinite(v);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(RmsOf(s->samples), 0.02) << "too quiet to hear";
  }
}

TEST(CarSoundSet, LoopsJoinWithoutASeamAndOneShotsEndInSilence) {
  for (const SynthSound* s : AllSounds(SharedCarSoundSet())) {
    SCOPED_TRACE(s->name);
    if (s->loop) {
      // An ordinary seam measures about 1 and rarely above 3, so 4 leaves a little room without
      // accepting a real jump.
      EXPECT_LT(SeamStepRatio(s->samples), 4.0);
    } else {
      // A one-shot that starts or stops away from zero would click, so both ends are held near
      // silence, the end more tightly than the start.
      EXPECT_NEAR(s->samples.back(), 0.0f, 1e-6f);
      EXPECT_LT(std::fabs(s->samples.front()), 0.01f);
    }
  }
}

TEST(CarSoundSet, BankNamesCarryTheirValues) {
  const CarSoundSet& set = SharedCarSoundSet();
  ASSERT_EQ(set.engineLoops.size(), kEngineVoiceRpm.size());
  EXPECT_EQ(set.engineLoops[0].name, "engine_1000");
  EXPECT_EQ(set.engineLoops[3].name, "engine_4500");
  EXPECT_EQ(set.tyreSqueals[1].name, "skid_0.4");
  EXPECT_EQ(set.gravel[2].name, "gravel_40");
  EXPECT_EQ(set.lightImpacts[2].name, "impact_light_2");
  // A value that is not a number must still give a usable name, here with 0 in its place.
  EXPECT_EQ(BankClipName("x", std::nanf("")), "x_0");
}

// A loop cut off at the top of a pulse must be caught by the seam measure.
TEST(CarSoundSet, SeamMeasureCatchesACutLoop) {
  SynthSound engine = SynthesizeEngineLoop({.rpm = 1000.0f});
  // The uncut loop has to pass first, so that the failure expected below can only come from the
  // cut.
  ASSERT_LT(SeamStepRatio(engine.samples), 4.0);
  size_t top = engine.samples.size() / 2;
  for (size_t i = top; i < engine.samples.size() - 5000; ++i)
    if (engine.samples[i] > engine.samples[top]) top = i;
  // The search ran from the middle to 5000 samples before the end. Keeping top + 1 samples makes
  // that high point the last one, so the loop would jump from there straight back to its first
  // sample.
  engine.samples.resize(top + 1);
  EXPECT_GT(SeamStepRatio(engine.samples), 4.0);
}

TEST(EngineVoice, StrongestToneIsTheFiringFrequency) {
  struct Case {
    float rpm;
    int cylinders;
  };
  const Case cases[] = {{1000.0f, 4}, {3000.0f, 4}, {6000.0f, 4}, {7500.0f, 4}, {2500.0f, 6}};
  for (const Case& c : cases) {
    const SynthSound s = SynthesizeEngineLoop({.rpm = c.rpm, .cylinders = c.cylinders});
    const double firing = FiringFrequency(c.rpm, c.cylinders);
    // The search band is far wider than the expected tones, so a stronger overtone or half order
    // would be found in place of the firing tone and fail the test. At 3000 rpm with 4 cylinders
    // the tone is 100 Hz.
    const double found = MeasureSpectrum(s.samples, s.sampleRate).Dominant(15.0, 8000.0);
    EXPECT_NEAR(found, firing, 1.5) << "rpm " << c.rpm << ", " << c.cylinders << " cylinders";
  }
}

TEST(EngineVoice, CarriesHalfOrdersOvertonesAndNoiseNotJustATone) {
  const SynthSound s = SynthesizeEngineLoop({.rpm = 3000.0f});
  const test::Spectrum sp = MeasureSpectrum(s.samples, s.sampleRate);
  const double firing = FiringFrequency(3000.0f, 4);  // 100 Hz
  // Sums a band 6 Hz wide, so a line whose energy spreads over several bins is still counted.
  auto line = [&](double hz) { return sp.Energy(hz - 3.0, hz + 3.0); };
  // Uneven cylinders put energy at the crank orders between the firing harmonics.
  EXPECT_GT(line(firing * 0.5), 1e-4 * line(firing));
  EXPECT_GT(line(firing * 1.5), 1e-4 * line(firing));
  // Overtones and rasp: a pure tone would have almost nothing above the second harmonic.
  EXPECT_GT(sp.Share(2.5 * firing, 8000.0), 0.05);
  // Between the lines there is noise, well below the lines themselves.
  const double between = sp.Energy(firing * 1.2, firing * 1.3);
  // The band runs from 120 to 130 Hz, clear of the lines at 100 and 150 Hz. It is wider than the
  // band of a line, yet must hold less energy.
  EXPECT_GT(between, 0.0);
  EXPECT_LT(between, line(firing));
}

TEST(EngineVoice, BrightensWithRpm) {
  const double low = MeasureSpectrum(SynthesizeEngineLoop({.rpm = 1000.0f}).samples, kSynthSampleRate).Centroid();
  const double high = MeasureSpectrum(SynthesizeEngineLoop({.rpm = 6000.0f}).samples, kSynthSampleRate).Centroid();
  EXPECT_GT(high, 1.5 * low);
}

TEST(EngineVoice, OutOfRangeSettingsAreClamped) {
  const SynthSound s = SynthesizeEngineLoop({.rpm = -5.0f, .cylinders = 0, .seconds = 1e9f, .load = 7.0f});
  // The name carries the clamped 300, not the requested -5.
  EXPECT_EQ(s.name, "engine_300");
  EXPECT_GT(s.samples.size(), 0u);
  // Without a cap, 1e9 seconds would ask for at least a billion samples.
  EXPECT_LE(s.seconds(), 10.5);
}

TEST(TyreSqueal, SitsInTheSquealBandAndGrowsMoreTonalWithSlip) {
  const SynthSound small = SynthesizeTyreSqueal({.slip = 0.15f});
  const SynthSound big = SynthesizeTyreSqueal({.slip = 0.8f});
  const test::Spectrum a = MeasureSpectrum(small.samples, small.sampleRate);
  const test::Spectrum b = MeasureSpectrum(big.samples, big.sampleRate);
  EXPECT_GT(b.Dominant(100.0, 10000.0), 600.0);
  EXPECT_LT(b.Dominant(100.0, 10000.0), 1200.0);
  EXPECT_GT(b.Share(500.0, 2500.0), 0.5);
  // The tone stands further out of the hiss at high slip.
  const double fb = b.Dominant(500.0, 1300.0), fa = a.Dominant(500.0, 1300.0);
  // Each sound is measured within 8 % of its own peak, so a peak at 1000 Hz takes 920 to 1080 Hz.
  // Dividing by the total energy cancels loudness and leaves only how tonal the sound is.
  EXPECT_GT(b.Energy(fb * 0.92, fb * 1.08) / b.Energy(0.0, 1e9), a.Energy(fa * 0.92, fa * 1.08) / a.Energy(0.0, 1e9));
}

TEST(SurfaceRumble, GravelIsBrighterThanTarmacAndSpeedBrightensTarmac) {
  auto centroid = [](SurfaceKind k, float speed) {
    const SynthSound s = SynthesizeSurfaceRumble({.surface = k, .speed = speed, .seconds = 0.5f});
    return MeasureSpectrum(s.samples, s.sampleRate).Centroid();
  };
  EXPECT_GT(centroid(SurfaceKind::Gravel, 20.0f), 2.0 * centroid(SurfaceKind::Tarmac, 20.0f));
  EXPECT_GT(centroid(SurfaceKind::Tarmac, 40.0f), centroid(SurfaceKind::Tarmac, 5.0f));
  const SynthSound tarmac = SynthesizeSurfaceRumble({.surface = SurfaceKind::Tarmac, .speed = 20.0f, .seconds = 0.5f});
  EXPECT_GT(MeasureSpectrum(tarmac.samples, tarmac.sampleRate).Share(0.0, 1000.0), 0.8) << "road roar is low";
}

TEST(Impact, HeavierHitsRingLonger) {
  // Time until the level stays below a tenth of the peak.
  auto ringTime = [](ImpactKind k) {
    const SynthSound s = SynthesizeImpact({.kind = k});
    float peak = 0.0f;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    size_t last = 0;
    for (size_t i = 0; i < s.samples.size(); ++i)
      if (std::fabs(s.samples[i]) > 0.1f * peak) last = i;
    // The index is overwritten by each later sample above the threshold, so a short dip or a zero
    // crossing does not end the ring early.
    return static_cast<double>(last) / s.sampleRate;
  };
  const double light = ringTime(ImpactKind::Light), heavy = ringTime(ImpactKind::Heavy);
  const double crash = ringTime(ImpactKind::CrashMetal);
  // A floor under the shortest ring, so that the ordering below cannot be met by bare clicks.
  EXPECT_GT(light, 0.02);
  EXPECT_GT(heavy, light);
  EXPECT_GT(crash, heavy);
}

TEST(Scrape, MetalRingsHigherThanConcrete) {
  const SynthSound metal = SynthesizeScrape({.kind = ScrapeKind::Metal, .seconds = 0.5f});
  const SynthSound concrete = SynthesizeScrape({.kind = ScrapeKind::Concrete, .seconds = 0.5f});
  EXPECT_GT(MeasureSpectrum(metal.samples, metal.sampleRate).Centroid(),
            MeasureSpectrum(concrete.samples, concrete.sampleRate).Centroid());
}

TEST(CarSoundSet, SameSeedSameSound) {
  const SynthSound a = SynthesizeTyreSqueal({.seconds = 0.2f, .seed = 9});
  const SynthSound b = SynthesizeTyreSqueal({.seconds = 0.2f, .seed = 9});
  const SynthSound c = SynthesizeTyreSqueal({.seconds = 0.2f, .seed = 10});
  // The samples are compared exactly, with no tolerance: one seed must reproduce every value. The
  // third sound shows that the seed really has an effect.
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
}

}  // namespace
}  // namespace game
