#pragma once
// HandlerList: the subscriber list behind EventBus channels and Multicast (internal).
//
// Re-entrancy rules, the same everywhere:
//   - a handler removed during a dispatch is not called afterwards in that dispatch (its
//     storage stays until the outermost dispatch ends, so removing the running one is safe);
//   - a handler added during a dispatch does not get that dispatch's call, but does get the
//     calls of dispatches that start later, nested ones included;
//   - a handler may dispatch again (nested); removals are swept when the outermost ends.
// A deque keeps each entry in place while new ones are appended. Invoking does not allocate.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace orbix::detail {

template <typename... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t Add(const void* owner, Handler handler) {
    uint64_t id = _nextId++;
    _entries.push_back(Entry{id, owner, std::move(handler), false});
    ++_live;
    return id;
  }

  bool Remove(uint64_t id) {
    for (Entry& e : _entries)
      if (e.id == id && !e.removed) {
        Drop(e);
        Sweep();
        return true;
      }
    return false;
  }

  // A null owner removes nothing: ownerless handlers go by id only.
  size_t RemoveOwner(const void* owner) {
    if (!owner) return 0;
    size_t removed = 0;
    for (Entry& e : _entries)
      if (e.owner == owner && !e.removed) {
        Drop(e);
        ++removed;
      }
    if (removed) Sweep();
    return removed;
  }

  void Clear() {
    for (Entry& e : _entries)
      if (!e.removed) Drop(e);
    Sweep();
  }

  template <typename... CallArgs>
  void Invoke(CallArgs&&... args) {
    // Only the entries present now take part; later ones wait for the next dispatch.
    const size_t count = _entries.size();
    DepthGuard guard{*this};
    for (size_t i = 0; i < count; ++i) {
      Entry& e = _entries[i];
      if (!e.removed) e.handler(args...);
    }
  }

  size_t Count() const { return _live; }
  bool Empty() const { return _live == 0; }

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    Handler handler;
    bool removed;
  };
  struct DepthGuard {
    HandlerList& list;
    explicit DepthGuard(HandlerList& l) : list(l) { ++list._depth; }
    ~DepthGuard() {
      if (--list._depth == 0) list.Sweep();
    }
  };

  void Drop(Entry& e) {
    e.removed = true;
    --_live;
    _dirty = true;
  }
  void Sweep() {
    if (_depth > 0 || !_dirty) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    _dirty = false;
  }

  std::deque<Entry> _entries;
  uint64_t _nextId = 1;
  size_t _live = 0;
  int _depth = 0;
  bool _dirty = false;
};

}  // namespace orbix::detail
