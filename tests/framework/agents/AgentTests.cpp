/*
 * Builds small trees of card controls inside an agent host and checks how they are created,
 * sorted, laid out, sent events, disposed and animated. The cards write what happens to them into
 * one shared list of steps, so a test can compare the order of calls as well as their content.
 * Each fixture test starts with a host and one card, Top, and further cards come from the
 * registered kind that joins a view, its data and a control. The last two tests use the sorting
 * list and the dependency container without a host.
 */
#include "engine/input/EventSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/ShowHideAnimator.h"
#include "framework/agents/UIItemSortOrder.h"
#include "framework/logging/TavoLogger.h"
#include "support/framework/AgentHost.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

/// Emptied as each test starts: the tests before it in the process may have added to it.
std::vector<std::string> steps;

struct PingEventArgument : EventArgument {};
// Derived from the plain ping, so cards treat it as one, while the host still records it under its
// own type name.
struct LoudPingEventArgument : PingEventArgument {};

struct CardOptions {
    std::string Name;
    bool UseNaturalScale = false;
};

struct CardPresentation : Presentation {
    static Ui::Node Template() { return Ui::Node().Screen().CatchTouches().Set(&CardPresentation::Set, "default"); }
    // Builds on Template and sets the same field again, so the later value "natural" replaces
    // "default" and shows which template a view came from.
    static Ui::Node NaturalTemplate() { return Template().Set(&CardPresentation::Set, "natural"); }

    void UpdateLocalizations() override { ++Localizations; }
    void UpdateLayout() override { ++Layouts; }
    void Destroy() override {
        // The step is noted before the base class destroys the view.
        steps.push_back("view " + Name);
        Presentation::Destroy();
    }

    std::string Name, Set;
    int Localizations = 0, Layouts = 0;
};

struct CardAbstraction : Abstraction {
    explicit CardAbstraction(std::string name) : Name(std::move(name)) {}
    void Dispose() override { steps.push_back("data " + Name); }
    std::string Name;
};

struct ICardControl : virtual IControl, virtual IShowHideControl {};

// A generic layer between Control and CardControl, there so that a debug request can look for it
// by name without its type argument.
template <class TPresentation>
struct BaseCardControl : Control<TPresentation, CardAbstraction> {
    using Control<TPresentation, CardAbstraction>::Control;
};

struct CardControl : BaseCardControl<CardPresentation>, virtual ICardControl {
    using BaseCardControl::BaseCardControl;

    // Notes the ping, runs OnPing and only then lets the base class pass the event on. OnPing may
    // dispose this very card, so the base call must cope with a control that is already disposed.
    // Cards that set no OnPing still call it, which relies on an empty Action doing nothing.
    void Notify(EventArgument& event) override {
        if (event.Is<PingEventArgument>()) {
            steps.push_back("ping " + Abstraction->Name);
            OnPing();
        }
        Control::Notify(event);
    }
    void OnDispose() override { steps.push_back("dispose " + Abstraction->Name); }
    // Show and Hide only note the call and drop the callback, whereas the immediate forms below
    // really switch the scene object on and off.
    void Show(Action<>) override { steps.push_back("show " + Abstraction->Name); }
    void Hide(Action<>) override { steps.push_back("hide " + Abstraction->Name); }
    void ShowImmediate(Action<>) override { Presentation->GetSceneObject()->SetActive(true); }
    void HideImmediate(Action<>) override { Presentation->GetSceneObject()->SetActive(false); }

    // Asks for the interface type, since that is what the kind is registered under, and casts back
    // so that tests can reach the card's own fields. Without a sort order the new card goes on
    // top.
    CardControl* Add(std::string name, std::optional<SortOrderArgument> sortOrder = SortOrderArgument::Top()) {
        return CreateChild<ICardControl>(CardOptions{std::move(name)}, std::move(sortOrder)).As<CardControl>();
    }

    Action<> OnPing;
};

const Ui::ViewTemplate<CardPresentation> SCALED{"Presentations/Card"};
const Ui::ViewTemplate<CardPresentation> NATURAL{"Presentations/NaturalScale/Card", &CardPresentation::NaturalTemplate};

const AgentKind<ICardControl, CardOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<CardPresentation>(request, request.Options.UseNaturalScale);
    // Set before the abstraction is made, because the abstraction copies its name from the view.
    view->Name = request.Options.Name;
    return Make<CardControl>(view, Make<CardAbstraction>(view->Name), request.Parent);
});

struct Agents : testing::Test {
    // Members are initialised before this body runs, so any step noted while Top was being built
    // is dropped as well.
    Agents() { steps.clear(); }

    /// The views under the middle of the screen, top first.
    static std::vector<std::string> Hits() {
        RunFrames();
        // Each object hit must itself carry a CardPresentation, because the result of the lookup
        // is used without a check.
        return Map(EventSystem::RaycastAll({Screen::Width() / 2.0f, Screen::Height() / 2.0f}),
                   [](const RaycastResult& hit) { return hit.Target->GetComponent<CardPresentation>()->Name; });
    }

    Ref<AgentHost> Host = Make<AgentHost>();
    // Has to stay declared after Host, whose Create it calls during initialisation.
    Ref<CardControl> Top = Host->Create<ICardControl>(CardOptions{"top"}).As<CardControl>();
};

TEST_F(Agents, AGrandchildIsBuiltPlacedAndRegisteredInsideTheCall) {
    CardControl* child = Top->Add("child");
    const auto grandchild = child->CreateChild<ICardControl>(CardOptions{"grandchild", true}, std::nullopt);
    const CardPresentation& view = *grandchild.As<CardControl>()->Presentation;

    EXPECT_EQ(child->Presentation->Set, "default");
    EXPECT_EQ(view.Set, "natural");
    EXPECT_EQ(view.GetTransform()->Parent(), child->Presentation->GetTransform());
    // Orders count from 1: Top has 1, child 2 and grandchild 3, even though no sort order was
    // passed for it.
    EXPECT_EQ(view.GetSortOrder(), 3);
    EXPECT_EQ(view.Localizations, 1);
    EXPECT_EQ(view.GetHighRefreshRateManager(), Host->RefreshRate);
    EXPECT_EQ(child->GetChildren().back(), grandchild);
    // The kind expects CardOptions, and a request that brings none is refused with an exception.
    EXPECT_THROW(child->CreateChild<ICardControl>(SortOrderArgument::Top()), ArgumentOutOfRangeException);
}

TEST_F(Agents, ViewsAreHitInTheirSortOrder) {
    // From the bottom up, the three calls give top, a; then top, b, a; then top, b, c, a. Hits
    // lists the same cards from the top down.
    CardControl* a = Top->Add("a");
    CardControl* b = Top->Add("b", SortOrderArgument::Bellow(a->Presentation));
    CardControl* c = Top->Add("c", SortOrderArgument::Above(b->Presentation));
    EXPECT_THAT(Hits(), ElementsAre("a", "c", "b", "top"));

    Host->Sorting->MoveBellow(a->Presentation, c->Presentation);
    EXPECT_THAT(Hits(), ElementsAre("c", "b", "a", "top"));
    Host->Sorting->MoveAbove(a->Presentation, b->Presentation);
    // Disabling input takes c out of the hits but not out of the sorting list, so it still holds a
    // number. Once b is disposed the list is top, a, c, which gives a the order 2.
    c->Presentation->DisableInput();
    EXPECT_THAT(Hits(), ElementsAre("a", "b", "top"));

    b->Dispose();
    EXPECT_EQ(a->Presentation->GetSortOrder(), 2);
    // A view added with a forced order stays outside the numbering: the maximum remains 3, for
    // top, a and c.
    EXPECT_EQ(Top->Add("forced", SortOrderArgument::Force(500))->Presentation->GetSortOrder(), 500);
    EXPECT_EQ(Host->Sorting->MaxSortingOrder(), 3);
}

TEST_F(Agents, AnInactiveViewTakesItsSortOrderWhenItIsEnabled) {
    Top->HideImmediate({});
    SceneObject* other = SceneObject::Create<RectTransform>("Other", Host->Root);
    other->AddComponent<Canvas>();
    // Inserting at the bottom while Top is inactive pushes Top from 1 to 2. Its canvas must show
    // the new number once it is enabled again.
    Host->Sorting->InsertBottom(other->AddComponent<UIItemSortOrder>());
    Top->ShowImmediate({});
    EXPECT_EQ(other->GetComponent<Canvas>()->SortingOrder(), 1);
    EXPECT_EQ(Top->Presentation->GetComponent<Canvas>()->SortingOrder(), 2);
}

TEST_F(Agents, AViewIsLaidOutAtItsFirstFrameAndOnceForEachRotation) {
    RunFrames(3);
    EXPECT_EQ(Top->Presentation->Layouts, 1);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    // Two seconds of frames after the rotation still bring just one more layout.
    RunFor(2s);
    EXPECT_EQ(Top->Presentation->Layouts, 2);
}

TEST_F(Agents, AnEventClimbsThroughEveryAncestorOnce) {
    Top->Add("child")->Add("grandchild")->Raise(LoudPingEventArgument{});
    EXPECT_THAT(steps, ElementsAre("ping grandchild", "ping child", "ping top"));
    // The event goes on past Top and reaches the host, which sees it once.
    EXPECT_THAT(Host->EventNames, ElementsAre("LoudPingEventArgument"));
}

TEST_F(Agents, ATreeDisposedFromInsideItsOwnEventGoesInOrderAndLeavesNothing) {
    // Top gets its first frame before the count is taken, so whatever that frame creates is not
    // mistaken for a leftover of the disposed tree.
    RunFrames();
    const int before = LiveObjectCount();
    CardControl* parent = Top->Add("p");
    CardControl* leaf = parent->Add("a")->Add("leaf");
    parent->Add("b");
    // Runs while the event from leaf is still climbing. The parent is first taken out of Top and
    // then disposed twice; the second call must add no step.
    parent->OnPing = [&] {
        Top->RemoveChild(parent);
        parent->Dispose();
        parent->Dispose();
    };
    leaf->Raise(PingEventArgument{});

    // Each control notes its own disposal first, then its children go completely, in the order
    // they were added, and its view and data come last. For example, leaf is finished before the
    // view of a is destroyed.
    EXPECT_THAT(steps,
                ElementsAre("ping leaf", "ping a", "ping p", "dispose p", "dispose a", "dispose leaf", "view leaf",
                            "data leaf", "view a", "data a", "dispose b", "view b", "data b", "view p", "data p"));
    // With p cut off from Top, the event ends there: neither Top nor the host hears of it.
    EXPECT_THAT(Host->EventNames, IsEmpty());
    RunFrames(2);
    EXPECT_EQ(LiveObjectCount(), before);
}

TEST_F(Agents, ADebugRequestFindsItsControlByGenericClassAndParent) {
    CardControl* child = Top->Add("child");
    const auto ask = [&](const DebugRequest& request) { return Host->Children->HandleRequestForChildren(request); };

    // Only child has a CardControl as its parent, so Top stays visible. The class is given by its
    // generic base with the namespace, and without type arguments.
    EXPECT_TRUE(ask(DebugRequestControlSetState("QudaPlatform.BaseCardControl", "CardControl", false, true)));
    EXPECT_TRUE(child->IsHidden());
    EXPECT_TRUE(Top->IsShowing());
    const DebugAnswer status = ask(DebugRequestControlStatus("CardControl", "BaseCardControl"));
    // Two separate checks: that the request was answered, and that the answer is false because
    // child is hidden.
    EXPECT_TRUE(status && !DebugRequestResult<bool>::In(status));
    EXPECT_EQ(DebugRequestResult<Handle<IControl>>::In(ask(DebugRequestControlActiveInstance("CardControl"))),
              Top.Get());
    // Child fits both names, but it is hidden and so does not count as an active instance.
    EXPECT_FALSE(ask(DebugRequestControlActiveInstance("CardControl", "CardControl")));
    // Controls are found by their classes; the name of an interface finds nothing.
    EXPECT_FALSE(ask(DebugRequestControlStatus("ICardControl")));

    ask(DebugRequestControlSendEventArgument("CardControl", "CardControl", std::make_shared<PingEventArgument>()));
    // A hidden control still receives the event, which then climbs to Top as usual.
    EXPECT_THAT(steps, ElementsAre("ping child", "ping top"));
}

TEST_F(Agents, AShowHideAnimatorTakesHalfASecondAndCanBeReversedMidway) {
    float hidden = 0;
    auto* animator = Top->Presentation->GetSceneObject()->AddComponent<ShowHideAnimator>();
    // The sequence is one second long but is played in half that time. It is kept after finishing,
    // because the same sequence is run back and forth several times.
    animator->HideSequence = Sequence::Create(animator)
                                 .Append(Tweens::Value(animator, 0.0f, 1.0f, 1, [&](float value) { hidden = value; }))
                                 .SetAutoKill(false)
                                 .Pause();
    animator->AnimateHide([] { steps.push_back("first hide"); });
    RunFor(0.25s);
    // Reversing after 0.25 seconds needs another 0.25 to get back, so 0.3 is enough. The
    // interrupted hide does not call its callback.
    animator->AnimateShow([] { steps.push_back("shown"); });
    RunFor(0.3s);
    EXPECT_EQ(hidden, 0);

    animator->AnimateHide([] { steps.push_back("hidden"); });
    RunFor(0.45s);
    EXPECT_FALSE(Top->IsHidden());
    RunFor(1s);
    EXPECT_TRUE(Top->IsHidden());
    // With a duration of zero the end state is reached within the call, before another frame runs.
    animator->AnimateShow([] { steps.push_back("jumped"); }, 0);
    EXPECT_EQ(hidden, 0);
    EXPECT_THAT(steps, ElementsAre("shown", "hidden", "jumped"));
}

TEST_F(Agents, AnOpenFrameRateRequestAnswersEveryFrameAndATriggerOnce) {
    using enum HighRefreshRateType;
    // Asks twice in a row, because a first answer can use up a pending trigger. The braces
    // guarantee that the two calls run from left to right.
    const auto answers = [&](HighRefreshRateType kind) {
        return std::vector{Host->RefreshRate->NeedsHighRefreshRate(kind),
                           Host->RefreshRate->NeedsHighRefreshRate(kind)};
    };
    {
        const auto hold = Top->Presentation->HoldHighRefreshRate(ThreeDimensional);
        EXPECT_THAT(answers(ThreeDimensional), ElementsAre(true, true));
        EXPECT_THAT(answers(TwoDimensional), ElementsAre(true, false));
    }
    // The end of the hold leaves one last redraw pending, and the first question takes it.
    EXPECT_THAT(answers(ThreeDimensional), ElementsAre(true, false));

    // A request for the interface must not swallow the scene's pending redraw.
    Top->Presentation->TriggerHighRefreshRate(ThreeDimensional);
    Top->Presentation->BeginHighRefreshRate(TwoDimensional);
    EXPECT_THAT(answers(ThreeDimensional), ElementsAre(true, false));
    // Disposing the control closes the request opened by BeginHighRefreshRate, and here no last
    // redraw is left over.
    Top->Dispose();
    EXPECT_THAT(answers(TwoDimensional), ElementsAre(false, false));
}

/// A canvas of its own that only remembers the order it was given.
struct Layer : Object, virtual IUIPresentationSortOrder {
    void SetSortOrder(int sortOrder) override { Order = sortOrder; }
    int GetSortOrder() const override { return Order; }
    UISortingManager* GetSortingManager() const override { return nullptr; }
    int Order = -1;
};

TEST(SortingManager, NumbersItsListAnewAfterEachChangeAndAForcedOrderLastsUntilThen) {
    const LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    const auto sorting = Make<UISortingManager>();
    const auto a = Make<Layer>(), b = Make<Layer>(), c = Make<Layer>(), x = Make<Layer>(), y = Make<Layer>();
    const auto orders = [&] { return std::vector{a->Order, b->Order, c->Order, x->Order, y->Order}; };
    for (Layer* layer : {a.Get(), b.Get(), c.Get()}) sorting->Process(layer, SortOrderArgument::Top());
    sorting->InsertAt(x, 99);
    sorting->InsertAt(y, -5);
    // Positions outside the list are moved to its nearest end: 99 puts x last and -5 puts y first.
    // The list is y, a, b, c, x, numbered from 1.
    EXPECT_THAT(orders(), ElementsAre(2, 3, 4, 5, 1));
    EXPECT_EQ(sorting->GetFirstPresentationSortOrderByTypeName("Layer"), y.Get());

    sorting->ForceSortOrder(b, 40);
    // This layer is not in the list, so nothing is renumbered and the forced 40 stays.
    sorting->MoveToFront(Make<Layer>());
    EXPECT_EQ(b->Order, 40);
    EXPECT_EQ(sorting->MaxSortingOrder(), 40);
    sorting->Remove(y);
    // Removing y renumbers a, b, c, x from 1 and ends the forced order of b. The removed y is not
    // told and keeps its old 1.
    EXPECT_THAT(orders(), ElementsAre(1, 2, 3, 4, 1));

    // A canvas that went without leaving the list is dropped by the next renumbering.
    c->Destroy();
    RunFrames();
    sorting->MoveToFront(a);
    // The list is now b, x, a, numbered 1 to 3. The 3 of c is left from before it was destroyed.
    EXPECT_THAT(orders(), ElementsAre(3, 1, 3, 2, 1));

    const auto late = Make<Layer>();
    sorting->Process(late, SortOrderArgument::Bellow(nullptr));
    // With no target to go below, the layer is placed on top of the three others and a warning is
    // logged.
    EXPECT_EQ(late->Order, 4);
    EXPECT_TRUE(log.Has("UISorting Manager InsertWithOffset: targetItem is null"));
}

struct IClock {
    virtual ~IClock() = default;
};
struct Clock : Object, virtual IClock, virtual IDisposable {
    void Dispose() override { ++Disposals; }
    int Disposals = 0;
};

TEST(DependencyContainer, GoesByTheKeyTypeAndNotByTheClass) {
    const LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    const auto container = Make<DependencyContainer>();
    const auto first = Make<Clock>(), second = Make<Clock>();
    container->Bind<IClock>(first);
    container->Bind<IClock>(second);
    EXPECT_TRUE(log.Has("Type of IClock already exists in the container and will be overwritten"));
    EXPECT_EQ(container->Get<IClock>(), second.Get());
    // The bound object is a Clock, but it was bound as IClock and is found under that key alone.
    EXPECT_EQ(container->TryGet<Clock>(), nullptr);

    container->Bind<Clock>(first);
    container->Dispose();
    // Only the binding whose key type is disposable is disposed. Clock is, but IClock is not, so
    // second is left alone although its class could be disposed.
    EXPECT_EQ(first->Disposals, 1);
    EXPECT_EQ(second->Disposals, 0);
    EXPECT_THROW(container->Get<IClock>(), KeyNotFoundException);
}

} // namespace
} // namespace QudaPlatform
