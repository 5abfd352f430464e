#include "tools/artgen/BlockFaces.h"

namespace orbix::artgen {

Canvas BlockFaces::DrawGlass() {
  // A frosted frame around a pane that is mostly see-through.
  Canvas out(kSize, kSize);
  Sdf pane = sdf::Box({128.0f, 128.0f}, {112.0f, 112.0f}, 40.0f);
  out.Fill(sdf::Subtract(sdf::Box({128.0f, 128.0f}, {128.0f, 128.0f}), pane), Color::Hex(0xEAF7FF, 0.9f));
  out.Fill(pane, LinearGradient({0.0f, 16.0f}, {0.0f, 240.0f}, Color::Hex(0xCDEBFF, 0.42f), Color::Hex(0x9FD3F5, 0.5f)));
  out.Fill(sdf::Subtract(pane, sdf::Grow(pane, -6.0f)), Color::Hex(0xFFFFFF, 0.75f));
  Sdf streaks = sdf::Intersect(sdf::Grow(pane, -10.0f),
                               sdf::Union(sdf::Capsule({60.0f, 150.0f}, {150.0f, 60.0f}, 13.0f), sdf::Capsule({98.0f, 176.0f}, {176.0f, 98.0f}, 6.0f)));
  out.Fill(streaks, Color::Hex(0xFFFFFF, 0.55f));
  out.Fill(sdf::Grow(sdf::Star({182.0f, 72.0f}, 16.0f, 0.35f, 4), 1.0f), Color::Hex(0xFFFFFF, 0.9f));
  return out;
}

Canvas BlockFaces::DrawGiftBox() {
  const Color base = Color::Hex(0xFF6F91), ribbon = Color::Hex(0xFFD43B);
  Canvas c(kSize, kSize, Darken(base, 0.2f));
  Sdf tile = sdf::Box({128.0f, 128.0f}, {117.0f, 117.0f}, 40.0f);
  c.Fill(tile, LinearGradient({0.0f, 12.0f}, {0.0f, 244.0f}, Lighten(base, 0.16f), Darken(base, 0.05f)));
  c.Fill(sdf::Intersect(tile, sdf::Union(sdf::Box({128.0f, 128.0f}, {24.0f, 140.0f}), sdf::Box({128.0f, 128.0f}, {140.0f, 24.0f}))),
         LinearGradient({0.0f, 0.0f}, {0.0f, 256.0f}, Lighten(ribbon, 0.2f), ribbon));
  c.Fill(sdf::Subtract(tile, sdf::Translate(tile, {0.0f, 8.0f})), kWhite.WithAlpha(0.45f));
  c.Fill(sdf::Subtract(tile, sdf::Translate(tile, {0.0f, -8.0f})), kInk.WithAlpha(0.15f));
  Sdf knot = sdf::Box({128.0f, 128.0f}, {34.0f, 34.0f}, 14.0f);
  c.Shadow(sdf::Translate(knot, {0.0f, 5.0f}), 5.0f, kInk.WithAlpha(0.25f));
  c.Fill(knot, Darken(ribbon, 0.08f));
  c.Fill(sdf::Subtract(knot, sdf::Translate(knot, {0.0f, 5.0f})), kWhite.WithAlpha(0.5f));
  return c;
}

}  // namespace orbix::artgen
