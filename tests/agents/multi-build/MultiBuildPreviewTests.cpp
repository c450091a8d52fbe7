/*
 * Covers the preview of a sub-build that is made several times. The fixture shows the sample's
 * first step with multi-build data and asks the control for a given copy, either animated or at
 * once; grid, badge, thumbnails and fill are then read from the scene, and one counter collects
 * the completions. Separate tests check the grid's arithmetic, the badge's text colour and the
 * dialog's preview without that control.
 */
#include "agents/multi-build/MultiBuildGridPanel.h"
#include "agents/multi-build/MultiBuildPreviewPopUpPreview.h"
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "support/agents/PanelStage.h"
#include "support/engine/Gestures.h"
#include "timeline/data/SubBuildInfo.h"
#include "ui-kit/KitTest.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using enum MultiBuildSubBuildWidgetEntryProgress;
using testing::ElementsAre;

struct MultiBuildPreview : PanelStage, testing::WithParamInterface<bool> {
    Ref<IMultiBuildPreviewControl> Preview;
    Handle<ISubBuildInfo> Copy;
    int Completions = 0;

    void SetUp() override {
        Load(Sku::LIGHTHOUSE, {}, GetParam());
        BiStep* step = Stage->Sample.FirstStep([](BiStep& s) { return s.GetMultiBuildData().has_value(); });
        Stage->Show(step);
        Copy = step->GetMultiBuildData()->MultiBuildParent;
        Preview = Host->Create<IMultiBuildPreviewControl>(CreateMultiBuildPreviewOptions{
            .ImageService = Images, .FranchiseData = Host->Themes->CurrentFranchiseData()});
    }

    // The default step id is not meant to match the sub-build's last step, so the copy counts as
    // unfinished. Passing the last step's id marks it as done.
    void Show(int index, int amount, bool immediate, const std::string& stepId = "any") {
        Preview->ShowMultiBuild(Copy, index, amount, stepId, [this] { ++Completions; }, immediate);
    }

    static auto Thumbnails() {
        return Map(FindComponents<MultiBuildSubBuildWidgetEntry>(), &MultiBuildSubBuildWidgetEntry::Progress);
    }
    static float Fill() { return SceneObject::Find("Badge/Fill")->GetComponent<Image>()->FillAmount(); }
    static bool IsShown(std::string_view path) {
        const SceneObject* object = SceneObject::Find(path);
        return object && object->ActiveInHierarchy();
    }
};
TEST(MultiBuildsGridTest, FillsRowsFromTheTopLeftAndRefusesWhatLiesOutside) {
    struct Case {
        int Count;
        int Index;
        Vector2 Middle;
    };
    // Up to two copies share one row of two cells; more fill the smallest square.
    for (const auto& [count, index, middle] : {Case{1, 0, {75, -150}}, Case{2, 1, {225, -150}}, Case{4, 3, {225, -225}},
                                               Case{5, 3, {50, -150}}, Case{5, 4, {150, -150}}}) {
        // Five copies need a square of 3 by 3 with cells of 100, so copy 3 starts the second row
        // at x 50 and y -(100 + 50) = -150. One copy still gets half the width, a cell of 150 by
        // 300 with its middle at 75, -150.
        const MultiBuildsGrid grid(count, 300, 300, 0.05f);
        EXPECT_EQ(grid.GetPositionInGrid(index), middle) << count << " copies, copy " << index;
        // The limit is the number of copies and not of cells: with five copies, index 5 is refused
        // although the square has room for nine.
        EXPECT_THROW(grid.GetPositionInGrid(count), ArgumentOutOfRangeException);
    }
    // The spacing is a share of the cell: 100 less 5 % leaves 95. A share of 1 would leave
    // nothing, and it is refused just as a negative one is.
    EXPECT_EQ(MultiBuildsGrid(5, 300, 300, 0.05f).GetGridItemSize(), Vector2(95, 95));
    EXPECT_THROW(MultiBuildsGrid(2, 300, 300, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(MultiBuildsGrid(2, 300, 300, -0.1f), ArgumentOutOfRangeException);
}

using MultiBuildBadge = KitTest;

// Black would stand out from the mid grey at only 3.3 : 1, white at 6.3.
TEST_F(MultiBuildBadge, CountsInBlackOrWhiteWhicheverStandsOutMoreOnTheLightColour) {
    auto* badge = Show<MultiBuildCheckmarkWidget>(MultiBuildCheckmarkWidget::Template());
    const auto* count = Part(badge, "Count")->GetComponent<Text>();
    const auto* checkmark = Part(badge, "Checkmark")->GetComponent<Image>();
    for (const auto& [light, text] : {std::pair{0xD6EAF8u, Color::Black},
                                      {0x1B2A4Au, Color::White},
                                      {0x606060u, Color::White},
                                      {0x808080u, Color::Black}}) {
        // The two greys lie on either side of the change: on 0x808080 black reaches about 5.3 : 1
        // and white about 3.9, the reverse of the darker grey.
        badge->SetFranchiseColors(Color::FromHex(light), Color::Black);
        EXPECT_EQ(count->GetColor(), text) << std::hex << light;
        EXPECT_EQ(checkmark->GetColor(), text) << std::hex << light;
    }
}

INSTANTIATE_TEST_SUITE_P(IsTablet, MultiBuildPreview, testing::Bool());

TEST_P(MultiBuildPreview, AGridOfCopiesFliesIntoABadgeThatFillsCopyByCopy) {
    Show(0, 3, false);
    // Long enough for the grid to have grown to full size, and before it flies into the badge.
    RunFor(1.5s);
    Picture("multi-build-grid");
    EXPECT_EQ(Count(FindComponent<MultiBuildGridPanel>()->GetComponentsInChildren<AspectRatioFitter>()), 3);
    EXPECT_EQ(FindComponent<MultiBuildGridPanel>()->GetTransform()->LocalScale(), Vector3::One);
    ASSERT_TRUE(RunUntil([&] { return Completions == 1; }, 4s));
    EXPECT_FALSE(FindComponent<MultiBuildGridPanel>());
    EXPECT_EQ(SceneObject::Find("Badge/Count")->GetComponent<Text>()->GetText(), "x3");
    EXPECT_THAT(Thumbnails(), ElementsAre(InProgress, NotStarted, NotStarted));
    EXPECT_FALSE(IsShown("SkipMultiBuild"));

    Show(1, 3, true);
    Picture("multi-build-second-copy");
    EXPECT_EQ(Completions, 2);
    EXPECT_THAT(Thumbnails(), ElementsAre(Done, InProgress, NotStarted));
    // The fill counts finished copies: at index 1 of 3 one is done, which gives 1/3. Index 2 alone
    // would give 2/3; the last step's id below is what makes it 1.
    EXPECT_FLOAT_EQ(Fill(), 1.0f / 3);
    Tap("SkipMultiBuild");
    EXPECT_THAT(Host->EventNames, testing::Contains("SkipMultibuildProgressionEventArgument"));
    EXPECT_EQ(Count(Host->TrackedData("button_click")), 1);

    Show(2, 3, true, Copy->LastBiStep()->Id());
    Picture("multi-build-done");
    EXPECT_EQ(Fill(), 1);
    EXPECT_TRUE(IsShown("Badge/Checkmark"));
    EXPECT_FALSE(IsShown("SkipMultiBuild"));
}

// The lighthouse's copies are brown; its badge is a pale blue disc with a black count.
TEST_P(MultiBuildPreview, TheStepMayComeOnceTheCopiesHaveLandedAndNoThumbnailCoversTheCount) {
    const auto warmPixelsOnTheBadge = [](const Bitmap& picture) {
        const Rect badge = ScreenRectOf(SceneObject::Find("Badge"));
        // The inner square's corners lie 0.6 x 0.71 = 0.42 of the width from the centre, inside
        // the disc's radius of 0.5, so nothing behind the badge is counted.
        const Rect inside = Rect::FromCenter(badge.Center(), badge.Size() * 0.6f);
        int count = 0;
        for (float y = inside.y; y < inside.YMax(); ++y)
            for (float x = inside.x; x < inside.XMax(); ++x)
                if (const Color32 pixel = PixelAt(picture, {x, y}); pixel.r > pixel.b + 40) ++count;
        return count;
    };

    Show(0, 3, false);
    // While the copies fly into the badge and the bar grows its row of thumbnails.
    const Seconds landing{0.33 + 0.3 + 0.33 + 1.5 + 0.33};
    // The landing time adds up to 2.79 s. The badge is then watched frame by frame from 2.39 s to
    // 2.99 s, because a thumbnail might cover the count for just a few frames.
    RunFor(landing - 0.4s);
    for (Seconds time = landing - 0.4s; time < landing + 0.2s; time += FRAME) {
        EXPECT_EQ(warmPixelsOnTheBadge(Picture("multi-build-landing")), 0) << "at " << time.count() << " s";
        RunFrames(1);
    }
    // The row is still settling: the step need not wait for it.
    EXPECT_EQ(Completions, 1);
}

TEST_P(MultiBuildPreview, ManyCopiesShareAThumbnailAndHidingLeavesNothing) {
    Show(1, 6, true);
    // Six copies get a single thumbnail, where three copies had one each.
    EXPECT_THAT(Thumbnails(), ElementsAre(Done));
    // Hide takes a completion too: the immediate Show made it 1, and this makes it 2.
    Preview->Hide([this] { ++Completions; });
    RunFor(0.4s);
    EXPECT_EQ(Completions, 2);

    Show(0, 6, false);
    RunFor(1s);
    EXPECT_TRUE(FindComponent<MultiBuildGridPanel>());
    // Cuts the grid's animation off halfway. The completion of that Show must not follow, so the
    // counter stays at 2.
    Preview->HideImmediate();
    EXPECT_THAT(FindComponent<MultiBuildPreviewPresentation>()->GetComponentsInChildren<Graphic>(), testing::IsEmpty());
    EXPECT_EQ(Completions, 2);
}

TEST_P(MultiBuildPreview, TheDialogsPreviewPutsFourCopiesInARowAndFiveInASquare) {
    auto* content = Kit::Card("Content").Size(400, 240).Build<Transform>(Host->Root);
    auto* preview = ObjectTemplate::Get(MultiBuildPreviewPopUpPreview::RESOURCE_PATH)
                        .Instantiate<MultiBuildPreviewPopUpPreview>(content);
    preview->SetImageService(Images);
    for (const auto& [copies, rows] : {std::pair(4, 1), std::pair(5, 2)}) {
        preview->SetMultiBuildData({Copy, copies, 0});
        RunFrames(2);
        Picture("multi-build-dialog");
        // Pictures in one row share the same height on the screen, so the number of distinct
        // heights is the number of rows: five copies fill one row of three and part of a second.
        OrderedSet<float> heights;
        for (const RawImage* image : preview->GetComponentsInChildren<RawImage>())
            heights.insert(ScreenCenterOf(image).y);
        EXPECT_EQ(Count(preview->GetComponentsInChildren<RawImage>()), copies);
        EXPECT_EQ(Count(heights), rows);
    }
}

} // namespace
} // namespace QudaPlatform
