#pragma once
// LogCapture: collects every log line written while it lives (any thread).

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace orbix::testing {

class LogCapture {
 public:
  LogCapture() {
    _id = Log::AddListener([this](LogType, std::string_view line) {
      std::lock_guard lock(_mutex);
      _lines.emplace_back(line);
    });
  }
  ~LogCapture() { Log::RemoveListener(_id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Index of the first line containing text, or -1.
  int Find(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _lines.size(); ++i)
      if (_lines[i].find(text) != std::string::npos) return int(i);
    return -1;
  }
  // How many lines contain text.
  int Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const std::string& line : _lines) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
  uint64_t _id = 0;
};

}  // namespace orbix::testing
