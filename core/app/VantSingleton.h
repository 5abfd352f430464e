#pragma once
// VantSingleton<T>: base of the game's plain services (AdManager, LanguageService, ...).
//
// Instance() creates T with its parameterless constructor on first access; the object
// lives for the run (the engine's shutdown destroys it, so each test engine starts fresh).
// Main thread only.

#include "engine/core/Singleton.h"

namespace orbix {

template <typename T>
class VantSingleton {
 public:
  static T& Instance() {
    if (!_instance) {
      _instance = new T();
      detail::RegisterSingletonReset([] {
        delete _instance;
        _instance = nullptr;
      });
    }
    return *_instance;
  }
  static bool Exists() { return _instance != nullptr; }

 protected:
  VantSingleton() = default;
  virtual ~VantSingleton() = default;

 private:
  static inline T* _instance = nullptr;
};

}  // namespace orbix
