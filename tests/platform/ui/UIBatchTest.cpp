/*
 * Checks how shapes are gathered into one vertex list and a short list of draw commands. Add
 * transforms a shape, appends its vertices and either extends the last command or starts another
 * when the texture or clip does not match. Begin starts a frame by emptying the lists. A quad is
 * two triangles, so each Add here contributes 6 vertices.
 */
#include "platform/desktop/ui/UIBatch.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace orbix {
namespace {

TEST(UIBatchTest, EqualTextureAndClipRunsShareOneCommand) {
  UIBatch batch;
  std::vector<UIShapeVertex> quad;
  UIGeometry::Quad(quad, {{0, 0}, {10, 10}});
  const glm::mat4 id(1.0f);
  const UIScissor none, clipA{true, {0, 0, 5, 5}}, clipB{true, {1, 0, 5, 5}};
  batch.Begin();
  const UITextureRef seven{7}, eight{8};
  batch.Add(quad, 0, id, {255, 0, 0, 255}, seven, none);
  batch.Add(quad, 0, id, {0, 255, 0, 255}, seven, none);  // same texture: merged (colour is per vertex)
  batch.Add(quad, 0, id, {0, 0, 255, 255}, eight, none);  // new texture
  batch.Add(quad, 0, id, {0, 0, 255, 255}, eight, clipA);  // new clip
  batch.Add(quad, 0, id, {0, 0, 255, 255}, eight, clipB);
  batch.Add(quad, 0, id, {0, 0, 255, 255}, eight, clipB);
  // The six quads fall into runs of 2, 1, 1 and 2. Clips are compared by their box, so clipA and
  // clipB, which differ only in x, do not merge.
  ASSERT_EQ(batch.Commands().size(), 4u);
  EXPECT_EQ(batch.Commands()[0].count, 12u);
  EXPECT_EQ(batch.Commands()[1].first, 12u);
  EXPECT_EQ(batch.Commands()[3].count, 12u);
  EXPECT_EQ(batch.Vertices().size(), 36u);
  // Vertex 6 is the first one of the second, green quad: merging must not lose its colour.
  EXPECT_EQ(batch.Vertices()[6].color, glm::u8vec4(0, 255, 0, 255));
}

TEST(UIBatchTest, ShapesAreTransformedAndBeginKeepsTheStorage) {
  UIBatch batch;
  std::vector<UIShapeVertex> quad;
  UIGeometry::Quad(quad, {{-5, -5}, {10, 10}});
  const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), {100, 50, 0}), {2, 3, 1});
  batch.Begin();
  batch.Add(quad, 0, m, {255, 255, 255, 255}, UITextureRef{1}, {});
  // Scale applies before translation: the corner (-5, -5) becomes (-10, -15) and then (90, 35).
  EXPECT_EQ(batch.Vertices()[0].pos, glm::vec2(90, 35));
  EXPECT_EQ(batch.Vertices()[2].pos, glm::vec2(110, 65));
  const UIVertex* storage = batch.Vertices().data();
  // Begin drops the vertices but keeps their memory, so a same-sized frame must land at the same
  // address.
  batch.Begin();
  EXPECT_TRUE(batch.Vertices().empty());
  batch.Add(quad, 0, m, {255, 255, 255, 255}, UITextureRef{1}, {});
  EXPECT_EQ(batch.Vertices().data(), storage) << "a steady frame reuses the vertex storage";
}

TEST(UIBatchTest, AtlasPicturesJoinAnyCommandAndMapTheirUvs) {
  UIBatch batch;
  std::vector<UIShapeVertex> quad;
  UIGeometry::Quad(quad, {{0, 0}, {1, 1}});
  const glm::mat4 id(1.0f);
  // An atlas reference has texture 0, a layer and a uv rect. A picture with its own texture names
  // it and gets layer -1 in its vertices.
  const UITextureRef atlasA{0, 0, {0.25f, 0.5f, 0.25f, -0.5f}}, atlasB{0, 2, {0, 1, 1, -1}}, own{9};
  batch.Begin();
  batch.Add(quad, 0, id, {255, 255, 255, 255}, atlasA, {});
  batch.Add(quad, 0, id, {255, 255, 255, 255}, atlasB, {});  // another layer: same command
  batch.Add(quad, 0, id, {255, 255, 255, 255}, own, {});     // adopts the texture
  batch.Add(quad, 0, id, {255, 255, 255, 255}, atlasA, {});
  batch.Add(quad, 0, id, {255, 255, 255, 255}, UITextureRef{10}, {});  // a second own texture cannot join
  // The first four quads share a command although two atlas layers and texture 9 are involved,
  // because the layer travels with each vertex. A command has room for one own texture, so texture
  // 10 opens the second.
  ASSERT_EQ(batch.Commands().size(), 2u);
  EXPECT_EQ(batch.Commands()[0].texture, 9u);
  EXPECT_EQ(batch.Commands()[0].count, 24u);
  // The quad's lower-left (uv 0,0) lands on the slot's lower-left, its upper-right on the
  // slot's top row (smaller t: layers are stored top row first).
  EXPECT_EQ(batch.Vertices()[0].uv, glm::vec2(0.25f, 0.5f));
  // Offset plus uv times size: 0.25 + 0.25 = 0.5 and 0.5 - 0.5 = 0.
  EXPECT_EQ(batch.Vertices()[2].uv, glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(batch.Vertices()[0].layer, 0.0f);
  EXPECT_EQ(batch.Vertices()[6].layer, 2.0f);
  EXPECT_EQ(batch.Vertices()[12].layer, -1.0f);
}

}  // namespace
}  // namespace orbix
