#pragma once
// CheatManager: the developer actions the cheat panel lists. Any object registers named
// buttons and named text-input actions under its type's name; the panel shows every list,
// types in the order they first registered.
//
// Lists are shared by type: two controllers of one type add to one list, and unregistering
// through either empties it (the type keeps its, now empty, place). A lazily created plain
// singleton; main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/TypeName.h"

namespace orbix {

struct CheatAction {
  std::string Name;
  std::function<void()> Call;
};

struct CheatInputAction {
  std::string Name;
  // Takes the entered text; what it returns is not used.
  std::function<void(std::string_view)> Call;
};

class CheatManager : public Singleton<CheatManager> {
 public:
  template <typename T>
  using TypeMap = std::vector<std::pair<std::string, std::vector<T>>>;

  void RegisterCheatButton(std::string_view type, std::string btnName, std::function<void()> callFunc);
  void RegisterInputGroup(std::string_view type, std::string btnName, std::function<void(std::string_view)> callFunc);
  void UnRegisterCheatButton(std::string_view type);
  void UnRegisterCheatInputGroup(std::string_view type);

  template <typename Owner>
  void RegisterCheatButton(std::string btnName, std::function<void()> callFunc) {
    RegisterCheatButton(TypeName<Owner>(), std::move(btnName), std::move(callFunc));
  }
  template <typename Owner>
  void RegisterInputGroup(std::string btnName, std::function<void(std::string_view)> callFunc) {
    RegisterInputGroup(TypeName<Owner>(), std::move(btnName), std::move(callFunc));
  }

  const TypeMap<CheatAction>& GetActionDictionary() const { return actionDictionary; }
  const TypeMap<CheatInputAction>& GetInputActionDictionary() const { return inputActionDictionary; }

 private:
  friend class Singleton<CheatManager>;
  CheatManager() = default;

  TypeMap<CheatAction> actionDictionary;
  TypeMap<CheatInputAction> inputActionDictionary;
};

}  // namespace orbix
