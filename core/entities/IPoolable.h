#pragma once
// IPoolable: a component that wants to hear when its object goes back into a pool (to
// drop per-use state). The pool calls OnRecycled on every such component of the object.

namespace orbix {

class IPoolable {
 public:
  virtual void OnRecycled() = 0;
  virtual bool IsRecycled() const = 0;
  virtual void SetIsRecycled(bool recycled) = 0;

 protected:
  ~IPoolable() = default;
};

}  // namespace orbix
