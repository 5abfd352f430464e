#pragma once
// ObjectId: a weak reference to an engine object (scene object, component, runner).
//
// An id is a slot index plus the slot's generation at registration time. When the object
// goes away its slot's generation moves on, so every id handed out before resolves to
// null: a tween or delayed action on a destroyed object goes quiet instead of dangling.
// Ids are plain values: copy them, store them, compare them; generation 0 is "no object".

#include <cstdint>
#include <functional>

namespace orbix {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsValid() const { return generation != 0; }
  constexpr explicit operator bool() const { return IsValid(); }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
  constexpr uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
};

inline constexpr ObjectId kNoObject{};

}  // namespace orbix

template <>
struct std::hash<orbix::ObjectId> {
  size_t operator()(orbix::ObjectId id) const noexcept { return std::hash<uint64_t>{}(id.Packed()); }
};
