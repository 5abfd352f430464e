#pragma once
// EventBus: the UI framework's typed event bus. Any struct type is an event record.
//
// Two ways to listen:
//   - Register<T>(owner, handler) / Unregister<T>(owner): owner is a key, usually `this`;
//     Unregister removes every handler of that owner for T. Register always adds, so the
//     game's "unregister, then register" leaves exactly one handler.
//   - Subscribe<T>(handler) -> EventToken / Unsubscribe(token), for code without an owner.
// Send<T>(event) calls the handlers of T in registration order. Re-entrancy (see
// HandlerList.h): a handler may unregister itself or others, register new ones (they miss
// the event being sent) and send further events. Sending does not allocate. The bus does
// not keep owners alive: unregister in OnDestroy (UnregisterAll). Main thread only.

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/events/HandlerList.h"

namespace orbix {

struct EventToken {
  uint32_t type = 0;
  uint64_t id = 0;
  constexpr bool IsValid() const { return id != 0; }
};

class EventBus {
 public:
  EventBus();
  ~EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  template <typename T>
  void Register(const void* owner, std::function<void(const T&)> handler) {
    assert(owner && "EventBus::Register needs an owner key; use Subscribe for ownerless handlers");
    Channel<T>::Of(*this).handlers.Add(owner, std::move(handler));
  }
  // Member handler: Register(this, &PanelHome::OnRefreshSteps).
  template <typename T, typename C>
  void Register(C* owner, void (C::*method)(const T&)) {
    Register<T>(owner, [owner, method](const T& e) { (owner->*method)(e); });
  }
  template <typename T>
  void Unregister(const void* owner) {
    if (auto* channel = Channel<T>::Find(*this)) channel->handlers.RemoveOwner(owner);
  }
  // Every handler of that owner, for all event types.
  void UnregisterAll(const void* owner);

  template <typename T>
  EventToken Subscribe(std::function<void(const T&)> handler) {
    return EventToken{TypeIndex<T>(), Channel<T>::Of(*this).handlers.Add(nullptr, std::move(handler))};
  }
  // False when the token is empty or already gone.
  bool Unsubscribe(EventToken token);

  template <typename T>
  void Send(const T& event) {
    if (auto* channel = Channel<T>::Find(*this)) channel->handlers.Invoke(event);
  }

  template <typename T>
  size_t HandlerCount() const {
    auto* channel = Channel<T>::Find(*this);
    return channel ? channel->handlers.Count() : 0;
  }

 private:
  struct ChannelBase {
    virtual ~ChannelBase() = default;
    virtual bool Remove(uint64_t id) = 0;
    virtual void RemoveOwner(const void* owner) = 0;
  };
  template <typename T>
  struct Channel final : ChannelBase {
    detail::HandlerList<const T&> handlers;
    bool Remove(uint64_t id) override { return handlers.Remove(id); }
    void RemoveOwner(const void* owner) override { handlers.RemoveOwner(owner); }

    static Channel* Find(const EventBus& bus) {
      uint32_t index = TypeIndex<T>();
      return index < bus._channels.size() ? static_cast<Channel*>(bus._channels[index].get()) : nullptr;
    }
    static Channel& Of(EventBus& bus) {
      uint32_t index = TypeIndex<T>();
      if (index >= bus._channels.size()) bus._channels.resize(index + 1);
      // Channels live on the heap, so growing _channels during a Send leaves them in place.
      if (!bus._channels[index]) bus._channels[index] = std::make_unique<Channel>();
      return static_cast<Channel&>(*bus._channels[index]);
    }
  };

  // A dense number per event type, shared by every bus; 0 is never used.
  static uint32_t NextTypeIndex();
  template <typename T>
  static uint32_t TypeIndex() {
    static const uint32_t index = NextTypeIndex();
    return index;
  }

  std::vector<std::unique_ptr<ChannelBase>> _channels;
};

}  // namespace orbix
