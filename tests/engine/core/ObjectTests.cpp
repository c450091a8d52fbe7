/*
 * Exercises the life of engine objects together with the callbacks and events that point at them.
 * Nodes append to one static list as they are constructed and destroyed, and note what they hear
 * in a list of their own, so the tests read the outcome from those lists. Destroy and dropped
 * references take effect once frames have run, which is why frames are run before an object is
 * expected to be gone.
 */
#include "engine/core/Event.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

struct Node : Object, virtual INamed {
    std::string Name() const override { return "node"; }
    // Name() is virtual and already resolves to the override here, so a Leaf writes "construct
    // leaf" and not "construct node".
    void Construct() override { Calls.push_back("construct " + Name()); }
    void OnDestroy() override { Calls.push_back("destroy " + Name()); }
    void Hear(int value) { Heard.push_back(value); }

    static inline std::vector<std::string> Calls;
    Ref<Node> Child;
    Event<> Tapped;
    std::vector<int> Heard;
};

struct Leaf : Node {
    std::string Name() const override { return "leaf"; }
};

TEST(Object, IsConstructedWithItsOverridesAndDestroyedOnceAtTheEndOfTheFrame) {
    // The tests before it in the process may have made nodes.
    Node::Calls.clear();
    const Ref<Node> leaf = Make<Leaf>();
    const Handle<INamed> handle = leaf;
    leaf->Destroy();
    leaf->Destroy();
    EXPECT_EQ(handle->Name(), "leaf");
    RunFrames();
    // Comes after the object is gone and must add no second "destroy leaf" to the calls.
    leaf->DestroyImmediate();
    EXPECT_THAT(Node::Calls, ElementsAre("construct leaf", "destroy leaf"));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(leaf.IsAlive());
    EXPECT_THROW(handle->Name(), NullReferenceException);
}

TEST(Object, MayDestroyItselfAndItsParentInsideItsOwnEvent) {
    const int before = LiveObjectCount();
    Ref<Node> parent = Make<Node>();
    parent->Child = Make<Leaf>();
    // A plain reference, because the first handler clears the Ref that the parent holds. The
    // object must outlast the running event for the second handler to reach it.
    Node& child = *parent->Child;
    child.Tapped += [&] {
        child.DestroyImmediate();
        parent->Child = nullptr;
        std::exchange(parent, nullptr)->DestroyImmediate();
    };
    child.Tapped += [&] { child.Hear(1); };
    child.Tapped();
    EXPECT_THAT(child.Heard, ElementsAre(1));
    RunFrames();
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST(Callback, DoesNothingOnceItsOwnerIsGone) {
    Ref<Node> node = Make<Node>();
    const Action<int> method = Bind(node, &Node::Hear);
    const Callback<int(int)> lambda = Bind(node, [] { return 7; });
    method(3);
    EXPECT_THAT(node->Heard, ElementsAre(3));
    EXPECT_EQ(lambda(0), 7);
    node = nullptr;
    RunFrames();
    method(4);
    EXPECT_FALSE(method);
    // With the owner gone the lambda is not run, and the caller gets a zero in place of 7.
    EXPECT_EQ(lambda(0), 0);
}

TEST(Event, RemovesByOwnerAndMethodAndJoinsOtherEvents) {
    const auto first = Make<Node>(), second = Make<Node>();
    Event<int> event, other;
    event += Bind(first, &Node::Hear);
    other += Bind(second, &Node::Hear);
    event += other;
    event(1);
    // A fresh Bind of the same owner and method matches the one added earlier, so the value 2
    // reaches only `second`.
    event -= Bind(first, &Node::Hear);
    event(2);
    event -= other;
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_THAT(first->Heard, ElementsAre(1));
    EXPECT_THAT(second->Heard, ElementsAre(1, 2));
}

TEST(Event, IsRaisedOverASnapshot) {
    const auto leaving = Make<Node>(), joining = Make<Node>();
    Event<int> event;
    // Raised with 1, this handler removes both subscriptions of `leaving` and adds `joining`; the
    // raise under way still calls Hear on `leaving` and passes `joining` by. The change shows with
    // 2.
    event += Bind(leaving, [&] {
        event.RemoveAllOf(leaving);
        event += Bind(joining, &Node::Hear);
    });
    event += Bind(leaving, &Node::Hear);
    event(1);
    event(2);
    EXPECT_THAT(leaving->Heard, ElementsAre(1));
    EXPECT_THAT(joining->Heard, ElementsAre(2));
}

} // namespace
} // namespace Engine
