#pragma once
// ObjectRegistry: the slot table behind ObjectId.
//
// Register() hands out an id for a live object; Release() ends it, after which Resolve()
// and IsAlive() answer null/false for every copy of the id. Freed slots are reused with a
// new generation. Main thread only, like everything that touches engine objects.

#include <cstdint>
#include <vector>

#include "engine/core/ObjectId.h"

namespace orbix {

class ObjectRegistry {
 public:
  ObjectRegistry();

  // The pointer stays owned by the caller; the registry only maps ids to it.
  ObjectId Register(void* object);
  // Ends the id. Releasing an id that is already gone is a no-op.
  void Release(ObjectId id);

  bool IsAlive(ObjectId id) const;
  // Valid until the object is released; null for a dead or empty id.
  void* Resolve(ObjectId id) const;
  template <typename T>
  T* ResolveAs(ObjectId id) const { return static_cast<T*>(Resolve(id)); }

  size_t LiveCount() const { return _liveCount; }
  size_t Capacity() const { return _slots.size(); }

 private:
  struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeSlots;
  size_t _liveCount = 0;
};

}  // namespace orbix
