#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orbix {
namespace {

using Journal = std::vector<std::string>;

// Writes "tag:Hook" for every hook; optional actions run inside the hooks.
class Probe : public Component {
 public:
  Probe(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
  std::function<void()> onEnable, onDestroy;
  std::function<void(std::string_view, std::string_view)> onMessage;

 protected:
  void Awake() override { Write("Awake"); }
  void Start() override { Write("Start"); }
  void OnEnable() override {
    Write("OnEnable");
    if (onEnable) onEnable();
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override {
    Write("OnDestroy");
    if (onDestroy) onDestroy();
  }
  void OnMessage(std::string_view name, std::string_view argument) override {
    Write(std::string("Message ") + std::string(name) + "(" + std::string(argument) + ")");
    if (onMessage) onMessage(name, argument);
  }

 private:
  void Write(const std::string& hook) { _journal.push_back(_tag + ":" + hook); }
  Journal& _journal;
  std::string _tag;
};

class SceneTest : public ::testing::Test {
 protected:
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent);
    object.AddComponent<Probe>(journal, name);
    return object;
  }
  Probe& ProbeOf(SceneObject& object) { return *object.GetComponent<Probe>(); }
  Journal Take() { return std::exchange(journal, {}); }

  // Declared before the scene: closing the scene still runs OnDestroy hooks that write here.
  ObjectRegistry registry;
  Journal journal;
  Scene scene{registry};
};

TEST_F(SceneTest, DestroyDisablesTopDownThenDestroysChildrenFirstAndFreesAtTheFlush) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B", &a);
  SceneObject& d = Make("D", &b);
  SceneObject& c = Make("C", &a);
  const ObjectId aId = a.Id(), dComponent = ProbeOf(d).Id();
  bool neighbourReachable = false;
  ProbeOf(d).onDestroy = [&] { neighbourReachable = scene.Find(aId) == &a && a.GetComponent<Probe>(); };
  Take();

  scene.Destroy(a);
  EXPECT_EQ(Take(), (Journal{"A:OnDisable", "B:OnDisable", "D:OnDisable", "C:OnDisable", "D:OnDestroy",
                             "B:OnDestroy", "C:OnDestroy", "A:OnDestroy"}));
  EXPECT_TRUE(neighbourReachable) << "OnDestroy hooks see the subtree whole";
  EXPECT_TRUE(d.IsDestroyed());
  EXPECT_FALSE(c.ActiveInHierarchy());
  EXPECT_EQ(scene.Find(aId), nullptr);
  EXPECT_EQ(scene.FindComponent(dComponent), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_EQ(scene.Roots().size(), 1u) << "still listed until the flush";

  scene.Destroy(b);  // already gone: no second round of hooks
  EXPECT_TRUE(Take().empty());
  scene.FlushDestroyed();
  EXPECT_TRUE(scene.Roots().empty());
  EXPECT_EQ(registry.LiveCount(), 0u);
  EXPECT_FALSE(registry.IsAlive(aId));
}

TEST_F(SceneTest, DestroyingTheParentFromAChildsHookIsSafe) {
  SceneObject& parent = Make("P");
  SceneObject& child = Make("K", &parent);
  std::string seenAfterDestroy;
  ProbeOf(child).onMessage = [&](std::string_view, std::string_view) {
    scene.Destroy(parent);
    // Both objects must still be readable here: memory goes only at the flush.
    seenAfterDestroy = child.Parent()->Name() + "/" + child.Name() + (child.IsDestroyed() ? " destroyed" : "");
    SceneObject& late = scene.CreateObject("Late", &parent);  // goes with its parent
    EXPECT_TRUE(late.IsDestroyed());
  };
  Take();

  child.SendMessage("Ping", "1");
  EXPECT_EQ(seenAfterDestroy, "P/K destroyed");
  EXPECT_EQ(Take(), (Journal{"K:Message Ping(1)", "P:OnDisable", "K:OnDisable", "K:OnDestroy", "P:OnDestroy"}));
  scene.FlushDestroyed();
  EXPECT_TRUE(scene.Roots().empty());
  EXPECT_EQ(registry.LiveCount(), 0u);
}

TEST_F(SceneTest, DestroyWhileWalkingChildrenAndComponents) {
  SceneObject& list = scene.CreateObject("List");
  for (const char* name : {"Item0", "Item1", "Item2"}) Make(name, &list);
  // A hook that removes its neighbour component while the destroy pass walks the components.
  SceneObject& item0 = *list.Child(0);
  Probe& second = item0.AddComponent<Probe>(journal, "Item0b");
  ProbeOf(item0).onDestroy = [&] { item0.RemoveComponent(second); };
  Take();

  for (SceneObject* item : list.Children()) scene.Destroy(*item);
  EXPECT_EQ(Take(), (Journal{"Item0:OnDisable", "Item0b:OnDisable", "Item0:OnDestroy", "Item0b:OnDestroy",
                             "Item1:OnDisable", "Item1:OnDestroy", "Item2:OnDisable", "Item2:OnDestroy"}));
  EXPECT_EQ(list.Find("Item1"), nullptr);
  scene.FlushDestroyed();
  EXPECT_EQ(list.ChildCount(), 0u);
  EXPECT_EQ(registry.LiveCount(), 1u);
}

TEST_F(SceneTest, RemovedComponentIsGoneAtOnceAndFreedAtTheFlush) {
  SceneObject& object = Make("O");
  Probe& probe = ProbeOf(object);
  const ObjectId id = probe.Id();
  EXPECT_EQ(scene.FindComponent(id), &probe);
  EXPECT_EQ(scene.Find(id), nullptr) << "a component id is not an object id";
  Take();

  scene.Destroy(id);  // a component id removes just the component
  EXPECT_EQ(Take(), (Journal{"O:OnDisable", "O:OnDestroy"}));
  EXPECT_TRUE(probe.IsDestroyed());
  EXPECT_FALSE(object.IsDestroyed());
  EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(scene.FindComponent(id), nullptr);
  EXPECT_EQ(object.Components().size(), 1u);
  scene.FlushDestroyed();
  EXPECT_TRUE(object.Components().empty());

  Probe& fresh = object.GetOrAddComponent<Probe>(journal, "O2");
  EXPECT_NE(fresh.Id(), id);
  EXPECT_EQ(Take(), (Journal{"O2:Awake", "O2:OnEnable"}));
}

TEST_F(SceneTest, IdsFromOtherSubsystemsDoNotResolveAsSceneObjects) {
  int runner = 0;
  ObjectId foreign = registry.Register(&runner);
  EXPECT_EQ(scene.Find(foreign), nullptr);
  EXPECT_EQ(scene.FindComponent(foreign), nullptr);
  scene.Destroy(foreign);
  EXPECT_TRUE(registry.IsAlive(foreign));
}

TEST_F(SceneTest, ActiveStatePropagatesThroughTheHierarchy) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B", &a);
  SceneObject& c = Make("C", &b);
  EXPECT_EQ(Take(), (Journal{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "C:Awake", "C:OnEnable"}));

  b.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"B:OnDisable", "C:OnDisable"}));
  a.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"A:OnDisable"}));
  b.SetActive(true);
  EXPECT_TRUE(Take().empty()) << "still inactive through A";
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FALSE(c.ActiveInHierarchy());
  a.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"A:OnEnable", "B:OnEnable", "C:OnEnable"}));

  ProbeOf(c).SetEnabled(false);
  EXPECT_EQ(Take(), (Journal{"C:OnDisable"}));
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"A:OnDisable", "B:OnDisable", "A:OnEnable", "B:OnEnable"}));
  ProbeOf(c).SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"C:OnEnable"}));

  // Re-parenting under an inactive object disables; back under an active one enables.
  SceneObject& off = Make("Off");
  off.SetActive(false);
  Take();
  b.SetParent(&off);
  EXPECT_EQ(Take(), (Journal{"B:OnDisable", "C:OnDisable"}));
  b.SetParent(&a);
  EXPECT_EQ(Take(), (Journal{"B:OnEnable", "C:OnEnable"}));
}

TEST_F(SceneTest, HookThatDeactivatesAChildBeforeTheWalkReachesIt) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B", &a);
  a.SetActive(false);
  ProbeOf(a).onEnable = [&] { b.SetActive(false); };
  Take();
  a.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"A:OnEnable"}));
  EXPECT_FALSE(ProbeOf(b).IsActiveAndEnabled());
  b.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"B:OnEnable"}));
}

TEST_F(SceneTest, StartRunsOnceWhenFirstActiveAndEnabled) {
  SceneObject& on = Make("On");
  SceneObject& off = scene.CreateObject("Off");
  off.SetActive(false);
  off.AddComponent<Probe>(journal, "Off");
  Take();

  scene.RunStarts();
  EXPECT_EQ(Take(), (Journal{"On:Start"}));
  on.SetActive(false);
  on.SetActive(true);
  scene.RunStarts();
  EXPECT_EQ(Take(), (Journal{"On:OnDisable", "On:OnEnable"}));

  off.SetActive(true);
  scene.RunStarts();
  EXPECT_EQ(Take(), (Journal{"Off:OnEnable", "Off:Start"}));
}

TEST_F(SceneTest, MessagesReachEnabledComponentsOfTheNamedObject) {
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& receiver = Make("RuDuzCallbacks", &root);
  Probe& disabled = receiver.AddComponent<Probe>(journal, "Disabled");
  disabled.SetEnabled(false);
  receiver.SetActive(false);  // inactive objects still take native messages
  Take();

  EXPECT_TRUE(scene.SendMessage("RuDuzCallbacks", "OnKaCallback", "{\"type\":1}"));
  EXPECT_EQ(Take(), (Journal{"RuDuzCallbacks:Message OnKaCallback({\"type\":1})"}));
  EXPECT_FALSE(scene.SendMessage("Nobody", "OnKaCallback"));
}

TEST_F(SceneTest, LoadSceneKeepsPersistentRootsWithTheirChildren) {
  SceneObject& kept = Make("Kept");
  SceneObject& keptChild = Make("KeptChild", &kept);
  SceneObject& level = Make("Level");
  SceneObject& levelChild = Make("LevelChild", &level);
  scene.DontDestroyOnLoad(kept);
  scene.DontDestroyOnLoad(levelChild);  // not a root: no effect
  Take();

  scene.LoadScene();
  EXPECT_EQ(Take(), (Journal{"Level:OnDisable", "LevelChild:OnDisable", "LevelChild:OnDestroy", "Level:OnDestroy"}));
  scene.FlushDestroyed();
  EXPECT_EQ(scene.Roots(), (std::vector<SceneObject*>{&kept}));
  EXPECT_FALSE(keptChild.IsDestroyed());

  // Leaving a persistent root keeps the persistence.
  keptChild.SetParent(nullptr);
  scene.LoadScene();
  EXPECT_FALSE(keptChild.IsDestroyed());
}

}  // namespace
}  // namespace orbix
