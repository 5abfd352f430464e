#pragma once
// VantLog: the tagged logger of the game's own code, written through the engine log.
//
// A line is "[Vant-Orbix] " + "[tag] " (when the tag is not empty) + "[SenderType] " (Log
// only) + message, and the whole built text is used as a positional format ({0}, {1}; fmt
// syntax for specifiers, so two digits is {0:02}, not {0:D2}). A pattern that does not fit
// its arguments never fails the caller: the line becomes "Format exception while logging
// message { ... } with arguments { a,b }". bool arguments print as True/False.
// Nothing is built while the engine log is switched off. Any thread.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

namespace orbix {

namespace detail {
// bool as the game's log lines expect it; everything else as fmt formats it.
template <typename T>
decltype(auto) VantLogArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::string_view(value ? "True" : "False");
  } else {
    return (value);
  }
}
template <typename T>
std::string VantLogArgText(const T& value) {
  return fmt::format("{}", VantLogArg(value));
}
std::string VantLogPrefix(std::string_view tag, std::string_view typeName, std::string_view message);
std::string VantLogFormatFailure(std::string_view built, const std::vector<std::string>& argTexts);
}  // namespace detail

class VantLog {
 public:
  // obj is the sender (usually `this`); its static type names the line.
  template <typename T, typename... Args>
  static void Log(const T* obj, std::string_view tag, std::string_view message, const Args&... args) {
    (void)obj;
    Write<T>(LogType::Log, tag, message, args...);
  }
  template <typename T, typename... Args>
    requires(!std::is_pointer_v<T>)
  static void Log(const T& obj, std::string_view tag, std::string_view message, const Args&... args) {
    Log(&obj, tag, message, args...);
  }
  template <typename T, typename... Args>
  static void Warning(const T* obj, std::string_view tag, std::string_view message, const Args&... args) {
    (void)obj;
    Write<T>(LogType::Warning, tag, message, args...);
  }
  template <typename T, typename... Args>
  static void Error(const T* obj, std::string_view tag, std::string_view message, const Args&... args) {
    (void)obj;
    Write<T>(LogType::Error, tag, message, args...);
  }

  // The same lines without the sender part.
  template <typename... Args>
  static void StaticLog(std::string_view tag, std::string_view message, const Args&... args) {
    Write<void>(LogType::Log, tag, message, args...);
  }
  template <typename... Args>
  static void StaticWarning(std::string_view tag, std::string_view message, const Args&... args) {
    Write<void>(LogType::Warning, tag, message, args...);
  }
  template <typename... Args>
  static void StaticError(std::string_view tag, std::string_view message, const Args&... args) {
    Write<void>(LogType::Error, tag, message, args...);
  }

 private:
  template <typename T, typename... Args>
  static void Write(LogType type, std::string_view tag, std::string_view message, const Args&... args) {
    if (!::orbix::Log::Enabled()) return;
    std::string_view typeName;
    if constexpr (!std::is_void_v<T>) typeName = TypeName<std::remove_cv_t<T>>();
    std::string built = detail::VantLogPrefix(tag, typeName, message);
    std::string line;
    try {
      line = fmt::vformat(built, fmt::make_format_args(detail::VantLogArg(args)...));
    } catch (const fmt::format_error&) {
      line = detail::VantLogFormatFailure(built, {detail::VantLogArgText(args)...});
    }
    ::orbix::Log::Write(type, line);
  }
};

}  // namespace orbix
