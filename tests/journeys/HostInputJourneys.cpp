#include "support/host/Journey.h"

#include "agents/alignment/AlignmentElementsPresentation.h"
#include "agents/bag/BagVisualizerPresentation.h"
#include "agents/choice-moment/ChoiceMomentPresentation.h"
#include "agents/element-list/ElementListPresentation.h"
#include "agents/loading-screen/LoadingScreenPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/tutorial/TutorialPresentation.h"
#include "framework/agents/ShowHideAnimator.h"
#include "single-user/choose-your-path/ChooseYourPathPresentation.h"

#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Widgets.h"
#include "host/EntryPoint.h"
#include "host/driver/Tour.h"
#include "services/events/PlatformDebugRequests.h"
#include "support/engine/Gestures.h"
#include "timeline/data/BiStep.h"

#include <optional>
#include <tuple>

namespace Testing {
namespace {

using namespace Engine;

using QudaHostApp::Tour;

/// The step that the screen shows, as the debug requests tell it.
Handle<QudaPlatform::BiStep> ShownStep() {
    using namespace QudaPlatform;
    return DebugRequestResult<Handle<BiStep>>::In(
        Require(EntryPoint::DebugRequestHandler()).HandleDebugRequest(DebugRequestCurrentStepInfo()));
}

bool IsTappable(const char* name) { return ScreenSearch::FindTappable(name) != nullptr; }

/// The middle of the object lies on the screen: what slides off it, as a step's top row does under the full-screen
/// parts, is not.
bool IsOnScreen(const char* name) {
    const SceneObject* object = ScreenSearch::FindTappable(name);
    const Vector2 middle = object ? ScreenSearch::CenterOf(object) : Vector2{-1, -1};
    return middle.x >= 0 && middle.y >= 0 && middle.x < Screen::Width() && middle.y < Screen::Height();
}

/// Where the middle of the tappable object stands; empty without it.
std::optional<Vector2> MiddleOf(const char* name) {
    const SceneObject* object = ScreenSearch::FindTappable(name);
    return object ? std::optional(ScreenSearch::CenterOf(object)) : std::nullopt;
}

class HostInput : public Journey {
protected:
    /// Whether the step's parts fill the screen, once their panel has ended a change of state, with where the step's
    /// close button stands and whether the experience is leaving; empty while the panel changes.
    std::optional<std::tuple<bool, std::optional<Vector2>, int>> StepAsItStands() {
        const auto* panel = FindComponent<QudaPlatform::ElementOverviewPresentation>();
        if (panel && panel->IsInStateTransition()) return std::nullopt;
        return std::tuple(panel && panel->IsWiderThanHalf(), MiddleOf("TimelineView_CloseButtonId"),
                          CountOf("OnExitQuda"));
    }
    /// The workshop's opening film, closed by the back key as by its X once the X has come in whole, and the hub as it
    /// builds itself.
    void CloseTheOpeningFilmByTheBackKey() {
        Host().WaitFor("OnHideLoadingScreen");
        ComesToRest([] { return AsDrawn("CloseButton"); }, "the film's close button");
        Host().Key("Escape");
        // Long before the film would end by itself.
        Host().Wait(1);
        EXPECT_FALSE(IsTappable("CloseButton")) << "the film stayed";
        Host().WaitUntil([] { return IsTappable("HomeButton"); }, "the hub after the film");
    }
    /// Until the step that the screen shows and its parts panel have stood still.
    void StepComesToRest(const std::string& what) {
        ComesToRest(
            [&] {
                auto step = StepAsItStands();
                return step ? std::optional(std::pair(*step, ShownStep())) : std::nullopt;
            },
            what);
    }
};

/// Notes how hard the device was pulled in each frame.
struct Accelerometer final : Component {
    std::vector<float> Readings;

    void OnUpdate() override { Readings.push_back(Input::Acceleration().Magnitude()); }
};

TEST_F(HostInput, AShakeInTheScriptIsFeltInUnitsOfG) {
    Host();
    auto* accelerometer = SceneObject::Create("Accelerometer")->AddComponent<Accelerometer>();
    Play("wait 0.1\nshake 0.5");
    const std::vector<float> readings = accelerometer->Readings;
    accelerometer->GetSceneObject()->Destroy();
    ASSERT_GT(readings.size(), 30u);
    EXPECT_FLOAT_EQ(readings.front(), 1);
    EXPECT_GT(std::ranges::count_if(readings, [](float pull) { return pull > 2; }), 25);
    EXPECT_FLOAT_EQ(readings.back(), 1);
}

/// Counts the presses of the back key, and leaves the screen at the one that it waits for, if any.
struct LeavesAtAPress final : Component {
    int LeavesAt = 0;
    int Presses = 0;

    void OnUpdate() override {
        if (Input::GetKeyDown(KeyCode::Escape) && ++Presses == LeavesAt) GetSceneObject()->SetActive(false);
    }
};

// A script's key is pressed while something stays, once the screen stands still before each press and after the last,
// up to five times: what the fifth press took away has gone, and what stays through it is named.
TEST_F(HostInput, AKeyWhileSomethingStaysIsPressedUntilItHasGone) {
    Host();
    EventSystem* touches = EventSystem::Create();
    const struct {
        int LeavesAt;
        int Presses;
        bool Stays;
    } cases[] = {{1, 1, false}, {5, 5, false}, {0, 5, true}};
    for (const auto& [leavesAt, presses, stays] : cases) {
        Handle<LeavesAtAPress> door;
        SceneObject* view =
            Ui::Node("Sheet")
                .Screen()
                .Children({Ui::Box("Door", Color::Red).Size(120, 80).With<Button, LeavesAtAPress>().Into(door)})
                .Build();
        door->LeavesAt = leavesAt;
        std::string error;
        try {
            Play("key-while Escape Door");
        } catch (const QudaHostApp::HostError& thrown) {
            error = thrown.what();
        }
        EXPECT_EQ(door->Presses, presses) << "leaving at press " << leavesAt;
        EXPECT_EQ(error, stays ? "script line 1: 'Door' stayed through 5 presses of Escape" : "")
            << "leaving at press " << leavesAt;
        view->Destroy();
    }
    touches->GetSceneObject()->Destroy();
}

TEST_F(HostInput, TextTypedOnTheHostsKeyboardReachesTheFieldInFocus) {
    Host();
    // Before an experience starts, nothing hands out touches.
    EventSystem* touches = EventSystem::Create();
    Handle<InputField> field;
    SceneObject* view =
        Ui::Node("Form").Screen().Children({Ui::TextBox("Search", "Part number").Size(300, 40).Into(field)}).Build();
    std::vector<std::string> ends;
    field->OnEndEdit += [&](const std::string& text) { ends.push_back(text); };
    Play("tap Search\ntype Zoë 3001\nkey Backspace\nkey Return\ntype 7");
    EXPECT_EQ(ends, std::vector<std::string>{"Zoë 300"});
    EXPECT_EQ(field->GetText(), "Zoë 300");
    view->Destroy();
    touches->GetSceneObject()->Destroy();
}

TEST_F(HostInput, TheBackKeyGoesBackWhereverTheScreenHasABackButton) {
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");

    // From the step back to the cards, with a step built so that there is something to start over.
    Host().Tap("PathCard Car");
    BuildPastTheFirstStep();
    StepComesToRest("the built step");
    Play("key Escape");
    Host().WaitUntil([&] { return IsTappable("PathCard Car"); }, "the cards again");

    // Out of the reset mode.
    Host().Tap("CYPResetProgressButton");
    Host().WaitForObject("CYPResetAllProgressButton");
    Play("key Escape");
    Host().WaitUntil([&] { return IsTappable("CYPResetProgressButton"); }, "the cards' own top row");

    // Not through a popup: the press closes it, as its close button does, and goes no further.
    Host().Tap("CYPResetProgressButton");
    Host().Tap("CYPResetAllProgressButton");
    Host().WaitForObject("PrimaryButton");
    Play("key Escape");
    // Until the popup, the reset mode under it and the experience have stood as the press left them.
    ComesToRest(
        [&] {
            return std::tuple(Host().Has("PrimaryButton"), AsDrawn("CYPResetAllProgressButton"), CountOf("OnExitQuda"));
        },
        "the screen after the popup");
    EXPECT_FALSE(Host().Has("PrimaryButton"));
    EXPECT_TRUE(Host().Has("CYPResetAllProgressButton")) << "the press left the reset mode too";
    EXPECT_EQ(CountOf("OnExitQuda"), 0);

    // And from the cards, out of the reset mode first, out of the experience.
    Play("key Escape");
    Host().WaitUntil([&] { return IsTappable("CYPResetProgressButton"); }, "the cards' own top row");
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyLeavesAPathsDetailsAndThenTheHub) {
    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press that closed the film left the hub too";
    Host().Tap("Hotspot Workshop");
    // Until the details have come in and the cameras have ended their swing to the path.
    ComesToRest(
        [] {
            const auto back = AsDrawn("DetailsBackButton");
            return back ? std::optional(std::pair(*back, CameraPoses())) : std::nullopt;
        },
        "the path's details");
    Play("key Escape");
    Host().WaitUntil([] { return ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub's home button");
    EXPECT_FALSE(Host().Has("DetailsBackButton"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "one press went back twice";
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyClosesTheSmallPartsWarningAndThenLeavesTheAnimalsHub) {
    Start(Sku::ANIMALS_IN_HUB);
    // The duck, at the left of the model selection.
    Host().WaitForObject("SelectionHomeButton");
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X / 4, Host().ScreenSize().Y / 2});
    Host().WaitForObject("BuildButton");
    Host().WaitForObject("CloseWarning");
    Play("key Escape");
    ComesToRest([&] { return std::tuple(Host().Has("CloseWarning"), AsDrawn("HomeButton"), CountOf("OnExitQuda")); },
                "the hub after the warning");
    EXPECT_FALSE(Host().Has("CloseWarning"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press that closed the warning left the hub too";
    Host().WaitUntil([] { return ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub's home button");
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyClosesTheSmallPartsWarningAndThenLeavesTheAnimalsModelSelection) {
    // The road of a child who has never chosen an animal: the warning stands over the model selection.
    Start(Sku::ANIMALS_IN_HUB);
    Play("wait-for OnHideLoadingScreen");
    Host().WaitForObject("CloseWarning");
    Host().WaitForObject("SelectionHomeButton");
    Play("key Escape");
    ComesToRest(
        [&] { return std::tuple(Host().Has("CloseWarning"), AsDrawn("SelectionHomeButton"), CountOf("OnExitQuda")); },
        "the model selection after the warning");
    EXPECT_FALSE(Host().Has("CloseWarning"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press that closed the warning left the model selection too";
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyOverAPopupOnTheLoadingScreenClosesThePopupAndGoesNoFurther) {
    Host().Start({"123"});
    Play("wait-for OnLoadingError");
    // Until the popup that tells of the error has come in whole.
    ComesToRest([] { return AsDrawn("PrimaryButton"); }, "the popup");
    auto* loading = FindComponent<QudaPlatform::LoadingScreenPresentation>();
    ASSERT_NE(loading, nullptr);
    int backs = 0;
    loading->BackButtonClicked += [&] { ++backs; };
    Play("key Escape\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(backs, 0) << "the press that closed the popup went back on the loading screen too";
}

// What the cards' top row and a first step open over them closes with the back key, as with its own close or back
// button, a layer a press: the settings, the parts list and one part of it, and the full-screen parts of a step,
// which shrink to the panel rather than leave the step by the close button that has slid off the screen.
TEST_F(HostInput, TheBackKeyClosesTheSettingsThePartsListAPartAndTheFullScreenParts) {
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");

    Host().Tap("CYPSettingsButton");
    ComesToRest([] { return AsDrawn("SoundButton"); }, "the settings");
    Play("key Escape");
    Host().WaitUntil([&] { return IsTappable("CYPSettingsButton"); }, "the cards after the settings");

    Host().Tap("ElementListButton");
    ComesToRest([] { return AsDrawn("Support"); }, "the parts list");
    // The big red brick, in the middle of the list's first row.
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * 0.42f, Host().ScreenSize().Y * 0.36f});
    ComesToRest([] { return AsDrawn("Copy"); }, "the part's view");
    Play("key Escape");
    ComesToRest([&] { return std::tuple(Host().Has("Copy"), AsDrawn("Support"), CountOf("OnExitQuda")); },
                "the parts list after the part");
    EXPECT_FALSE(Host().Has("Copy")) << "the part's view stayed";
    EXPECT_TRUE(IsTappable("Support")) << "the press left the parts list too";
    Play("key Escape");
    Host().WaitUntil([&] { return IsTappable("PathCard Car"); }, "the cards after the parts list");

    // The first step opens its parts full screen, with the top row out of sight.
    Host().Tap("PathCard Car");
    StepComesToRest("the path's opening");
    Play("tap NextButton");
    // They stand at the side a while before they grow to fill the screen.
    ComesToRest(
        [&] {
            auto seen = StepAsItStands();
            return seen && std::get<0>(*seen) ? seen : std::nullopt;
        },
        "the first step's parts filling the screen");
    ASSERT_FALSE(IsOnScreen("TimelineView_CloseButtonId")) << "the parts are not full screen";
    Play("key Escape");
    ComesToRest([&] { return StepAsItStands(); }, "the step after the press");
    EXPECT_TRUE(Host().Has("TimelineView(Clone)")) << "the press left the step";
    EXPECT_TRUE(IsOnScreen("TimelineView_CloseButtonId")) << "the parts stayed full screen";
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The back key shrinks a step's parts to the panel while they grow to fill the screen as well as once they fill it, on
// the first step as on those after it, early in the growth and late: the step's close button, on its way off the
// screen, heard the press and left the build.
class BackKeyOnGrowingParts : public HostInput, public testing::WithParamInterface<bool> {
protected:
    BackKeyOnGrowingParts() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }
};

INSTANTIATE_TEST_SUITE_P(, BackKeyOnGrowingParts, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(BackKeyOnGrowingParts, ShrinksThemToTheStepOnTheFirstStepAsOnTheNext) {
    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    // Past the whole model and through the bag to the first step.
    Play("tap Hotspot Machine/Enabled\ntap BuildButton\nwait 8\ntap NextButton\nwait 8\ntap NextButton");
    auto* panel = FindComponent<QudaPlatform::ElementOverviewPresentation>();
    ASSERT_NE(panel, nullptr);
    // The share of the screen that the panel covers, and whether it has just grown; kept apart from the test's frame,
    // since the panel reports until it goes.
    struct Growth {
        float Share = 0;
        bool Grows = false;
    };
    const auto growth = std::make_shared<Growth>();
    panel->OnContentResize += [growth](float share) {
        growth->Grows = share > growth->Share;
        growth->Share = share;
    };
    const struct {
        const char* Step;
        float From, To;
    } presses[] = {{"first", 0.15f, 0.45f}, {"second", 0.6f, 0.9f}};
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string("the ") + press.Step + " step");
        Host().WaitUntil(
            [&] {
                return panel->IsInStateTransition() && growth->Grows && growth->Share > press.From &&
                       growth->Share < press.To;
            },
            "the parts growing to fill the screen", 20);
        const Handle<QudaPlatform::BiStep> shown = ShownStep();
        Play("key Escape");
        ComesToRest([&] { return StepAsItStands(); }, "the step after the press");
        ASSERT_TRUE(Host().Has("TimelineView(Clone)")) << "the press left the build";
        EXPECT_EQ(ShownStep(), shown);
        EXPECT_TRUE(IsOnScreen("TimelineView_CloseButtonId")) << "the parts stayed full screen";
        Picture(std::string("back-key-growing-parts-") + press.Step + (GetParam() ? "-tablet" : "-phone"));
        Play("tap NextButton");
    }
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The step's top row slides off the screen as a bag comes up and stays off while it shows: the back key, pressed as
// the row slides and while it is gone, leaves the bag up and the build open. Its close button, out of sight, heard the
// press and left the build.
class BackKeyOverTheBag : public HostInput, public testing::WithParamInterface<bool> {
protected:
    BackKeyOverTheBag() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }
};

INSTANTIATE_TEST_SUITE_P(, BackKeyOverTheBag, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(BackKeyOverTheBag, LeavesTheBagUpAsTheTopRowSlidesOffAndOnceItIsGone) {
    using QudaPlatform::ShowHideAnimator;
    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    Play("tap Hotspot Machine/Enabled\ntap BuildButton");
    StepComesToRest("the whole model");
    const SceneObject* close = ScreenSearch::FindTappable("TimelineView_CloseButtonId");
    ASSERT_NE(close, nullptr);
    const Handle<const ShowHideAnimator> row = close->GetComponentInParent<ShowHideAnimator>();
    ASSERT_TRUE(row.Get());
    Host().Tap("NextButton");
    const struct {
        const char* When;
        std::function<bool()> Stands;
    } presses[] = {
        {"as the top row slides off",
         [&] {
             return row->HideSequence.IsPlaying() && !row->HideSequence.IsBackwards() &&
                    row->HideSequence.Position() > 0.2f;
         }},
        {"once the top row is gone", [&] { return row->IsHidden(); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.When);
        Host().WaitUntil(press.Stands, press.When, 20);
        Play("key Escape");
        // Until the bag, its button and the build have stood as the press left them.
        ComesToRest(
            [&] {
                const auto* shown = FindComponent<QudaPlatform::BagVisualizerPresentation>();
                return std::tuple(Host().Has("TimelineView(Clone)"), shown && shown->IsShowingBag(),
                                  MiddleOf("NextButton"), CountOf("OnExitQuda"));
            },
            "the bag after the press");
        ASSERT_TRUE(Host().Has("TimelineView(Clone)")) << "the press left the build";
        auto* bag = FindComponent<QudaPlatform::BagVisualizerPresentation>();
        ASSERT_NE(bag, nullptr);
        EXPECT_TRUE(bag->IsShowingBag()) << "the bag went";
        EXPECT_TRUE(IsOnScreen("NextButton")) << "the bag's own button went";
    }
    Picture(std::string("back-key-over-the-bag") + (GetParam() ? "-tablet" : "-phone"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The cards greet a path just finished with confetti. The back key pressed while it falls leaves the cards up, as it
// leaves a bag up; it pressed the cards' back button and left the product. Once the confetti is gone it leaves as ever.
TEST_F(HostInput, TheBackKeyWhileTheFinishedCarsConfettiFallsLeavesTheCardsUp) {
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");
    Tour tour(Host(), Sku::CAR);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildToEnd();
    const auto falls = [] {
        const auto* cards = FindComponent<QudaPlatform::ChooseYourPathPresentation>();
        const Transform* confetti = cards ? cards->GetTransform()->FindDescendant("Confetti") : nullptr;
        const auto drawn = confetti && confetti->GetSceneObject()->ActiveInHierarchy()
                               ? ScreenSearch::LookAt(confetti, false)
                               : std::nullopt;
        return drawn && drawn->Opacity > 0.5f;
    };
    Host().WaitUntil(falls, "the confetti over the cards", 10);
    Play("key Escape");
    const bool fellThroughThePress = falls();
    Picture("back-key-over-the-cards-confetti");
    // All that the press did has been done by the time the confetti is gone.
    Host().WaitUntil([&] { return !falls() || CountOf("OnExitQuda") > 0; }, "the confetti's end", 20);
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press left the product";
    EXPECT_TRUE(IsTappable("PathCard Car")) << "the cards went";
    ASSERT_TRUE(fellThroughThePress) << "the confetti was gone before the press had ended";

    Play("key Escape\nwait-for OnExperienceExitEnd");
}

// A tablet's window made smaller in the middle of a step lays the step's parts out again for the room that is left,
// whether they stand at the side or fill the screen: the panel kept the size of the larger window, and its lower parts
// lay on the Back button and the slider until the next step.
class PartsInAResizedWindow : public HostInput, public testing::WithParamInterface<bool> {
protected:
    PartsInAResizedWindow() { Options.Device = quda_simulated_tablet(); }
};

INSTANTIATE_TEST_SUITE_P(, PartsInAResizedWindow, testing::Bool(),
                         [](const auto& info) { return info.param ? "FullScreen" : "AtTheSide"; });

TEST_P(PartsInAResizedWindow, StandClearOfTheStepsButtons) {
    Start(Sku::CAR);
    Play("wait-for OnHideLoadingScreen\ntap CloseWarning\ntap PathCard Car\ntap NextButton");
    // Where the panel and the cells of the step's parts stand once the panel has ended a change of state, filling the
    // screen or not as asked; empty until then. The parts themselves turn while they fill the screen.
    const auto laidOut = [](bool fillsTheScreen) {
        std::vector<Rect> places;
        const auto* panel = FindComponent<QudaPlatform::ElementOverviewPresentation>();
        const std::vector<SceneObject*> cells = ScreenSearch::FindActive("EopElement(Clone)");
        if (!panel || panel->IsInStateTransition() || panel->IsWiderThanHalf() != fillsTheScreen || cells.empty())
            return places;
        places.push_back(ScreenRectOf(panel->GetTransform()->Find("Panel")));
        for (const SceneObject* cell : cells) places.push_back(ScreenRectOf(cell));
        return places;
    };
    // Until they have stood so for a quarter of a second of frames, on a screen of that width.
    const auto settle = [&](bool fillsTheScreen, int width, const std::string& awaited) {
        std::vector<Rect> last;
        int still = 0;
        Host().WaitUntil(
            [&] {
                std::vector<Rect> places = laidOut(fillsTheScreen);
                still = !places.empty() && places == last && Screen::Width() == width ? still + 1 : 0;
                last = std::move(places);
                return still >= 15;
            },
            awaited, 30);
    };
    const int widthBefore = Screen::Width();
    settle(true, widthBefore, "the first step's parts to fill the screen");
    ASSERT_FALSE(IsOnScreen("TimelineView_CloseButtonId")) << "the first step's parts are not full screen";
    if (!GetParam()) {
        Play("tap NextButton");
        settle(false, widthBefore, "the next step's parts to stand at the side");
        ASSERT_TRUE(IsOnScreen("TimelineView_CloseButtonId")) << "the parts still fill the screen";
    }
    const auto* panel = FindComponent<QudaPlatform::ElementOverviewPresentation>();
    ASSERT_NE(panel, nullptr);
    const Rect before = ScreenRectOf(panel->GetTransform()->Find("Panel"));

    quda_resize(900, 700);
    settle(GetParam(), 900, "the parts in the smaller window");
    Picture(std::string("parts-in-a-resized-window-") + (GetParam() ? "full-screen" : "at-the-side"));
    const Rect place = ScreenRectOf(panel->GetTransform()->Find("Panel"));
    EXPECT_NEAR(place.width / float(Screen::Width()), before.width / float(widthBefore), 0.02f)
        << "the panel kept its width of " << before.width << " pixels";
    const std::vector<SceneObject*> parts = ScreenSearch::FindActive("EopElement(Clone)/Brick");
    ASSERT_FALSE(parts.empty());
    for (const char* button : {"BackButton", "Track", "NextButton"}) {
        const Rect buttonPlace = ScreenRectOf(ScreenSearch::FindActive(button).at(0));
        for (const SceneObject* part : parts)
            EXPECT_FALSE(ScreenRectOf(part).Overlaps(buttonPlace))
                << "a part at " << ScreenRectOf(part) << " lies on " << button << " at " << buttonPlace;
    }
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// On a display of 120 frames a second, Return goes on and, on the next step, shrinks its parts as they begin to grow to
// fill the screen. The frame after that press, drawn out by a busy device past the panel's whole shrinking, left the
// panel open with its grid faded out for good, while the model outlined the step's bricks beside it.
TEST_F(HostInput, ReturnOnPartsThatBeginToGrowLeavesThemShownAfterALongFrame) {
    Start(Sku::CAR);
    Play("wait-for OnHideLoadingScreen\ntap CloseWarning\ntap PathCard Car\ntap NextButton");
    const auto* panel = FindComponent<QudaPlatform::ElementOverviewPresentation>();
    ASSERT_NE(panel, nullptr);
    const auto atRest = [&] { return !panel->IsInStateTransition() && IsTappable("NextButton"); };
    Host().WaitUntil([&] { return panel->IsWiderThanHalf() && !panel->IsInStateTransition(); },
                     "the first step's parts filling the screen", 20);
    Play("key Return");
    Host().WaitUntil(atRest, "the first step's parts beside it", 20);
    const Handle<QudaPlatform::BiStep> first = ShownStep();

    // Down in one frame and up in the next, as the driver presses a key, and down again at once.
    const auto frame = [](bool isDown, double seconds) {
        ASSERT_TRUE(quda_key("Return", isDown));
        quda_run_simulated_frame(seconds);
    };
    constexpr double SHORT = 1.0 / 120;
    frame(true, SHORT);
    frame(false, SHORT);
    ASSERT_TRUE(panel->IsInStateTransition()) << "the next step's parts did not begin to grow";
    frame(true, SHORT);
    frame(false, 0.4);
    Host().WaitUntil(atRest, "the second step's parts beside it", 20);
    Picture("return-on-growing-parts-after-a-long-frame");
    EXPECT_NE(ShownStep(), first) << "the press did not go on";
    EXPECT_FALSE(panel->IsWiderThanHalf()) << "the parts stayed full screen";
    const std::vector<SceneObject*> parts = ScreenSearch::FindActive("EopElement(Clone)/Brick");
    ASSERT_FALSE(parts.empty()) << "the panel lists no parts";
    for (const SceneObject* part : parts) {
        const auto drawn = ScreenSearch::LookAt(part, false);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_GT(drawn->Opacity, 0.9f) << "a part of the panel is drawn at " << drawn->Opacity;
    }
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The keys go on as a tap on Next does: while a step's lights play, a press waits for them as a tap does, so the
// progress never names a step that the screen did not show.
TEST_F(HostInput, TheNextKeyTakesTheMachineOnAStepAtATimeThroughItsLights) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    // Up to the step before the light brick, whose lights play on its own step and replay on the next.
    tour.BuildToStep(18);
    std::vector<int> saved{tour.CurrentPath().Step};
    for (int press = 0; press < 10 && tour.IsInStepView(); ++press) {
        Play("key RightArrow\nwait 3");
        saved.push_back(tour.CurrentPath().Step);
    }
    for (std::size_t at = 1; at < saved.size(); ++at)
        EXPECT_LE(saved[at], saved[at - 1] + 1)
            << "steps " << saved[at - 1] + 1 << " to " << saved[at] - 1 << " were saved without being shown";
    EXPECT_GT(saved.back(), saved.front() + 3) << "the key did not go on";
}

// The hand that shows how to open the parts swipes the panel to and fro for as long as its hint plays; a press while
// the panel moves goes on as a tap on Next would.
TEST_F(HostInput, TheNextKeyGoesOnWhileTheHandShowsHowToOpenTheParts) {
    using namespace QudaPlatform;
    const auto shownStep = [] {
        const Handle<BiStep> step = ShownStep();
        return step ? step->Name() : "";
    };
    Start(Sku::WORKSHOP);
    Play("wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\n"
         "tap BuildButton\nwait 8");
    const auto* hint = FindComponent<TutorialPresentation>();
    const auto* panel = FindComponent<ElementOverviewPresentation>();
    ASSERT_TRUE(hint && panel);
    // By the keys alone: each step's parts come full screen and shrink at a press. The moves and the pinch are taught
    // first, and then, on a later step, how to open the parts.
    const auto showsTheParts = [&] {
        return hint->GetCurrentTutorialName() == TutorialCommonConstants::EopOpenTutorialName;
    };
    for (int press = 0; press < 20 && !showsTheParts(); ++press) Play("key RightArrow\nwait 3");
    ASSERT_TRUE(showsTheParts()) << "no hand showed how to open the parts";
    Host().WaitUntil([&] { return panel->IsInStateTransition() && panel->GetTransitionProgress() < 0.5f; },
                     "the hand moving the parts", 20);
    const std::string step = shownStep();
    Play("key RightArrow");
    StepComesToRest("the step after the press");
    EXPECT_NE(shownStep(), step) << "the key did nothing while the hand moved the parts";
}

TEST_F(HostInput, TheNextKeyOnTheDucksLastStepOpensTheStoryChoice) {
    Start(Sku::ANIMALS);
    Host().WaitFor("OnHideLoadingScreen");
    Tour tour(Host(), Sku::ANIMALS);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().IsComplete(); });
    // The last step, the options of the choice once they come, and what has been saved.
    const auto asItStands = [&] {
        std::vector<Rect> options;
        for (const SceneObject* option : ScreenSearch::FindActive("Choice")) options.push_back(ScreenRectOf(option));
        return std::tuple(ShownStep(), StepAsItStands(), std::move(options), CountOf("OnSkuProgressUpdated"));
    };
    ComesToRest(asItStands, "the last step");
    const int saves = CountOf("OnSkuProgressUpdated");
    Play("key RightArrow");
    ComesToRest(asItStands, "the step after the press");
    EXPECT_TRUE(Host().Has("Choice")) << "the key did not do what a tap on the tick does";
    EXPECT_LE(CountOf("OnSkuProgressUpdated"), saves + 1);
}

// Return presses what a dialog offers first, as a tap on it would: "Start over?" starts over, "Not open yet" closes.
TEST_F(HostInput, ReturnPressesThePrimaryButtonOfADialog) {
    Start(Sku::CAR);
    Play("wait-for OnHideLoadingScreen\ntap CloseWarning\ntap PathCard Car");
    BuildPastTheFirstStep();
    StepComesToRest("the built step");
    Play("key Escape");
    Host().WaitForObject("PathCard Car");
    Play("tap CYPResetProgressButton\ntap CYPResetAllProgressButton");
    // Until the dialog has come in whole, and after the press until it, the reset mode and the cards stand.
    ComesToRest([] { return AsDrawn("PrimaryButton"); }, "\"Start over?\"");
    Play("key Return");
    ComesToRest(
        [&] {
            return std::tuple(Host().Has("PrimaryButton"), Host().Has("CYPResetProgressButton"),
                              AsDrawn("CYPResetAllProgressButton"), MiddleOf("PathCard Car"));
        },
        "the cards after \"Start over?\"");
    EXPECT_FALSE(Host().Has("PrimaryButton")) << "\"Start over?\" stayed";
    EXPECT_FALSE(Host().Has("CYPResetProgressButton")) << "the progress was not reset";
    Unload();

    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    Play("tap Locked\ntap BuildButton");
    ComesToRest([] { return AsDrawn("PrimaryButton"); }, "\"Not open yet\"");
    Play("key Return");
    ComesToRest(
        [&] { return std::tuple(Host().Has("PrimaryButton"), MiddleOf("DetailsBackButton"), CountOf("OnExitQuda")); },
        "the details after \"Not open yet\"");
    EXPECT_FALSE(Host().Has("PrimaryButton")) << "\"Not open yet\" stayed";
    EXPECT_TRUE(IsTappable("DetailsBackButton")) << "the press went past the dialog";
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The hub's parts list is wider than a phone: the keys that go on and back on a step scroll it, as far as it goes.
TEST_F(HostInput, TheStepKeysScrollTheHubsPartsList) {
    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    Play("tap ElementsListButton");
    Host().WaitForObject("Support");
    const auto* list = FindComponent<QudaPlatform::ElementListPresentation>();
    ASSERT_NE(list, nullptr);
    const auto cameraX = [&] { return list->RenderingCamera()->GetTransform()->Position().x; };
    // Until the list has come in whole and its row has stopped.
    const auto rests = [&](const std::string& what) {
        ComesToRest([&] { return std::pair(cameraX(), AsDrawn("Support")); }, what);
    };
    rests("the parts list");
    const float start = cameraX();
    Play("key RightArrow");
    rests("the row after Right");
    const float afterRight = cameraX();
    EXPECT_GT(afterRight, start) << "Right did not scroll the row";
    Play("key Return");
    rests("the row after Return");
    EXPECT_GT(cameraX(), afterRight) << "Return did not scroll the row";
    for (int press = 0; press < 20; ++press) Play("key RightArrow");
    rests("the row at its end");
    const float end = cameraX();
    Play("key RightArrow");
    rests("the row after Right at its end");
    EXPECT_EQ(cameraX(), end) << "the row scrolled past its end";
    Play("key LeftArrow");
    rests("the row after Left");
    EXPECT_LT(cameraX(), end) << "Left did not scroll back";
    EXPECT_TRUE(IsTappable("Support")) << "a key left the parts list";
    Play("key Escape");
    Host().WaitUntil([] { return IsTappable("HomeButton"); }, "the hub after the parts list");
}

// The arrows move the highlight that goes round the story's cards, and it stays where they put it; Return presses the
// card that it lights.
TEST_F(HostInput, TheArrowsMoveTheChoicesHighlightAndReturnPressesTheCard) {
    using QudaPlatform::ChoiceCardItem;
    Start(Sku::ANIMALS);
    Host().WaitFor("OnHideLoadingScreen");
    Tour tour(Host(), Sku::ANIMALS);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().IsComplete(); });
    StepComesToRest("the duck's last step");
    Play("key RightArrow");
    const auto cards = [] {
        return Filter(FindComponents<ChoiceCardItem>(), [](const ChoiceCardItem* card) { return card->Button; });
    };
    Host().WaitUntil([&] { return !cards().empty() && cards().front()->Button->IsInteractable(); }, "the choice");
    const std::vector<ChoiceCardItem*> found = cards();
    const std::vector<Handle<ChoiceCardItem>> shown(found.begin(), found.end());
    ASSERT_GE(shown.size(), 2u);
    Picture("story-choice");
    std::vector<int> pressed;
    for (int at = 0; at < static_cast<int>(shown.size()); ++at)
        shown[at]->Button->OnClick += [&pressed, at] { pressed.push_back(at); };
    const auto lit = [&] {
        std::vector<int> lit;
        for (int at = 0; at < static_cast<int>(shown.size()); ++at)
            if (!shown[at] || shown[at]->Outline->GetColor().a > 0.5f) lit.push_back(shown[at] ? at : -1);
        return lit;
    };
    const int count = static_cast<int>(shown.size());
    ASSERT_EQ(lit().size(), 1u) << "no card is highlighted";
    // The highlight goes round a card in 0.9 s: one that stays for 2.4 s was put there.
    const auto stays = [&](int card) {
        for (int look = 0; look < 8; ++look) {
            if (lit() != std::vector<int>{card}) return false;
            Host().Wait(0.3);
        }
        return true;
    };
    const int first = lit().front();
    Play("key RightArrow\nwait 0.1");
    EXPECT_TRUE(stays((first + 1) % count)) << "Right did not move the highlight, or it went on";
    Play("key LeftArrow\nkey LeftArrow\nwait 0.1");
    const int chosen = (first + count - 1) % count;
    EXPECT_TRUE(stays(chosen)) << "Left did not move the highlight back, or it went on";
    EXPECT_TRUE(pressed.empty()) << "an arrow pressed a card";
    Play("key Return");
    ComesToRest([&] { return std::pair(pressed, cards().size()); }, "the choice after Return");
    EXPECT_EQ(pressed, std::vector<int>{chosen}) << "Return did not press the highlighted card";
    Host().WaitUntil([&] { return cards().empty(); }, "the choice to close");
}

/// Builds the duck to its last step, and opens the story's choice there by the key that goes on: its cards begin to
/// slide in.
class StoryChoice : public HostInput {
protected:
    std::vector<Handle<QudaPlatform::ChoiceCardItem>> OpenTheDucksChoice() {
        Start(Sku::ANIMALS);
        Host().WaitFor("OnHideLoadingScreen");
        Tour tour(Host(), Sku::ANIMALS);
        if (!tour.OpenCard(tour.Paths().at(0))) throw QudaHostApp::HostError("the duck's card did not open");
        tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().IsComplete(); });
        StepComesToRest("the duck's last step");
        Play("key RightArrow");
        std::vector<Handle<QudaPlatform::ChoiceCardItem>> cards;
        for (auto* card : FindComponents<QudaPlatform::ChoiceCardItem>())
            if (card->Button) cards.emplace_back(card);
        return cards;
    }

    static bool CanBePressed(const std::vector<Handle<QudaPlatform::ChoiceCardItem>>& cards) {
        return !cards.empty() && cards.front() && cards.front()->Button->IsInteractable();
    }
};

// A child who goes on as soon as the story's cards come, before they have slid into their places, is not ignored: the
// keys act, in the order pressed, once the cards can be pressed.
TEST_F(StoryChoice, KeysPressedWhileTheCardsSlideInActOnceTheyCanBePressed) {
    const auto cards = OpenTheDucksChoice();
    ASSERT_GE(cards.size(), 2u);
    ASSERT_FALSE(CanBePressed(cards)) << "the cards did not slide in";
    std::vector<int> pressed;
    for (int at = 0; at < static_cast<int>(cards.size()); ++at)
        cards[at]->Button->OnClick += [&pressed, at] { pressed.push_back(at); };
    Play("wait 1.3\nkey RightArrow\nkey Return");
    EXPECT_FALSE(CanBePressed(cards)) << "the slide was over before the keys came";
    EXPECT_TRUE(pressed.empty()) << "a card was pressed before it could be";
    // The keys act once the cards can be pressed: until they can, or something has been pressed, and all stands.
    Host().WaitUntil([&] { return !pressed.empty() || CanBePressed(cards); }, "the cards in their places");
    ComesToRest([&] { return std::pair(pressed, CanBePressed(cards)); }, "the cards after the keys");
    EXPECT_EQ(pressed, std::vector<int>{1}) << "Return did not press the card that Right had lit";
}

// The cards slide in at full height before they shrink into their row; the step's close button stays above the choice,
// and no card slides under it, on a phone or on a tablet.
TEST_F(StoryChoice, NoCardSlidesUnderTheCloseButton) {
    for (const bool tablet : {false, true}) {
        if (tablet) Options.Device = quda_simulated_tablet();
        const auto cards = OpenTheDucksChoice();
        ASSERT_GE(cards.size(), 2u);
        const SceneObject* close = ScreenSearch::FindTappable("TimelineView_CloseButtonId");
        ASSERT_NE(close, nullptr);
        const Rect button = ScreenSearch::LookAt(close, false)->ScreenRect;
        int frames = 0;
        std::string under;
        for (; !CanBePressed(cards) && frames < 2000; ++frames) {
            for (std::size_t at = 0; at < cards.size(); ++at) {
                const auto drawn = ScreenSearch::LookAt(cards[at]->Image, false);
                if (drawn && drawn->Opacity > 0 && drawn->ScreenRect.Overlaps(button) && under.empty())
                    under = fmt::format("card {} in frame {}", at, frames);
            }
            if (frames == 40) Picture(tablet ? "story-choice-slide-tablet" : "story-choice-slide-phone");
            Play("wait 0.02");
        }
        EXPECT_GT(frames, 10) << "the cards did not slide in";
        EXPECT_TRUE(under.empty()) << (tablet ? "tablet: " : "phone: ") << under << " lay under the close button";
        Picture(tablet ? "story-choice-tablet" : "story-choice-phone");
        Unload();
    }
}

// On the axle's step the ruler follows the full-screen parts when they shrink on the way on; the back key goes back to
// the step instead.
TEST_F(HostInput, TheBackKeyOnTheFullScreenPartsOfTheAxlesStepGoesBackToTheStep) {
    Start(Sku::WORKSHOP);
    CloseTheOpeningFilmByTheBackKey();
    Play("tap Hotspot Machine/Enabled\ntap BuildButton\nwait 8");
    const auto onTheAxle = [] {
        const Handle<QudaPlatform::BiStep> step = ShownStep();
        return step && !step->AlignmentConflicts.empty() && !IsOnScreen("TimelineView_CloseButtonId");
    };
    for (int press = 0; press < 40 && !onTheAxle(); ++press) Play("key RightArrow\nwait 3");
    ASSERT_TRUE(onTheAxle()) << "no step with the axle's full-screen parts came";
    const std::string axle = ShownStep()->Name();
    // Until the full-screen parts have stood so.
    ComesToRest(
        [&] {
            auto seen = StepAsItStands();
            return seen && std::get<0>(*seen) ? seen : std::nullopt;
        },
        "the axle's full-screen parts");
    Play("key Escape");
    const auto* ruler = FindComponent<QudaPlatform::AlignmentElementsPresentation>(true);
    ASSERT_NE(ruler, nullptr);
    ComesToRest(
        [&] {
            return std::tuple(StepAsItStands(), ruler->GetRootPanelTransform()->GetSceneObject()->ActiveInHierarchy(),
                              ShownStep());
        },
        "the axle's step after the press");
    EXPECT_FALSE(ruler->GetRootPanelTransform()->GetSceneObject()->ActiveInHierarchy()) << "the ruler opened";
    EXPECT_TRUE(IsOnScreen("TimelineView_CloseButtonId")) << "the parts stayed full screen";
    EXPECT_EQ(ShownStep()->Name(), axle);
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

} // namespace
} // namespace Testing
