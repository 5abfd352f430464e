#pragma once
// Log: the engine's one log sink.
//
// Everything the program logs goes through Log::Write. The sink can be switched off as a
// whole (the build's test settings do that), writes each line to its output stream and
// hands it to every listener (the debug console keeps the last lines). Thread-safe:
// workers may log. Listeners run under the sink's lock and must not log themselves.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace orbix {

enum class LogType { Log = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

class Log {
 public:
  using Listener = std::function<void(LogType, std::string_view message)>;

  static void Write(LogType type, std::string_view message);
  static void Info(std::string_view message) { Write(LogType::Log, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }

  // Off: Write does nothing at all (no output, no listeners).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Where lines go besides the listeners; null silences the stream. Default: stderr.
  static void SetOutput(std::FILE* stream);

  // Returns an id for RemoveListener.
  static uint64_t AddListener(Listener listener);
  static void RemoveListener(uint64_t id);
};

}  // namespace orbix
