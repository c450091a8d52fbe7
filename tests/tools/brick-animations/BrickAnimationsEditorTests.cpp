/*
 * Drives the brick animations editor on its own, without the step screen, in a phone and a tablet
 * layout. The fixture shows a step of the sample car, hands that step to the editor, and the tests
 * then tap, drag and slide as an author would. The editor works on the step's own animation list,
 * so results are read back from that list as well as from the rows and guide lines in the scene.
 * Changes reach the scene over frames, which is why most gestures are followed by a short run of
 * them.
 */
#include "rendering/arrows/BaseConfigureRenderer.h"
#include "scene/SceneBrick.h"
#include "support/agents/PanelStage.h"
#include "support/engine/Gestures.h"
#include "timeline/data/BiStep.h"
#include "tools/brick-animations/BrickAnimationsEditorControl.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using enum BrickAnimationDirection;

struct BrickAnimationsEditor : PanelStage, testing::WithParamInterface<bool> {
    Ref<IBrickAnimationsEditorControl> Editor;
    BiStep* Step = nullptr;

    void SetUp() override {
        Load(Sku::CAR, {}, GetParam());
        // Takes the first step with at least three animations, because the drag test needs a third
        // row to move. Steps without animation data are passed over before the size is read.
        Step = Stage->Sample.FirstStep(
            [](BiStep& s) { return s.SceneBrickAnimationData && s.SceneBrickAnimationData->size() >= 3; });
        Stage->Show(Step);
        Editor = Host->Create<IBrickAnimationsEditorControl>(
            BrickAnimationsEditorOption{.ImageService = Images, .Camera = Stage->View->GetStepCamera()});
        Editor->SetContent(Step);
    }

    BrickAnimationsEditorControl& Control() const { return dynamic_cast<BrickAnimationsEditorControl&>(*Editor); }
    // Refers to the step's live list, so writing through it changes what the editor works on. It
    // must not be called once a test has reset the data.
    std::vector<SceneBrickAnimationData>& Animations() const { return *Step->SceneBrickAnimationData; }

    /// The guide lines by width, each with its colour.
    std::vector<std::pair<float, Color>> Lines(float width) const {
        // Widths are compared exactly, so callers must pass the very value the editor draws with:
        // 0.15 for the coloured lines and 0.04 for the thin ones of the direction selector.
        std::vector<std::pair<float, Color>> lines;
        // The lines hang under their bricks, beside the explosions' own arrows, which are of another width.
        for (const BaseConfigureRenderer* line : FindComponents<BaseConfigureRenderer>(true))
            if (line->Data && line->Data->size == width) lines.emplace_back(line->Data->size, line->Data->color);
        return lines;
    }
    bool HasNoLines() const { return Lines(0.15f).empty() && Lines(0.04f).empty(); }
    static std::vector<BrickAnimationsEditorEntry*> Rows() {
        std::vector<BrickAnimationsEditorEntry*> rows = FindComponents<BrickAnimationsEditorEntry>();
        // The search promises no order, so rows are sorted by index to make Rows()[i] the row of
        // animation i.
        std::ranges::sort(rows, {}, [](const BrickAnimationsEditorEntry* row) { return row->Index(); });
        return rows;
    }
    std::size_t ColouredLines() const { return Lines(0.15f).size(); }
};

TEST_P(BrickAnimationsEditor, ShowsARowAndALineForEveryAnimationOnlyWhileShown) {
    RunFrames(2);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Control().GuideLineRoot(), nullptr);

    // An animation without a direction keeps its row but draws no line. With three animations that
    // means three rows and two lines.
    Animations()[0].AnimationDirection = None;
    Editor->Toggle();
    RunFrames(2);
    ASSERT_EQ(Rows().size(), Animations().size());
    EXPECT_EQ(ColouredLines(), Animations().size() - 1);
    std::vector<Color> expected;
    for (std::size_t index = 1; index < Animations().size(); ++index)
        expected.push_back(BrickAnimationDirectionColor(Animations()[index].AnimationDirection));
    // Lines are found in no particular order, so just the set of colours is compared, repeated
    // ones included.
    EXPECT_THAT(Map(Lines(0.15f), &std::pair<float, Color>::second), testing::UnorderedElementsAreArray(expected));
    const Bitmap picture = Picture("brick-animations-editor");
    EXPECT_GT(CountPixels(picture, BrickAnimationDirectionColor(Animations()[1].AnimationDirection)), 500)
        << "the rows and their buttons";

    Editor->Toggle();
    RunFrames(1);
    EXPECT_EQ(Control().GuideLineRoot(), nullptr);
    EXPECT_TRUE(HasNoLines());
}

// The animation is inserted at the new place, not swapped: the former first moves to index 1,
// where a swap would have put it at index 2.
TEST_P(BrickAnimationsEditor, DraggingTheThirdRowAboveTheFirstMakesItsAnimationTheFirst) {
    Editor->Show();
    RunFrames(2);
    // Both bricks are remembered before the drag, because the indices mean other animations
    // afterwards.
    const Handle<SceneBrick> third = Animations()[2].Brick;
    const Handle<SceneBrick> first = Animations()[0].Brick;
    const std::vector<BrickAnimationsEditorEntry*> rows = Rows();
    const Vector2 handle = ScreenCenterOf(rows[2]->GetComponentInChildren<IndexSelectorEntry>()->GetSceneObject());
    // Thirty above the centre of the first row, so that the drop lands before it and not after it.
    const Vector2 above = ScreenCenterOf(rows[0]->GetSceneObject()) + Vector2(0, 30);
    Drag(handle, above);
    RunFrames(2);

    EXPECT_EQ(Animations()[0].Brick, third);
    EXPECT_EQ(Animations()[1].Brick, first);
    // Rows are looked up afresh, since the editor rebuilds them after a move, and their indices
    // must again run from 0 without gaps.
    const std::vector<BrickAnimationsEditorEntry*> rebuilt = Rows();
    ASSERT_EQ(rebuilt.size(), Animations().size());
    for (std::size_t index = 0; index < rebuilt.size(); ++index) EXPECT_EQ(rebuilt[index]->Index(), int(index));

    // The label showing 0 now stands at the moved brick.
    Step->SceneBrickAnimationData->at(0).Brick->CalculateBounds(true);
    const Vector3 centre = Stage->View->GetStepCamera()->WorldToScreenPoint(third->GetBrickBounds().Center);
    const auto* zero = SceneObject::Find("IndexBillboards")->GetTransform()->GetChild(0);
    EXPECT_NEAR(ScreenCenterOf(zero->GetSceneObject()).x, centre.x, 2);
    EXPECT_NEAR(ScreenCenterOf(zero->GetSceneObject()).y, centre.y, 2);
}

TEST_P(BrickAnimationsEditor, TheSelectorRedirectsAndItsSliderSetsTheDistance) {
    // Set before the editor is shown, so the row has a known direction. Of seven choices, Up is
    // the current one and the other six are offered as thin lines.
    Animations()[1].AnimationDirection = Up;
    Editor->Show();
    RunFrames(2);
    Tap(Rows()[1]->GetComponentInChildren<DirectionSelectorEntry>()->GetSceneObject());
    RunFrames(2);
    const Handle<SceneObject> selector = SceneObject::Find("DirectionSelector");
    ASSERT_TRUE(selector);
    Picture("brick-animations-editor-selector");
    // All other six directions, None included, as thin lines.
    EXPECT_EQ(Lines(0.04f).size(), 6u);
    const std::size_t coloured = ColouredLines();

    Slider* slider = SceneObject::Find("DistanceSlider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), Animations()[1].Distance);
    // Moving the slider writes straight into the animation. It also clears the thin lines, while
    // the number of coloured ones stays the same.
    slider->SetValue(4.5f);
    EXPECT_FLOAT_EQ(Animations()[1].Distance, 4.5f);
    EXPECT_TRUE(Lines(0.04f).empty());
    EXPECT_EQ(ColouredLines(), coloured);

    Tap(Rows()[1]->GetComponentInChildren<DirectionSelectorEntry>()->GetSceneObject());
    RunFrames(2);
    Tap(SceneObject::Find("Directions")->GetTransform()->GetChild(0)->GetSceneObject()); // None
    RunFrames(2);
    EXPECT_EQ(Animations()[1].AnimationDirection, None);
    EXPECT_EQ(ColouredLines(), coloured - 1);
    // The selector is hidden and not destroyed, so the handle taken earlier can still be asked.
    EXPECT_FALSE(selector->ActiveSelf());
}

TEST_P(BrickAnimationsEditor, ItsButtonsOnlyAskTheStepScreen) {
    // Collecting starts before the taps, so that neither event is missed. The editor just raises
    // them, and the list keeps its length.
    const auto refreshes = Host->Collect<RefreshButtonTappedEvent>();
    const auto saves = Host->Collect<SaveMiscDataEventArgument>();
    const std::vector<SceneBrickAnimationData> before = Animations();
    Editor->Show();
    RunFrames(2);
    Tap("RefreshButton");
    Tap("ExtraButton");
    EXPECT_EQ(refreshes->size(), 1u);
    EXPECT_EQ(saves->size(), 1u);
    EXPECT_EQ(Animations().size(), before.size());
}

TEST_P(BrickAnimationsEditor, AStepWithoutAnimationsGivesNothing) {
    Step->SceneBrickAnimationData.reset();
    // The content is set again after the reset, so that the editor takes in the step without its
    // animations.
    Editor->SetContent(Step);
    Editor->Show();
    RunFrames(2);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(HasNoLines());
    EXPECT_TRUE(FindComponents<IndexBillboard>().empty());
}

// The parameter reaches Load in SetUp. False comes first and names the phone run, true the tablet
// run.
INSTANTIATE_TEST_SUITE_P(, BrickAnimationsEditor, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
} // namespace QudaPlatform
