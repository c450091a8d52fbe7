/*
 * Checks how a strip of step thumbnails with a slider above it lays itself out, scrolls, snaps and
 * reports selections, apart from the screen that normally holds it. Build makes the strip and
 * hooks its three events to Started, Progress and Ended, which the tests then compare. Input comes
 * either as gestures at screen points or as pointer events handed straight to a handler. Snaps and
 * coasting advance with the frames a test runs, and the counts reckon with sixty a second. Build
 * has to come first, since View and Container are null until then.
 */
#include "co-building/troubleshooter/ItemSelector.h"
#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "co-building/troubleshooter/TroubleshooterScrollView.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/TimelineStep.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A strip of placeholder steps along the bottom of the screen, as the navigation puts it there, and a record of what
/// it reports.
struct ThumbnailStrip : GraphicsTest {
    // The gestures work by screen position, so the root needs a raycaster to find what lies under
    // the finger.
    ThumbnailStrip() { Host->Root->GetSceneObject()->AddComponent<GraphicRaycaster>(); }

    // Can run again within a test once the old container is destroyed. It does not empty the
    // records, so a test that builds twice calls ClearRecords itself.
    void Build(int stepCount) {
        // As wide as the root and 10 above its bottom edge. The 128 is only a starting height: the
        // view sets its container's height itself, to 118 with the slider shown.
        SceneObject* container = Ui::Node("ScrollViewContainer")
                                     .Anchors({0, 0}, {1, 0})
                                     .Pivot({0.5f, 0})
                                     .Offset({0, 10})
                                     .Height(128)
                                     .Build(Host->Root);
        Container = RectOf(container);
        View = SceneObject::Create<RectTransform>("TroubleshooterScrollView", Container)
                   ->AddComponent<TroubleshooterScrollView>();
        // The handlers are attached before the steps are set, so a notice given during setup would
        // land in the records and fail the tests that expect them empty.
        View->SelectionStarted += [this](int step) { Started.push_back(step); };
        View->OnProgressChanged += [this](int step) { Progress.push_back(step); };
        View->SelectionEndedWithValue += [this](int step) { Ended.push_back(step); };
        View->SetTimelineData(nullptr, Steps(stepCount));
        RunFrames(2);
    }

    // The media behind these steps is empty, so the thumbnails have only their placeholder to
    // show. A count of 0 gives an empty list, which the strip must accept too.
    static std::vector<Ref<TimelineStep>> Steps(int count) {
        std::vector<Ref<TimelineStep>> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back(Make<MediaStep>("Step " + std::to_string(i), std::make_shared<VideoMediaData>()));
        return steps;
    }

    TroubleshooterViewport& Row() const { return *View->Viewport(); }
    // The scroll position at which the step stands in the middle of the row. A snap has to land on
    // exactly this value, so the tests compare it without a tolerance.
    float Target(int step) const { return Row().CalculateTargetPositionForStep(step, View->StepCount()); }

    /// The screen point at a fraction of a rectangle's width, on its middle line.
    static Vector2 Along(const RectTransform* rect, float fraction) {
        // Corner 0 is the bottom left, 1 the top left and 3 the bottom right. With a left edge at
        // 100 and a right edge at 500, a fraction of 0.25 gives x = 200.
        const auto corners = rect->WorldCorners();
        return {corners[0].x + (corners[3].x - corners[0].x) * fraction, (corners[0].y + corners[1].y) / 2};
    }
    Vector2 OnSlider(float fraction) const { return Along(View->Slider()->SliderContainerRect(), fraction); }
    Vector2 OnRow(float fraction) const { return Along(Row().ViewportContainerRect(), fraction); }

    // Null when the step has no thumbnail at the moment, because the row keeps them just for the
    // steps near the view. Look the item up again after scrolling, as thumbnails are reused for
    // other steps.
    TroubleshooterContentItem* ItemOf(int step) const {
        for (const auto& item : Row().ActiveItems())
            if (item->ItemIndex == step) return item.Get();
        return nullptr;
    }

    // Hands the click straight to the thumbnail's handler. No press or release goes through the
    // event system, so the row sees no drag and the thumbnail may lie anywhere.
    static void Click(TroubleshooterContentItem* item) {
        PointerEventData click{.Position = ScreenCenterOf(item)};
        EventSystem::Send(item->GetSceneObject(), &IPointerClickHandler::OnPointerClick, click);
    }

    void ClearRecords() {
        Started.clear();
        Progress.clear();
        Ended.clear();
    }

    Ref<AgentHost> Host = Make<AgentHost>();
    // Container and View point into the scene and own nothing. Once the container's object is
    // destroyed they must not be used until Build has set them again.
    RectTransform* Container = nullptr;
    TroubleshooterScrollView* View = nullptr;
    std::vector<int> Started, Progress, Ended;
    LogCapture Log;
};

TEST_F(ThumbnailStrip, LaysOutTheSliderAboveTheRowAndShrinksItsContainerWithoutIt) {
    Build(5);
    EXPECT_EQ(Container->Height(), 118);
    EXPECT_EQ(View->GetFullHeight(), 118);
    const RectTransform* slider = View->Slider()->SliderContainerRect();
    // The slider's offset of 86 and its height of 32 add up to the full 118. Hiding it takes 40
    // off, which leaves 78, and showing it again must bring back the same height.
    EXPECT_EQ(slider->AnchoredPosition().y, 86);
    EXPECT_EQ(slider->Height(), 32);
    EXPECT_EQ(Row().ViewportContainerRect()->Height(), 118);
    EXPECT_EQ(Row().ViewportContainerRect()->AnchoredPosition().y, -20);

    View->SetSliderVisibility(false);
    EXPECT_EQ(View->GetFullHeight(), 78);
    EXPECT_FALSE(slider->GetSceneObject()->ActiveSelf());
    View->SetSliderVisibility(true);
    EXPECT_EQ(View->GetFullHeight(), 118);
}

TEST_F(ThumbnailStrip, CentresTheFirstAndLastStepsAndCopesWithOneOrNoStep) {
    Build(5);
    const float width = Row().ViewportWidth();
    EXPECT_EQ(width, Row().ViewportContainerRect()->Width());
    // Half a thumbnail is 64, so this padding puts the middle of the first one at width / 2 when
    // the scroll position is 0. Steps stand 136 apart, so five of them scroll from 0 to 4 × 136 =
    // 544.
    EXPECT_EQ(Row().HorizontalSidePadding(), width / 2 - 64);
    EXPECT_EQ(Row().MaxScrollPosition(), 4 * 136);
    for (int step : {0, 3, 4}) EXPECT_EQ(Target(step), 136 * step) << step;

    // With one step there is no distance between first and last to divide by; the normalised value
    // has to be a plain 0.
    View->SetTimelineData(nullptr, Steps(1));
    EXPECT_EQ(View->NormalizedValue(0), 0);
    EXPECT_EQ(Row().MaxScrollPosition(), 0);
    EXPECT_EQ(Row().CalculateCenterOfStep(0), width / 2);

    // Without steps just the two side paddings are left of the content. A progress of -1 stands
    // for no step, and setting step 0 must not change it, since that step does not exist.
    View->SetTimelineData(nullptr, Steps(0));
    EXPECT_EQ(Row().ContentContainerRect()->Width(), 2 * Row().HorizontalSidePadding());
    EXPECT_EQ(View->GetProgressValue(), -1);
    View->SetCurrentStep(0);
    EXPECT_EQ(View->GetProgressValue(), -1);
}

TEST_F(ThumbnailStrip, KeepsAtMostSixteenThumbnailsAndOnlyThoseInView) {
    Build(200);
    // Checks each active thumbnail against the visible range, with 16 units of margin on both
    // sides, and returns how many there are. The slot that holds the thumbnail carries the
    // position, hence the parent's x.
    const auto inView = [&] {
        int count = 0;
        for (const auto& item : Row().ActiveItems()) {
            const float x = item->GetRectTransform()->ParentRect()->AnchoredPosition().x;
            EXPECT_GT(x + Row().ItemWidth(), Row().ContentPosition() - 16);
            EXPECT_LT(x, Row().ContentPosition() + Row().ViewportWidth() + 16);
            ++count;
        }
        return count;
    };
    const int first = inView();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 16);
    // Far enough away that no thumbnail of the start can stay in view, so they have to be taken
    // back and used again.
    View->SetCurrentStepWithoutNotify(150);
    EXPECT_EQ(ItemOf(0), nullptr) << "scrolled out, the first step's thumbnail went back to the pool";
    ASSERT_TRUE(ItemOf(150));
    // How the thumbnails fall against the edges can cost one, so one fewer than at the start is
    // allowed.
    EXPECT_GE(inView(), first - 1);
    // Counts the inactive ones as well: 200 steps still make 16 thumbnail objects in all, shown
    // and pooled together.
    EXPECT_EQ(Host->Root->GetComponentsInChildren<TroubleshooterContentItem>(true).size(), 16u);
    EXPECT_TRUE(Progress.empty() && Started.empty() && Ended.empty()) << "setting a step without notice says nothing";
}

TEST_F(ThumbnailStrip, ATapOnAThumbnailSnapsToItInAThirdOfASecondAndThenEndsTheSelection) {
    Build(12);
    Click(ItemOf(0));
    RunFrames(20);
    EXPECT_TRUE(Started.empty()) << "the current step's thumbnail does nothing";

    Click(ItemOf(2));
    // The start reports the step that was current when the selection began, not the one tapped;
    // the tapped step comes with the end.
    EXPECT_EQ(Started, std::vector<int>{0});
    // At sixty frames a second 0.3 s is 18 frames: after 17 the snap still runs, and the next
    // frame ends it and reports the end.
    RunFrames(17);
    EXPECT_TRUE(Row().IsSnapping());
    EXPECT_TRUE(Ended.empty());
    RunFrames(1);
    EXPECT_FALSE(Row().IsSnapping());
    EXPECT_EQ(Row().ContentPosition(), Target(2)) << "it lands exactly at 0.3 s";
    EXPECT_EQ(Ended, std::vector<int>{2});
    EXPECT_TRUE(Progress.empty()) << "a tap passes no step on the way";
    EXPECT_TRUE(ItemOf(2)->IsSelected());
    EXPECT_FALSE(ItemOf(0)->IsSelected());
    // Time for a second end to show up, if finishing the snap reported more than once.
    RunFrames(10);
    EXPECT_EQ(Ended.size(), 1u);
}

TEST_F(ThumbnailStrip, ATapOnTheSliderHeldDownEndsOnceWithTheTappedStepAfterItsSnap) {
    struct Case {
        int Steps;
        float Fraction;
        int Step;
    };
    // 0.53 × 10 is 5.3; a quarter and three quarters of 2 are halves, which go to the even step.
    for (const Case test : {Case{11, 0.53f, 5}, Case{3, 0.25f, 0}, Case{3, 0.75f, 2}}) {
        Build(test.Steps);
        // The records still hold the case before, and each case expects exactly one start and one
        // end.
        ClearRecords();
        Press(OnSlider(test.Fraction));
        RunFrames(10);
        EXPECT_EQ(Started, std::vector<int>{0}) << test.Fraction;
        EXPECT_TRUE(Ended.empty()) << "a held press is no end: " << test.Fraction;
        Release();
        // More than the 18 frames of a full snap, so the end must have come by now.
        RunFrames(30);
        EXPECT_EQ(View->GetProgressValue(), test.Step) << test.Fraction;
        EXPECT_EQ(Ended, std::vector<int>{test.Step}) << test.Fraction;
        EXPECT_EQ(Row().ContentPosition(), Target(test.Step)) << test.Fraction;
        // Removes this case's strip, or the next one would lie over it and the press could reach
        // either.
        Container->GetSceneObject()->DestroyImmediate();
    }
}

TEST_F(ThumbnailStrip, DraggingTheSliderFollowsTheKnobStepByStepAndEndsWithoutASnap) {
    Build(11);
    // 0.02 × 10 rounds to step 0, where the knob already stands, so the press alone changes
    // nothing. The drag then goes to 0.7 × 10 = 7.
    Press(OnSlider(0.02f));
    MoveTo(OnSlider(0.7f), 20);
    EXPECT_EQ(View->GetProgressValue(), 7);
    EXPECT_EQ(Row().ContentPosition(), Target(7)) << "the row follows at once";
    // How many steps get reported depends on where the knob is in each frame, so the test asks for
    // several, and for the right one last.
    EXPECT_GE(Progress.size(), 3u);
    EXPECT_EQ(Progress.back(), 7);
    Release();
    RunFrames(2);
    EXPECT_EQ(Ended, std::vector<int>{7}) << "a press that became a drag does not jump again on release";
    EXPECT_EQ(Started.front(), 0);
}

TEST_F(ThumbnailStrip, APressOnTheSliderThatDragsOffEverythingEndsWhereItWasAndJumpsNowhere) {
    Build(11);
    View->SetCurrentStepWithoutNotify(4);
    // A tap here would choose step 9, as 0.9 × 10 is 9. Staying on step 4 therefore shows that the
    // release was not taken for a tap.
    const Vector2 start = OnSlider(0.9f);
    Press(start);
    // Straight up and off the strip in one go, so that the drag begins where there is neither
    // slider nor row. The density keeps the distance the same on any screen.
    MoveTo(start + Vector2(0, 60 * Screen::Density()), 1);
    RunFrames(2);
    Release();
    RunFrames(30);
    EXPECT_EQ(Started, std::vector<int>{4});
    EXPECT_EQ(Ended, std::vector<int>{4}) << "the selection that the press began ends, once";
    EXPECT_EQ(View->GetProgressValue(), 4) << "the release is no tap";
    EXPECT_TRUE(Progress.empty());
}

TEST_F(ThumbnailStrip, AFlingCoastsAndEndsOnceWithAShortSnapOntoTheMiddleStep) {
    Build(40);
    Fling(OnRow(0.8f), OnRow(0.3f), 6);
    // Moving the finger left scrolls towards later steps; the test looks at the speed and not its
    // sign. At 50 or below the row would snap instead of coasting.
    EXPECT_GT(std::abs(Row().DragVelocity()), 50) << "it coasts on after the finger lifts";
    EXPECT_TRUE(Ended.empty());
    // How long the row coasts follows from the speed of the fling, so the test waits for the end
    // rather than counting frames.
    ASSERT_TRUE(RunUntil([&] { return !Ended.empty(); }, 5s));
    const int step = Ended.front();
    EXPECT_GT(step, 2);
    EXPECT_EQ(step, View->GetProgressValue());
    EXPECT_EQ(Row().ContentPosition(), Target(step));
    ASSERT_FALSE(Progress.empty());
    EXPECT_EQ(Progress.back(), step);
    RunFrames(20);
    EXPECT_EQ(Ended.size(), 1u);
}

TEST_F(ThumbnailStrip, ASlowDragSnapsOnReleaseAndOverscrollIsDampedAndComesBack) {
    Build(10);
    // Slow enough to end below 50 units a second: the row snaps at once, with no fling.
    Drag(OnRow(0.6f), OnRow(0.45f), 240);
    EXPECT_LT(std::abs(Row().DragVelocity()), 50);
    // Either will do: the gesture itself runs frames, and the snap may be over by the time it
    // returns.
    EXPECT_TRUE(Row().IsSnapping() || !Ended.empty());
    // Eight frames are enough here, against the 18 of a tap: the snap after a release is a shorter
    // one.
    RunFrames(8);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_EQ(Row().ContentPosition(), Target(Ended[0]));

    // One drag event that would take the row 100 units before its start leaves it a fifth of that.
    ClearRecords();
    View->SetCurrentStepWithoutNotify(0);
    // Pointer positions are in pixels and the row scrolls in units, so 100 × scale pixels make 100
    // units.
    const float scale = DisplayUtility::GetDisplayScaleFactor();
    PointerEventData drag{.Position = OnRow(0.5f)};
    // The event goes straight to the view, so the press target that the event system would fill in
    // is set by hand.
    drag.PressRaycast.Target = Row().ViewportContainerRect()->GetSceneObject();
    View->OnBeginDrag(drag);
    drag.Position.x += 100 * scale;
    View->OnDrag(drag);
    EXPECT_FLOAT_EQ(Row().ContentPosition(), -20);
    View->OnEndDrag(drag);
    ASSERT_TRUE(RunUntil([&] { return !Ended.empty(); }, 3s));
    EXPECT_EQ(Row().ContentPosition(), 0) << "it came back to the first step";
    EXPECT_EQ(Ended, std::vector<int>{0});
}

TEST_F(ThumbnailStrip, AFlingPastAnEndLosesMostOfItsSpeedThere) {
    Build(4);
    View->SetCurrentStepWithoutNotify(3);
    // One unit before the end, so that the next frame is sure to cross it. Four steps end at 3 ×
    // 136 = 408, and the row starts from 407.
    Row().SetContentPosition(Row().MaxScrollPosition() - 1);
    Row().SetDragVelocity(3000);
    RunFrames(1);
    // 3000 × 0.97 carries it 48.5 units past the end in that frame; a fifth of both is kept.
    EXPECT_NEAR(Row().DragVelocity(), 3000 * 0.97f * 0.2f, 0.5f);
    // 2910 / 60 is 48.5, which from 407 would reach 455.5, or 47.5 past the end. A fifth of that
    // is 9.5, so the row stands at 417.5, and its speed drops from 2910 to 582.
    EXPECT_NEAR(Row().ContentPosition(), Row().MaxScrollPosition() + (3000 * 0.97f / 60 - 1) * 0.2f, 0.05f);
}

TEST_F(ThumbnailStrip, ADragThatBeginsOutsideTheSliderAndTheRowIsIgnored) {
    Build(10);
    // The top left corner, far from the strip at the bottom, and with no press target. All three
    // drag calls have to be ignored, so not even a start is reported.
    PointerEventData drag{.Position = {2, Screen::Height() - 2.0f}};
    View->OnBeginDrag(drag);
    View->OnDrag(drag);
    View->OnEndDrag(drag);
    RunFrames(30);
    EXPECT_TRUE(Started.empty() && Progress.empty() && Ended.empty());
}

TEST_F(ThumbnailStrip, SettingTheCurrentStepRestartsAnOngoingSnapButIgnoresTheShownStepAtRest) {
    Build(10);
    View->SetCurrentStep(0);
    EXPECT_TRUE(Progress.empty());
    EXPECT_FALSE(Row().IsSnapping());

    View->SetCurrentStep(6);
    RunFrames(5);
    View->SetCurrentStep(6);
    // The second call names the step already chosen and is still reported, because a snap is under
    // way. At rest, as with step 0 above, it would be dropped.
    EXPECT_EQ(Progress, (std::vector<int>{6, 6}));
    // 22 frames have passed since the first call, so the first snap would be over after its 18.
    // Counted from the second call it is 17, and one more frame ends it.
    RunFrames(17);
    EXPECT_TRUE(Row().IsSnapping()) << "the snap began again";
    RunFrames(1);
    EXPECT_EQ(Row().ContentPosition(), Target(6));
    EXPECT_TRUE(Ended.empty()) << "a step set from outside is no selection";
}

TEST_F(ThumbnailStrip, TheKnobShowsTheCheckmarkOnTheLastStepWhileThatIsOn) {
    Build(6);
    const auto knob = [&] { return View->Slider()->HandleObjectObj()->GetComponent<Image>()->GetSprite(); };
    Sprite* plain = MorvikResources::Instance()->GetKnob(Types::Knob::Default)->Sprite;
    Sprite* check = MorvikResources::Instance()->GetKnob(Types::Knob::Complete)->Sprite;
    EXPECT_EQ(knob(), plain);
    // The last of six steps. The knob has to change even though the step is set without notice.
    View->SetCurrentStepWithoutNotify(5);
    EXPECT_EQ(knob(), check);
    EXPECT_TRUE(View->IsSliderAtTheEnd());
    // Switching the checkmark off works at once, while the knob still stands on the last step.
    View->ToggleCompleteCheckmarkAtEnd(false);
    EXPECT_EQ(knob(), plain);
    EXPECT_FALSE(View->IsCheckmarkAtTheEnd());
}

TEST_F(ThumbnailStrip, TheFrameSurroundsTheSelectedThumbnailWhichDrawsIn) {
    Build(8);
    View->SetCurrentStepWithoutNotify(3);
    RunFrames(2);
    auto* frame = Host->Root->GetComponentInChildren<ItemSelector>();
    ASSERT_TRUE(frame);
    TroubleshooterContentItem* item = ItemOf(3);
    // The slot keeps its size whether its thumbnail is selected or not, so it is the measure for
    // both. In each direction the frame is 6 larger than the slot and the selected thumbnail 4
    // smaller.
    const RectTransform* slot = item->GetRectTransform()->ParentRect();
    EXPECT_EQ(frame->GetRectTransform()->Size(), slot->Size() + Vector2(6, 6));
    EXPECT_EQ(item->GetRectTransform()->Size(), slot->Size() - Vector2(4, 4));
    EXPECT_EQ(frame->GetTransform()->SiblingIndex(), 0) << "drawn behind the thumbnails";
    EXPECT_EQ(ItemOf(2)->GetRectTransform()->Size(), slot->Size());
}

// The row fades out in a narrow band at the strip's very ends only: a thumbnail inside the strip is drawn whole. The
// fade reached a fifth of the strip's width in, and dimmed the thumbnails next to the ends of a short row.
TEST_F(ThumbnailStrip, FadesOutOnlyAtTheVeryEndsOfTheStrip) {
    Build(40);
    const Rect strip = ScreenRectOf(Row().ViewportContainerRect());
    // The widest that the fade may be at either end. Thumbnails that reach into this band are left
    // out of the check for even colour.
    const float band = strip.width / 24;
    // Scrolled so that a thumbnail's middle stands 20 points inside the right end; every one in view shows its grey
    // placeholder.
    const float width = Row().ViewportWidth();
    // The first step that can stand near the right end without scrolling back past the start. For
    // a width of 1000, 500 / 136 is 3.7, which gives 4 + 1 = 5; its middle is at 500 + 5 × 136 =
    // 1180, so the position is 1180 - 1000 + 20 = 200.
    const int cut = static_cast<int>(std::ceil(width / 2 / 136)) + 1;
    Row().SetContentPosition(Row().CalculateCenterOfStep(cut) - width + 20);
    // Setting the position moves nothing by itself here, so the content and the choice of
    // thumbnails are brought up to date by hand before the picture is taken.
    Row().UpdateContentAnchoredPosition();
    Row().UpdateVisibleItems();
    RunFrames(2);
    const Bitmap picture = Display::Capture();
    int whole = 0;
    for (const auto& item : Row().ActiveItems()) {
        const Rect card = ScreenRectOf(item.Get());
        const Color32 middle = PixelAt(picture, card.Center());
        if (item->ItemIndex == cut) {
            // The middle of this thumbnail is 20 units from the end and its half width is 64, so
            // the end of the strip falls inside it and both pixels belong to the same grey
            // surface.
            EXPECT_FALSE(AreClose(PixelAt(picture, {strip.XMax() - 2, card.Center().y}), middle, 40))
                << "the end of the strip fades the thumbnail that it cuts";
        } else if (card.XMin() >= strip.XMin() + band && card.XMax() <= strip.XMax() - band) {
            ++whole;
            // Three pixels in from either side, to stay clear of the thumbnail's own edge. Both
            // must match its middle almost exactly.
            for (const float x : {card.XMin() + 3, card.XMax() - 3})
                EXPECT_TRUE(AreClose(PixelAt(picture, {x, card.Center().y}), middle, 4))
                    << "step " << item->ItemIndex << " at " << x << " of a strip from " << strip.XMin() << " to "
                    << strip.XMax();
        }
    }
    // Without this the test would pass even if no thumbnail had been compared.
    EXPECT_GE(whole, 2);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
