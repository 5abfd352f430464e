#pragma once
// Button: a Selectable whose click runs its onClick listeners, in the order added.
// onClick.Subscribe(handler) returns the id that onClick.Unsubscribe(id) takes.

#include "engine/events/Multicast.h"
#include "engine/ui/Selectable.h"

namespace orbix {

class Button : public Selectable {
 public:
  Multicast<> onClick;

 protected:
  void OnClick() override { onClick.Invoke(); }
};

}  // namespace orbix
