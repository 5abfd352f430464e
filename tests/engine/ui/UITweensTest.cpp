/*
 * Runs each UI tween shortcut from a table of cases on a real node and checks three things: the
 * final value, being stopped by target id, and ending when the node is destroyed. Each case pairs
 * a function that starts a tween with one that reads the animated property back, so a single loop
 * body serves them all. Every case gets a fresh UITestWorld, whose Run call drives the tweens
 * frame by frame without an Engine.
 */
#include "engine/ui/UITweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

struct Node {
  RectTransform& rect;
  Image& image;
  Text& text;
  CanvasGroup& group;
};

struct TweenCase {
  const char* name;
  std::function<TweenHandle(TweenManager&, Node&)> start;
  std::function<float(Node&)> read;
  float expected;
};

TEST(UITweensTest, ShortcutsReachTheirEndAndDieWithTheNode) {
  const TweenCase cases[] = {
      {"fade group", [](TweenManager& t, Node& n) { return DOFade(t, n.group, 0.25f, 0.5f); },
       [](Node& n) { return n.group.Alpha(); }, 0.25f},
      {"fade image", [](TweenManager& t, Node& n) { return DOFade(t, n.image, 0.0f, 0.5f); },
       [](Node& n) { return n.image.Color().a; }, 0.0f},
      {"colour text", [](TweenManager& t, Node& n) { return DOColor(t, n.text, {0.2f, 0.4f, 0.6f, 1}, 0.5f); },
       [](Node& n) { return n.text.Color().g; }, 0.4f},
      {"fill", [](TweenManager& t, Node& n) { return DOFillAmount(t, n.image, 0.3f, 0.5f); },
       [](Node& n) { return n.image.FillAmount(); }, 0.3f},
      {"anchor pos", [](TweenManager& t, Node& n) { return DOAnchorPos(t, n.rect, {30, -40}, 0.5f); },
       [](Node& n) { return n.rect.AnchoredPosition().y; }, -40.0f},
      {"anchor pos x", [](TweenManager& t, Node& n) { return DOAnchorPosX(t, n.rect, 55, 0.5f); },
       [](Node& n) { return n.rect.AnchoredPosition().x; }, 55.0f},
      {"anchor pos y", [](TweenManager& t, Node& n) { return DOAnchorPosY(t, n.rect, 65, 0.5f); },
       [](Node& n) { return n.rect.AnchoredPosition().y; }, 65.0f},
      {"size delta", [](TweenManager& t, Node& n) { return DOSizeDelta(t, n.rect, {300, 120}, 0.5f); },
       [](Node& n) { return n.rect.SizeDelta().x; }, 300.0f},
  };
  for (const TweenCase& c : cases) {
    SCOPED_TRACE(c.name);
    orbix::testing::UITestWorld world;
    Image& image = UIControls::CreateImage(world.ui.LevelNode(0), "Img");
    SceneObject& owner = image.Owner();
    // All four references point at components of the one image object, so a tween on any of them
    // must report that object's id as its target.
    Node node{*owner.GetComponent<RectTransform>(), image, owner.AddComponent<Text>(), owner.AddComponent<CanvasGroup>()};
    TweenHandle tween = c.start(world.tweens, node);
    EXPECT_EQ(tween.Target(), owner.Id());
    // Gives 36 frames, 0.6 s in all, which is past the 0.5 s duration of every case.
    world.Run(0.6f);
    EXPECT_NEAR(c.read(node), c.expected, 1e-4f);

    // A second run is stopped by killing the node's tweens, and one on a dead node is quiet.
    TweenHandle again = c.start(world.tweens, node);
    // Exactly one is expected because the first tween has already finished and must no longer
    // count.
    EXPECT_EQ(world.tweens.KillTarget(owner.Id()), 1);
    EXPECT_FALSE(again.IsActive());
    TweenHandle orphan = c.start(world.tweens, node);
    world.scene.Destroy(owner);
    // Six frames are much shorter than the tween, so it can only have ended because its owner was
    // destroyed.
    world.Run(0.1f);
    EXPECT_FALSE(orphan.IsActive());
  }
}

}  // namespace
}  // namespace orbix
