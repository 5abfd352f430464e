#pragma once
// Synth: the few building blocks the sound effects are made of, as float buffers at
// 44.1 kHz mono in -1..1: tones with a pitch glide and an exponential decay (sine, FM
// or a soft square), filtered noise bursts, and mixing at an offset. Everything is
// deterministic (the noise has a fixed seed) so a build always makes the same files.

#include <cstdint>
#include <vector>

namespace orbix::soundgen {

using Samples = std::vector<float>;

struct Tone {
  float startHz = 440.0f;
  float endHz = 440.0f;       // reached by an exponential glide over glideSeconds
  float glideSeconds = 0.0f;  // 0: the whole duration
  float seconds = 0.2f;
  float attack = 0.003f;   // linear rise
  float decay = 0.08f;     // time constant of the exponential fall after the attack
  float fmRatio = 0.0f;    // modulator frequency / carrier; 0 = plain sine
  float fmIndex = 0.0f;    // modulation depth, decaying with the envelope (bell-like)
  float squareness = 0.0f; // 0 sine .. 1 a rounded square (odd harmonics)
  float gain = 1.0f;
};

struct Noise {
  float seconds = 0.05f;
  float attack = 0.001f;
  float decay = 0.02f;
  float lowHz = 0.0f;       // high-pass corner (0: none)
  float highHz = 8000.0f;   // low-pass corner at the start...
  float highEndHz = 0.0f;   // ...sweeping to this one (0: no sweep)
  float gain = 1.0f;
  uint32_t seed = 1;
};

class Synth {
 public:
  static constexpr int kSampleRate = 44100;

  static Samples Render(const Tone& tone);
  static Samples Render(const Noise& noise);
  // Adds `part` into `into` starting at `atSeconds`, growing `into` as needed.
  static void MixInto(Samples& into, const Samples& part, float atSeconds, float gain = 1.0f);
  // Scales so the loudest sample is `peak` and fades the first and last milliseconds,
  // so no file clips or starts or ends with a click.
  static void Finish(Samples& samples, float peak);
  static float Peak(const Samples& samples);
};

}  // namespace orbix::soundgen
