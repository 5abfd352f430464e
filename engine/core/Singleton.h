#pragma once
// Singleton<T>: the framework's plain singleton base.
//
// Instance() creates the object on first access and calls its OnSingletonInit() once
// before returning it. Singletons live until DestroySingletons() runs (the engine calls it
// when it shuts down, so every test's engine starts from fresh services), newest first.
// Main thread only; no locks.

#include <functional>
#include <memory>

namespace orbix {

namespace detail {
// Registers a destroy function; DestroySingletons() calls them newest first.
void RegisterSingletonReset(std::function<void()> reset);
}  // namespace detail

void DestroySingletons();

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (!_instance) {
      _instance = new T();
      detail::RegisterSingletonReset([] {
        delete _instance;
        _instance = nullptr;
      });
      _instance->OnSingletonInit();
    }
    return *_instance;
  }
  static bool Exists() { return _instance != nullptr; }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  virtual void OnSingletonInit() {}

 private:
  static inline T* _instance = nullptr;
};

}  // namespace orbix
