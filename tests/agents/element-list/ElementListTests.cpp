/*
 * Drives the element list and the view of a single element by taps and drags on their buttons and
 * cards, and reads the outcome from the scene, the clipboard and the host's events. Most tests
 * share a fixture that opens the list over a sample's bricks; the list moves those bricks into its
 * cards and has to return them on leaving. The last two tests use a step view stage instead,
 * because showing an element inside the ghosted model needs a step visualizer. Card positions are
 * found through the list's own camera, so its object must exist before they are asked for.
 */
#include "agents/element-list/ElementInfo.h"
#include "agents/element-list/ElementListPresentation.h"
#include "agents/element-list/IElementBrickViewControl.h"
#include "agents/element-list/IElementListControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/widgets/Slider.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/BoundsUtils.h"
#include "services/events/PlatformEvents.h"
#include "snapshots/ImageService.h"
#include "support/engine/Gestures.h"
#include "support/rendering/BrickStage.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "ui-kit/display/DisplayUtility.h"

namespace Testing {
namespace {

/// On a phone and on a tablet.
class ElementListTest : public BrickStage, public testing::WithParamInterface<bool> {
protected:
    ElementListTest() {
        Device::Describe(GetParam() ? Device::SimulatedTablet() : Device::SimulatedPhone());
        _host = Make<ServicesHost>();
    }

    void Open() {
        // The same context is passed twice, so a list that did not merge repeats would count the
        // bricks double. The SkuNumber holds a space and an ampersand to show that the support
        // link escapes it.
        _list = _host->Create<IElementListControl>(
            ElementListCreateOptions{.renderingCameraOverlayColor = Color::FromHex(0xBFDDF5),
                                     .renderingCameraAngle = 31,
                                     .SkuNumber = "9 1&",
                                     .ImageService = Make<ImageService>(_main, nullptr),
                                     .TimelineContexts = {_harbour.Context, _harbour.Context},
                                     .BaseCustomerSupportUrl = "https://help.example/"});
        _list->Show();
        RunFrames(2);
    }

    static Camera& ListCamera() { return *SceneObject::Find("ElementListCamera")->GetComponent<Camera>(); }
    // Gives the card's place in screen pixels, which changes as the list scrolls; take it again
    // after a drag.
    static Vector2 PointOf(const ElementInfo* card) {
        return ListCamera().WorldToScreenPoint(card->GetTransform()->Position()).XY();
    }
    void Look(const std::string& name) const {
        SavePicture(Display::Capture(), name + (GetParam() ? "-tablet" : "-phone"));
    }

    // Declared before the host and the list, so it is destroyed after them and its bricks outlive
    // the list that borrows them.
    SampleTimeline _harbour{Sku::LIGHTHOUSE};
    Ref<ServicesHost> _host;
    Ref<IElementListControl> _list;
};

TEST_P(ElementListTest, CountsEveryBrickOnceAndPutsAllBack) {
    // Records the parent and sibling index as well as the pose, so a brick put back in the right
    // place but under the wrong parent, or in another order, also fails the comparison.
    const auto poses = [&] {
        return Map(_harbour.Data->SceneBricksList, [](const SceneBrick* brick) {
            const Transform& t = *brick->GetTransform();
            return std::tuple(t.Parent(), t.SiblingIndex(), t.Position(), t.Rotation(), t.LocalScale(),
                              brick->IsHidden());
        });
    };
    const auto before = poses();
    Open();
    Look("element-list");
    int total = 0;
    // Each card shows its count as text. Added up, the counts must equal the number of bricks that
    // are not stickers, so a brick missing from the cards or counted twice changes the total.
    for (const ElementInfo* card : FindComponents<ElementInfo>()) total += std::stoi(card->BrickCount());
    EXPECT_EQ(total, Count(Filter(_harbour.Data->SceneBricksList,
                                  [](const SceneBrick* brick) { return !brick->IsStickerBrick; })));

    Tap("Back");
    EXPECT_THAT(_host->EventNames, testing::Contains("ElementListExitedEventArgument"));
    EXPECT_TRUE(poses() == before);
}

// A notice at the top of the screen, such as the small-parts warning of a first start, brings the buttons down: the
// columns come down with them, and go back up as the notice gives the top back, so that no button lies on a card.
TEST_P(ElementListTest, KeepsItsCardsClearOfItsButtonsBelowANotice) {
    // A card is taken as its brick's screen box widened by the padding, which is scaled from
    // points to pixels to match the button rectangles it is compared with.
    const auto cards = [] {
        const float padding = ElementInfo::PADDING * DisplayUtility::GetDisplayScaleFactor();
        return Map(FindComponents<ElementInfo>(), [&](const ElementInfo* card) {
            return BoundsUtils::GetScreenBounds(ListCamera(), card->SceneBrick()->GetBrickBounds()).Expanded(padding);
        });
    };
    const auto expectClear = [&](const std::vector<Rect>& shown) {
        // Without this an empty list would pass, since the loop would compare nothing. The
        // assertion leaves just the lambda, and the test goes on after it.
        ASSERT_FALSE(shown.empty());
        for (const char* button : {"Back", "Support"}) {
            const Rect place = ScreenRectOf(FindTappable(button));
            for (const Rect& card : shown)
                EXPECT_FALSE(card.Overlaps(place)) << button << " at " << place << " on " << card;
        }
    };
    const Ref<TopOfScreenHold> notice = Make<TopOfScreenHold>();
    const float held = 0.15f * float(DisplayUtility::GetScreenSize().y);
    // Set before the list opens, so that its first layout already has to leave room for the
    // notice.
    notice->SetPixels(held);
    Open();
    const std::vector<Rect> below = cards();
    {
        SCOPED_TRACE("below the notice");
        expectClear(below);
    }

    notice->SetPixels(0);
    RunFrames(2);
    const std::vector<Rect> freed = cards();
    SCOPED_TRACE("once the notice has gone");
    expectClear(freed);
    // The loop below indexes both lists with one counter, so their lengths have to agree first.
    ASSERT_EQ(freed.size(), below.size());
    // Screen y grows upwards here, so cards that go back up gain the held height: with a screen
    // 1000 pixels high, 150 are held and each card's y rises by 150, give or take 1.
    for (std::size_t card = 0; card < freed.size(); ++card)
        EXPECT_NEAR(freed[card].y - below[card].y, held, 1) << "card " << card;
}

// The columns follow the held top in each frame in which it changes, as it does in every frame while a notice gives it
// back, and stand still in the frames in which nothing changed.
TEST_P(ElementListTest, FollowsTheHeldTopInEachFrameInWhichItChanges) {
    const Ref<TopOfScreenHold> notice = Make<TopOfScreenHold>();
    const float held = 0.15f * float(DisplayUtility::GetScreenSize().y);
    notice->SetPixels(held);
    Open();
    const auto firstCard = [] {
        const std::vector<ElementInfo*> cards = FindComponents<ElementInfo>();
        return cards.empty()
                   ? Rect{}
                   : BoundsUtils::GetScreenBounds(ListCamera(), cards.front()->SceneBrick()->GetBrickBounds());
    };
    const Rect opened = firstCard();
    // With no card on screen firstCard gives an empty rectangle, and two empty ones would compare
    // equal in the checks below.
    ASSERT_GT(opened.height, 0);
    RunFrames(30);
    EXPECT_EQ(firstCard(), opened) << "the cards moved in frames in which nothing changed";

    // Given back over 0.3 s, a frame at a time.
    constexpr int FRAMES = 18;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        // After frame 1 the notice holds 17/18 of its height and the cards have risen by 1/18;
        // after frame 18 it holds nothing. One frame is run per change, so a list that followed a
        // frame late would be off by held / 18.
        notice->SetPixels(held * float(FRAMES - frame) / FRAMES);
        RunFrames(1);
        // Measured from the opened position and not from the frame before, so small errors cannot
        // add up unnoticed over the 18 frames.
        EXPECT_NEAR(firstCard().y - opened.y, held * float(frame) / FRAMES, 1) << "frame " << frame;
    }
    const Rect freed = firstCard();
    RunFrames(30);
    EXPECT_EQ(firstCard(), freed) << "the cards moved once the notice had gone";
}

TEST_P(ElementListTest, ACardStandsOutFromWhiteAndFromBlackParts) {
    Open();
    const Bitmap screen = Display::Capture();
    const float pixelsPerPoint = DisplayUtility::GetDisplayScaleFactor();
    int looked = 0;
    for (const ElementInfo* card : FindComponents<ElementInfo>()) {
        // Above its brick: the card reaches past the brick's box on every side.
        const Rect brick = BoundsUtils::GetScreenBounds(ListCamera(), card->SceneBrick()->GetBrickBounds());
        // Halfway into the padding above the brick's box: with a padding of 8 points and a scale
        // of 2, that is 8 pixels above its top edge.
        const Vector2 face{brick.Center().x, brick.YMax() + ElementInfo::PADDING * pixelsPerPoint / 2};
        // Cards scrolled off the screen have no pixel to read. The count of cards looked at,
        // checked after the loop, keeps the test from passing when too many are skipped.
        if (!Rect(0, 0, float(screen.Width), float(screen.Height)).Contains(face)) continue;
        const Color colour = PixelAt(screen, face).ToColor();
        // The three weights add up to 1, so a grey of 0.6 gives 0.6, while white gives 1 and black
        // 0, both outside the bounds below.
        const float lightness = 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
        EXPECT_LT(lightness, 0.82f) << card->SceneBrick()->ObjectName();
        EXPECT_GT(lightness, 0.45f) << card->SceneBrick()->ObjectName();
        ++looked;
    }
    EXPECT_GT(looked, 3);
}

TEST_P(ElementListTest, OpensAnElementAtTheRightEndAndStillScrollsAfterwards) {
    Open();
    // Whether the list is wider than the screen depends on the device. This flag decides whether
    // the drags below should move the camera at all.
    const bool scrolls = FindComponent<Scrollbar>();
    const float start = ListCamera().GetTransform()->Position().x;
    // Dragging to the left moves the camera to the right. Four drags of 1000 pixels are meant to
    // reach the end of the list.
    for (int swipe = 0; swipe < 4; ++swipe) Drag({1100, 300}, {100, 300});
    const float end = ListCamera().GetTransform()->Position().x;
    EXPECT_EQ(end > start, scrolls);

    // Takes the card furthest right on the screen after the drags, not the last in the list's
    // order.
    const ElementInfo* card =
        std::ranges::max(FindComponents<ElementInfo>(), {}, [](auto* card) { return PointOf(card).x; });
    Tap(PointOf(card));
    Tap("Copy");
    RunFor(0.3s);
    Look("element-alone");
    const std::string itemNumber = card->SceneBrick()->Brick->ItemNos.value();
    EXPECT_EQ(Clipboard::Text(), itemNumber);

    // Both collections start before Support is tapped, since the popup and the page arrive as
    // events.
    const auto popups = _host->Collect<PopupEventArgument>();
    const auto pages = _host->Collect<OpenUrlEventArgument>();
    Tap("Support");
    // The popup exists here as an event and not as a dialog, so its primary handler is called
    // directly. The page is requested from within that handler.
    popups->at(0).PopupArguments.OnPrimaryButtonClicked();
    // The space of the SkuNumber becomes %20 and the ampersand %26; left as it is, an ampersand
    // could be read as a separator in a link.
    EXPECT_EQ(pages->at(0).Url, "https://help.example/9%201%26/pieces?search=" + itemNumber);
    EXPECT_TRUE(pages->at(0).UseParentalGate);

    Tap("Back");
    // Compared exactly: leaving the single element must bring the list back to where it was
    // scrolled, not to its start.
    EXPECT_EQ(ListCamera().GetTransform()->Position().x, end);
    EXPECT_EQ(FindComponent<Scrollbar>() != nullptr, scrolls);
}

TEST_P(ElementListTest, AFingerThatScrollsOpensNoElement) {
    Open();
    const bool scrolls = FindComponent<Scrollbar>();
    // One distance on each side of the point from which a press counts as a scroll.
    for (const float travel : {100.0f, 250.0f}) {
        SCOPED_TRACE(travel);
        const ElementInfo* card =
            std::ranges::min(FindComponents<ElementInfo>(), {}, [](auto* card) { return PointOf(card).x; });
        const Vector2 start = PointOf(card);
        Press(start);
        // Out and back, so that the card is under the finger again when it lifts.
        MoveTo(start - Vector2(travel, 0));
        MoveTo(start);
        Release();
        RunFrames(2);
        const bool opened = FindTappable("Copy");
        // Where the list scrolls, 100 pixels still count as a tap and 250 do not; where it cannot
        // scroll, both open the element. The 150 merely separates the two distances and is not the
        // list's own threshold.
        EXPECT_EQ(opened, !scrolls || travel < 150);
        // Returns to the list, so that the next round finds cards and not the single element.
        if (opened) Tap("Back");
        RunFrames(2);
    }
}

TEST_P(ElementListTest, ACardWhoseBrickIsGoneOpensNothing) {
    Open();
    ElementInfo* card = FindComponents<ElementInfo>().front();
    // The brick goes at once while its card stays, so Release meets a card that has nothing left
    // to show. It is called directly, without a tap on the screen.
    card->SceneBrick()->DestroyImmediate();
    card->Release();
    RunFrames(2);
    EXPECT_FALSE(FindTappable("Copy"));
    EXPECT_TRUE(FindTappable("Back"));
}

TEST(ElementInContextTest, ShowsTheElementSolidInTheGhostedModelOrAlone) {
    StepViewStage stage(Sku::LIGHTHOUSE);
    // The last step is shown before the list opens, so that the counts below can be taken over the
    // whole model.
    stage.Show(stage.Sample.Data->Steps.back());
    const SceneBrickList& model = stage.Sample.Data->SceneBricksList;
    const auto images = Make<ImageService>(stage.View->GetStepCamera()->GetComponent<TRPCamera>(), nullptr);
    stage.Host
        ->Create<IElementListControl>(ElementListCreateOptions{.renderingCameraOverlayColor = Color::White,
                                                               .renderingCameraAngle = 31,
                                                               .EoahFullBricksList = model,
                                                               .StepVisualizerControl = stage.View,
                                                               .ImageService = images,
                                                               .TimelineContexts = {stage.Sample.Context}})
        ->Show();
    RunFrames(2);
    // These options carry no customer support address, and without one the button is not offered.
    EXPECT_FALSE(FindTappable("Support"));
    const ElementInfo* card = FindComponent<ElementInfo>();
    Camera& camera = *SceneObject::Find("ElementListCamera")->GetComponent<Camera>();
    // Brings the card to the middle of the screen's width, since a tap on a card outside the
    // screen would miss it.
    camera.GetTransform()->SetPosition(camera.GetTransform()->Position().WithX(card->GetTransform()->Position().x));
    Tap(camera.WorldToScreenPoint(card->GetTransform()->Position()).XY());
    StepViewStage::Picture("element-in-context");
    const int count = std::stoi(card->BrickCount());
    // The model splits in two: with 300 bricks and a card that counts 4, 4 stay solid and 296 are
    // ghosted.
    EXPECT_EQ(Count(Filter(model, &SceneBrick::IsVisible)), count);
    EXPECT_EQ(Count(Filter(model, &SceneBrick::IsGhosted)), Count(model) - count);

    // Switches from the model to the element alone: the model's bricks are all hidden and a
    // picture takes their place.
    Tap("Toggle");
    EXPECT_EQ(Count(Filter(model, &SceneBrick::IsHidden)), Count(model));
    EXPECT_TRUE(SceneObject::Find("Frame/Picture"));
}

TEST(ElementAloneTest, ShowsASpareOrUnghostableElementAloneAndFreesItsPicture) {
    StepViewStage stage(Sku::LIGHTHOUSE);
    stage.Show(stage.Sample.Data->Steps.back());
    const SceneBrickList& model = stage.Sample.Data->SceneBricksList;
    SceneBrick* focus = model.front();
    const std::string itemNos = focus->Brick->ItemNos.value_or("");
    // Compares the kind of element and not the scene brick, so filtering by it removes every copy
    // of the focus from the model.
    const auto isFocus = [&](const SceneBrick* brick) {
        return UniqueEOPTag(*brick->Brick) == UniqueEOPTag(*focus->Brick);
    };
    const auto images = Make<ImageService>(stage.View->GetStepCamera()->GetComponent<TRPCamera>(), nullptr);

    struct Case {
        const char* name;
        SceneBrickList finishedModel;
        bool enableGhostedView;
    };
    // In the first case ghosting is on but the model has no such element; in the second the
    // element is there but ghosting is off. Both have to end in the picture alone, without a
    // toggle.
    for (const Case& test :
         {Case{"spare", Filter(model, std::not_fn(isFocus)), true}, Case{"unghostable", model, false}}) {
        SCOPED_TRACE(test.name);
        const Ref<IElementBrickViewControl> view = stage.Host->Create<IElementBrickViewControl>(
            CreateElementBrickViewViewOptions{.StepVisualizerControl = stage.View,
                                              .EoahFullBricksList = test.finishedModel,
                                              .ImageService = images,
                                              .EnableGhostedBrickView = test.enableGhostedView,
                                              .BackgroundOverlayColor = Color::White});
        view->SetFocusSceneBrick(focus, "3x");
        view->Show();
        RunFrames(1);
        EXPECT_FALSE(SceneObject::Find("Toggle"));
        // The note belongs to the spare element. With ghosting off the element is in the model, so
        // the note would be untrue.
        EXPECT_EQ(SceneObject::Find("NotUsedInModel") != nullptr, test.enableGhostedView);
        // A handle does not keep the texture alive, so it turns false once the view has freed the
        // picture, which is checked a frame after Hide.
        const Handle<Texture> picture = SceneObject::Find("Frame/Picture")->GetComponent<RawImage>()->GetTexture();
        ASSERT_TRUE(picture);

        Tap("Copy");
        EXPECT_EQ(Clipboard::Text(), itemNos);
        EXPECT_EQ(SceneObject::Find("Copy/ItemNumber")->GetComponent<Text>()->GetText(), "#" + itemNos);

        view->Hide();
        RunFrames(1);
        EXPECT_FALSE(picture);
        // Disposed within the round, because the next one looks up objects by the same names.
        view->Dispose();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ElementListTest, testing::Bool());

} // namespace
} // namespace Testing
