#pragma once
// TemplateTable<Row>: one loaded template table, rows by key in file order.
//
// Lookups go by key (text, or the decimal text of an integer id); iteration yields
// (key, row) pairs in the order the rows appear in the table file, which readers rely on
// ("the first skin row of type Level"). Filled once by TemplateService, read-only after.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbix {

// Lets maps keyed by std::string be searched with a string_view without a copy.
struct TemplateKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename Row>
class TemplateTable {
 public:
  using Entry = std::pair<std::string, Row>;

  // The row stored under key, or null. Valid until the table is reloaded.
  const Row* Find(std::string_view key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
  }
  // Integer-keyed tables: the row whose id is id.
  const Row* Find(int id) const { return Find(std::to_string(id)); }
  bool ContainsKey(std::string_view key) const { return _index.find(key) != _index.end(); }
  size_t Count() const { return _entries.size(); }

  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

  // False (and nothing stored) when the key is already taken.
  bool Add(std::string key, Row row) {
    if (ContainsKey(key)) return false;
    _index.emplace(key, _entries.size());
    _entries.emplace_back(std::move(key), std::move(row));
    return true;
  }
  void Clear() {
    _entries.clear();
    _index.clear();
  }

 private:
  std::vector<Entry> _entries;
  std::unordered_map<std::string, size_t, TemplateKeyHash, std::equal_to<>> _index;
};

}  // namespace orbix
