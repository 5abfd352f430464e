#include "engine/core/ObjectRegistry.h"

#include <cassert>

namespace orbix {

ObjectRegistry::ObjectRegistry() {
  // Slot 0 is never handed out, so a default ObjectId can never match a live slot.
  _slots.push_back(Slot{nullptr, 1});
}

ObjectId ObjectRegistry::Register(void* object) {
  assert(object && "registering a null object");
  uint32_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.push_back(Slot{});
  }
  Slot& slot = _slots[index];
  slot.object = object;
  ++_liveCount;
  return ObjectId{index, slot.generation};
}

void ObjectRegistry::Release(ObjectId id) {
  if (!IsAlive(id)) return;
  Slot& slot = _slots[id.index];
  slot.object = nullptr;
  // Generation 0 means "no object", so skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  _freeSlots.push_back(id.index);
  --_liveCount;
}

bool ObjectRegistry::IsAlive(ObjectId id) const {
  return id.generation != 0 && id.index < _slots.size() && _slots[id.index].generation == id.generation &&
         _slots[id.index].object != nullptr;
}

void* ObjectRegistry::Resolve(ObjectId id) const { return IsAlive(id) ? _slots[id.index].object : nullptr; }

}  // namespace orbix
