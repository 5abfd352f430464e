#pragma once
// SqlTable<T>: how a record type maps to a database table, for SqliteService.
//
// A record describes itself once (a static Describe() returning a SqlTable<T>): the table
// name, its columns as member pointers and which column is the primary key. Column types
// follow the members: int, int64_t and bool are INTEGER, double REAL, std::string TEXT,
// DateTime TEXT as "yyyy-MM-dd HH:mm:ss.fff" (readable by people and tools, never ticks).
// Names must be plain identifiers (letters, digits, underscore); they are the only text that
// reaches SQL unbound, which is why they come from code and never from data.
// Header-only and free of sqlite3.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DateTime.h"

namespace orbix {

// A value as SQLite stores it; monostate is NULL.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

namespace detail {

// Conversions between a member and its stored value. A NULL or a value of another kind
// reads as the member's default (0, "", the 1970 date).
inline int64_t SqlAsInt(const SqlValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) return int64_t(*d);
  return 0;
}
inline SqlValue ToSql(int v) { return int64_t(v); }
inline SqlValue ToSql(int64_t v) { return v; }
inline SqlValue ToSql(bool v) { return int64_t(v ? 1 : 0); }
inline SqlValue ToSql(double v) { return v; }
inline SqlValue ToSql(const std::string& v) { return v; }
inline SqlValue ToSql(std::string_view v) { return std::string(v); }
// Without this a string literal would pick the bool overload.
inline SqlValue ToSql(const char* v) { return std::string(v); }
inline SqlValue ToSql(const DateTime& v) { return v.ToString() + fmt::format(".{:03}", v.Millisecond()); }

inline void FromSql(const SqlValue& value, int& out) { out = int(SqlAsInt(value)); }
inline void FromSql(const SqlValue& value, int64_t& out) { out = SqlAsInt(value); }
inline void FromSql(const SqlValue& value, bool& out) { out = SqlAsInt(value) != 0; }
inline void FromSql(const SqlValue& value, double& out) {
  if (auto* d = std::get_if<double>(&value)) out = *d;
  else if (auto* i = std::get_if<int64_t>(&value)) out = double(*i);
  else out = 0.0;
}
inline void FromSql(const SqlValue& value, std::string& out) {
  auto* s = std::get_if<std::string>(&value);
  out = s ? *s : std::string();
}
inline void FromSql(const SqlValue& value, DateTime& out) {
  auto* s = std::get_if<std::string>(&value);
  auto parsed = s ? DateTime::Parse(*s) : std::nullopt;
  out = parsed.value_or(DateTime());
}

template <typename M>
constexpr std::string_view SqlTypeOf() {
  if constexpr (std::is_same_v<M, int> || std::is_same_v<M, int64_t> || std::is_same_v<M, bool>) return "INTEGER";
  else if constexpr (std::is_same_v<M, double>) return "REAL";
  else return "TEXT";
}

}  // namespace detail

template <typename T>
struct SqlColumn {
  // The accessors are made for the member's own type only, so no conversion for another
  // type is ever compiled against T.
  template <typename M>
  SqlColumn(std::string_view columnName, M T::*member)
      : name(columnName),
        type(detail::SqlTypeOf<M>()),
        read([member](const T& record) { return detail::ToSql(record.*member); }),
        write([member](T& record, const SqlValue& value) { detail::FromSql(value, record.*member); }) {
    static_assert(std::is_same_v<M, int> || std::is_same_v<M, int64_t> || std::is_same_v<M, bool> ||
                      std::is_same_v<M, double> || std::is_same_v<M, std::string> || std::is_same_v<M, DateTime>,
                  "a column is an int, int64_t, bool, double, std::string or DateTime member");
  }

  std::string_view name;
  std::string_view type;  // "INTEGER", "REAL" or "TEXT"
  std::function<SqlValue(const T&)> read;
  std::function<void(T&, const SqlValue&)> write;
};

template <typename T>
struct SqlTable {
  std::string_view name;
  std::vector<SqlColumn<T>> columns;
  size_t primaryKey = 0;  // index into columns

  const SqlColumn<T>& Key() const { return columns[primaryKey]; }
};

}  // namespace orbix
