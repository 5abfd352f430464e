#include "tools/levelgen/ShapeBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orbix::levelgen {
namespace {

// 5 x 7 capitals, top row first; '#' is a cell.
constexpr std::array<std::array<const char*, 7>, 26> kFont{{
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // A
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},  // B
    {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"},  // C
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},  // D
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},  // E
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},  // F
    {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ### "},  // G
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // H
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"},  // I
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},  // J
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},  // K
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},  // L
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},  // M
    {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"},  // N
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // O
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},  // P
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},  // Q
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},  // R
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},  // S
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},  // T
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // U
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},  // V
    {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"},  // W
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},  // X
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},  // Y
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},  // Z
}};

int GlyphCells(char c) {
  if (c < 'A' || c > 'Z') return 0;
  int n = 0;
  for (const char* row : kFont[size_t(c - 'A')])
    for (const char* p = row; *p; ++p) n += *p == '#';
  return n;
}

// The s in [lo, hi] whose count(s) comes closest to target (count grows with s).
template <typename Count>
int Fit(int lo, int hi, int target, Count&& count) {
  int below = count(lo);
  if (below >= target) return lo;
  for (int s = lo + 1; s <= hi; ++s) {
    int c = count(s);
    if (c >= target) return c - target <= target - below ? s : s - 1;
    below = c;
  }
  return hi;
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// A random aspect factor around 1.
double Aspect(Rng& rng, double spread) { return rng.Between(1.0 - spread, 1.0 + spread); }

VoxelShape BuildBox(int target, Rng& rng) {
  if (target <= 12 && rng.Chance(0.5)) {
    // A plate or a bar: shallow blocks for the first levels.
    int a = Fit(1, ShapeBuilder::MaxExtent, target, [](int s) { return s * s; });
    int b = Clamp((target + a - 1) / a, 1, ShapeBuilder::MaxExtent);
    return ShapeBuilder::Box(a, 1, b);
  }
  int s = Fit(1, ShapeBuilder::MaxExtent, target, [](int v) { return v * v * v; });
  int a = Clamp(int(std::lround(s * Aspect(rng, 0.35))), 1, ShapeBuilder::MaxExtent);
  int b = Clamp(int(std::lround(s * Aspect(rng, 0.35))), 1, ShapeBuilder::MaxExtent);
  int c = Clamp(int(std::lround(double(target) / (a * b))), 1, ShapeBuilder::MaxExtent);
  return ShapeBuilder::Box(a, b, c);
}

VoxelShape BuildPyramid(int target, Rng& rng) {
  bool diamond = target >= 40 && rng.Chance(0.3);
  int layer = !diamond && target >= 200 && rng.Chance(0.4) ? 2 : 1;
  int extra = rng.Range(0, 2);
  auto count = [&](int s) { return int(ShapeBuilder::Pyramid(s, s + extra, layer, diamond).Count()); };
  int s = Fit(2, ShapeBuilder::MaxExtent - 2, target, count);
  return ShapeBuilder::Pyramid(s, s + extra, layer, diamond);
}

VoxelShape BuildRing(int target, Rng& rng) {
  // Wall and height grow with the radius, so a ring never turns into a thin hoop.
  double tall = rng.Between(0.3, 0.6);
  auto make = [&](int r) {
    int w = std::max(1, (r + 1) / 3);
    int h = std::max(1, int(std::lround(r * tall)));
    return ShapeBuilder::Ring(r, w, h);
  };
  int r = Fit(2, ShapeBuilder::MaxExtent / 2 - 1, target, [&](int v) { return int(make(v).Count()); });
  VoxelShape ring = make(r);
  return rng.Chance(0.5) ? ring : ShapeBuilder::TurnY(ring, rng.Chance(0.5) ? 0 : 2);
}

VoxelShape BuildShell(int target, Rng& rng) {
  int wall = target >= 500 && rng.Chance(0.5) ? 2 : 1;
  double ra = Aspect(rng, 0.25), rb = Aspect(rng, 0.25);
  auto dims = [&](int s) {
    return glm::ivec3(Clamp(int(std::lround(s * ra)), 2 * wall + 1, ShapeBuilder::MaxExtent),
                      Clamp(int(std::lround(s * rb)), 2 * wall + 1, ShapeBuilder::MaxExtent),
                      Clamp(s, 2 * wall + 1, ShapeBuilder::MaxExtent));
  };
  int s = Fit(3, ShapeBuilder::MaxExtent, target, [&](int v) {
    glm::ivec3 d = dims(v);
    return int(ShapeBuilder::Shell(d.x, d.y, d.z, wall).Count());
  });
  glm::ivec3 d = dims(s);
  return ShapeBuilder::Shell(d.x, d.y, d.z, wall);
}

VoxelShape BuildBall(int target, Rng& rng) {
  int wall = target >= 300 && rng.Chance(0.35) ? 2 : 0;
  int r = Fit(1, ShapeBuilder::MaxExtent / 2 - 1, target,
              [&](int v) { return int(ShapeBuilder::Ball(v, wall).Count()); });
  return ShapeBuilder::Ball(r, wall);
}

VoxelShape BuildLetters(int target, Rng& rng) {
  std::string text;
  int letters = target >= 90 && target < 900 && rng.Chance(0.6) ? 2 : 1;
  // Small levels get narrow words: the camera backs off with the widest extent.
  int maxWidth = Clamp(6 + target / 20, 7, ShapeBuilder::MaxExtent);
  if (letters == 2 && maxWidth < 11) letters = 1;
  for (int i = 0; i < letters; ++i) text.push_back(char('A' + rng.Below(26)));
  int pixels = 0;
  for (char c : text) pixels += GlyphCells(c);
  // Largest scale that still leaves at least two cells of depth and fits the width.
  int scale = 1;
  for (int s = 3; s > 1; --s) {
    int width = letters * 5 * s + (letters - 1) * s;
    if (width <= maxWidth && pixels * s * s * 2 <= target) {
      scale = s;
      break;
    }
  }
  int depth = Clamp(int(std::lround(double(target) / (pixels * scale * scale))), 1, 8);
  return ShapeBuilder::Letters(text, scale, depth);
}

VoxelShape BuildCross(int target, Rng& rng) {
  // Bars about as thick as a third of their length: a cross, not three sticks.
  int t = target < 40 ? 1 : target < 150 ? 2 : target < 400 ? 3 : target < 900 ? 4 : 5;
  if (t > 1 && rng.Chance(0.3)) --t;
  auto make = [&](int arm) {
    VoxelShape s;
    int len = 2 * arm + t;
    s.Merge(ShapeBuilder::Box(len, t, t), glm::ivec3(0, arm, arm));
    s.Merge(ShapeBuilder::Box(t, len, t), glm::ivec3(arm, 0, arm));
    s.Merge(ShapeBuilder::Box(t, t, len), glm::ivec3(arm, arm, 0));
    return s;
  };
  int arm = Fit(1, (ShapeBuilder::MaxExtent - t) / 2, target, [&](int a) { return int(make(a).Count()); });
  return make(arm);
}

VoxelShape BuildStairs(int target, Rng& rng) {
  int width = Clamp(int(std::lround(std::sqrt(double(target)) * rng.Between(0.3, 0.6))), 1, 10);
  int step = target >= 300 && rng.Chance(0.5) ? 2 : 1;
  auto make = [&](int steps) {
    VoxelShape s;
    for (int i = 0; i < steps; ++i) s.Merge(ShapeBuilder::Box(step, (i + 1) * step, width), glm::ivec3(i * step, 0, 0));
    return s;
  };
  int steps = Fit(1, ShapeBuilder::MaxExtent / step, target, [&](int k) { return int(make(k).Count()); });
  return make(steps);
}

VoxelShape BuildHouse(int target, Rng& rng) {
  // Body about two thirds, the gable roof the rest.
  int a = Fit(2, ShapeBuilder::MaxExtent, target, [](int s) { return s * s * s; });
  int w = Clamp(int(std::lround(a * Aspect(rng, 0.2))) | 1, 3, ShapeBuilder::MaxExtent - 1);
  int d = Clamp(int(std::lround(a * Aspect(rng, 0.3))), 2, ShapeBuilder::MaxExtent);
  int roof = (w + 1) / 2;
  int roofCells = 0;
  for (int i = 0; i < roof; ++i) roofCells += (w - 2 * i) * d;
  int h = Clamp(int(std::lround(double(target - roofCells) / (w * d))), 1, ShapeBuilder::MaxExtent - roof);
  VoxelShape s = ShapeBuilder::Box(w, h, d);
  for (int i = 0; i < roof; ++i) s.Merge(ShapeBuilder::Box(w - 2 * i, 1, d), glm::ivec3(i, h + i, 0));
  return s;
}

// The centre cell of a shape whose extents are odd.
glm::ivec3 Centre(const VoxelShape& v) { return (v.Min() + v.Max()) / 2; }

VoxelShape BuildPlanet(int target, Rng& rng) {
  int r = Fit(2, 8, target * 3 / 5, [](int v) { return int(ShapeBuilder::Ball(v, 0).Count()); });
  VoxelShape ball = ShapeBuilder::Ball(r, 0);
  int rest = std::max(8, target - int(ball.Count()));
  // The ring keeps one empty cell of gap around the ball and grows in width.
  int h = rest > 300 ? 2 : 1;
  int w = Fit(1, std::max(1, ShapeBuilder::MaxExtent / 2 - 2 - r), rest,
              [&](int v) { return int(ShapeBuilder::Ring(r + 1 + v, v, h).Count()); });
  VoxelShape ring = ShapeBuilder::Ring(r + 1 + w, w, h);
  if (rng.Chance(0.5)) ring = ShapeBuilder::TurnY(ring, rng.Chance(0.5) ? 0 : 2);
  VoxelShape s;
  s.Merge(ball, -Centre(ball));
  s.Merge(ring, -Centre(ring));
  return s;
}

VoxelShape BuildNested(int target, Rng& rng) {
  // Shell of side s with a gap of one cell around a solid core.
  int wall = target >= 900 && rng.Chance(0.5) ? 2 : 1;
  auto make = [&](int s) {
    VoxelShape v = ShapeBuilder::Shell(s, s, s, wall);
    int core = s - 2 * wall - 2;
    if (core > 0) v.Merge(ShapeBuilder::Box(core, core, core), glm::ivec3(wall + 1));
    return v;
  };
  int s = Fit(2 * wall + 3, ShapeBuilder::MaxExtent, target, [&](int v) { return int(make(v).Count()); });
  return make(s);
}

VoxelShape BuildTower(int target, Rng& rng) {
  int tiers = target < 100 ? 2 : rng.Range(2, 4);
  int layer = Clamp(target / 200 + 1, 1, 3);
  auto make = [&](int base) {
    VoxelShape v;
    int y = 0;
    for (int i = 0; i < tiers; ++i) {
      int side = base - 2 * i;
      if (side <= 0) break;
      int h = layer + (tiers - 1 - i);
      v.Merge(ShapeBuilder::Box(side, h, side), glm::ivec3(i, y, i));
      y += h;
    }
    return v;
  };
  int base = Fit(2 * tiers - 1, ShapeBuilder::MaxExtent, target, [&](int b) { return int(make(b).Count()); });
  return make(base);
}

VoxelShape BuildTwin(int target, Rng& rng) {
  int half = std::max(2, target / 2);
  VoxelShape a = rng.Chance(0.5) ? BuildBox(half, rng) : BuildBall(half, rng);
  VoxelShape b = rng.Chance(0.5) ? BuildBox(half, rng) : BuildBall(half, rng);
  glm::ivec3 ea = a.Extent();
  // Overlap the second one a little along x and shift it along y or z.
  int dx = std::max(1, ea.x - std::max(1, ea.x / 3));
  glm::ivec3 shift(dx, rng.Range(0, std::max(0, ea.y / 2)), rng.Range(0, std::max(0, ea.z / 2)));
  VoxelShape s = a;
  s.Merge(b, shift);
  return s;
}

}  // namespace

VoxelShape ShapeBuilder::Box(int a, int b, int c) {
  VoxelShape s;
  for (int x = 0; x < a; ++x)
    for (int y = 0; y < b; ++y)
      for (int z = 0; z < c; ++z) s.Add(x, y, z);
  return s;
}

VoxelShape ShapeBuilder::Pyramid(int baseA, int baseB, int layerHeight, bool diamond) {
  VoxelShape s;
  int layers = (std::min(baseA, baseB) + 1) / 2;
  for (int l = 0; l < layers; ++l) {
    int a = baseA - 2 * l, b = baseB - 2 * l;
    for (int y = 0; y < layerHeight; ++y)
      for (int x = 0; x < a; ++x)
        for (int z = 0; z < b; ++z) {
          s.Add(x + l, l * layerHeight + y, z + l);
          // The mirror image below the base; the base layer is shared.
          if (diamond && l > 0) s.Add(x + l, -l * layerHeight + y, z + l);
        }
  }
  return s;
}

VoxelShape ShapeBuilder::Ring(int r, int w, int h) {
  VoxelShape s;
  int inner = r - w;
  int outer2 = r * r + r;
  int inner2 = inner >= 0 ? inner * inner + inner : -1;
  for (int y = 0; y < h; ++y)
    for (int x = -r; x <= r; ++x)
      for (int z = -r; z <= r; ++z) {
        int d2 = x * x + z * z;
        if (d2 <= outer2 && d2 > inner2) s.Add(x + r, y, z + r);
      }
  return s;
}

VoxelShape ShapeBuilder::Shell(int a, int b, int c, int wall) {
  VoxelShape s;
  for (int x = 0; x < a; ++x)
    for (int y = 0; y < b; ++y)
      for (int z = 0; z < c; ++z) {
        bool inside = x >= wall && x < a - wall && y >= wall && y < b - wall && z >= wall && z < c - wall;
        if (!inside) s.Add(x, y, z);
      }
  return s;
}

VoxelShape ShapeBuilder::Ball(int r, int wall) {
  VoxelShape s;
  int outer2 = r * r + r;
  int inner = r - wall;
  int inner2 = wall > 0 && inner >= 0 ? inner * inner + inner : -1;
  for (int x = -r; x <= r; ++x)
    for (int y = -r; y <= r; ++y)
      for (int z = -r; z <= r; ++z) {
        int d2 = x * x + y * y + z * z;
        if (d2 <= outer2 && d2 > inner2) s.Add(x + r, y + r, z + r);
      }
  return s;
}

VoxelShape ShapeBuilder::Letters(std::string_view text, int scale, int depth) {
  VoxelShape s;
  int left = 0;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      const auto& glyph = kFont[size_t(c - 'A')];
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
          if (glyph[size_t(row)][col] != '#') continue;
          for (int sx = 0; sx < scale; ++sx)
            for (int sy = 0; sy < scale; ++sy)
              for (int z = 0; z < depth; ++z) s.Add(left + col * scale + sx, (6 - row) * scale + sy, z);
        }
    }
    left += 6 * scale;
  }
  return s;
}

VoxelShape ShapeBuilder::TurnY(const VoxelShape& shape, int axis) {
  if (axis == 1) return shape;
  VoxelShape s;
  for (const glm::ivec3& c : shape.Cells()) s.Add(axis == 0 ? glm::ivec3(c.y, c.x, c.z) : glm::ivec3(c.x, c.z, c.y));
  return s;
}

VoxelShape ShapeBuilder::Build(ShapeKind kind, int target, Rng& rng) {
  target = std::max(1, target);
  switch (kind) {
    case ShapeKind::Box: return BuildBox(target, rng);
    case ShapeKind::Pyramid: return BuildPyramid(target, rng);
    case ShapeKind::Ring: return BuildRing(target, rng);
    case ShapeKind::Shell: return BuildShell(target, rng);
    case ShapeKind::Ball: return BuildBall(target, rng);
    case ShapeKind::Letters: return BuildLetters(target, rng);
    case ShapeKind::Cross: return BuildCross(target, rng);
    case ShapeKind::Stairs: return BuildStairs(target, rng);
    case ShapeKind::House: return BuildHouse(target, rng);
    case ShapeKind::Planet: return BuildPlanet(target, rng);
    case ShapeKind::Nested: return BuildNested(target, rng);
    case ShapeKind::Tower: return BuildTower(target, rng);
    case ShapeKind::Twin: return BuildTwin(target, rng);
  }
  return BuildBox(target, rng);
}

std::string_view ShapeBuilder::Name(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box: return "box";
    case ShapeKind::Pyramid: return "pyramid";
    case ShapeKind::Ring: return "ring";
    case ShapeKind::Shell: return "shell";
    case ShapeKind::Ball: return "ball";
    case ShapeKind::Letters: return "letters";
    case ShapeKind::Cross: return "cross";
    case ShapeKind::Stairs: return "stairs";
    case ShapeKind::House: return "house";
    case ShapeKind::Planet: return "planet";
    case ShapeKind::Nested: return "nested";
    case ShapeKind::Tower: return "tower";
    case ShapeKind::Twin: return "twin";
  }
  return "box";
}

}  // namespace orbix::levelgen
