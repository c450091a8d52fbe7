/*
 * Runs the real launcher screens through LauncherStateManager and checks when the old one goes,
 * from which side the new one enters and which requests are dropped. The fixture gives the manager
 * a recording view, the launcher's data and a bare parent control that holds the live screens. A
 * switch goes on over frames after SwitchState returns, so a test starts one, runs time for part
 * or all of the half-second slide, and then reads the state.
 */
#include "co-building/launcher/LauncherAbstraction.h"
#include "co-building/launcher/LauncherStateManager.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/launcher/pre-lobby/IPreLobbyControl.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/ui/RectTransform.h"
#include "support/services/ServicesHost.h"

// The real screens, switched under a plain parent control and a launcher view that records the sheet contents.

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Type = LauncherState::Type;

class FrameView final : public Object, public virtual ILauncherPresentation {
public:
    Handle<RectTransform> Frame;
    // In order of arrival, null included. These plain pointers keep no content alive.
    std::vector<LauncherSheetContent*> Sheets;

    RectTransform* GetRectTransform() const override { return Frame; }
    RectTransform* GetElementsTransform() const override { return Frame; }
    void ToggleElements(bool) override {}
    void ToggleDevButton(bool) override {}
    void SetBackButtonInteractable(bool) override {}
    void SetBackButtonAction(Action<>) override {}
    void EnableFallingBricksEffect(bool) override {}
    void SetBackgroundImageProperties(const std::optional<LauncherBackgroundOptions>&) override {}
    ILocalizationService* GetLocalization() const override { return nullptr; }
    void SetBricksEffectColor(Color, Color) override {}
    void SetSheetContent(LauncherSheetContent* content) override { Sheets.push_back(content); }
};

struct ParentOptions {};
struct ParentView : Presentation {
    static Ui::Node Template() { return Ui::Node().Screen(); }
};
struct IParentControl : virtual IControl {};
struct ParentControl final : Control<ParentView, Abstraction>, virtual IParentControl {
    using Control::Control;
};
const Ui::ViewTemplate<ParentView> PARENT_VIEW{"Presentations/CoBuilding/Tests/LauncherParent"};
const AgentKind<IParentControl, ParentOptions, VarnelAgentFactory> PARENT([](VarnelAgentFactory& factory,
                                                                             auto& request) {
    return Make<ParentControl>(factory.View<ParentView>(request), Make<Abstraction>(), request.Parent);
});

struct LauncherStateManagerTest : testing::Test {
    // The order counts: the new factory is in the host before Create asks for the parent, whose
    // creator takes a VarnelAgentFactory, and View has its Frame before the state manager is given
    // it. The manager gets plain pointers, which the fixture's members keep valid.
    LauncherStateManagerTest() {
        const Ref<AgentFactory> platform = Host->Factory;
        Host->Factory = Make<VarnelAgentFactory>(*platform);
        View->Frame = Host->Root;
        LauncherControlCreateOptions options;
        options.FranchiseManager = Themes;
        Data = Make<LauncherAbstraction>(options);
        Parent = Host->Create<IParentControl>(ParentOptions{});
        States = Make<LauncherStateManager>(View.Get(), Data.Get(), dynamic_cast<ControlBase*>(Parent.Get()));
    }

    // Screens are made as children of Parent, so an old one that was left behind would be counted
    // beside the new one.
    int LiveScreens() const { return static_cast<int>(dynamic_cast<ControlBase*>(Parent.Get())->GetChildren().size()); }
    // Tells the side by the left anchor of the screen's elements: above 0 they are right of their
    // place, below 0 left of it, and at 0 they rest. Neither cast is checked, so the screen must
    // not be null.
    static float EnteringFrom(IBaseLauncherScreenControl* screen) {
        auto* base = dynamic_cast<ControlBase*>(screen);
        auto* view = dynamic_cast<BaseLauncherScreenPresentation*>(base->GetUIPresentationSortOrder());
        return view->GetElementsTransform()->AnchorMin().x;
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    Ref<FrameView> View = Make<FrameView>();
    Ref<LauncherAbstraction> Data;
    Ref<IParentControl> Parent;
    Ref<LauncherStateManager> States;
};

// With no screen to take away, the hide callback still runs, with null and before the show
// callback. The switch counts as over when SwitchState returns, though the slide goes on.
TEST_F(LauncherStateManagerTest, TheFirstSwitchHandsOverTheSheetBeforeTheScreenSlidesIn) {
    std::vector<std::string> order;
    LauncherState state(Type::HostOrJoin);
    state.OnOldStateHide = [&](IBaseLauncherScreenControl* old) { order.push_back(old ? "old" : "no old"); };
    state.OnShow = [&](IBaseLauncherScreenControl*) { order.push_back("shown"); };
    States->SwitchState(state);
    EXPECT_EQ(View->Sheets.size(), 1u);
    EXPECT_NE(View->Sheets.front(), nullptr);
    EXPECT_FALSE(States->IsSwitchingState());
    EXPECT_TRUE(States->IsInState(Type::HostOrJoin));
    RunFor(0.55s);
    EXPECT_EQ(order, (std::vector<std::string>{"no old", "shown"}));
    EXPECT_TRUE(States->GetCurrentAgent()->IsShowing());
}

TEST_F(LauncherStateManagerTest, ForwardComesFromTheRightAndBackFromTheLeftInHalfASecond) {
    States->SwitchState(Type::HostOrJoin, false);
    RunFor(0.6s);
    struct Case {
        Type type;
        bool back;
        float side;
    };
    // The second case goes back from the screen that the first one opened, so their order matters.
    // The factor side folds both directions into one check: a screen entering at -0.9 gives -0.9 *
    // -1 = 0.9, which passes 0.5.
    for (const Case& c : {Case{Type::PartyCodeInput, false, 1}, Case{Type::HostOrJoin, true, -1}}) {
        States->SwitchState(c.type, c.back);
        EXPECT_EQ(LiveScreens(), 1) << "a shorthand switch hides the old screen at once";
        RunFrames(1);
        IBaseLauncherScreenControl* screen = States->GetCurrentAgent();
        EXPECT_GT(EnteringFrom(screen) * c.side, 0.5f);
        RunFor(0.25s);
        EXPECT_TRUE(screen->IsShowing());
        EXPECT_NE(EnteringFrom(screen), 0) << "still on its way";
        RunFor(0.3s);
        EXPECT_EQ(EnteringFrom(screen), 0);
    }
}

TEST_F(LauncherStateManagerTest, RequestsDuringASwitchOrForTheCurrentTypeAreDropped) {
    States->SwitchState(Type::HostOrJoin, false);
    RunFor(0.6s);
    States->SwitchState(LauncherState(Type::PreLobby));
    // Stays false for the 1.2 s that follow, so a dropped request is not kept for later either.
    bool ran = false;
    States->SwitchState(LauncherState(Type::PartyCodeInput, true, true, [&](auto*) { ran = true; }));
    RunFor(0.6s);
    States->SwitchState(Type::PreLobby, false);
    RunFor(0.6s);
    EXPECT_FALSE(ran);
    EXPECT_EQ(LiveScreens(), 1);
    EXPECT_NE(States->TryGetCurrentAgentAs<IPreLobbyControl>(), nullptr);
}

TEST_F(LauncherStateManagerTest, AForcedSwitchCancelsTheOneItInterruptsAndLeavesOneScreen) {
    States->SwitchState(Type::HostOrJoin, false);
    RunFor(0.6s);
    bool interruptedHid = false;
    LauncherState animated(Type::PreLobby);
    animated.OnOldStateHide = [&](auto*) { interruptedHid = true; };
    States->SwitchState(animated);
    RunFor(0.2s);
    EXPECT_NE(States->TryGetCurrentAgentAs<IHostOrJoinControl>(), nullptr) << "the outgoing screen is current still";
    // HostOrJoin is still the current type and a switch is running, so without the force flag
    // either rule of the test above would drop this request.
    States->SwitchState(LauncherState(Type::HostOrJoin, false), true);
    EXPECT_EQ(LiveScreens(), 1);
    // Long enough for the interrupted switch to have run its hide callback, had it not been
    // cancelled.
    RunFor(1s);
    EXPECT_EQ(LiveScreens(), 1);
    EXPECT_FALSE(interruptedHid);
    EXPECT_FALSE(States->IsSwitchingState());
    EXPECT_NE(States->TryGetCurrentAgentAs<IHostOrJoinControl>(), nullptr);
    EXPECT_TRUE(States->GetCurrentAgent()->IsShowing());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
