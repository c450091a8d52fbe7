/*
 * Shows the story parts of an experience (choice cards, full-screen pictures and popups with
 * words) on a simulated screen and measures the outcome. Each test gets its own ServicesHost,
 * creates a control from it, shows it, and runs a few frames so that layout and drawing can
 * happen. It then reads rectangles, captured pixels or tracked events. Objects are found by name
 * in the whole scene, so a control that is no longer wanted must be hidden or disposed of before
 * the next one is measured. Several tests also hold a handle to a texture that the control was
 * lent, to prove that it does not destroy it.
 */
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "cache/DataDiskCache.h"
#include "directing/contracts/IAugmentationsControl.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/helpers/TextureHelpers.h"
#include "framework/helpers/UiHelpers.h"
#include "services/tracking/TrackingContexts.h"
#include "snapshots/choices/ChoiceData.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "timeline-data/side-data/StoryItemAugmentationData.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/SafeZones.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct StoryMoments : GraphicsTest {
    Ref<ServicesHost> Host = Make<ServicesHost>();
};

// Covers three kinds of picture source: one that yields a texture, one that yields the shared
// error texture, and one with no function to call at all. The background is null as well, so the
// control has to manage without it.
struct ThreeChoices final : IChoiceData {
    Ref<Texture2D> GetBackgroundTexture() const override { return nullptr; }
    ChoiceImageSets GetChoiceImageSets() const override {
        return {{"red", [] { return Utils::CreateTextureForColor(Color::Red, 40, 30); }},
                {"lost", DataDiskCache::ErrorTexture},
                {"blank", nullptr}};
    }
};

TEST_F(StoryMoments, ChoiceCardsLineUpAndATapIsTrackedAndReported) {
    Host->Tracking->SetContext(std::make_shared<ProductTrackingContext>());
    Host->Tracking->SetContext(std::make_shared<TimelineTrackingContext>());
    Host->Tracking->SetContext(std::make_shared<StepTrackingContext>());
    // Collecting starts before anything is shown, so the list holds every decision made during the
    // test.
    const auto decisions = Host->Collect<ChoiceMomentDecisionEventArgument>();
    const auto moment = Host->Create<IChoiceMomentControl>(ChoiceMomentOptions{Host->Themes});
    // The error texture is shared with the cache. The handle lets the end of the test check that
    // the choice moment did not destroy it along with its cards.
    const auto errorPicture = DataDiskCache::ErrorTexture();
    const ThreeChoices choices;
    moment->RecalculateLayout();

    for (const bool immediate : {true, false}) {
        bool isShown = false;
        moment->Show(&choices, immediate, [&] { isShown = true; });
        // An immediate show calls back before Show returns; an animated one must not have done so
        // yet, and the callback is awaited on the next line.
        EXPECT_EQ(isShown, immediate);
        ASSERT_TRUE(RunUntil([&] { return isShown; }));
        moment->MakeChoicesInteractable(true);
        moment->ToggleHighlightsAnimation(true);
        RunFrames(2);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, "choice-moment");
        EXPECT_THAT(PixelAtFraction(picture, 0.233f, 0.5f), IsColor(Color::Red));
        // A root 1000 units wide gives each card 1000 * 0.85 * 0.8 / 3 = 226.7 units.
        EXPECT_NEAR(RectOf(SceneObject::Find("Choice"))->Width(), Host->Root->Width() * 0.85f * 0.8f / 3, 0.5f);
    }
    Tap("Choice");
    moment->Hide();
    RunFrames(2);

    // The tap gives one decision, for the first card found. The hide that follows adds a tracked
    // event but must not add a second decision.
    ASSERT_EQ(decisions->size(), 1u);
    EXPECT_EQ(decisions->front().Choice, "red");
    EXPECT_EQ(Host->TrackedData("quda-choicemoment-selection").size(), 2u) << "The hide counts as an abandoned choice.";
    EXPECT_TRUE(errorPicture.IsAlive());
    EXPECT_TRUE(Host->RefreshRate->GetAllHighRefreshRateRefreshables().empty());
}

TEST_F(StoryMoments, TheCardsMorphToTheScaleTheirTargetHadWhenAsked) {
    const auto moment = Host->Create<IChoiceMomentControl>(ChoiceMomentOptions{Host->Themes});
    const ThreeChoices choices;
    moment->Show(&choices, true, {});
    const Handle<RectTransform> cards = RectOf(SceneObject::Find("Cards"));
    RectTransform* target = RectOf(Engine::Ui::Node("Target").Size(300, 120).Build(Host->Root));
    // The larger of the two ratios makes the cards cover the target in both directions. Cards of
    // 600 by 200 would give max(300 / 600, 120 / 200) = 0.6.
    const float scale = std::max(300 / cards->Width(), 120 / cards->Height());

    bool isDone = false;
    moment->AnimateContentToContainer(target, 0.3f, [&] { isDone = true; });
    // The target changes right after the call. Had the scale been read during or after the
    // animation, the same 600 by 200 cards would end at max(1, 3) = 3 and not at 0.6.
    target->SetSizeDelta({600, 600});
    ASSERT_TRUE(RunUntil([&] { return isDone; }));
    EXPECT_NEAR(cards->LocalScale().x, scale, 1e-3f);
    EXPECT_NEAR(cards->LocalScale().y, scale, 1e-3f);
}

TEST_F(StoryMoments, APictureZoomsAndPansWithoutUncoveringItsFrameAndTheNextStartsAtRest) {
    const auto player = Host->Create<IImagePlayerControl>();
    const ImagePlayerConfiguration story{.Content = Utils::CreateTextureForColor(Color::Red, 40, 30)};
    player->Show(story);
    RunFrames(2);
    const RectTransform* picture = RectOf(SceneObject::Find("StoryPicture"));
    // Taken while the picture is at rest, this is the area that it has to keep covered however it
    // is zoomed or moved.
    const Rect frame = Utils::GetScreenRect(picture);

    DoubleTap(frame.Center() + Vector2(80, 40));
    RunFor(1s);
    EXPECT_FLOAT_EQ(picture->LocalScale().x, 4);
    // Each drag pulls the picture 600 to the right and 400 up. Repeating it drives the picture
    // against its limit, where its lower left corner comes close to that of the frame.
    for (int pan = 0; pan < 6; ++pan)
        DragTwoFingers(frame.Center() - Vector2(300, 200), frame.Center() + Vector2(300, 200));
    // Tells how far the picture's lower left corner lies outside the frame. A frame corner at (0,
    // 0) and a picture corner at (-20, -10) give (20, 10). A negative part would mean an uncovered
    // edge; half a pixel is allowed for rounding.
    const Vector2 overhang = frame.Min() - picture->WorldCorners()[0].XY();
    EXPECT_GT(Math::Min(overhang.x, overhang.y), -0.5f);
    EXPECT_LT(overhang.Magnitude(), 50) << "It was panned to its corner.";

    player->Hide();
    player->Show(story);
    RunFrames(2);
    // The picture was left zoomed and panned when it was hidden. Its upper right corner has to be
    // back on the frame's, so no state of the last showing carries over.
    EXPECT_NEAR(Vector2::Distance(picture->WorldCorners()[2].XY(), frame.Max()), 0, 0.5f);
    EXPECT_TRUE(story.Content.IsAlive());
}

TEST_F(StoryMoments, APictureOfAnyShapeFillsTheScreenInItsOwnProportions) {
    const auto player = Host->Create<IImagePlayerControl>();
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    // The shapes include both wider and taller ones than the screen. On a screen of 1600 by 900,
    // the 30 by 40 picture has to grow to 1600 by 2133 and run over at the top and bottom.
    for (const Vector2Int size : {Vector2Int{160, 90}, Vector2Int{40, 30}, Vector2Int{30, 40}, Vector2Int{300, 100}}) {
        player->Show({.Content = Utils::CreateTextureForColor(Color::Red, size.x, size.y)});
        RunFrames(2);
        const Rect picture = Utils::GetScreenRect(RectOf(SceneObject::Find("StoryPicture")));
        EXPECT_LE(picture.XMin(), screen.XMin() + 0.5f) << size;
        EXPECT_LE(picture.YMin(), screen.YMin() + 0.5f) << size;
        EXPECT_GE(picture.XMax(), screen.XMax() - 0.5f) << size;
        EXPECT_GE(picture.YMax(), screen.YMax() - 0.5f) << size;
        EXPECT_NEAR(picture.width / picture.height, float(size.x) / size.y, 0.01f) << size;
        player->Hide();
    }
}

TEST_F(StoryMoments, APinchZoomsNoFurtherThanItsLimitAndBackToRest) {
    const auto player = Host->Create<IImagePlayerControl>();
    player->Show({.Content = Utils::CreateTextureForColor(Color::Red, 40, 30)});
    RunFrames(2);
    const RectTransform* picture = RectOf(SceneObject::Find("StoryPicture"));
    const Rect frame = Utils::GetScreenRect(picture);
    const Vector2 offCenter = frame.Center() + Vector2(60, 30);

    // Squeezing a picture that is already at rest must change nothing, as the scale has 1 as its
    // lower limit.
    Pinch(offCenter, 300, 100);
    EXPECT_EQ(picture->LocalScale(), Vector3::One) << "It zoomed out of its rest.";
    // Each of these spreads the fingers to six times their distance, so together they ask for far
    // more than 4, and the scale has to stop there.
    for (int pinch = 0; pinch < 4; ++pinch) Pinch(offCenter, 100, 600);
    EXPECT_FLOAT_EQ(picture->LocalScale().x, 4);
    const Vector2 overhang = frame.Min() - picture->WorldCorners()[0].XY();
    EXPECT_GT(Math::Min(overhang.x, overhang.y), -0.5f);

    for (int pinch = 0; pinch < 4; ++pinch) Pinch(offCenter, 600, 100);
    EXPECT_EQ(picture->LocalScale(), Vector3::One);
    // The pinches were off center. Besides the scale, the pivot and the corner must be back too,
    // or the picture would rest slightly out of place.
    EXPECT_EQ(picture->Pivot(), Vector2::Half);
    EXPECT_NEAR(Vector2::Distance(picture->WorldCorners()[0].XY(), frame.Min()), 0, 0.5f);
}

TEST_F(StoryMoments, OnlyFilledButtonsShowAndOpenTheirPopup) {
    const auto headline = std::make_shared<StoryItemAugmentationHeadline>();
    headline->Text = {"The inventor"};
    const auto popup = std::make_shared<StoryItemAugmentationPopup>();
    popup->LeftTriggerButton = {EnrichmentText{"Her greatest idea"}, StoryItemAugmentationTitle{.Url = "uncached"}};
    // This button exists but has neither words nor a picture, which must count the same as no
    // button.
    popup->CenterTriggerButton.emplace();
    const auto errorPicture = DataDiskCache::ErrorTexture();
    // The list has a null entry in front, which the control has to pass over.
    Host->Create<IAugmentationsControl>()->Show({nullptr, headline, popup});

    EXPECT_FALSE(SceneObject::Find("CenterInspiration"));
    Tap("LeftInspiration");
    RunFrames(2);
    SavePicture(Display::Capture(), "story-popup");
    Tap("ClosePopup");
    RunFrames(2);
    EXPECT_TRUE(FindTappable("LeftInspiration"));
    EXPECT_TRUE(errorPicture.IsAlive());
}

// A popup's card was of one size, and a picture without a headline or a legal line stood in white bands.
TEST_F(StoryMoments, APopupIsAsHighAsItsLinesAndItsPictureFillsItsWidth) {
    constexpr const char* PICTURE = "https://x/dream.png";
    // The picture is put into the cache under its address first, so that the popup can find it
    // there. Its 320 by 180 pixels are the 16:9 checked below.
    DataDiskCache::Instance().SaveTexture(PICTURE, Utils::CreateTextureForColor(Color::Red, 320, 180)->EncodeToPng());
    const struct {
        std::optional<EnrichmentText> Headline, Legal;
    } cases[] = {{}, {EnrichmentText{"The inventor's dream"}, EnrichmentText{"Pictures may differ from the set."}}};
    for (const auto& words : cases) {
        const auto popup = std::make_shared<StoryItemAugmentationPopup>();
        popup->CenterTriggerButton = {words.Headline, StoryItemAugmentationTitle{.Url = PICTURE}};
        popup->LegalSubtitle = words.Legal;
        const Ref<IAugmentationsControl> story = Host->Create<IAugmentationsControl>();
        story->Show({popup});
        Tap("CenterInspiration");
        RunFrames(2);
        SavePicture(Display::Capture(), words.Headline ? "story-popup-with-words" : "story-popup-picture-alone");

        const Rect card = ScreenRectOf(RectOf(SceneObject::Find("Card")));
        const Rect picture = ScreenRectOf(RectOf(SceneObject::Find("PopupPicture")));
        // The number of pixels in a layout point, from the card's nominal width of 680 on a tablet
        // and 480 otherwise. A phone card 960 pixels wide gives 2, so the padding of 32 points
        // takes 64 pixels: the lone picture is then 896 wide and 504 high, and the card 568 high.
        const float point = card.width / (DisplayUtility::IsTablet() ? 680 : 480);
        EXPECT_NEAR(picture.width / picture.height, 16.0f / 9, 0.05f);
        if (!words.Headline) {
            EXPECT_NEAR(picture.width, card.width - 32 * point, 2) << "the card's width less its padding";
            EXPECT_NEAR(card.height, picture.height + 32 * point, 2) << "the picture and the padding";
        } else {
            // The card grows no higher than it was, and the picture gives up a little of its width for the words.
            const float lines = ScreenRectOf(RectOf(SceneObject::Find("Headline"))).height +
                                ScreenRectOf(RectOf(SceneObject::Find("Legal"))).height;
            EXPECT_NEAR(card.height, picture.height + lines + (32 + 16) * point, 2) << "the lines, spacing and padding";
            EXPECT_GT(picture.width, 0.9f * card.width);
        }
        EXPECT_GE(card.y, 0);
        EXPECT_LE(card.YMax(), float(Screen::Height()));
        // The card is looked up by name, so this one has to be gone before the next case opens its
        // own. The extra frame lets the removal take effect.
        story->Dispose();
        RunFrames(1);
    }
}

// The step screen's root keeps clear of a phone's cut-out, but a popup's dimming covers the whole screen.
TEST_F(StoryMoments, APopupDimsTheStripBesideTheCutOutToo) {
    ASSERT_GT(DisplayUtility::GetSafeAreasAsPoints().Left, 0) << "a phone held sideways has its cut-out on the left";
    // The white box fills the original root, strips included, so a place that is not dimmed shows
    // up as white.
    Ui::Box("Backdrop", Color::White).Stretch().Build(Host->Root);
    SceneObject* root = Ui::Node("ClearOfTheCutOut").Stretch().Build(Host->Root);
    root->AddComponent<SafeZonesFromSettingsComponent>()->ApplySafeZoneSettings(Make<SafeZoneSettings>().Get());
    // From here on the host creates its controls inside the narrower root, as on the step screen,
    // so the dimming has to reach beyond its own parent.
    Host->Root = RectOf(root);
    const auto popup = std::make_shared<StoryItemAugmentationPopup>();
    popup->LeftTriggerButton = {EnrichmentText{"Her greatest idea"}, StoryItemAugmentationTitle{.Url = "uncached"}};
    Host->Create<IAugmentationsControl>()->Show({nullptr, nullptr, popup});
    Tap("LeftInspiration");
    RunFrames(2);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "story-popup-beside-the-cut-out");
    // A point within the safe area but beside the card serves as the measure. It must not be near
    // white, or the comparisons below would also pass with no dimming at all.
    const Color32 dimmed = PixelAtFraction(picture, 0.1f, 0.5f);
    ASSERT_FALSE(AreClose(dimmed, Color32(Color::White), 12)) << "the screen is dimmed";
    EXPECT_TRUE(AreClose(PixelAt(picture, {4, picture.Height / 2.0f}), dimmed)) << "the cut-out's strip";
    EXPECT_TRUE(AreClose(PixelAt(picture, {picture.Width / 2.0f, 4}), dimmed)) << "the bottom strip";
}

} // namespace
} // namespace QudaPlatform
