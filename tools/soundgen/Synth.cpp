#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbix::soundgen {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float OnePole(float cornerHz) { return 1.0f - std::exp(-kTwoPi * cornerHz / float(Synth::kSampleRate)); }

}  // namespace

Samples Synth::Render(const Tone& tone) {
  const size_t n = size_t(tone.seconds * float(kSampleRate));
  Samples out(n);
  const float glide = tone.glideSeconds > 0.0f ? tone.glideSeconds : tone.seconds;
  double phase = 0.0, modPhase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / float(kSampleRate);
    float g = std::min(t / glide, 1.0f);
    float hz = tone.startHz * std::pow(tone.endHz / tone.startHz, g);
    float env = Envelope(t, tone.attack, tone.decay);
    float mod = tone.fmRatio > 0.0f ? tone.fmIndex * env * std::sin(float(modPhase)) : 0.0f;
    float s = std::sin(float(phase) + mod);
    // tanh of a driven sine: a square with rounded edges, softer than a true square.
    if (tone.squareness > 0.0f) s = (1.0f - tone.squareness) * s + tone.squareness * std::tanh(3.0f * s) / std::tanh(3.0f);
    out[i] = s * env * tone.gain;
    phase += double(kTwoPi * hz / float(kSampleRate));
    modPhase += double(kTwoPi * hz * tone.fmRatio / float(kSampleRate));
    if (phase > 1e4) phase = std::fmod(phase, double(kTwoPi));
    if (modPhase > 1e4) modPhase = std::fmod(modPhase, double(kTwoPi));
  }
  return out;
}

Samples Synth::Render(const Noise& noise) {
  const size_t n = size_t(noise.seconds * float(kSampleRate));
  Samples out(n);
  uint32_t state = noise.seed * 2654435761u + 12345u;
  float low = 0.0f, high = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / float(kSampleRate);
    state = state * 1664525u + 1013904223u;
    float white = float(state >> 8) / float(1u << 23) - 1.0f;
    float corner = noise.highEndHz > 0.0f ? noise.highHz * std::pow(noise.highEndHz / noise.highHz, t / noise.seconds) : noise.highHz;
    low += OnePole(corner) * (white - low);
    float s = low;
    if (noise.lowHz > 0.0f) {
      high += OnePole(noise.lowHz) * (s - high);
      s -= high;
    }
    out[i] = s * Envelope(t, noise.attack, noise.decay) * noise.gain;
  }
  return out;
}

void Synth::MixInto(Samples& into, const Samples& part, float atSeconds, float gain) {
  size_t at = size_t(std::max(0.0f, atSeconds) * float(kSampleRate));
  if (into.size() < at + part.size()) into.resize(at + part.size(), 0.0f);
  for (size_t i = 0; i < part.size(); ++i) into[at + i] += part[i] * gain;
}

float Synth::Peak(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void Synth::Finish(Samples& samples, float peak) {
  float current = Peak(samples);
  if (current > 0.0f)
    for (float& s : samples) s *= peak / current;
  const size_t fadeIn = std::min(samples.size(), size_t(kSampleRate / 1000));
  const size_t fadeOut = std::min(samples.size(), size_t(kSampleRate / 200));
  for (size_t i = 0; i < fadeIn; ++i) samples[i] *= float(i) / float(fadeIn);
  for (size_t i = 0; i < fadeOut; ++i) samples[samples.size() - 1 - i] *= float(i) / float(fadeOut);
}

}  // namespace orbix::soundgen
