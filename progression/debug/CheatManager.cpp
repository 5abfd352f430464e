#include "progression/debug/CheatManager.h"

#include <algorithm>

namespace orbix {
namespace {

template <typename T>
std::vector<T>& ListOf(CheatManager::TypeMap<T>& map, std::string_view type) {
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == type; });
  if (it == map.end()) return map.emplace_back(std::string(type), std::vector<T>{}).second;
  return it->second;
}

}  // namespace

void CheatManager::RegisterCheatButton(std::string_view type, std::string btnName, std::function<void()> callFunc) {
  ListOf(actionDictionary, type).push_back({std::move(btnName), std::move(callFunc)});
}

void CheatManager::RegisterInputGroup(std::string_view type, std::string btnName,
                                      std::function<void(std::string_view)> callFunc) {
  ListOf(inputActionDictionary, type).push_back({std::move(btnName), std::move(callFunc)});
}

void CheatManager::UnRegisterCheatButton(std::string_view type) { ListOf(actionDictionary, type).clear(); }

void CheatManager::UnRegisterCheatInputGroup(std::string_view type) { ListOf(inputActionDictionary, type).clear(); }

}  // namespace orbix
