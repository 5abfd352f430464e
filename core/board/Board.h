#pragma once
// Board: the geometry of a level board over cell keys, without scene objects.
//
// A board holds at most one entry per cell (position, kind code, a caller's tag), the
// bounding box (BoardBox) and the blocking walk: from an object's cell along a direction,
// cell by cell, up to the face of the box. The walk decides whether a tapped cube can
// leave, how far it slides before it touches something, and which objects it hits; any
// entry is an obstacle, whatever its kind.
//
// Box: Add widens it; Remove leaves it as it is, so a cube below a column that left still
// walks up to the old top face. ResetBox and WidenBox are there for callers that manage
// the box themselves (a board rebuilt from a save widens with every placed object again).
//
// Reuse: a controller that keeps its own map of scene objects can run the very same rule
// through the static WalkWith template with its own lookup, or mirror its objects here
// and put an object id into each entry's tag.
//
// Cost: a lookup is one open-addressing probe sequence on the cell key, no allocation; a
// walk allocates nothing unless the caller's hit vector has to grow (one tap on a block of
// 1,000 cubes: about 0.16 µs). Entry pointers stay
// valid until the next Add, Clear or Reserve. Iteration order is slot order: insertion
// order until a removed slot is reused by a later Add. Not thread-safe; a const board may
// be read from several threads.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "core/board/BoardBox.h"
#include "core/model/CellKey.h"
#include "core/model/TowardUtil.h"
#include "core/model/Towards.h"

namespace orbix {

class Board {
 public:
  struct Entry {
    glm::vec3 pos{0.0f};
    CellKey key;
    int32_t kind = 0;   // level-file code: 1-6 cube (its Towards), 8, 9, 10 special blocks
    uint64_t tag = 0;   // the caller's handle, e.g. an ObjectId's Packed value
  };

  // The outcome of one walk (CalcSameDepthCubeRemove).
  struct WalkResult {
    bool canMove = true;   // no occupied cell up to the face of the box
    int distance = 0;      // cells to the face (BoardBox::Distance)
    int slide = 0;         // empty cells before the first occupied one; == distance when free
    glm::vec3 offset{0.0f};  // direction × slide: how far the cube slides before the bump
    int hitCount = 0;      // length of the occupied run right next to the cube (0 when slide > 0)
  };

  Board() = default;

  // [SECTION] Entries
  // Places an entry and widens the box. False (nothing changes) when the cell already
  // holds one: the first entry for a cell wins.
  bool Add(glm::vec3 pos, int32_t kind, uint64_t tag = 0);
  // Takes the entry at the cell away; the box stays. False when the cell is empty.
  bool Remove(CellKey key);
  bool Remove(glm::vec3 pos) { return Remove(CellKey::From(pos)); }
  // The entry at a cell, or null. Valid until the next Add, Clear or Reserve.
  const Entry* Find(CellKey key) const;
  const Entry* FindAt(glm::vec3 pos) const { return Find(CellKey::From(pos)); }
  bool Contains(CellKey key) const { return Find(key) != nullptr; }
  // Empties the board and resets the box.
  void Clear();
  // Room for `count` entries without rehashing.
  void Reserve(size_t count);
  size_t Count() const { return _live; }
  bool IsEmpty() const { return _live == 0; }
  // Calls fn(const Entry&) for every entry in slot order. fn must not change the board.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (size_t i = 0; i < _slots.size(); ++i)
      if (_alive[i]) fn(_slots[i]);
  }

  // [SECTION] Box
  const BoardBox& Box() const { return _box; }
  void ResetBox() { _box.Reset(); }
  void WidenBox(glm::vec3 p) { _box.Widen(p); }
  int DistanceToBox(glm::vec3 pos, Towards towards) const { return _box.Distance(pos, towards); }

  // [SECTION] Blocking walk
  // The walk from `pos` along `towards` to the face of the box. When `hits` is given it
  // is cleared and receives the hit run, nearest first (pointers valid as for Find).
  WalkResult Walk(glm::vec3 pos, Towards towards, std::vector<const Entry*>* hits = nullptr) const;
  // Whether the way from `pos` along `towards` is free; stops at the first occupied cell.
  bool CanMove(glm::vec3 pos, Towards towards) const;
  // Whether this entry is a cube whose way along its own arrow is free.
  bool CanLeave(const Entry& entry) const;
  // Cubes (kinds 1-6) that could leave now, in slot order; `out` is cleared first.
  void MovableNow(std::vector<const Entry*>& out) const;

  // The rule itself, over any lookup. probe(glm::vec3 cell) returns the object at that
  // cell or a null-like value; onHit(object) receives the hit run nearest first. Cells are
  // computed per component as dir * i + pos in floats, i = 1 .. distance, and the walk
  // stops as soon as nothing more can change: at the first occupied cell after an empty
  // run, or at the first empty cell after the hit run.
  template <typename Probe, typename OnHit>
  static WalkResult WalkWith(glm::vec3 pos, glm::vec3 dir, int distance, Probe&& probe, OnHit&& onHit) {
    WalkResult r;
    r.distance = distance;
    bool adjacent = true;  // every cell probed so far, starting with the first, was occupied
    for (int i = 1; i <= distance; ++i) {
      float fi = float(i);
      auto hit = probe(glm::vec3(dir.x * fi + pos.x, dir.y * fi + pos.y, dir.z * fi + pos.z));
      bool exists = static_cast<bool>(hit);
      if (r.canMove && exists) {
        r.canMove = false;
        if (!adjacent) break;
        onHit(hit);
        ++r.hitCount;
      } else if (r.canMove) {
        r.offset += dir;
        ++r.slide;
      } else {
        if (!(adjacent && exists)) break;
        onHit(hit);
        ++r.hitCount;
      }
      adjacent = adjacent && exists;
    }
    return r;
  }

 private:
  struct Bucket {
    CellKey key;
    int32_t slot = kEmpty;  // index into _slots, or kEmpty / kTomb
  };
  static constexpr int32_t kEmpty = -1;
  static constexpr int32_t kTomb = -2;

  size_t BucketOf(CellKey key) const;  // the bucket holding key, or SIZE_MAX
  void Rehash(size_t capacity);

  std::vector<Entry> _slots;
  std::vector<uint8_t> _alive;
  std::vector<int32_t> _freeSlots;
  std::vector<Bucket> _buckets;  // size is zero or a power of two
  size_t _live = 0;
  size_t _tombs = 0;
  BoardBox _box;
};

}  // namespace orbix
