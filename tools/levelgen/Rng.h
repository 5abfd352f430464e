#pragma once
// Rng: the generator's random numbers, identical on every platform and standard library.
//
// xoshiro256** seeded through splitmix64. The standard distributions are implementation
// defined, so bounded integers and unit floats are derived here from the raw bits; the
// same seed gives the same levels everywhere. Value type, one per level (no sharing).

#include <cstdint>

namespace orbix::levelgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) {
    for (uint64_t& s : _s) s = Step(seed);
  }

  // Mixes several values into one seed (a level's seed from the run's seed and its slot).
  static uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    return Step(x);
  }

  uint64_t Next() {
    uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
  }

  // Uniform in [0, n); 0 when n is 0. Lemire's multiply with rejection: no modulo bias.
  uint32_t Below(uint32_t n) {
    if (n == 0) return 0;
    uint64_t m = uint64_t(uint32_t(Next() >> 32)) * n;
    uint32_t low = uint32_t(m);
    if (low < n) {
      uint32_t threshold = uint32_t(-n) % n;
      while (low < threshold) {
        m = uint64_t(uint32_t(Next() >> 32)) * n;
        low = uint32_t(m);
      }
    }
    return uint32_t(m >> 32);
  }
  // Uniform in [lo, hi], both included.
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + int(Below(uint32_t(hi - lo + 1))); }
  // Uniform in [0, 1).
  double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(double p) { return Unit() < p; }

 private:
  // splitmix64: advances the state and returns its next output.
  static uint64_t Step(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  uint64_t _s[4];
};

}  // namespace orbix::levelgen
