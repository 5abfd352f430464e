#pragma once
// ReloadAdData: one unit's automatic reload series after load failures: how many reloads
// the series has scheduled and the pending one's handle (engine delayed action).

#include <string>

#include "engine/timer/DelayedActions.h"

namespace orbix {

class ReloadAdData {
 public:
  ReloadAdData(int currentCount, DelayHandle source) : _currentCount(currentCount), _source(source) {}

  int getCurrentCount() const { return _currentCount; }
  DelayHandle getCurrentSource() const { return _source; }
  // "_currentCount:{0}"
  std::string ToString() const { return "_currentCount:" + std::to_string(_currentCount); }

 private:
  int _currentCount;
  DelayHandle _source;
};

}  // namespace orbix
