#pragma once
// FrameCache: values by key that remember the frame they were last used in, and are
// trimmed when unused for a while or when the whole cache grows past a byte budget.
//
// The text renderer keeps one texture per distinct string; strings that change every
// frame (a counting score) would otherwise pile up. Trim never drops a value used in the
// current frame, so pointers from Find stay valid until the next frame's Trim. Lookups
// take any type the hash and equality accept (a view of the key), so a hit allocates
// nothing. Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace orbix {

template <typename Key, typename Value, typename Hash, typename Equal = std::equal_to<>>
class FrameCache {
 public:
  // The value for `key`, marked used in `frame`; null when absent.
  template <typename K>
  Value* Find(const K& key, uint64_t frame) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second.value;
  }

  // Adds or replaces; `bytes` is what the value costs against the budget.
  Value& Insert(Key key, Value value, size_t bytes, uint64_t frame) {
    auto [it, added] = _entries.try_emplace(std::move(key));
    if (!added) _bytes -= it->second.bytes;
    it->second.value = std::move(value);
    it->second.bytes = bytes;
    it->second.lastUsed = frame;
    _bytes += bytes;
    return it->second.value;
  }

  // Drops values unused for more than `maxIdleFrames`, then the least recently used
  // (never one used in `frame`) until the total is within `byteBudget`. Returns how many
  // went.
  size_t Trim(uint64_t frame, uint64_t maxIdleFrames, size_t byteBudget) {
    size_t dropped = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
      if (frame > it->second.lastUsed && frame - it->second.lastUsed > maxIdleFrames) {
        _bytes -= it->second.bytes;
        it = _entries.erase(it);
        ++dropped;
      } else {
        ++it;
      }
    }
    while (_bytes > byteBudget) {
      auto oldest = _entries.end();
      for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->second.lastUsed < frame && (oldest == _entries.end() || it->second.lastUsed < oldest->second.lastUsed))
          oldest = it;
      if (oldest == _entries.end()) break;
      _bytes -= oldest->second.bytes;
      _entries.erase(oldest);
      ++dropped;
    }
    return dropped;
  }

  void Clear() {
    _entries.clear();
    _bytes = 0;
  }
  size_t Size() const { return _entries.size(); }
  size_t Bytes() const { return _bytes; }

 private:
  struct Entry {
    Value value{};
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<Key, Entry, Hash, Equal> _entries;
  size_t _bytes = 0;
};

}  // namespace orbix
