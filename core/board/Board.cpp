/*
 * Stores entries in a slot array and finds them through an open-addressing hash table whose
 * buckets hold slot indices. Add and Remove keep the table, the alive flags and the list of free
 * slots in step, while Rehash rebuilds only the buckets, so slot numbers survive it. The walks
 * read the table through Find and take their length from the box, which Remove never shrinks.
 */
#include "core/board/Board.h"

#include <cassert>

namespace orbix {
namespace {

constexpr size_t kMinBuckets = 16;

size_t PowerOfTwoAtLeast(size_t n) {
  size_t c = kMinBuckets;
  while (c < n) c <<= 1;
  return c;
}

}  // namespace

bool Board::Add(glm::vec3 pos, int32_t kind, uint64_t tag) {
  CellKey key = CellKey::From(pos);
  if (Find(key)) return false;
  // Keep live entries and tombstones under half the table so probe runs stay short.
  if ((_live + _tombs + 1) * 2 > _buckets.size()) Rehash(PowerOfTwoAtLeast((_live + 1) * 2));

  int32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = int32_t(_slots.size());
    _slots.emplace_back();
    _alive.push_back(0);
  }
  _slots[size_t(slot)] = Entry{pos, key, kind, tag};
  _alive[size_t(slot)] = 1;

  size_t mask = _buckets.size() - 1;
  // A tombstone can be taken at once because Find has already ruled out the same key further
  // along. The load limit leaves empty buckets, so the probe ends.
  for (size_t b = key.Hash() & mask;; b = (b + 1) & mask) {
    Bucket& bucket = _buckets[b];
    if (bucket.slot == kEmpty || bucket.slot == kTomb) {
      if (bucket.slot == kTomb) --_tombs;
      bucket.key = key;
      bucket.slot = slot;
      break;
    }
  }
  ++_live;
  _box.Widen(pos);
  return true;
}

bool Board::Remove(CellKey key) {
  size_t b = BucketOf(key);
  if (b == SIZE_MAX) return false;
  int32_t slot = _buckets[b].slot;
  // Marking the bucket empty instead would cut the probe run and hide keys stored behind it.
  _buckets[b].slot = kTomb;
  ++_tombs;
  _alive[size_t(slot)] = 0;
  _freeSlots.push_back(slot);
  --_live;
  return true;
}

const Board::Entry* Board::Find(CellKey key) const {
  size_t b = BucketOf(key);
  return b == SIZE_MAX ? nullptr : &_slots[size_t(_buckets[b].slot)];
}

size_t Board::BucketOf(CellKey key) const {
  if (_buckets.empty()) return SIZE_MAX;
  size_t mask = _buckets.size() - 1;
  for (size_t b = key.Hash() & mask;; b = (b + 1) & mask) {
    const Bucket& bucket = _buckets[b];
    if (bucket.slot == kEmpty) return SIZE_MAX;
    if (bucket.slot != kTomb && bucket.key == key) return b;
  }
}

// The capacity may equal the current size: with 3 live entries and 5 tombstones in 16 buckets, the
// next Add asks for 8, gets the minimum of 16 and so only sweeps the tombstones out.
void Board::Rehash(size_t capacity) {
  assert((capacity & (capacity - 1)) == 0 && "bucket count must be a power of two");
  std::vector<Bucket> old;
  old.swap(_buckets);
  _buckets.assign(capacity, Bucket{});
  _tombs = 0;
  size_t mask = capacity - 1;
  for (const Bucket& o : old) {
    if (o.slot < 0) continue;
    size_t b = o.key.Hash() & mask;
    while (_buckets[b].slot != kEmpty) b = (b + 1) & mask;
    _buckets[b] = o;
  }
}

void Board::Clear() {
  _slots.clear();
  _alive.clear();
  _freeSlots.clear();
  for (Bucket& b : _buckets) b.slot = kEmpty;
  _live = 0;
  _tombs = 0;
  _box.Reset();
}

void Board::Reserve(size_t count) {
  _slots.reserve(count);
  _alive.reserve(count);
  _freeSlots.reserve(count);
  // Doubling matches the load check in Add: 1,000 entries ask for 2,000 buckets and get 2,048.
  size_t want = PowerOfTwoAtLeast(count * 2);
  if (want > _buckets.size()) Rehash(want);
}

Board::WalkResult Board::Walk(glm::vec3 pos, Towards towards, std::vector<const Entry*>* hits) const {
  if (hits) hits->clear();
  return WalkWith(
      pos, TowardUtil::Vect3(towards), _box.Distance(pos, towards),
      [this](glm::vec3 cell) { return Find(CellKey::From(cell)); },
      [hits](const Entry* e) {
        if (hits) hits->push_back(e);
      });
}

bool Board::CanMove(glm::vec3 pos, Towards towards) const {
  glm::vec3 dir = TowardUtil::Vect3(towards);
  int distance = _box.Distance(pos, towards);
  for (int i = 1; i <= distance; ++i) {
    float fi = float(i);
    if (Find(CellKey::From(glm::vec3(dir.x * fi + pos.x, dir.y * fi + pos.y, dir.z * fi + pos.z)))) return false;
  }
  return true;
}

bool Board::CanLeave(const Entry& entry) const {
  // The range test comes first because the kind is then cast directly to a direction; special
  // blocks therefore never count as able to leave.
  return entry.kind >= 1 && entry.kind <= 6 && CanMove(entry.pos, Towards(entry.kind));
}

void Board::MovableNow(std::vector<const Entry*>& out) const {
  out.clear();
  ForEach([&](const Entry& e) {
    if (CanLeave(e)) out.push_back(&e);
  });
}

}  // namespace orbix
