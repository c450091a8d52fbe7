/*
 * Drives the parts panel through a real stage and checks what it shows, which state it rests in
 * and how often its grid is drawn. A test calls Start first, which builds the panel and the grid
 * that the other helpers read, then feeds it entries through a step or directly, and waits for the
 * transition to end before it looks. Render counts come from an image service put in front of the
 * real one, so the pictures stay real. Several tests compare pixels and places with those of a
 * forced full render, which serves as the reference.
 */
#include "agents/parts-panel/BrickGroupExtractor.h"
#include "agents/parts-panel/BrickWidgetEntryFrame.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/parts-panel/ElementOverviewSubscriberButton.h"
#include "engine/device/Screen.h"
#include "engine/input/ScreenSearch.h"
#include "framework/helpers/ScreenHelpers.h"
#include "framework/helpers/UiHelpers.h"
#include "support/agents/PanelStage.h"
#include "support/engine/Gestures.h"
#include "timeline/data/SubBuildInfo.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using enum ElementOverviewState;
using BrickGroupExtractor::ExtractBrickGroups;

/// Puts a button on every entry.
struct Aid final : Object, virtual IEopItemIconSubscriber {
    int Clicks = 0;

    ObjectTemplate RequestTemplate(Variant variant) override {
        return ElementOverviewShared::SubscriberButtonTemplate(variant);
    }
    void Refresh(SceneObject* icon, const Item&, IBricksWidgetPresentation*) override {
        // The button's callback holds a bare pointer to this object, so a test has to keep the aid
        // alive for as long as its buttons can be tapped.
        icon->RequireComponent<ElementOverviewSubscriberButton>()->SetPayloadData([this] { ++Clicks; }, {}, true);
    }
    bool ShouldProcess(const Item&) override { return true; }
    void ClearData() override {}
    bool IsHeader() const override { return true; }
};

/// Counts the grid's batch renders.
struct CountingImages final : ImageService {
    using ImageService::ImageService;

    int Batches = 0;

    BrickGroupBatchSnapshotResult GetBrickGroupBatchSnapshot(const BatchBrickEntries& bricks,
                                                             std::optional<float> maximumOrthoSize, bool rebuildBounds,
                                                             RenderTexture* texture) override {
        // Counted first and then passed on to the base, so that a test can both count the draws
        // and compare the pictures they made.
        ++Batches;
        return ImageService::GetBrickGroupBatchSnapshot(bricks, maximumOrthoSize, rebuildBounds, texture);
    }
};

struct PartsPanel : PanelStage {
    Ref<IElementOverviewControl> Panel;
    Handle<BricksWidgetPresentation> Grid;

    void Start(ElementOverviewState preferred, const std::string& product = Sku::CAR, std::string_view path = {},
               bool onTablet = false) {
        // The order matters: the image service takes its camera and explosions manager from the
        // loaded stage, the panel takes the image service, and the grid can be found only once the
        // panel has built it.
        Load(product, path, onTablet);
        // Both names refer to one object: the panel gets it as its ordinary image service, while
        // Counting keeps the derived type through which tests read and reset Batches.
        Images = Counting = Make<CountingImages>(Stage->View->GetStepCamera()->RequireComponent<TRPCamera>(),
                                                 Stage->Sample.Context->ExplosionsManager);
        Panel = Host->Create<IElementOverviewControl>(
            CreateElementOverviewOptions{.SettingsController = Host->Factory->PlatformAppSettingsController,
                                         .ImageService = Images,
                                         .FranchiseManager = Host->Themes,
                                         .CanShowBrickCount = true,
                                         .NavigationButtonsBottomSafeZone = onTablet ? 120.0f : 96.0f});
        // Set before any entries arrive, so the first step already opens the panel in the state
        // that the test asked for.
        Panel->SetPreferredState(preferred);
        Grid = FindComponent<BricksWidgetPresentation>();
    }

    Handle<CountingImages> Counting;

    void Settle() const {
        // A fatal assertion leaves only this helper. If the transition lasts longer than two
        // seconds the test is marked as failed but goes on after the call.
        ASSERT_TRUE(RunUntil([&] { return !Panel->InStateTransition(); }, 2s));
    }

    void Show(BiStep* step) const {
        Stage->Show(step);
        // The false asks for an ordinary, animated change rather than a seamless one. The step
        // must be one that the panel accepts, or the expectation fails here.
        EXPECT_TRUE(Panel->SetStepInfo(step, false));
        Settle();
        if (Panel->State() != Fullscreen) RunFor(0.4s);
    }

    BiStep* FullestStep() const {
        BiStep* fullest = nullptr;
        for (TimelineStep* entry : Stage->Sample.Timeline->Timeline()) {
            auto* step = entry->As<BiStep>();
            // The first comparison passes a null step to the extractor. Later a step replaces the
            // one found before only with strictly more groups, so of steps with 2, 5 and 5 groups
            // the earlier 5 is returned.
            if (ExtractBrickGroups(step, true).size() > ExtractBrickGroups(fullest, true).size()) fullest = step;
        }
        return fullest;
    }

    // Collects ungrouped entries in timeline order, without assemblies, and cuts the list to the
    // count. Entries(2) therefore names the same first bricks as Entries(3), which lets tests
    // shrink or grow a preview without changing its beginning.
    ElementOverviewGroupEntries Entries(int count) const {
        ElementOverviewGroupEntries entries;
        for (TimelineStep* step : Stage->Sample.Timeline->Timeline())
            Append(entries, Filter(ExtractBrickGroups(step->As<BiStep>(), false),
                                   [](const auto& entry) { return !entry->IsAssembly(); }));
        // Checked before the resize, which would otherwise fill a list that is too short with null
        // entries and move the failure to wherever the panel reads them.
        EXPECT_GE(Count(entries), count);
        entries.resize(count);
        return entries;
    }

    static Vector2 At(float x, float y = 0.5f) {
        // Takes fractions of the screen and gives pixels: on a screen of 1000 by 600, At(0.1f) is
        // the point (100, 300).
        return Vector2Int{Screen::Width(), Screen::Height()}.ToVector2() * Vector2(x, y);
    }
    static Rect PanelRect() {
        return Utils::GetScreenRect(
            RectOf(FindComponent<ElementOverviewPresentation>()->GetTransform()->Find("Panel")));
    }

    /// The grid's picture, and where each entry shows its part of it.
    std::pair<Bitmap, std::vector<Rect>> Shown() const {
        // Needs at least one active element. The cast to a reference throws if the entry's texture
        // is not a render texture, so a wrong kind of texture cannot pass unnoticed.
        RenderTexture& picture = dynamic_cast<RenderTexture&>(*Grid->ActiveElements().front()->GetSpriteData().Texture);
        // The pixels are copied out because the grid draws into the same textures again, and a
        // picture kept by reference would change along with the one it is compared to.
        const auto copy = Make<Texture2D>(picture.Width(), picture.Height());
        copy->ReadPixels(picture, {0, 0, picture.Width(), picture.Height()});
        return {copy->ToBitmap(), Map(Grid->ActiveElements(), [](const EopElement* element) {
                    const EopSpriteData sprite = element->GetSpriteData();
                    return Rect::FromCenter(sprite.WorldPosition.XY(), sprite.WorldSize);
                })};
    }

    void ExpectPicturesAtOneScaleInsideThePanel() const {
        std::vector<Rect> placed;
        // The first element sets the scale for the others. If it is shown 60 wide from a texture
        // 30 wide, the scale is 2, and the rest must lie between 1.98 and 2.02.
        const float scale = Grid->ActiveElements().front()->GetSpriteData().WorldSize.x /
                            Grid->ActiveElements().front()->GetBrickTextureSize().x;
        for (const EopElement* element : Grid->ActiveElements()) {
            const EopSpriteData sprite = element->GetSpriteData();
            const Rect rect = Rect::FromCenter(sprite.WorldPosition.XY(), sprite.WorldSize);
            // Stickers are left out of the comparison of scales, but still have to lie inside the
            // panel and apart from the rest.
            if (!element->IsSticker()) EXPECT_NEAR(rect.width / element->GetBrickTextureSize().x, scale, scale / 100);
            EXPECT_TRUE(PanelRect().Contains(rect.Min()) && PanelRect().Contains(rect.Max())) << rect;
            // Comparing with the rectangles placed so far is enough, since each pair is met once,
            // when its second member comes.
            for (const Rect& other : placed) EXPECT_FALSE(rect.Overlaps(other));
            placed.push_back(rect);
        }
    }
};

// Adds the tablet flag to the same fixture, so tests that depend on the device run twice while the
// plain ones run once.
struct PartsPanelOnDevice : PartsPanel, testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(IsTablet, PartsPanelOnDevice, testing::Bool());

TEST_P(PartsPanelOnDevice, ShowsEveryElementOfAStepAtOneScale) {
    Start(Open, Sku::LIGHTHOUSE, {}, GetParam());
    Show(FullestStep());
    Picture("parts-panel-open");
    // The entries are counted against the grouped extraction: equal bricks share one element, so
    // the number of bricks in the step would be too high.
    EXPECT_EQ(Grid->ActiveElements().size(), ExtractBrickGroups(FullestStep(), true).size());
    ExpectPicturesAtOneScaleInsideThePanel();

    Panel->ShowImmediate(Fullscreen);
    Picture("parts-panel-fullscreen");
    ExpectPicturesAtOneScaleInsideThePanel();
    // Its strip along the right edge ends above the navigation's band: Next, in the lower right corner, stood on it.
    const SceneObject* strip = SceneObject::Find("FullscreenHandle/Strip");
    ASSERT_TRUE(strip);
    // The band is given in units and the rectangle in pixels, hence the density. On a phone with
    // density 3 the strip's lower end must be at 96 * 3 - 1 = 287 or above, the 1 being room for
    // rounding.
    EXPECT_GE(ScreenRectOf(strip).YMin(), (GetParam() ? 120 : 96) * Screen::Density() - 1) << ScreenRectOf(strip);

    Panel->ShowImmediate(Collapsed);
    Picture("parts-panel-collapsed");
    EXPECT_NEAR(PanelRect().XMax() / Screen::Density(),
                ElementOverviewPresentation::ComputePaddingOffset() -
                    ElementOverviewPresentation::GetScreenWidth(0.18f) + 8,
                0.1f);
}

TEST_P(PartsPanelOnDevice, FramesAStickerWithItsNumberAndCarriesTheAidsButtons) {
    Start(Open, Sku::LIGHTHOUSE, "Lighthouse", GetParam());
    const auto aid = Make<Aid>();
    // Registered before the step is shown, so that the aid is already known when the step's
    // entries are laid out.
    Panel->AddEopIconSubscriber(aid);
    Show(Stage->Sample.FirstStep(&BiStep::HasSticker));
    Picture("parts-panel-sticker");
    EXPECT_THAT(Grid->GetComponentsInChildren<StickerNumberFrameContainer>(), testing::Not(testing::IsEmpty()));

    Tap(SceneObject::Find("SubscriberButton_Small(Clone)"));
    EXPECT_EQ(aid->Clicks, 1);
    // A tap on the open panel elsewhere enlarges it to full screen. Staying open shows that the
    // button kept the tap to itself.
    EXPECT_EQ(Panel->State(), Open);

    Panel->ShowImmediate(Fullscreen);
    Picture("parts-panel-sticker-fullscreen");
    // Full screen swaps the small button for the big one; a small one left behind would be found
    // here under its own name.
    EXPECT_FALSE(SceneObject::Find("SubscriberButton_Small(Clone)"));
    EXPECT_TRUE(FindTappable("SubscriberButton_Big(Clone)"));
}

TEST_F(PartsPanel, GroupsEqualBricksAndListsMountedBuildsOnce) {
    Start(Open, Sku::LIGHTHOUSE);
    // Looks for a step where grouping really merges something, since the sums below would prove
    // nothing where every brick is its own group.
    BiStep* step =
        Stage->Sample.FirstStep([](BiStep& s) { return ExtractBrickGroups(&s, true).size() < s.EopBricks().size(); });
    int counted = 0;
    for (const auto& entry : ExtractBrickGroups(step, true)) counted += entry->Count;
    // Grouping may not lose or invent bricks: two equal bricks and a single one give two groups
    // with counts 2 and 1, which add up to 3.
    EXPECT_EQ(counted, Count(step->EopBricks()));
    EXPECT_EQ(ExtractBrickGroups(step, false).size(), step->EopBricks().size());
    // A disabled brick stays in the step's own list and drops out of the extraction alone, hence
    // one entry fewer than the list has bricks.
    step->DisabledBricks.insert(step->EopBricks().front());
    EXPECT_EQ(ExtractBrickGroups(step, false).size(), step->EopBricks().size() - 1);

    BiStep* mounting =
        Stage->Sample.FirstStep([](BiStep& s) { return !s.SubBuilds.empty() && s.SubBuilds.back()->IsMultiBuild(); });
    const auto builds = Filter(ExtractBrickGroups(mounting, true), &ElementOverviewGroupEntry::IsAssembly);
    // Fatal, because the next line reads the first build. A build mounted several times is one
    // entry whose count is the multiplier, not one entry per copy.
    ASSERT_EQ(Count(builds), 1);
    EXPECT_EQ(builds[0]->Count, mounting->SubBuilds.back()->Multiplier());
    Show(mounting);
    Picture("parts-panel-assembly");
}

TEST_F(PartsPanel, ShowsTwentyNineEntriesFromOnePictureAndHidesForThirty) {
    Start(Open, Sku::LIGHTHOUSE);
    EXPECT_TRUE(Panel->SetEopData(Entries(29), false));
    RunFor(0.7s);
    Picture("parts-panel-29");
    // Compares the textures themselves and not their contents: all entries must show parts of one
    // shared picture.
    for (const EopElement* element : Grid->ActiveElements())
        EXPECT_EQ(element->GetSpriteData().Texture, Grid->ActiveElements()[0]->GetSpriteData().Texture);

    int completions = 0;
    Panel->OnElementPreviewComplete = [&] { ++completions; };
    // One entry more than the grid takes. The panel refuses the data and hides, but still reports
    // the preview as complete, exactly once.
    EXPECT_FALSE(Panel->SetEopData(Entries(30), false));
    EXPECT_EQ(Panel->State(), Hidden);
    EXPECT_EQ(completions, 1);
}

TEST_F(PartsPanel, GesturesChooseAStateThatIsStoredAndTracked) {
    Start(Open);
    Show(FullestStep());
    Picture("parts-panel-car");
    // Collecting starts after the step is shown, so the list below holds only the changes that the
    // gestures cause.
    const auto enlargements = Host->Collect<EopEnlargementChangedDataEventArgument>();

    Press(ScreenCenterOf(Grid->ActiveElements()[0]));
    MoveTo(At(0.02f));
    // While the finger is down the panel's right edge follows it to within a pixel; the state is
    // chosen only after the release.
    EXPECT_NEAR(PanelRect().XMax(), At(0.02f).x, 1);
    Release();
    Settle();
    EXPECT_EQ(Panel->State(), Collapsed);
    // A second controller reads the same storage, which proves that the choice was written and not
    // just kept in memory.
    const auto afterRestart = Make<PlatformAppSettingsController>(Host->Persistence);
    afterRestart->Load();
    EXPECT_EQ(afterRestart->GetElementOverviewPreferredState(), Collapsed);

    Tap("HandleCollapsed");
    Settle();
    EXPECT_EQ(Panel->State(), Open);
    Tap(At(0.1f));
    Settle();
    EXPECT_EQ(Panel->State(), Fullscreen);
    // A pull of 7% of the screen's width is too short to leave full screen; the next one, of 19%,
    // is long enough.
    Drag(At(0.99f), At(0.92f), 4);
    EXPECT_EQ(Panel->State(), Fullscreen);
    Drag(At(0.99f), At(0.8f), 4);
    Settle();
    // The tap that follows is the same one that enlarged the panel above, and with input disabled
    // it has to do nothing.
    Panel->DisableInput();
    Tap(At(0.1f));
    EXPECT_EQ(Panel->State(), Open);

    // The gestures make four changes: Collapsed, Open, Fullscreen, Open. All four are tracked as
    // settings, while the one to full screen is missing from these events and is tracked under its
    // own name.
    EXPECT_THAT(Map(*enlargements, &EopEnlargementChangedDataEventArgument::EopState),
                testing::ElementsAre(Collapsed, Open, Open));
    EXPECT_EQ(Count(Host->TrackedData("setting-changed")), 4);
    EXPECT_EQ(Count(Host->TrackedData("fullscreen_eop")), 1);
}

TEST_F(PartsPanel, AFullScreenPreviewShowsEachStepsEntriesAndCompletesOnLeaving) {
    Start(Fullscreen);
    int completions = 0;
    Panel->OnElementPreviewComplete = [&] { ++completions; };
    Panel->SetEopData(Entries(3), false);
    // Entries stay out of sight while the panel is still growing, and appear only once it has come
    // to rest.
    EXPECT_EQ(Count(Grid->ActiveElements()), 0);
    Settle();
    EXPECT_EQ(Count(Grid->ActiveElements()), 3);

    Panel->SetEopData(Entries(2), false);
    EXPECT_EQ(Count(Grid->ActiveElements()), 2);
    // Counting inactive elements too gives 3: the surplus one is switched off and kept, not
    // destroyed.
    EXPECT_EQ(Count(Grid->GetComponentsInChildren<EopElement>(true)), 3);
    EXPECT_EQ(completions, 0);

    // A seamless change takes effect within the call, so state and completion are checked without
    // waiting.
    Panel->SetEopData(Entries(1), true);
    EXPECT_EQ(Panel->State(), Open);
    EXPECT_EQ(completions, 1);
}

// Parts that have just begun to grow to full screen, below the width at which the grid changes its layout, take the
// step's entries once they are called back to the open panel. Shrunk within a frame as long as the whole transition,
// as a busy device draws one, or jumped back by a seamless step, they were laid out once while held back and stayed
// faded out at rest.
TEST_F(PartsPanel, PartsCalledBackAsTheyBeginToGrowShowAtRest) {
    Start(Fullscreen);
    const struct {
        const char* Way;
        std::function<void()> CallBack;
    } ways[] = {
        {"shrunk in one long frame",
         [&] {
             Panel->Show(Open);
             FrameLoop::RunFrame(0.34s);
         }},
        {"jumped back by a seamless step", [&] { Panel->SetEopData(Entries(1), true); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        // Each round first goes to full screen and then back to rest in the open panel, so the
        // second way starts from the same place as the first.
        Panel->SetEopData(Entries(3), false);
        Settle();
        Panel->Show(Open);
        Settle();
        Panel->SetEopData(Entries(2), false);
        // A single frame starts the growth without getting far. The assertion after it makes sure
        // that the call back really meets a running transition.
        RunFrames(1);
        ASSERT_TRUE(Panel->InStateTransition());
        way.CallBack();
        Settle();
        RunFor(0.7s);
        EXPECT_EQ(Panel->State(), Open);
        for (const EopElement* element : Grid->ActiveElements()) {
            const auto drawn = ScreenSearch::LookAt(element->GetTransform()->Find("Brick"), false);
            ASSERT_TRUE(drawn.has_value());
            EXPECT_GT(drawn->Opacity, 0.9f);
        }
    }
}

TEST_F(PartsPanel, InFullScreenABrickSpinsTurnsUnderADragAndResetsOnADoubleTap) {
    Start(Open);
    Panel->SetEopData(Entries(1), false);
    Panel->ShowImmediate(Fullscreen);
    RunFor(0.5s);
    // A reference to the live data: the rotations read from it below are those of the moment, as
    // long as the entries are not replaced.
    const BatchBrickEntry& entry = *Grid->ActiveElements()[0]->Data;
    EXPECT_NEAR(Quaternion::Angle(entry.BaseRotation, entry.CurrentRotation), 10, 1);

    Press(At(0.5f, 0.6f));
    // This first stretch gets the drag going. The rotation is read only after it, so whatever the
    // start of a drag swallows does not spoil the measurement.
    MoveTo(At(0.55f, 0.6f), 3);
    const Quaternion before = entry.CurrentRotation;
    // Moves by as many pixels as the screen has to the inch. One inch to the right turns the brick
    // by 100 degrees about the vertical; the turn stands on the left of the product, so the axis
    // is not the brick's own tilted one.
    MoveTo(At(0.55f, 0.6f) + Vector2(Utils::GetScreenDpi(), 0), 3);
    Release();
    EXPECT_LT(Quaternion::Angle(entry.CurrentRotation, Quaternion::Euler(0, -100, 0) * before), 0.5f);

    RunFor(0.6s);
    DoubleTap(At(0.5f, 0.6f));
    EXPECT_EQ(entry.CurrentRotation, entry.BaseRotation);
    EXPECT_EQ(Panel->State(), Fullscreen);
}

TEST_F(PartsPanel, AnAnimatedRotationResetTakesItsOwnTimeAndLocksTheBrickMeanwhile) {
    Start(Open);
    Panel->SetEopData(Entries(1), false);
    Panel->ShowImmediate(Fullscreen);
    RunFor(0.5s);
    EopElement& element = *Grid->ActiveElements()[0];
    const CanvasGroup& group = *element.GetComponent<CanvasGroup>();
    int calls = 0;
    // The 1.5 is not a time in seconds: the callback has not come after 0.2 s and has come by 0.35
    // s.
    element.ResetBrickRotation(1.5f, [&] { ++calls; });
    RunFor(0.2s);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(group.Interactable());
    RunFor(0.15s);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(group.Interactable());
    EXPECT_LT(Quaternion::Angle(element.Data->CurrentRotation, element.Data->BaseRotation), 0.01f);

    // With zero there is nothing to wait for, and the callback runs before the call returns.
    element.ResetBrickRotation(0, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(PartsPanel, AStepHandOverDrawsTheGridOnceAndAsAFullRenderWould) {
    Start(Open, Sku::LIGHTHOUSE);
    std::vector<BiStep*> steps;
    for (TimelineStep* step : Stage->Sample.Timeline->Timeline())
        if (!ExtractBrickGroups(step->As<BiStep>(), true).empty()) steps.push_back(step->As<BiStep>());
    ASSERT_GE(steps.size(), 5u);
    Show(steps[0]);

    // The ways in which a step change hands the panel its step: each asks for the grid up to three times.
    const std::vector<std::function<void(BiStep*)>> handOvers{
        [&](BiStep* step) { Panel->SetStepInfo(step, false); },
        [&](BiStep* step) {
            // The hold ends with the lambda, after both calls, and the one render that waited is
            // drawn then. That is why the count can be checked straight after the hand-over.
            const ElementOverviewRenderHold hold;
            Panel->SetStepInfo(step, true);
            Panel->ShowImmediate(Open);
        },
        [&](BiStep* step) {
            const ElementOverviewRenderHold hold;
            Panel->ShowImmediate(Open);
            Panel->SetStepInfo(step, true);
        },
    };
    for (std::size_t way = 0; way < handOvers.size(); ++way) {
        SCOPED_TRACE(way);
        BiStep* step = steps[way + 1];
        Stage->Show(step);
        // Reset after the stage has changed, so that only what the hand-over itself draws is
        // counted.
        Counting->Batches = 0;
        handOvers[way](step);
        EXPECT_EQ(Counting->Batches, 1);
        EXPECT_EQ(Count(Grid->ActiveElements()), Count(ExtractBrickGroups(step, true)));
        Settle();
        RunFor(0.4s);
        const auto held = Shown();
        // Forces a full render of the same entries, the reference for the picture that the hold
        // produced.
        Grid->RenderBricks(true);
        EXPECT_TRUE(Shown() == held) << "the held render drew something else";
    }

    // Whatever looks at the grid, or the end of the hold, has it drawn what waits.
    {
        const ElementOverviewRenderHold hold;
        Counting->Batches = 0;
        Grid->RenderBricks(true);
        EXPECT_EQ(Counting->Batches, 0);
        // Refreshing needs the waiting picture and has it drawn despite the hold, so the count
        // goes from 0 to 1. The render asked for next waits again and makes it 2 when the scope
        // ends.
        Grid->RefreshElements(true);
        EXPECT_EQ(Counting->Batches, 1);
        Grid->RenderBricks(true);
    }
    EXPECT_EQ(Counting->Batches, 2);
}

TEST_F(PartsPanel, ALargePictureIsDrawnAheadAndShownAsAFullRenderWouldDrawIt) {
    Start(Open, Sku::LIGHTHOUSE);
    BiStep* last = Stage->Sample.Step(Stage->Sample.Timeline->StepCount() - 1);
    SceneBrickList everything;
    for (SceneBrick* brick : FindComponents<SceneBrick>()) everything.push_back(brick);
    // The whole model as one entry, as the last steps of a model show it.
    const ElementOverviewGroupEntries model{std::make_shared<ElementOverviewGroupEntry>(
        everything, 1, ElementOverviewGroupType::SimpleBuild, last->CurrentView.Get(), last)};
    // The entry has to be large, since small pictures are not drawn ahead, as the end of this test
    // shows.
    ASSERT_GE(Count(model.front()->Bricks), 100);
    SceneBrick& brick = *model.front()->Bricks.front();
    const Vector3 place = brick.GetTransform()->LocalPosition();
    Transform& holder = *brick.GetTransform()->Parent();
    const Vector3 holderPlace = holder.LocalPosition();
    Renderer& part = *brick.Renderers.front();
    const Ref<Material> material = part.SharedMaterial();
    // A clone is coloured because the original is shared, and painting it would change every other
    // part that uses it.
    const auto blue = material->Clone();
    blue->SetMainColor(Color::Blue);

    // What may happen between the picture drawn ahead and the change onto its step, and what undoes it. From the second
    // on, each is drawn ahead while the one before stands in the grid's textures.
    const std::vector<std::tuple<std::string, bool, std::function<void()>, std::function<void()>>> meanwhile{
        {"nothing", false, [] {}, [] {}},
        {"an outline on the whole model", false,
         [&] {
             for (SceneBrick* each : everything) each->ToggleSelectionMark(true, 0.5f);
         },
         [&] {
             for (SceneBrick* each : everything) each->RestoreMaterials();
         }},
        {"a brick moved and put back", false,
         [&] {
             // The brick ends where it began, so the picture must still count as valid: what
             // matters is the state at the change of step, not that something moved in between.
             brick.GetTransform()->SetLocalPosition(place + Vector3(0, 2, 0));
             brick.GetTransform()->SetLocalPosition(place);
         },
         [] {}},
        {"a brick moved", true, [&] { brick.GetTransform()->SetLocalPosition(place + Vector3(0, 2, 0)); },
         [&] { brick.GetTransform()->SetLocalPosition(place); }},
        {"the bricks' holder moved", true, [&] { holder.SetLocalPosition(holderPlace + Vector3(0, 2, 0)); },
         [&] { holder.SetLocalPosition(holderPlace); }},
        {"a part switched off", true, [&] { part.SetEnabled(false); }, [&] { part.SetEnabled(true); }},
        {"a brick given another material", true, [&] { part.SetSharedMaterial(blue); },
         [&] { part.SetSharedMaterial(material); }},
        {"a brick recoloured", true, [&] { part.OwnMaterial()->SetMainColor(Color::Red); },
         [&] { part.SetSharedMaterial(material); }},
    };
    for (const auto& [name, isRedrawn, change, undo] : meanwhile) {
        SCOPED_TRACE(name);
        // Puts another step's picture into the grid, so that each round has to bring the model
        // back and cannot simply keep showing it.
        Show(Stage->Sample.Step(0));
        Counting->Batches = 0;
        Panel->PrepareStep(last);
        Grid->PrepareBrickGroups([&] { return model; });
        EXPECT_EQ(Counting->Batches, 0) << "drawn in the frame that asked";
        RunFrames(2);
        EXPECT_EQ(Counting->Batches, 1);

        Stage->Show(last);
        change();
        Counting->Batches = 0;
        Panel->SetEopData(model, false);
        // A picture drawn ahead is used as it is when nothing visible has changed, giving 0
        // renders. Otherwise it is thrown away and drawn once more.
        EXPECT_EQ(Counting->Batches, isRedrawn ? 1 : 0);
        Settle();
        RunFor(0.4s);
        const auto shown = Shown();
        Grid->RenderBricks(true);
        EXPECT_TRUE(Shown() == shown) << "the picture drawn ahead is not the one that a render draws";
        // Undone only after the comparison, because the reference render has to see the same
        // changed scene as the picture shown.
        undo();
    }

    // A small picture is drawn when it is shown.
    Show(Stage->Sample.Step(0));
    Counting->Batches = 0;
    Grid->PrepareBrickGroups([&] { return Entries(3); });
    RunFrames(2);
    EXPECT_EQ(Counting->Batches, 0);
}

TEST_F(PartsPanel, TheGridCopesWithEntriesThatComeWhileItIsOffAndWithNoRoom) {
    Start(Open);
    Panel->SetEopData(Entries(1), false);
    Grid->SetEnabled(false);
    Grid->ShowBrickGroups(Entries(4));
    Grid->SetEnabled(true);
    // Leaves practically no room for four entries. They came while the grid was off, and must all
    // be there once it is on again.
    Grid->GetRectTransform()->SetSize({2, 2});
    Grid->RenderBricks(false);
    EXPECT_EQ(Count(Grid->ActiveElements()), 4);
}

TEST_F(PartsPanel, ADemonstrationMovesThePanelWithoutChoosingForTheUser) {
    Start(Open);
    const auto tutorial =
        std::make_shared<TutorialAnimation>(TutorialCommonConstants::EopOpenTutorialName, TutorialAnimationType::Eop);
    tutorial->Sequence = Sequence::Create();
    tutorial->RightHand = Ui::Node("Hand")
                              .Size(0)
                              .At(Align::Left, {300, 0})
                              .With<TutorialHand>()
                              .Into(&TutorialHand::FingerTip)
                              .Build<TutorialHand>(Host->Root);
    // Before a step is shown there is nothing to demonstrate on, and the panel declines the
    // animation.
    EXPECT_FALSE(Panel->HandleTutorialAnimation(tutorial));

    Show(Stage->Sample.Step(0));
    EXPECT_TRUE(Panel->HandleTutorialAnimation(tutorial));
    RunFor(1s);
    // The panel's edge follows the drawn fingertip as it would a real one: 300 units from the
    // left, turned into pixels by the density.
    EXPECT_NEAR(PanelRect().XMax(), 300 * Screen::Density(), 1);

    // Letting go near the edge changes the state, which in turn has the tutorial stopped.
    Host->Heard += [&](EventArgument& event) {
        if (event.Is<TutorialInterruptEventArgument>()) tutorial->Sequence.Kill();
    };
    tutorial->RightHand->FingerTip->SetAnchoredPosition({10, 0});
    RunFor(1s);
    EXPECT_FALSE(tutorial->Sequence.IsActive());
    EXPECT_EQ(Panel->State(), Collapsed);
    // The state changes as it does after a user's gesture, but the preferred state stays as it
    // was.
    EXPECT_EQ(Panel->PreferredState(), Open);
}

} // namespace
} // namespace QudaPlatform
