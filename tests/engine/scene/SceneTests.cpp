/*
 * Checks the life of components, scene objects, transforms and scenes by driving the frame loop by
 * hand. Recorder writes its callbacks into the shared list calls, which tests compare with the
 * expected order; Scripted instead lets a test hang its own code on a callback and shows what a
 * reference held at creation. Destroy takes effect in a frame, so tests run frames before they
 * look, while the effect of DestroyImmediate is checked straight away. Objects that are expected
 * to die are watched through handles, which then turn false.
 */
#include <gmock/gmock.h>

#include "engine/async/Routine.h"
#include "engine/scene/ActiveObjects.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "support/engine/Frames.h"

using namespace Engine;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Emptied at each test's start: the tests before it in the process may have added to it.
std::vector<std::string> calls;

// Leaves the list empty, so the next take holds only what came since this one.
std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

class Recorder : public Component {
    void OnCreate() override { calls.push_back("create"); }
    void OnEnable() override { calls.push_back("enable"); }
    void OnFirstFrame() override { calls.push_back("first"); }
    void OnFixedUpdate() override { calls.push_back("fixed"); }
    void OnUpdate() override { calls.push_back("update"); }
    void OnLateUpdate() override { calls.push_back("late"); }
    void OnBeforeRender() override { calls.push_back("render"); }
    void OnEndOfFrame() override { calls.push_back("end"); }
    void OnPause(bool) override { calls.push_back("pause"); }
    void OnDisable() override { calls.push_back("disable"); }
    void OnDestroy() override { calls.push_back("destroy"); }
};

// Overrides nothing: callbacks that the base overrides privately must still be reached through a
// derived type.
class DerivedRecorder final : public Recorder {};

struct Scripted final : Component {
    Action<> Updated, Disabled, Destroyed;
    Handle<SceneObject> Inner, Outer;
    // Written by OnCreate alone, so it tells whether Inner was already set at that moment.
    std::string InnerNameAtCreation;
    int Ticks = 0;

    // Suspends before it first counts, so Ticks is the number of times it was resumed. It has no
    // end of its own and runs until it is stopped from outside.
    Routine Tick() {
        for (;; ++Ticks) co_await NextFrame();
    }

    void OnCreate() override { InnerNameAtCreation = Inner ? Inner->Name : ""; }
    void OnUpdate() override { Updated(); }
    void OnDisable() override { Disabled(); }
    void OnDestroy() override { Destroyed(); }
    // The map turns a reference within the copied tree into the copy's counterpart and leaves one
    // to the outside as it is. InnerNameAtCreation and Ticks are not carried over, so a copy shows
    // its own values.
    void CopyFrom(const Component& original, const CopyMap& map) override {
        Inner = map(static_cast<const Scripted&>(original).Inner);
        Outer = map(static_cast<const Scripted&>(original).Outer);
    }
};

struct Furnished final : Component {
    // Adds a component and a child, so a clone that ran this on top of what was copied would have
    // two of each.
    void Construct() override {
        GetSceneObject()->AddComponent<Scripted>();
        SceneObject::Create("Fitting", GetTransform());
    }
};

struct Frame final : Transform {
    int ChildChanges = 0;
    void OnChildrenChanged() override { ++ChildChanges; }
};

Transform* Node(std::string name, Transform* parent = nullptr) {
    return SceneObject::Create(name, parent)->GetTransform();
}

TEST(Component, CallbacksComeInOrder) {
    calls.clear();
    SceneObject* object = SceneObject::Create();
    object->AddComponent<DerivedRecorder>();
    EXPECT_THAT(TakeCalls(), ElementsAre("create", "enable"));
    // 25 ms is long enough for a fixed step; the frame of 1 ms further down records none.
    FrameLoop::RunFrame(25ms);
    EXPECT_THAT(TakeCalls(), ElementsAre("first", "fixed", "update", "late", "render", "end"));
    FrameLoop::PauseChanged()(true);
    object->SetActive(false);
    RunFrames(2);
    // The two inactive frames record nothing, and neither create nor first comes a second time.
    object->SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("pause", "disable", "enable"));
    // The destruction waits until the frame's other callbacks have run, so the component still
    // gets a full update.
    object->Destroy();
    FrameLoop::RunFrame(1ms);
    EXPECT_THAT(TakeCalls(), ElementsAre("update", "late", "render", "end", "disable", "destroy"));
}

TEST(Component, WaitsForItsObjectToBeActive) {
    calls.clear();
    Transform* parent = Node("Parent");
    parent->GetSceneObject()->SetActive(false);
    // Destroyed before it was ever active, this component gets no callback at all, not even
    // destroy.
    SceneObject::Create("Never", parent)->AddComponent<Recorder>()->DestroyImmediate();
    SceneObject* child = SceneObject::Create("Child", parent);
    child->AddComponent<Recorder>()->SetEnabled(false);
    EXPECT_THAT(TakeCalls(), IsEmpty());
    // Away from the inactive parent the object becomes active. Its component is disabled, so it is
    // created but not enabled.
    child->GetTransform()->SetParent(nullptr);
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("create"));
}

TEST(Component, AThrowingCallbackIsLoggedAndTheOthersRun) {
    const LogCapture log;
    int updates = 0;
    SceneObject::Create()->AddComponent<Scripted>()->Updated = [] { throw Exception("broken"); };
    SceneObject::Create()->AddComponent<Scripted>()->Updated = [&] { ++updates; };
    RunFrames(2);
    // Two frames give two updates and two log entries: a throw neither ends the frame nor switches
    // its component off.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(log.CountOf("broken"), 2);
}

TEST(Component, MayDestroyItselfAndItsParentFromAnyCallback) {
    const LogCapture log;
    const int objectsBefore = LiveObjectCount();
    // A pointer to member picks the action that gets the handler. Updated fires in the frame
    // below; Disabled and Destroyed are first reached through DestroyImmediate, so there the
    // handler destroys an object whose destruction is already under way.
    for (const auto callback : {&Scripted::Updated, &Scripted::Disabled, &Scripted::Destroyed}) {
        const Handle<SceneObject> parent = SceneObject::Create("Parent");
        const Handle<SceneObject> child = SceneObject::Create("Child", parent->GetTransform());
        Node("Grandchild", child->GetTransform());
        child->AddComponent<Scripted>()->*callback = [=] {
            child->DestroyImmediate();
            parent->DestroyImmediate();
        };
        RunFrames(1);
        if (child) child->DestroyImmediate();
        EXPECT_FALSE(parent);
    }
    RunFrames(1);
    EXPECT_EQ(LiveObjectCount(), objectsBefore);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Component, StillReachesTheWholeTreeWhileItIsDestroyed) {
    calls.clear();
    const Handle<SceneObject> parent = SceneObject::Create("Parent");
    const Handle<SceneObject> child = SceneObject::Create("Child", parent->GetTransform());
    parent->AddComponent<Scripted>()->Destroyed = [=] { calls.push_back(child->Name); };
    child->AddComponent<Scripted>()->Destroyed = [=] { calls.push_back(parent->Name); };
    parent->DestroyImmediate();
    // The parent's handler runs first and adds the child's name; the child's then adds the
    // parent's, which is still readable.
    EXPECT_THAT(calls, ElementsAre("Child", "Parent"));
}

TEST(Component, RoutinesOutlastDisablingButNotDeactivationOrDestruction) {
    auto* component = SceneObject::Create()->AddComponent<Scripted>();
    Routine routine = component->StartRoutine(component->Tick());
    component->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(component->Ticks, 2);
    // Deactivation ends the routine at once, with no frame in between, whereas disabling the
    // component let it tick on.
    component->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(routine.IsRunning());

    component->GetSceneObject()->SetActive(true);
    routine = component->StartRoutine(component->Tick());
    component->Destroy();
    RunFrames(3);
    EXPECT_FALSE(routine.IsRunning());
}

TEST(Component, ItsDestroyTokenIsCancelledBeforeItsOnDestroy) {
    auto* component = SceneObject::Create()->AddComponent<Scripted>();
    const CancellationToken token = component->DestroyCancellationToken();
    bool cancelledFirst = false;
    component->Destroyed = [&] { cancelledFirst = token.IsCancellationRequested(); };
    // The hour does not pass in this test, so only the token can end the wait.
    const Task<> waiting = Delay(1h, token);
    component->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(token.IsCancellationRequested());
    component->GetSceneObject()->DestroyImmediate();
    EXPECT_TRUE(cancelledFirst);
    EXPECT_EQ(waiting.Status(), TaskStatus::Canceled);
}

TEST(SceneObject, SearchesSkipInactiveObjectsUnlessAsked) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* hidden = SceneObject::Create("Hidden", root->GetTransform());
    auto* first = SceneObject::Create("Leaf", hidden->GetTransform())->AddComponent<Scripted>();
    auto* second = root->AddComponent<Scripted>();
    // A path may begin at any depth unless a single leading slash ties it to a root, and Hidden is
    // not one.
    EXPECT_EQ(SceneObject::Find("Hidden/Leaf"), first->GetSceneObject());
    EXPECT_EQ(SceneObject::Find("//Leaf"), first->GetSceneObject());
    EXPECT_EQ(SceneObject::Find("/Root/Hidden/Leaf"), first->GetSceneObject());
    EXPECT_EQ(SceneObject::Find("/Hidden/Leaf"), nullptr);
    EXPECT_EQ(SceneObject::Find("//"), nullptr);
    const auto visited = [] {
        std::vector<std::string> names;
        ForEachActiveObject([&](SceneObject& object) { names.push_back(object.Name); });
        return names;
    };
    EXPECT_THAT(visited(), ElementsAre("Root", "Hidden", "Leaf")) << "each object once, whatever it holds";
    hidden->SetActive(false);
    EXPECT_THAT(visited(), ElementsAre("Root"));

    EXPECT_THAT(root->GetComponentsInChildren<Scripted>(), ElementsAre(second));
    EXPECT_THAT(root->GetComponentsInChildren<Scripted>(true), ElementsAre(second, first));
    // This search lists components in the order they were added, while the one from the root
    // follows the tree and gives the reverse.
    EXPECT_THAT(FindComponents<Scripted>(true), ElementsAre(first, second));
    EXPECT_EQ(hidden->GetComponentInParent<Scripted>(), second);
    // The search by name passes over the inactive branch; the one from a transform does not.
    EXPECT_EQ(SceneObject::Find("Leaf"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find("Hidden/Leaf"), first->GetTransform());
}

TEST(SceneObject, ACloneRemapsInnerReferencesBeforeItIsCreated) {
    const Ref<SceneObject> prototype = SceneObject::CreatePrototype("Model");
    prototype->AddComponent<Furnished>();
    auto* original = prototype->GetComponent<Scripted>();
    original->Inner = prototype->GetTransform()->GetChild(0)->GetSceneObject();
    original->Outer = SceneObject::Create("Outside");
    original->Inner->GetTransform()->SetLocalPosition(Vector3::Up);

    const Scripted* copy = CloneObjectOf(original);
    EXPECT_EQ(copy->ObjectName(), "Model(Clone)");
    // One Scripted and one child: Construct added nothing on top of what was copied.
    EXPECT_EQ(copy->GetComponents<Scripted>().size(), 1u);
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(copy->Inner->GetTransform(), copy->GetTransform()->GetChild(0));
    EXPECT_EQ(copy->Inner->GetTransform()->Position(), Vector3::Up);
    EXPECT_EQ(copy->Outer.Get(), original->Outer.Get());
    // The copy's OnCreate could read this name only because Inner had been mapped before it ran.
    EXPECT_EQ(copy->InnerNameAtCreation, "Fitting");
    EXPECT_EQ(original->InnerNameAtCreation, "");
}

TEST(ObjectTemplate, WiresFieldsBeforeCreationAndIsListedByFolder) {
    const auto build = [](SceneObject& root) {
        auto* scripted = root.AddComponent<Scripted>();
        scripted->Inner = SceneObject::Create("Label", root.GetTransform());
    };
    const RegisteredTemplate deep{"Kit/A/Panel", build};
    const RegisteredTemplate panel{"Kit/Panel", build, TypeOf<Scripted>()};
    const RegisteredTemplate other{"Kitchen/Panel", build};
    // Kitchen merely shares its first letters with Kit. The folder's own template comes before the
    // one in its subfolder, although it was registered later and its path sorts after it.
    EXPECT_THAT(ObjectTemplate::InFolder("Kit"), ElementsAre(&panel, &deep));

    const auto* instance = ObjectTemplate::Get("Kit/Panel").Instantiate<Scripted>();
    EXPECT_EQ(instance->ObjectName(), "Panel(Clone)");
    EXPECT_EQ(instance->InnerNameAtCreation, "Label");
}

TEST(Transform, WorldPoseAndStampFollowEveryAncestor) {
    Transform* root = Node("Root");
    Transform* leaf = Node("Leaf", Node("Middle", root));
    leaf->SetLocalPosition(Vector3::Forward);
    const auto stamp = leaf->ChangeStamp();
    // Setting the value that is already there is no change, so the leaf's stamp stays.
    root->SetLocalScale(Vector3::One);
    EXPECT_EQ(leaf->ChangeStamp(), stamp);

    root->SetLocalScale({2, 2, 2});
    root->SetEulerAngles({0, 90, 0});
    EXPECT_NE(leaf->ChangeStamp(), stamp);
    // The leaf's (0, 0, 1) is doubled and turned about y onto x. The way back from (4, 0, 0) takes
    // off 2, turns the rest to (0, 0, 2) and halves it to (0, 0, 1).
    EXPECT_EQ(leaf->Position(), Vector3(2, 0, 0));
    EXPECT_EQ(leaf->InverseTransformPoint({4, 0, 0}), Vector3::Forward);
    EXPECT_THROW(root->SetParent(leaf), InvalidOperationException);
}

TEST(Transform, ReparentingKeepsTheWorldPoseWithoutDrift) {
    Transform* home = Node("Home");
    home->SetPositionAndRotation({0.3f, 1.7f, -4.1f}, Quaternion::Euler(11, 47, 83));
    Transform* away = Node("Away");
    away->SetPositionAndRotation({91.3f, -7.7f, 13.9f}, Quaternion::Euler(203, 17, 59));
    // The scale is uniform: under unequal scales a turned child would need shear to keep its world
    // pose, which position, rotation and scale cannot express.
    away->SetLocalScale({0.7f, 0.7f, 0.7f});
    Transform* brick = Node("Brick", home);
    brick->SetLocalPosition({1.1f, 2.2f, 3.3f});
    const Vector3 position = brick->Position();

    for (int trip = 0; trip < 1000; ++trip) {
        brick->SetParent(away);
        brick->SetParent(home);
    }
    EXPECT_TRUE(brick->Position().Equals(position));
    // After 2000 changes of parent the local position is back at the values first set; rounding
    // errors must not add up.
    EXPECT_EQ(brick->LocalPosition(), Vector3(1.1f, 2.2f, 3.3f));
    EXPECT_TRUE(brick->LocalScale().Equals(Vector3::One));

    // False keeps the local values instead, so the brick moves in the world.
    brick->SetParent(away, false);
    EXPECT_EQ(brick->Position(), away->TransformPoint(brick->LocalPosition()));
}

TEST(Transform, ASubclassTakesOverPlaceAndChildren) {
    Transform* root = Node("Root");
    const Handle<Transform> plain = Node("Panel", root);
    Transform* last = Node("Last", root);
    Transform* child = Node("Child", plain);
    plain->SetLocalPosition(Vector3::Up);

    // The Frame replaces the plain transform, whose handle turns false, and stands in its place
    // before Last. The child has no offset of its own, so finding it at Up shows that the local
    // position was taken over too.
    Frame* frame = plain->GetSceneObject()->AddComponent<Frame>();
    EXPECT_FALSE(plain);
    EXPECT_THAT(root->Children(), ElementsAre(frame, last));
    EXPECT_EQ(child->Position(), Vector3::Up);

    last->SetParent(frame);
    last->SetAsFirstSibling();
    child->GetSceneObject()->DestroyImmediate();
    // Last arrives, Last moves to the front, Child is destroyed: three changes. Taking over Child
    // is not counted.
    EXPECT_EQ(frame->ChildChanges, 3);
    EXPECT_NE(dynamic_cast<Frame*>(frame->GetSceneObject()->Clone()->GetTransform()), nullptr);
}

TEST(Scene, UnloadingTakesItsObjectsButNotTheLastingOnes) {
    const Handle<SceneObject> first = SceneObject::Create("First");
    const Handle<SceneObject> lasting = SceneObject::Create("Lasting");
    Scene::KeepAcrossLoads(lasting);

    // What the callback creates belongs to the new scene, though an additive load leaves the
    // active scene as it was.
    Scene* extra = Scene::Load("Extra", SceneLoadMode::Additive, [] { SceneObject::Create("Filled"); });
    EXPECT_EQ(SceneObject::Find("Filled")->GetScene(), extra);
    EXPECT_EQ(Scene::Active(), first->GetScene());

    // A single load unloads both scenes before it, yet the lasting object is still listed among
    // the roots.
    Scene* next = Scene::Load("Next", SceneLoadMode::Single);
    EXPECT_THAT(Scene::All(), ElementsAre(next));
    EXPECT_THAT(Scene::AllRoots(), ElementsAre(lasting.Get()));
    EXPECT_FALSE(first);
    // It would last into the tests after this one.
    lasting->DestroyImmediate();
}

} // namespace
