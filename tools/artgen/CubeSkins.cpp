/*
 * Paints the cube tiles and the small cube previews from a constant table of shades and patterns.
 * DrawFace looks a skin up, picks the slot's shade and stacks layers on one canvas, from the
 * background through pattern and bevel to the arrow, so the order of its fills is the order of
 * depth. Shapes are designed in a 256-pixel space and scaled to the requested size. DrawPreview
 * draws three such tiles and maps them onto the visible faces of a cube through inverse 2x2
 * matrices.
 */
#include "tools/artgen/CubeSkins.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

namespace orbix::artgen {
namespace {

constexpr Color H(uint32_t rgb) { return Color::Hex(rgb); }

// Bright, soft families; the multi-material skins mix neighbours that still read as a set.
const std::array<CubeSkin, CubeSkins::kCount> kSkins{{
    {{H(0xFF7A8A), H(0x5BC0F8), H(0xFFC94D)}, Pattern::Plain},      // 1 candy trio (default)
    {{H(0x4FD1A5), H(0x7FE3C4), H(0x2FB38A)}, Pattern::Stripes},    // 2 mint
    {{H(0xA58BFF), H(0xC3B1FF), H(0x8468F0)}, Pattern::Dots},       // 3 lavender
    {{H(0x3FA9F5), H(0x6FD0FF), H(0x2C7BE5)}, Pattern::Waves},      // 4 ocean
    {{H(0xFFA372), H(0xFFC49B), H(0xFF8552)}, Pattern::Checker},    // 5 peach
    {{H(0x9BDB4D), H(0xC3EE7C), H(0x74C23A)}, Pattern::Grid},       // 6 lime
    {{H(0xE2559B), H(0xF58CC0), H(0xC23B7F)}, Pattern::Stars},      // 7 berry
    {{H(0xFF6B6B), H(0xFFA94D), H(0xFFD43B)}, Pattern::Gradient},   // 8 sunset
    {{H(0x20C4C4), H(0x63DCDC), H(0x149C9C)}, Pattern::Zigzag},     // 9 teal
    {{H(0xFF8FC7), H(0xFFA6D5), H(0xF46AB0)}, Pattern::Dots},       // 10 bubblegum
    {{H(0xFF9AA2), H(0x9ADBC5), H(0xAEB8EA)}, Pattern::Stripes},    // 11 pastel trio
    {{H(0x8E6CEF), H(0xB59CFF), H(0x6B4BD6)}, Pattern::Rings},      // 12 grape
    {{H(0xFFB627), H(0xFFD166), H(0xF29E05)}, Pattern::Diamonds},   // 13 honey
    {{H(0x4CC9F0), H(0xF77F89), H(0x7FD8F5)}, Pattern::Checker},    // 14 aqua and coral
    {{H(0x52B788), H(0x95D5B2), H(0x2D8A5F)}, Pattern::Waves},      // 15 forest
    {{H(0xF25F5C), H(0xFF8A80), H(0xD64541)}, Pattern::Stars},      // 16 cherry
    {{H(0x74B9FF), H(0xA29BFE), H(0x5E9CF0)}, Pattern::Gradient},   // 17 sky
    {{H(0xFF7675), H(0xFDCB6E), H(0x55E0B4)}, Pattern::Dots},       // 18 fruit
    {{H(0xC68B59), H(0xE0B084), H(0xA86B3C)}, Pattern::Grid},       // 19 caramel
    {{H(0x8CC8EC), H(0xB3DEF6), H(0x5FAEE0)}, Pattern::Stripes},    // 20 ice
    {{H(0xFF5CA8), H(0x4FD6FF), H(0xA6EB4F)}, Pattern::Zigzag},     // 21 neon
    {{H(0x6C7A9C), H(0x8E9BBA), H(0x55617F)}, Pattern::Rings},      // 22 slate
    {{H(0xFF9F1C), H(0xFFBF69), H(0xF08300)}, Pattern::Waves},      // 23 mango
    {{H(0x0096C7), H(0x48CAE4), H(0x90E0EF)}, Pattern::Dots},       // 24 lagoon
    {{H(0xE8A0A0), H(0xEFAEAA), H(0xD98282)}, Pattern::Gradient},   // 25 rose
    {{H(0xF72585), H(0x8C2CD6), H(0x4CC9F0)}, Pattern::Stripes},    // 26 candy pop
    {{H(0x8FD6A8), H(0x74C69D), H(0xB7E4C7)}, Pattern::Checker},    // 27 pistachio
    {{H(0x3D5A80), H(0x5B7DB1), H(0x2C4163)}, Pattern::Stars},      // 28 midnight
    {{H(0xFF7F50), H(0xFFB347), H(0xF26430)}, Pattern::Grid},       // 29 tangerine
    {{H(0x6ED0DA), H(0x9CE3EA), H(0x45B8C4)}, Pattern::Waves},      // 30 sea glass
    {{H(0xFF6F91), H(0xFFC75F), H(0x9A75D6)}, Pattern::Dots},       // 31 festival
    {{H(0x6C3CE0), H(0xF78AE9), H(0x8E62F0)}, Pattern::Rings},      // 32 royal
}};

// Floor-based remainder, so negative x folds into 0..m as well: Mod(-1.5, 42) is 40.5, where
// std::fmod would give -1.5 and break the first cell of a repeat.
float Mod(float x, float m) { return x - m * std::floor(x / m); }

// The pattern as a shape in the 256-pixel tile space; positive distances are background.
Sdf PatternShape(Pattern pattern) {
  // Repeats come from folding p into one cell; abs(fold - half period) - w then gives a band 2w
  // wide in the middle of each period.
  switch (pattern) {
    case Pattern::Stripes:
      // The 0.7071 turns x + y into distance along the diagonal. Bands are 14 wide with gaps of
      // 22: at (0, 0) the result is 18 - 7 = 11, outside.
      return [](glm::vec2 p) { return std::abs(Mod((p.x + p.y) * 0.7071f, 36.0f) - 18.0f) - 7.0f; };
    case Pattern::Dots:
      return [](glm::vec2 p) {
        // Odd rows slide by half a cell: row 0 has dots at x = 20, 60 and row 1 at x = 0, 40.
        float row = std::floor(p.y / 40.0f);
        glm::vec2 q(Mod(p.x + Mod(row, 2.0f) * 20.0f, 40.0f) - 20.0f, Mod(p.y, 40.0f) - 20.0f);
        return glm::length(q) - 7.5f;
      };
    case Pattern::Checker:
      return [](glm::vec2 p) {
        const float c = 42.0f;
        glm::vec2 q(Mod(p.x - 2.0f, c), Mod(p.y - 2.0f, c));
        float edge = std::min(std::min(q.x, c - q.x), std::min(q.y, c - q.y));
        // Left of x = 2 the column index is -1, and -1 % 2 is -1 in C++; comparing with 0 still
        // reads it as odd.
        bool on = (int(std::floor((p.x - 2.0f) / c)) + int(std::floor((p.y - 2.0f) / c))) % 2 == 0;
        return on ? -edge : edge;
      };
    case Pattern::Waves:
      return [](glm::vec2 p) {
        float y = p.y + 7.0f * std::sin(p.x * 0.075f);
        return std::abs(Mod(y, 38.0f) - 19.0f) - 6.0f;
      };
    case Pattern::Grid:
      return [](glm::vec2 p) {
        glm::vec2 q(std::abs(Mod(p.x - 8.0f, 40.0f) - 20.0f), std::abs(Mod(p.y - 8.0f, 40.0f) - 20.0f));
        return 20.0f - std::max(q.x, q.y) - 3.0f;
      };
    case Pattern::Stars:
      return [](glm::vec2 p) {
        float row = std::floor(p.y / 52.0f);
        glm::vec2 cell(Mod(p.x + Mod(row, 2.0f) * 26.0f, 52.0f), Mod(p.y, 52.0f));
        // Static because the lambda runs per pixel: the polygon is built on the first call and
        // then reused, with the folded cell coordinates repeating it over the tile.
        static const Sdf star = sdf::Grow(sdf::Star({26.0f, 27.0f}, 10.0f, 0.48f, 5), 1.5f);
        return star(cell);
      };
    case Pattern::Rings:
      return [](glm::vec2 p) { return std::abs(Mod(glm::length(p - glm::vec2(128.0f)), 34.0f) - 17.0f) - 5.0f; };
    case Pattern::Zigzag:
      return [](glm::vec2 p) {
        // A triangle wave of slope 1 bends the bands. Distance is measured vertically, so a band
        // 11 high is about 7.8 across its slope.
        float y = p.y + std::abs(Mod(p.x, 40.0f) - 20.0f);
        return std::abs(Mod(y, 34.0f) - 17.0f) - 5.5f;
      };
    case Pattern::Diamonds:
      return [](glm::vec2 p) {
        glm::vec2 q(Mod(p.x, 44.0f) - 22.0f, Mod(p.y, 44.0f) - 22.0f);
        return (std::abs(q.x) + std::abs(q.y)) * 0.7071f - 9.0f;
      };
    case Pattern::Plain:
    case Pattern::Gradient: break;
  }
  // Far outside everywhere, so a fill with this shape would paint nothing; DrawFace skips the
  // pattern layer for these two anyway.
  return [](glm::vec2) { return 1e9f; };
}

// The head reaches down to y = 135 and the shaft starts at y = 116, so the union has no gap
// between them.
Sdf ArrowShape() {
  Sdf head = sdf::Grow(sdf::Polygon({{128.0f, 60.0f}, {190.0f, 124.0f}, {66.0f, 124.0f}}), 11.0f);
  Sdf shaft = sdf::Box({128.0f, 162.0f}, {25.0f, 46.0f}, 11.0f);
  return sdf::Union(head, shaft);
}

}  // namespace

const CubeSkin& CubeSkins::Skin(int skin) {
  assert(skin >= 1 && skin <= kCount && "cube skins are numbered 1..32");
  return kSkins[size_t(skin - 1)];
}

std::string CubeSkins::TextureName(int skin, int slot) {
  return slot == 0 ? fmt::format("T_Cube_{}", skin) : fmt::format("T_Cube_{}_{}", skin, slot);
}

// Peach 0xFFA372 has luma of about 0.72 and gets a rim; ocean 0x3FA9F5 has about 0.57 and keeps
// plain white.
Color CubeSkins::ArrowInk(Color base) {
  // Light tiles keep a white arrow and get a rim in a deep shade of their own colour.
  return base.Luma() > 0.62f ? Mix(base, Color{base.r * 0.45f, base.g * 0.38f, base.b * 0.42f, 1.0f}, 0.7f) : kWhite;
}

Canvas CubeSkins::DrawFace(int skin, int slot, int size) {
  assert(slot >= 0 && slot <= kSlots && "slot 0 is the one-material texture, then 1..3");
  const CubeSkin& s = Skin(skin);
  // Slots 0 and 1 both map to shade 0, slot 2 to shade 1 and slot 3 to shade 2.
  const Color base = s.shades[size_t(std::max(slot, 1) - 1)];
  const float k = float(size) / float(kTextureSize);
  // Everything is designed on a 256-pixel tile and scaled.
  auto scaled = [k](Sdf shape) { return sdf::Scale(std::move(shape), {0.0f, 0.0f}, k); };

  // The canvas starts opaque, so the area outside the tile's rounded corners is a darker shade and
  // not transparent.
  Canvas c(size, size, Darken(base, 0.2f));
  Sdf tile = scaled(sdf::Box({128.0f, 128.0f}, {117.0f, 117.0f}, 46.0f));
  Color top = Lighten(base, 0.14f), bottom = Darken(base, 0.06f);
  if (s.pattern == Pattern::Gradient) {
    top = Lighten(base, 0.3f);
    bottom = Darken(base, 0.14f);
  }
  // Gradient points and Grow amounts are in output pixels and do not pass through scaled(), so
  // they carry k themselves.
  c.Fill(tile, LinearGradient(glm::vec2(40.0f, 14.0f) * k, glm::vec2(200.0f, 242.0f) * k, top, bottom));

  Color patternInk = base.Luma() > 0.6f ? Darken(base, 0.12f).WithAlpha(0.55f) : Lighten(base, 0.22f).WithAlpha(0.6f);
  // Shrinking the tile by 9 keeps the pattern clear of the 8-pixel bevel strips.
  if (s.pattern != Pattern::Plain && s.pattern != Pattern::Gradient)
    c.Fill(sdf::Intersect(scaled(PatternShape(s.pattern)), sdf::Grow(tile, -9.0f * k)), patternInk);

  // Bevel: light along the top rim, a little shade along the bottom one.
  c.Fill(sdf::Subtract(tile, sdf::Translate(tile, glm::vec2(0.0f, 8.0f * k))), kWhite.WithAlpha(0.5f));
  // Removing a copy moved up by 8 leaves just the crescent along the bottom edge.
  c.Fill(sdf::Subtract(tile, sdf::Translate(tile, glm::vec2(0.0f, -8.0f * k))), kInk.WithAlpha(0.16f));
  c.Fill(sdf::Intersect(sdf::Grow(tile, -16.0f * k), scaled(sdf::Ellipse({128.0f, 52.0f}, {104.0f, 44.0f}))),
         kWhite.WithAlpha(0.14f));

  Sdf arrow = scaled(ArrowShape());
  Color ink = ArrowInk(base);
  // ArrowInk's rim shades keep at most about 0.62 of each base channel, so their luma stays well
  // under 0.9 and only plain white fails this test.
  bool rimmed = ink.Luma() < 0.9f;
  c.Shadow(arrow, glm::vec2(0.0f, 6.0f * k), 7.0f * k, kInk.WithAlpha(0.32f));
  // Painted before the arrow, which then covers all but a ring 4.5 wide.
  if (rimmed) c.Fill(sdf::Grow(arrow, 4.5f * k), ink);
  c.Fill(arrow, LinearGradient(glm::vec2(0.0f, 50.0f * k), glm::vec2(0.0f, 210.0f * k), kWhite, Mix(kWhite, base, 0.06f)));
  return c;
}

Canvas CubeSkins::DrawPreview(int skin, int size) {
  // The three faces show the three slots; the top face carries slot 1.
  std::array<Canvas, 3> faces{DrawFace(skin, 1, 128), DrawFace(skin, 2, 128), DrawFace(skin, 3, 128)};
  const float S = float(size);
  // An isometric cube with edge h, where 0.866 is cos 30. For size 200, h is 68 and the cube spans
  // y = 32 to 168.
  const float h = S * 0.34f, w = h * 0.8660254f;
  const glm::vec2 c(S * 0.5f, S * 0.5f);
  const glm::vec2 A(c.x, c.y - h), B(c.x + w, c.y - h * 0.5f), C(c.x, c.y), D(c.x - w, c.y - h * 0.5f);
  const glm::vec2 down(0.0f, h);

  Canvas out(size, size);
  out.Shadow(sdf::Ellipse(C + down + glm::vec2(0.0f, h * 0.12f), {w * 0.95f, h * 0.28f}), {0.0f, 0.0f}, h * 0.12f,
             kInk.WithAlpha(0.22f));
  struct Face {
    glm::vec2 origin, u, v;
    const Canvas* texture;
    float shade;
  };
  // Row 0 of a texture lies along A-B on the top face and along the upper edge of the side faces,
  // which sets where the arrows point.
  const Face list[3] = {{A, B - A, D - A, &faces[0], 0.0f},
                        {D, C - D, down, &faces[1], 0.12f},
                        {C, B - C, down, &faces[2], 0.26f}};
  for (const Face& f : list) {
    // The columns are the face's edges, so m takes uv to an offset from origin and its inverse
    // takes a pixel back to uv.
    glm::mat2 m(f.u, f.v);
    glm::mat2 inv = glm::inverse(m);
    // Neighbouring faces overlap slightly, so the background does not show through their
    // anti-aliased seams; the clamp below handles pixels this pushes outside 0..1.
    Sdf quad = sdf::Grow(sdf::Polygon({f.origin, f.origin + f.u, f.origin + f.u + f.v, f.origin + f.v}), 0.35f);
    out.Fill(quad, [&](glm::vec2 p) {
      glm::vec2 uv = glm::clamp(inv * (p - f.origin), glm::vec2(0.0f), glm::vec2(1.0f));
      return Darken(f.texture->Sample(uv), f.shade);
    });
  }
  return out;
}

}  // namespace orbix::artgen
