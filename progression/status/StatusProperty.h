#pragma once
// StatusProperty<T, Store>: one status key, read and written like a variable.
//
//   StatusUtil::Coins = 5;  int c = StatusUtil::Coins;  StatusUtil::LaunchTime += 1;
//
// A property is a handle (key, store, default), not a value: it is never copied, and
// assigning one property to another copies the stored value. Reading never writes; a key
// never written reads as its default. Preferences hold int32_t, float, bool (as the
// integers 1 and 0; any non-zero integer reads true) and std::string; the status file
// holds any SaveFile value type and is synchronised by every write before it returns.
// Main thread only, like the Storage it reaches through StatusUtil.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/storage/Storage.h"

namespace orbix {

enum class StatusStore { Preferences, StatusFile };

namespace status_detail {
// The Storage StatusUtil is bound to (see StatusUtil::Bind).
Storage& CurrentStorage();

// Strings default to a compile-time string_view.
template <typename T>
struct DefaultOf {
  using type = T;
};
template <>
struct DefaultOf<std::string> {
  using type = std::string_view;
};

template <typename T>
constexpr bool kPreferenceType =
    std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>;
}  // namespace status_detail

template <typename T, StatusStore S>
class StatusProperty {
  static_assert(S != StatusStore::Preferences || status_detail::kPreferenceType<T>,
                "preferences hold only int32_t, float, bool and std::string");

 public:
  using ValueType = T;
  using DefaultType = typename status_detail::DefaultOf<T>::type;

  constexpr StatusProperty(const char* key, const DefaultType& defaultValue) : _key(key), _default(&defaultValue) {}
  StatusProperty(const StatusProperty&) = delete;

  constexpr std::string_view Key() const { return _key; }
  static constexpr StatusStore Store() { return S; }
  T Default() const { return T(*_default); }

  T Get() const {
    Storage& storage = status_detail::CurrentStorage();
    if constexpr (S == StatusStore::StatusFile) {
      return storage.DefaultFile().Get<T>(_key, Default());
    } else if constexpr (std::is_same_v<T, bool>) {
      return storage.Prefs().GetInt(_key, *_default ? 1 : 0) != 0;
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return storage.Prefs().GetInt(_key, *_default);
    } else if constexpr (std::is_same_v<T, float>) {
      return storage.Prefs().GetFloat(_key, *_default);
    } else {
      return storage.Prefs().GetString(_key, *_default);
    }
  }

  void Set(const T& value) {
    Storage& storage = status_detail::CurrentStorage();
    if constexpr (S == StatusStore::StatusFile) {
      SaveFile& file = storage.DefaultFile();
      file.Set<T>(_key, value);
      file.Sync();
    } else if constexpr (std::is_same_v<T, bool>) {
      storage.Prefs().SetInt(_key, value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      storage.Prefs().SetInt(_key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      storage.Prefs().SetFloat(_key, value);
    } else {
      storage.Prefs().SetString(_key, value);
    }
  }

  operator T() const { return Get(); }
  StatusProperty& operator=(const T& value) {
    Set(value);
    return *this;
  }
  // Copies the value, not the handle: StatusUtil::HighestNormalLevel = StatusUtil::NowNormalLevel.
  StatusProperty& operator=(const StatusProperty& other) {
    Set(other.Get());
    return *this;
  }
  template <typename U = T>
    requires(std::is_arithmetic_v<U> && !std::is_same_v<U, bool>)
  StatusProperty& operator+=(const T& delta) {
    Set(T(Get() + delta));
    return *this;
  }
  template <typename U = T>
    requires(std::is_arithmetic_v<U> && !std::is_same_v<U, bool>)
  StatusProperty& operator-=(const T& delta) {
    Set(T(Get() - delta));
    return *this;
  }

  // Numbers compare through the conversion; other types (strings, dates, enums) need this
  // because their own operators are templates that do not convert.
  friend bool operator==(const StatusProperty& property, const T& value)
    requires(!std::is_arithmetic_v<T>)
  {
    return property.Get() == value;
  }

 private:
  const char* _key;
  const DefaultType* _default;
};

}  // namespace orbix
