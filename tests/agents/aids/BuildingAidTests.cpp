/*
 * Drives the helpers around a building step (ruler, look-alikes, looks, special videos, figure,
 * option browser) on a simulated device and checks what ends up on the screen and in the tracked
 * data. Tests of the step screen call OpenOn, which fills Stage and moves it to the first sample
 * step that fits a condition; browser tests call OpenBrowser, which disposes of the step screen
 * and puts the browser on the same host. Stage is empty until one of the two has run, so nothing
 * may be read from it earlier. Time passes only through the Run calls, and a check placed right
 * after an action tests its immediate effect. The last two tests call calculations directly and
 * need no stage.
 */
#include "agents/alignment/AlignmentLayoutElement.h"
#include "agents/basic-customization/BasicCustomizationPresentation.h"
#include "agents/look-alikes/IConflictingElementsControl.h"
#include "agents/parts-panel/BrickGroupExtractor.h"
#include "agents/parts-panel/ElementOverviewSubscriberButton.h"
#include "agents/special-elements/ISpecialElementsControl.h"
#include "agents/while-building-browser/CustomZoomProcessor.h"
#include "agents/while-building-browser/IWhileBuildingBrowserControl.h"
#include "agents/while-building-browser/WhileBuildingBrowserData.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "scene/SceneBrick.h"
#include "support/agents/StepScreenStage.h"
#include "support/engine/Gestures.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/figure/TokkelinAnimationDriver.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct BuildingAids : testing::TestWithParam<bool> {
    BuildingAids() {
        // The device is described in the constructor, so it is already in place when a test body
        // creates the stage and its layout.
        if (GetParam()) Device::Describe(Device::SimulatedTablet());
    }

    // The condition may be a lambda or a pointer to a member of BiStep, hence the template. The
    // step is looked up in the stage's own sample, so the result belongs to the current Stage and
    // must not be kept across another opening. The closing second gives the step's entry
    // animations time to run before a test taps or measures.
    template <class Test>
    ZemoraStep* OpenOn(const char* path, Test test) {
        Stage.emplace(Sku::WORKSHOP, path);
        Stage->SkipBags();
        Stage->Open();
        Stage->Settle();
        ZemoraStep* step = Stage->Sample.FirstStep(test);
        Stage->GoTo(step->IndexInCurrentTimeline());
        RunFor(1s);
        return step;
    }

    static void TapPanelButton() { Tap(FindComponent<ElementOverviewSubscriberButton>()); }

    /// A browser over the workshop's first step with a look to choose, made once the step screen is gone.
    struct Browser {
        ZemoraStep* Step;
        std::shared_ptr<WhileBuildingBrowserData> Data;
        Ref<IWhileBuildingBrowserControl> Control;
    };
    /// With the parts list, the data also holds the step's bricks.
    Browser OpenBrowser(bool withPartsList) {
        Stage.emplace(Sku::WORKSHOP, "Workshop");
        Stage->Open();
        ZemoraStep* step = Stage->Sample.FirstStep(&BiStep::HasCustomization);
        Stage->Screen->Dispose();
        RunFrames(2);
        const auto data = std::make_shared<WhileBuildingBrowserData>();
        // There is exactly one configuration, so the browser has a single option to select, and
        // the click counts in the browser tests rest on that.
        data->OptionsConfigurations = {
            std::make_shared<CustomizationOptionDataWrapper>(step->BiStep(), *Stage->Sample.Context)};
        if (withPartsList) data->BrickGroups = BrickGroupExtractor::ExtractBrickGroups(step->As<BiStep>(), true);
        return {step, data,
                Stage->Host->Create<IWhileBuildingBrowserControl>(
                    CreateWhileBuildingBrowserOptions{data, Stage->Host->Themes, true})};
    }

    // Tells whether an aid still asks for a raised refresh rate, which the tests use as the sign
    // that it is animating. The aid's sort order object must also be an IRefreshable, because the
    // result of the cast is used unchecked.
    bool NeedsFullRate(const IControl& aid) const {
        return dynamic_cast<IRefreshable*>(aid.GetUIPresentationSortOrder())->GetHighRefreshRateType() !=
               HighRefreshRateType::None;
    }

    // Filled by OpenOn or OpenBrowser. Emplacing it again destroys the earlier stage, and with it
    // whatever the test took from there.
    std::optional<StepScreenStage> Stage;
};

// Each TEST_P runs twice: false keeps the default device, true switches to the tablet.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BuildingAids, testing::Bool());

TEST_P(BuildingAids, ThePanelButtonOpensTheRulerAtTrueSize) {
    const ZemoraStep* step = OpenOn("Machine", [](const BiStep& step) { return !step.AlignmentConflicts.empty(); });
    const auto& ruler = *Stage->Child<IAlignmentElementsControl>();
    TapPanelButton();
    // IsShowing alone is not enough, since the picture may still be flying in. Waiting until the
    // raised rate is given up ensures that the widths below are measured at rest.
    ASSERT_TRUE(RunUntil([&] { return ruler.IsShowing() && !NeedsFullRate(ruler); }, 10s));
    Stage->Photograph("ruler");
    const SceneObject* picture = SceneObject::Find("ElementPicture");
    // The width and UnitSize are both in canvas units, so the canvas's scale drops out of the
    // quotient and leaves the length in element units. It has to match one of the step's
    // conflicting elements.
    const float units = RectOf(picture)->Width() / AlignmentConstants::UnitSize();
    EXPECT_TRUE(std::ranges::any_of(step->AlignmentConflicts,
                                    [&](auto element) { return std::abs(element->TavoLength() - units) < 0.01f; }));
    // As long on the device's screen as the element is in the hand: 8 mm a unit, by the pixels that the screen has to
    // the inch, whatever the canvas's scale.
    const float millimetres = ScreenRectOf(picture).width / Device::Facts().Display.Dpi * 25.4f;
    EXPECT_NEAR(millimetres, units * 8, 0.1f) << units << " units";
    // With no further element to show, going on closes the ruler. No frame runs before the check,
    // so the ruler must count as hidden at once, and the one closing must report its time exactly
    // once.
    Stage->Child<IAlignmentElementsControl>()->OnNextButtonClicked();
    EXPECT_TRUE(ruler.IsHidden());
    EXPECT_EQ(Stage->Host->TrackedData("helpfeature-timespent").size(), 1u);

    TapPanelButton();
    // This time the ruler is caught while it is still opening. Hiding it immediately must also
    // withdraw its request for the raised rate, although the animation never reached its end.
    ASSERT_TRUE(RunUntil([&] { return NeedsFullRate(ruler); }, 2s));
    Stage->Child<IAlignmentElementsControl>()->HideImmediate();
    EXPECT_FALSE(NeedsFullRate(ruler));
}

TEST_P(BuildingAids, TheStepsKeysGoOnAndBackFromTheRulerAsItsButtonsDo) {
    OpenOn("Machine", [](const BiStep& step) { return !step.AlignmentConflicts.empty(); });
    const auto& ruler = *Stage->Child<IAlignmentElementsControl>();
    const int cursor = Stage->Cursor();
    // The step's only element: each leaves the ruler for the step, and the back key closes it from anywhere.
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        // The ruler is opened anew for each key, because the key before has closed it.
        TapPanelButton();
        ASSERT_TRUE(RunUntil([&] { return ruler.IsShowing() && !NeedsFullRate(ruler); }, 10s));
        PressKey(key);
        EXPECT_TRUE(RunUntil([&] { return ruler.IsHidden(); }, 2s));
        // The ruler has to use up the key. If an arrow also reached the timeline, the cursor would
        // have moved to another step.
        EXPECT_EQ(Stage->Cursor(), cursor);
    }
}

TEST_P(BuildingAids, AnEntryFliesOutBesideItsLookAlikesAndBack) {
    // Steps that also have alignment conflicts are left out, so that the panel button leads to the
    // look-alikes and not to the ruler.
    OpenOn("Machine",
           [](const BiStep& step) { return !step.BrickConflicts.empty() && step.AlignmentConflicts.empty(); });
    TapPanelButton();
    RunFor(3s);
    Stage->Photograph("look-alikes");
    EXPECT_TRUE(SceneObject::Find("Checkmark") && SceneObject::Find("Cross"));
    Tap("LookAlikeBackground");
    RunFor(1s);
    // Both must be gone: the copied entry with its count, and the background that took the tap.
    // Either one left over fails the check.
    EXPECT_FALSE(SceneObject::Find("BrickImage/Count") || FindTappable("LookAlikeBackground"));
    EXPECT_EQ(Stage->Host->TrackedData("helpfeature-timespent").size(), 1u);
    EXPECT_FALSE(NeedsFullRate(*Stage->Child<IConflictingElementsControl>()));
}

TEST_P(BuildingAids, LooksAreCycledOrPickedFromTheRow) {
    const ZemoraStep* step = OpenOn("Workshop", &BiStep::HasCustomization);
    Tap("CycleLook");
    RunFor(1s);
    Stage->Photograph("look-preview");
    // Cycling moves from the main view to the first of the extra views.
    EXPECT_EQ(step->CurrentView, step->ExtraViews.front());
    Tap("NextLook");
    RunFor(1s);
    Stage->Photograph("look-row");
    Tap("Look0");
    RunFor(1s);
    // Look0 stands for the main view, so picking it undoes the cycling. The row closes with the
    // pick, which is why NextLook can be tapped again below.
    EXPECT_EQ(step->CurrentView, step->MainView);
    EXPECT_TRUE(FindTappable("NextLook"));
}

TEST_P(BuildingAids, TheWrongWayIsPicturedLeftOfTheRightOne) {
    OpenOn("Machine", &BiStep::HasRightVsWrong);
    Stage->Photograph("right-vs-wrong");
    const RawImage* wrong = Require(SceneObject::Find("Wrong")).GetComponentInChildren<RawImage>();
    const RawImage* right = Require(SceneObject::Find("Right")).GetComponentInChildren<RawImage>();
    // Both pictures must be render textures, as the cast to a reference throws for any other kind.
    // Reading them back gives the pixels that were really drawn.
    const auto pixels = [](const RawImage* image) {
        return dynamic_cast<RenderTexture&>(*image->GetTexture()).ReadBitmap();
    };
    EXPECT_LT(ScreenCenterOf(wrong).x, ScreenCenterOf(right).x);
    // The order on the screen would also hold for two identical pictures, so the pixels are
    // compared as well: more than 20 have to differ.
    EXPECT_GT(CountDifferences(pixels(wrong), pixels(right), 8), 20);
}

TEST_P(BuildingAids, ARealSizeStepHasItsCheckMarkLeftOfTheModel) {
    const ZemoraStep* step = OpenOn("Machine", &BiStep::HasAlignmentValidation);
    Stage->Photograph("real-size");
    const Camera* camera = Stage->Child<IStepVisualizerControl>()->GetStepCamera();
    // The mark's world x is compared with a projected screen x, which is valid only as long as the
    // mark's canvas measures its world positions in screen pixels. The loop tests the centers of
    // the bricks, not their edges.
    const float markX = Require(SceneObject::Find("RealSizeCheck")).GetTransform()->Position().x;
    for (const SceneBrick* brick : step->CurrentView->ActiveBricks)
        EXPECT_LT(markX, camera->WorldToScreenPoint(brick->GetBrickBounds().Center).x);
}

TEST_P(BuildingAids, TheClickIconFollowsAnOrbit) {
    OpenOn("Machine", [](const BiStep& step) { return !step.ClickConnections.empty(); });
    const Transform* icon = Require(SceneObject::Find("ClickBillboard")).GetTransform();
    const Vector3 before = icon->Position();
    Stage->Child<ISpecialElementsControl>()->StopVideo();
    Stage->Photograph("click-icon");
    // The icon's position was noted before this turn. Moving by more than 1 shows that it is
    // placed anew for the turned camera and does not stay where it first appeared.
    Stage->Child<IStepVisualizerControl>()->RotateCamera({0.5f, 0.1f});
    RunFrames(10);
    EXPECT_GT(Vector3::Distance(icon->Position(), before), 1);
}

TEST_P(BuildingAids, ASpecialVideoPlaysByItselfOnceAndEndsWithTheStepEvenWithoutACover) {
    OpenOn("Machine", [](const BiStep&) { return true; });
    auto& films = *Stage->Child<ISpecialElementsControl>();
    // The stage stays on the first step of the sample; this other step only lends the address of
    // its video.
    const ZemoraStep* step =
        Stage->Sample.FirstStep([](const BiStep& step) { return !step.SpecialElements().empty(); });
    const std::string video = step->SpecialElements().begin()->second->VideoUrl;
    films.PlaySpecialElementsVideo("", video, false);
    RunFor(0.5s);
    Stage->Photograph("special-video");
    EXPECT_TRUE(films.IsShowing());
    // The film stands beside the open parts panel, clear of its parts and of the handle that sticks out of it.
    const Rect card = ScreenRectOf(ScreenSearch::FindActive("VideoCard").at(0));
    for (const char* part : {"Panel/Content", "HandleOpen"}) {
        const Rect panel = ScreenRectOf(ScreenSearch::FindActive(part).at(0));
        EXPECT_LT(panel.XMax(), card.XMin()) << part << " at " << panel << ", the film at " << card;
    }
    // Once stopped, the very same call must leave the film hidden, so a video that has had its
    // turn does not start by itself again.
    films.StopVideo();
    films.PlaySpecialElementsVideo("", video, false);
    EXPECT_TRUE(films.IsHidden());
}

TEST_P(BuildingAids, TheFigureCarriesItsCapAndLeavesEverythingAsItWas) {
    const ZemoraStep* step =
        OpenOn("Inventor", [](const BiStep& step) { return step.MiscData() && step.MiscData()->tokkelAnimationData; });
    const auto provider = Make<StaticResourceProvider>(nullptr);
    SceneBrickList bricks;
    // Without its head the figure is no figure, and nothing comes to life.
    SharedSceneBrickList& onShow = step->MainView->ActiveBricks;
    const SceneBrickList whole = onShow.ToVector();
    SceneBrickList headless = whole;
    RemoveFirst(headless, TokkelinAnimationUtility::GetHeadSceneBrick(whole));
    onShow = headless;
    EXPECT_FALSE(provider->IsTokkelCompleted(step, bricks));
    EXPECT_TRUE(bricks.empty());
    EXPECT_TRUE(Stage->Log.Has("No head brick found in the active bricks."));
    // Accounts for the one error that the headless attempt has just logged on purpose.
    Stage->ExpectedErrors = 1;
    onShow = whole;
    ASSERT_TRUE(provider->IsTokkelCompleted(step, bricks));
    // Takes down, for each renderer of the figure, what the animation could leave altered: its
    // place in the hierarchy, position, layer and the normal map keyword of its material. The same
    // function serves before and after, so the two lists can be compared as a whole.
    const auto state = [&] {
        std::vector<std::tuple<std::string, Vector3, int, bool>> renderers;
        for (const SceneBrick* brick : bricks)
            for (const Renderer* renderer : brick->Renderers)
                renderers.emplace_back(renderer->GetTransform()->Path(), renderer->GetTransform()->Position(),
                                       renderer->GetSceneObject()->Layer(),
                                       renderer->SharedMaterial()->IsKeywordEnabled("_NORMALMAP"));
        return renderers;
    };
    const auto before = state();

    const auto driver =
        TokkelAnimationDriverFactory::Create({provider, bricks, step->MiscData()->tokkelAnimationData->front()});
    const Transform* cap = driver->TokkelinAnimationComponent->HeadAttachments->GetChild(0);
    // Read before any time passes, so that the rise of the cap is measured from its resting place.
    const float restHeight = cap->Position().y;
    Stage->Child<IStepVisualizerControl>()->BeginHighRefreshRateClip(HighRefreshRateType::All);
    RunFor(1.5s);
    Stage->Photograph("figure");
    EXPECT_GT(cap->Position().y, restHeight + 0.5f);
    // The waving clip does not come at a fixed moment, so the test polls for it by the start of
    // its name, for up to 20 seconds.
    EXPECT_TRUE(RunUntil([&] { return driver->Animator->CurrentClip()->Name.starts_with("Wave "); }, 20s));
    // Disposing of the driver has to undo everything. The comparison is for equal lists, so a
    // single renderer left under another parent or on another layer fails it.
    driver->Dispose();
    EXPECT_EQ(state(), before);
}

TEST_P(BuildingAids, ALookIsCycledOrPickedFromTheRowAndItsPictureIsMadeOnce) {
    auto* step = OpenOn("Workshop", [](const BiStep& step) {
                     return step.HasCustomization() && !step.IsLastInCurrentTimeline();
                 })->As<BiStep>();
    // The main view comes first and the extra views follow in their order, which is the numbering
    // that the buttons Look0, Look1 and so on use.
    std::vector<const ViewInfo*> looks{step->MainView};
    for (const ViewInfo* view : step->ExtraViews) looks.push_back(view);
    // An assertion that ends the test, because looks[1] is read further down.
    ASSERT_GE(looks.size(), 2u);
    // Returns the texture object behind the preview, not its pixels. Getting the same pointer
    // later means that the picture was reused, whereas a new picture of equal content would fail.
    const auto preview = [] { return SceneObject::Find("NextLook")->GetComponentInChildren<RawImage>()->GetTexture(); };
    const Texture* nextLook = preview();
    EXPECT_EQ(step->CurrentView.Get(), looks[0]);

    Tap("CycleLook");
    RunFor(2s);
    EXPECT_EQ(step->CurrentView.Get(), looks[1]);
    Tap("NextLook");
    RunFor(1s);
    Stage->Photograph("looks");
    // While the row is open, its buttons, one for each look, take the place of the single preview.
    EXPECT_FALSE(FindTappable("NextLook"));
    for (size_t look = 0; look < looks.size(); ++look) EXPECT_TRUE(FindTappable("Look" + std::to_string(look)));
    Tap("Look0");
    RunFor(2s);
    EXPECT_EQ(step->CurrentView.Get(), looks[0]);
    EXPECT_EQ(preview(), nextLook) << "The look's picture was taken again.";

    Tap("NextLook");
    RunFor(1s);
    // Closing the row without a pick must leave the current look alone and bring the preview back.
    Tap("CloseLooks");
    RunFor(2s);
    EXPECT_EQ(step->CurrentView.Get(), looks[0]);
    EXPECT_TRUE(FindTappable("NextLook"));
    const auto labels =
        Map(Stage->Host->TrackedData("button_click"), [](const JsonValue& click) { return click["label"]; });
    EXPECT_TRUE(Contains(labels, JsonValue("BasicCustomizationPreviewCycle")));
    EXPECT_TRUE(Contains(labels, JsonValue("BasicCustomizationPreviewOpen")));
}

TEST_P(BuildingAids, TheBrowserSelectsItsOptionByItselfUntilItIsTouched) {
    const Browser opened = OpenBrowser(false);
    const auto& browser = opened.Control;
    const auto clicks = [&] { return Stage->Host->TrackedData("button_click").size(); };
    // The counts below are differences from this value, so events tracked while the browser was
    // being made do not matter.
    const size_t before = clicks();
    browser->Show(opened.Data, false);
    RunFor(1.2s);
    Stage->Photograph("browser");
    // Nothing has been tapped yet: the browser picked its option itself, and that counts as a
    // click too.
    EXPECT_EQ(clicks() - before, 1u);
    Tap(opened.Step->Name());
    // The tap adds the second click. The long wait then shows that the automatic selection has
    // stopped, since any further turn would raise the count.
    RunFor(6s);
    EXPECT_EQ(clicks() - before, 2u);
    browser->Hide();
    browser->Dispose();
}

TEST_P(BuildingAids, TheBrowserCanOpenOnThePartsListAndGoesBackToIt) {
    const Browser opened = OpenBrowser(true);
    const auto& browser = opened.Control;
    // Searches the browser's direct children afresh on each call, because the list comes and goes
    // during the test. It returns null while there is no list, so it is asserted before its state
    // is read.
    const auto partsList = [&]() -> IElementOverviewControl* {
        for (IControl* child : dynamic_cast<const ControlBase&>(*browser).GetChildren())
            if (auto* list = dynamic_cast<IElementOverviewControl*>(child)) return list;
        return nullptr;
    };
    const auto clicks = [&] { return Stage->Host->TrackedData("button_click").size(); };

    browser->Show(opened.Data, true);
    RunFor(3s);
    Stage->Photograph("browser-parts");
    ASSERT_TRUE(partsList());
    EXPECT_EQ(partsList()->State(), ElementOverviewState::Fullscreen);
    EXPECT_EQ(partsList()->PreferredState(), ElementOverviewState::Fullscreen);
    // Without the parts list, a click was tracked within 1.2 seconds. Here 3 seconds pass with
    // none, so the automatic selection waits until the list is left.
    EXPECT_EQ(clicks(), 0u) << "It browsed behind the parts list.";

    Tap("NextButton");
    RunFor(2s);
    EXPECT_FALSE(partsList());
    EXPECT_EQ(clicks(), 1u);
    // The first step back returns from the options to the parts list; the second one, from the
    // list, leaves the browser and raises the back event.
    Tap("BackButton");
    RunFor(2s);
    ASSERT_TRUE(partsList());
    Tap("BackButton");
    RunFor(1s);
    // Only the end of the name is compared, so it does not matter what qualifies it in front.
    EXPECT_TRUE(std::ranges::any_of(Stage->Host->EventNames,
                                    [](const std::string& name) { return name.ends_with("ModulizeBackEvent"); }));
    browser->Hide();
    browser->Dispose();
}

// The number of marks is not simply the length: 2 units still get 6 marks, 12 get 13, and 35 get
// only 32.
TEST(AlignmentRuler, CountsItsMarks) {
    for (const auto& [length, marks] : {std::pair{2.0f, 6}, {7.5f, 8}, {12, 13}, {20, 20}, {35, 32}})
        EXPECT_EQ(AlignmentRuler::MarkCount(length), marks) << length;
}

// The box is 2 wide and 4 high around (5, 1, 0). With a 90 degree field of view, half the visible
// height equals the distance, so half the box's height, 2, puts the camera 2 in front, at z = -2.
// At that distance an aspect of 2 shows 4 to either side, far more than the 1 needed, so the
// height decides. Without any bounds there is nothing to frame, and the call throws.
TEST(CustomZoomProcessor, BacksOffUntilTheBoxJustFits) {
    Camera& camera = *SceneObject::Create()->AddComponent<Camera>();
    camera.FieldOfView = 90;
    camera.SetAspect(2);
    const StepCameraData framed =
        CustomZoomProcessor::CalculateZoomCameraPosition(camera, {Bounds({5, 1, 0}, {2, 4, 0})}, {});
    EXPECT_NEAR(Vector3::Distance(framed.position, {5, 1, -2}), 0, 0.001f);
    EXPECT_THROW(CustomZoomProcessor::CalculateZoomCameraPosition(camera, {}, {}), ArgumentException);
}

} // namespace
} // namespace QudaPlatform
