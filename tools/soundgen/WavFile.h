#pragma once
// WavFile: 16-bit PCM mono RIFF/WAVE at 44.1 kHz, the format SDL_mixer loads without
// any decoder library.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace orbix::soundgen {

class WavFile {
 public:
  static constexpr int kHeaderBytes = 44;

  // Samples are clamped to -1..1 and rounded to 16 bits.
  static std::vector<uint8_t> Encode(const Samples& samples, int sampleRate = Synth::kSampleRate);
  // False when the file cannot be written.
  static bool Write(const std::filesystem::path& file, const Samples& samples);
};

}  // namespace orbix::soundgen
