/*
 * Routes each call by class name to a registered function and logs it on the way, so the log shows
 * calls in the order they were made.
 */
#include "engine/core/NativeBridge.h"

#include <cassert>
#include <utility>

namespace orbix {

void NativeBridge::Register(std::string className, Target target) {
  assert(target && "NativeBridge::Register needs a target");
  _targets.insert_or_assign(std::move(className), std::move(target));
}

void NativeBridge::Unregister(std::string_view className) {
  auto it = _targets.find(className);
  if (it != _targets.end()) _targets.erase(it);
}

bool NativeBridge::HasTarget(std::string_view className) const { return _targets.find(className) != _targets.end(); }

NativeAnswer NativeBridge::Call(std::string className, std::string method, std::vector<std::string> args) {
  // The lookup must come before className is moved into the record.
  auto it = _targets.find(className);
  if (it == _targets.end()) return std::nullopt;
  if (_calls.size() >= kMaxRecorded) _calls.pop_front();
  NativeCall call{std::move(className), std::move(method), std::move(args)};
  // Logged before the target runs, so calls the target makes in turn appear after this one, and a
  // target that throws still leaves its record.
  _calls.push_back(call);
  // Copies: the target may register targets or make further calls while it runs.
  Target target = it->second;
  return target(call);
}

std::vector<NativeCall> NativeBridge::CallsTo(std::string_view method) const {
  std::vector<NativeCall> result;
  for (const NativeCall& call : _calls)
    if (call.method == method) result.push_back(call);
  return result;
}

}  // namespace orbix
