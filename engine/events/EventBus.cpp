/*
 * Keeps the type-erased side of the bus: type numbers index _channels, and removals go through
 * virtual calls.
 */
#include "engine/events/EventBus.h"

#include <atomic>

namespace orbix {

EventBus::EventBus() = default;
EventBus::~EventBus() = default;

uint32_t EventBus::NextTypeIndex() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1);
}

void EventBus::UnregisterAll(const void* owner) {
  for (auto& channel : _channels)
    if (channel) channel->RemoveOwner(owner);
}

bool EventBus::Unsubscribe(EventToken token) {
  // Another bus may number a type first, leaving it past the end or null here.
  if (!token.IsValid() || token.type >= _channels.size() || !_channels[token.type]) return false;
  return _channels[token.type]->Remove(token.id);
}

}  // namespace orbix
