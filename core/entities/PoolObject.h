#pragma once
// PoolObject: the mark every pooled scene object carries: which pool it belongs to and
// whether it waits there now. Added by the pool when it makes the object.

#include <cstddef>
#include <string>

#include "engine/scene/Component.h"

namespace orbix {

class PoolObject : public Component {
 public:
  std::string poolName;
  bool isPooled = false;

 private:
  friend class Pool;
  size_t _inUseSlot = 0;  // index in the pool's list of objects out of it, while out
};

}  // namespace orbix
