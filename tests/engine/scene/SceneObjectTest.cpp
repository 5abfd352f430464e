#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/Scene.h"

namespace orbix {
namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
bool SameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class SceneObjectTest : public ::testing::Test {
 protected:
  // A: at (1,0,0), turned 90 about y, scale 2.  B: (0,0,1) under A.  C: (1,0,0) under B,
  // turned 90 about z. Expected values below are worked out by hand from these.
  void BuildChain() {
    a = &scene.CreateObject("A");
    a->SetLocalPosition({1, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale(glm::vec3(2));
    b = &scene.CreateObject("B", a);
    b->SetLocalPosition({0, 0, 1});
    c = &scene.CreateObject("C", b);
    c->SetLocalPosition({1, 0, 0});
    c->SetLocalEulerAngles({0, 0, 90});
  }
  ObjectRegistry registry;
  Scene scene{registry};
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* c = nullptr;
};

TEST_F(SceneObjectTest, WorldTransformOfAThreeLevelChain) {
  BuildChain();
  EXPECT_TRUE(Near(b->Position(), {3, 0, 0}));
  EXPECT_TRUE(Near(c->Position(), {3, 0, -2}));
  EXPECT_TRUE(Near(c->TransformPoint({1, 0, 0}), {3, 2, -2}));
  EXPECT_TRUE(Near(c->LossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(c->Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->Up(), {0, 0, 1}));
  EXPECT_TRUE(Near(c->EulerAngles(), {0, 90, 90}, 1e-3f));
  // Directions ignore scale.
  EXPECT_TRUE(Near(c->TransformDirection({0, 1, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(c->InverseTransformDirection({0, 0, 1}), {0, 1, 0}));
}

TEST_F(SceneObjectTest, InverseTransformPointUndoesTransformPoint) {
  BuildChain();
  EXPECT_TRUE(Near(c->InverseTransformPoint({3, 2, -2}), {1, 0, 0}));
  for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-7.5f, 0.25f, 4)})
    EXPECT_TRUE(Near(c->InverseTransformPoint(c->TransformPoint(p)), p));
}

TEST_F(SceneObjectTest, WorldSettersGoThroughTheParents) {
  BuildChain();
  c->SetPosition({0, 5, 0});
  EXPECT_TRUE(Near(c->Position(), {0, 5, 0}));
  glm::quat wanted = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
  c->SetRotation(wanted);
  EXPECT_TRUE(SameRotation(c->Rotation(), wanted));
  c->SetEulerAngles({10, 20, 30});
  EXPECT_TRUE(Near(c->EulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldTransformUnlessAskedNotTo) {
  BuildChain();
  const glm::vec3 position = c->Position();
  const glm::quat rotation = c->Rotation();

  c->SetParent(nullptr);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_TRUE(Near(c->LocalPosition(), position));
  EXPECT_TRUE(Near(c->LocalScale(), {2, 2, 2}));
  EXPECT_TRUE(SameRotation(c->LocalRotation(), rotation));

  SceneObject& d = scene.CreateObject("D");
  d.SetLocalPosition({0, 1, 0});
  d.SetLocalEulerAngles({30, 0, 0});
  d.SetLocalScale(glm::vec3(0.5f));
  c->SetParent(&d);
  EXPECT_TRUE(Near(c->Position(), position));
  EXPECT_TRUE(SameRotation(c->Rotation(), rotation));
  EXPECT_TRUE(Near(c->LossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(c->LocalScale(), {4, 4, 4}));

  const glm::vec3 local = c->LocalPosition();
  c->SetParent(b, /*worldPositionStays=*/false);
  EXPECT_TRUE(Near(c->LocalPosition(), local));
  EXPECT_EQ(b->Child(0), c);
  EXPECT_EQ(d.ChildCount(), 0u);
}

TEST_F(SceneObjectTest, PathsAndSiblings) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  SceneObject& panel = scene.CreateObject("PanelHome", &canvas);
  SceneObject& base = scene.CreateObject("PanelBase", &panel);
  SceneObject& first = scene.CreateObject("ImgBaseUI", &base);
  SceneObject& second = scene.CreateObject("ImgBaseUI", &base);

  EXPECT_EQ(scene.FindByPath("Canvas/PanelHome/PanelBase/ImgBaseUI"), &first) << "first match at each step";
  EXPECT_EQ(scene.FindByPath("/Canvas/PanelHome"), &panel);
  EXPECT_EQ(scene.FindByPath("Canvas"), &canvas);
  EXPECT_EQ(scene.FindByPath("Canvas/PanelBase"), nullptr) << "a path is walked one level at a time";
  EXPECT_EQ(scene.FindByPath(""), nullptr);
  EXPECT_EQ(panel.Find("PanelBase/ImgBaseUI"), &first);
  EXPECT_EQ(panel.Find("PanelBase/Missing"), nullptr);
  EXPECT_EQ(scene.FindByName("PanelBase"), &base);
  EXPECT_EQ(second.Path(), "Canvas/PanelHome/PanelBase/ImgBaseUI");
  EXPECT_TRUE(second.IsChildOf(canvas));
  EXPECT_TRUE(canvas.IsChildOf(canvas));
  EXPECT_FALSE(canvas.IsChildOf(second));

  second.SetAsFirstSibling();
  EXPECT_EQ(second.SiblingIndex(), 0);
  EXPECT_EQ(panel.Find("PanelBase/ImgBaseUI"), &second);
  SceneObject& third = scene.CreateObject("Third", &base);
  third.SetSiblingIndex(1);
  EXPECT_EQ(base.Child(0), &second);
  EXPECT_EQ(base.Child(1), &third);
  EXPECT_EQ(base.Child(2), &first);
  second.SetAsLastSibling();
  EXPECT_EQ(base.Child(0), &third);
  EXPECT_EQ(base.Child(1), &first);
  EXPECT_EQ(base.Child(2), &second);

  // A destroyed child is skipped by lookups at once, even though it is listed until the flush.
  scene.Destroy(first);
  EXPECT_EQ(panel.Find("PanelBase/ImgBaseUI"), &second);
  EXPECT_EQ(base.ChildCount(), 3u);
  scene.FlushDestroyed();
  EXPECT_EQ(base.ChildCount(), 2u);
}

}  // namespace
}  // namespace orbix
