/*
 * Sends each message to one process-wide sink, created on first use. A single mutex guards the
 * stream and the listener list, so lines from several threads do not mix and listeners hear them
 * in the order written.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace orbix {
namespace {

struct Sink {
  std::mutex mutex;
  std::atomic<bool> enabled{true};
  std::FILE* output = stderr;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, Log::Listener>> listeners;
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "W ";
    case LogType::Error: return "E ";
    case LogType::Assert: return "A ";
    case LogType::Exception: return "X ";
    case LogType::Log: break;
  }
  return "I ";
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
  Sink& sink = TheSink();
  // Checked before the lock, so a disabled log costs one atomic read. A Write already past this
  // point still finishes after SetEnabled(false).
  if (!sink.enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(sink.mutex);
  if (sink.output) {
    std::fputs(Prefix(type), sink.output);
    std::fwrite(message.data(), 1, message.size(), sink.output);
    std::fputc('\n', sink.output);
    std::fflush(sink.output);
  }
  // Adding or removing a listener from inside one would lock this non-recursive mutex again, so
  // listeners must not do that either.
  for (auto& [id, listener] : sink.listeners) listener(type, message);
}

void Log::SetEnabled(bool enabled) { TheSink().enabled = enabled; }
bool Log::Enabled() { return TheSink().enabled; }

void Log::SetOutput(std::FILE* stream) {
  std::lock_guard lock(TheSink().mutex);
  TheSink().output = stream;
}

uint64_t Log::AddListener(Listener listener) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  uint64_t id = sink.nextId++;
  sink.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(uint64_t id) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  std::erase_if(sink.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace orbix
