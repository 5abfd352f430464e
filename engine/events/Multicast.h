#pragma once
// Multicast<Args...>: a static multicast callback of a service ("raised only when someone
// subscribed"). Subscribe returns an id for Unsubscribe; an owner key (usually `this`)
// removes all of that owner's handlers at once. Handlers added while Invoke runs are not
// called by it; handlers removed while it runs are not called after; Invoke may nest.
// Invoke does not allocate. Main thread only.
//
// Typical use:  static inline Multicast<bool> OnFocusChanged;  ...  OnFocusChanged.Invoke(true);
// A Multicast that outlives its subscribers (a static one across tests) must be Clear()ed.

#include <cstdint>
#include <functional>

#include "engine/events/HandlerList.h"

namespace orbix {

template <typename... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t Subscribe(Handler handler) { return _handlers.Add(nullptr, std::move(handler)); }
  uint64_t Subscribe(const void* owner, Handler handler) { return _handlers.Add(owner, std::move(handler)); }
  // False when the id is unknown or already gone.
  bool Unsubscribe(uint64_t id) { return _handlers.Remove(id); }
  size_t UnsubscribeOwner(const void* owner) { return _handlers.RemoveOwner(owner); }
  void Clear() { _handlers.Clear(); }

  void Invoke(Args... args) { _handlers.Invoke(args...); }
  bool HasSubscribers() const { return !_handlers.Empty(); }
  size_t Count() const { return _handlers.Count(); }

 private:
  detail::HandlerList<Args...> _handlers;
};

}  // namespace orbix
