#pragma once
// CellKey: the identity of a board cell. Two positions are one cell exactly when their
// texts "(x, y, z)" with two decimals agree; CellKey keeps that meaning as three integers
// (hundredths), so board lookups hash and compare without formatting text.
//
// Rounding, one rule for both forms: each coordinate is the float's exact value times 100
// rounded half away from zero (so 1.125 -> "1.13", 2.675f, stored as 2.67499995, ->
// "2.67"), and a coordinate that rounds to zero prints "0.00", never "-0.00" (so -0.004
// and 0.004 are the same cell, the cell at zero). C's "%.2f" differs only on exact binary
// ties (it prints 1.125 as "1.12") and on the minus sign of a zero. ToText is built from
// the integers, so text and key cannot disagree.
//
// Domain: |coordinate| < 2^24 (every float with a fraction lies there). Beyond it, and for
// NaN and infinities, a coordinate's key saturates to a sentinel; board positions never get
// there. Value type, any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace orbix {

struct CellKey {
  int32_t x = 0;  // hundredths
  int32_t y = 0;
  int32_t z = 0;

  static CellKey From(glm::vec3 pos);
  // The cell's text, "(1.00, -2.50, 0.00)".
  static std::string ToText(glm::vec3 pos);
  // The text of this key (for keys made by From inside the domain, ToText of the position).
  std::string Text() const;

  bool operator==(const CellKey&) const = default;
  size_t Hash() const {
    // splitmix64 finaliser over the three packed coordinates: neighbours spread well.
    uint64_t h = uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= uint64_t(uint32_t(z)) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return size_t(h);
  }
};

struct CellKeyHash {
  size_t operator()(const CellKey& key) const { return key.Hash(); }
};

}  // namespace orbix

template <>
struct std::hash<orbix::CellKey> {
  size_t operator()(const orbix::CellKey& key) const { return key.Hash(); }
};
