#pragma once
// NativeBridge: how the game calls classes of the platform's native part.
//
// A call is a record (class name, method name, string arguments) handed to the target
// registered for that class; the target's answer is a string, or none for methods without
// a result. Answers that come later arrive as scene messages, not through here. On the
// desktop the targets are in-process simulators; tests register their own to script
// answers. Every call that reaches a target is kept in a call log (the newest
// kMaxRecorded) so tests can assert the exact sequence.
//
// One bridge per engine run (a Singleton: the engine's shutdown clears targets and log).
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"

namespace orbix {

struct NativeCall {
  std::string className;
  std::string method;
  std::vector<std::string> args;

  bool operator==(const NativeCall&) const = default;
};

using NativeAnswer = std::optional<std::string>;

class NativeBridge final : public Singleton<NativeBridge> {
 public:
  static constexpr size_t kMaxRecorded = 256;
  using Target = std::function<NativeAnswer(const NativeCall&)>;

  NativeBridge() = default;

  // Replaces any target of that class.
  void Register(std::string className, Target target);
  void Unregister(std::string_view className);
  bool HasTarget(std::string_view className) const;

  // Without a target for the class: none, and nothing is recorded.
  NativeAnswer Call(std::string className, std::string method, std::vector<std::string> args = {});

  // Oldest first.
  const std::deque<NativeCall>& Calls() const { return _calls; }
  // The recorded calls of one method, oldest first.
  std::vector<NativeCall> CallsTo(std::string_view method) const;
  void ClearCalls() { _calls.clear(); }

 private:
  std::map<std::string, Target, std::less<>> _targets;
  std::deque<NativeCall> _calls;
};

}  // namespace orbix
