/*
 * Tests dragging stickers from a tray onto a photo and pinching them there. The fixture builds a
 * small screen, connects the placement controller to the photo and the drag area, and records the
 * controller's events by name in the order they arrive. Most tests call the pointer handlers
 * directly with screen points worked out from the rectangles, so a tray must be loaded and laid
 * out for a couple of frames before a point is taken from it. Results are read from the placed
 * stickers, the snapshot records and the event list.
 */
#include <cmath>

#include "co-building/photo/stickers/StickerController.h"
#include "co-building/photo/stickers/StickerData.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using namespace Engine::Ui;

/// An edit screen cut down to the gestures: the tray on the left, the photo on the right, the drag area over it.
struct Stickers : GraphicsTest {
    // The device is described first because the canvas and the layout are built for it. The two
    // frames at the end let the anchors turn into real sizes before a test measures them.
    Stickers() {
        Device::Describe(Device::SimulatedPhone());
        auto* root = Kit::RootCanvas().Build();
        Root = root;
        // clang-format off
        Node("Edit").Stretch().CatchTouches().With<StickerPlacementController>().Into(Placement).Children({
            Node("Tray").Anchors({0, 0}, {0.4f, 1}).Grid({}).With<StickerDataFiller>().Into(Tray),
            Box("Photo", Color::White).Anchors({0.5f, 0.1f}, {0.9f, 0.9f}).Into(Photo),
            Node("Drag").Anchors({0.5f, 0.1f}, {0.9f, 0.9f}).PassTouches().Into(DragArea),
        }).Build(root->GetTransform());
        // clang-format on
        Placement->_composeArea = Photo;
        // Photo and drag area share the same anchors, so a copy dragged in one lies over the same
        // part of the other.
        Placement->_dragArea = DragArea;
        // Must be set before a test calls LoadStickerData, as the tray makes its stickers from it.
        Tray->_stickerTemplate = StickerController::Template().ToTemplate();
        // One handler serves all five events. It captures the event's address by value, and NameOf
        // turns that address back into a word.
        for (auto* event : {&Placement->StickerPlaced, &Placement->StickerMovedInside, &Placement->StickerDestroyed,
                            &Placement->StickerScaled, &Placement->StickerRotated})
            *event += [this, event](StickerController*) { Events.push_back(NameOf(event)); };
        RunFrames(2);
    }
    // The tree goes in the destructor body, while Events still exists, because the handlers point
    // back into this fixture.
    ~Stickers() override { Root->Destroy(); }

    // Compares addresses, since all the events have the same type. What matches none of the four
    // is taken to be the rotation, so a further event needs its own line here.
    std::string NameOf(Event<StickerController*>* event) const {
        if (event == &Placement->StickerPlaced) return "placed";
        if (event == &Placement->StickerMovedInside) return "moved";
        if (event == &Placement->StickerDestroyed) return "deleted";
        if (event == &Placement->StickerScaled) return "scaled";
        return "rotated";
    }
    // Corners 0 and 2 are opposite each other, so the default fraction gives the centre even of a
    // turned rectangle. Other fractions assume that it isn't rotated: {0.75, 0.5} is three
    // quarters along the width at half height.
    Vector2 OnScreen(RectTransform* rect, Vector2 fraction = {0.5f, 0.5f}) const {
        const auto corners = rect->WorldCorners();
        const Vector3 span = corners[2] - corners[0];
        const Vector3 at = corners[0] + Vector3{span.x * fraction.x, span.y * fraction.y, 0};
        return RectTransform::WorldToScreenPoint(at);
    }
    /// Drags the first tray sticker to a point of the photo, given as fractions of it.
    StickerController* PlaceFirst(Vector2 fraction) {
        // Needs a loaded tray, as front() on an empty list is undefined. The last placed sticker
        // is returned, which is the new one when the drop succeeds.
        const Vector2 from = OnScreen(Tray->Stickers().front()->GetRectTransform());
        Placement->OnPointerDown(0, from);
        Placement->OnDrag(0, OnScreen(Photo, fraction));
        Placement->OnPointerUp(0, OnScreen(Photo, fraction));
        return Placement->PlacedStickers().back();
    }

    // Handles and not Refs: the objects belong to the scene tree, and the destructor removes them
    // through Root.
    Handle<SceneObject> Root;
    Handle<StickerPlacementController> Placement;
    Handle<StickerDataFiller> Tray;
    Handle<RectTransform> Photo, DragArea;
    std::vector<std::string> Events;
    LogCapture Log;
};

TEST_F(Stickers, TheTrayFillsFromTheSetInAGridOfFourRowsSkippingEntriesWithoutAPicture) {
    // With both anchors in one point the size delta is the size itself, so the tray is exactly 200
    // by 400 whatever the screen.
    Tray->GetRectTransform()->SetAnchors({0, 0}, {0, 0});
    Tray->GetRectTransform()->SetSizeDelta({200, 400});

    const Ref<Sprite> picture = SpriteBuilder(8, 8).Fill(Shape::Circle({4, 4}, 4)).Build();
    std::vector<StickerData> entries;
    // Entries 0 and 5 get no picture, which leaves eight of the ten.
    for (int i = 0; i < 10; ++i)
        entries.emplace_back("s" + std::to_string(i), "S" + std::to_string(i), i % 5 ? picture : nullptr);
    // Put in place before loading, to show that the tray uses the set it already holds.
    Tray->_stickerDataManager = Make<StickerDataManager>(entries);
    Tray->LoadStickerData("");
    EXPECT_EQ(Tray->Stickers().size(), 8u) << "a set held is not loaded again";
    // Two columns of four rows, each sticker as large as both allow.
    EXPECT_EQ(Tray->GetSceneObject()->GetComponent<GridLayoutGroup>()->Settings().CellSize, (Vector2{84, 84}));
    EXPECT_TRUE(Log.Has("[PhotoEdit] Successfully initialized 8 stickers"));
    EXPECT_EQ(Tray->_stickerDataManager->GetStickerById("s1")->Name(), "S1");

    // An unknown name is logged and the default set replaces the one held, so the hand-made
    // stickers are gone afterwards.
    Tray->LoadStickerData("NoSuchStickerDataManager");
    EXPECT_TRUE(Log.Has("[PhotoEdit] Override StickerDataManager 'NoSuchStickerDataManager' not found"));
    EXPECT_EQ(Tray->_stickerDataManager, StickerDataManager::LoadFromResources()) << "the default set";
    EXPECT_EQ(static_cast<int>(Tray->Stickers().size()), Tray->_stickerDataManager->StickerCount());
    for (const auto& sticker : Tray->Stickers()) EXPECT_TRUE(sticker->IsSourceSticker());
}

TEST_F(Stickers, AStickerDraggedOntoThePhotoIsPlacedMovedAndThrownAwayWhenLetGoOffIt) {
    Tray->LoadStickerData("");
    // The tray's grid needs frames to position the new stickers before their screen points mean
    // anything.
    RunFrames(2);
    StickerController* source = Tray->Stickers().front();
    const Vector2 from = OnScreen(source->GetRectTransform());
    Placement->OnPointerDown(0, from);
    // The press alone makes the copy, before any drag, and the tray's own sticker remains the
    // source.
    ASSERT_EQ(DragArea->ChildCount(), 1) << "a copy under the drag area";
    const Vector2 copySize = DragArea->GetChild(0)->GetComponent<RectTransform>()->SizeDelta();
    // The copy is a quarter larger than the sticker it was taken from.
    EXPECT_EQ(copySize, source->GetRectTransform()->Size() * 1.25f);
    Placement->OnDrag(0, OnScreen(Photo, {0.75f, 0.5f}));
    Placement->OnPointerUp(0, OnScreen(Photo, {0.75f, 0.5f}));
    ASSERT_EQ(Placement->PlacedStickers().size(), 1u);
    StickerController* sticker = Placement->PlacedStickers().front();
    EXPECT_EQ(sticker->CurrentState(), StickerState::AttachedIdle);
    // On release the copy moves from the drag area to the photo, which makes its position relative
    // to the picture.
    EXPECT_EQ(sticker->GetTransform()->Parent(), Photo->GetTransform());

    std::vector<StickerSnapshotData> records = Placement->ComputeStickersData();
    ASSERT_EQ(records.size(), 1u);
    // Positions are fractions of the photo measured from its centre: dropped at 0.75 of the width,
    // 0.75 - 0.5 = 0.25.
    EXPECT_NEAR(records[0].PercentPosition.x, 0.25f, 0.01f) << "a quarter of the width right of the centre";
    EXPECT_NEAR(records[0].PercentPosition.y, 0, 0.01f);
    EXPECT_NEAR(records[0].PercentSize.x, copySize.x / Photo->Width(), 1e-4f);
    EXPECT_EQ(records[0].StickerSprite, Tray->_stickerDataManager->AvailableStickers()[0].Sprite());

    // Another pointer id than the one that placed it, as a sticker isn't tied to its first finger.
    // The drop at 0.25 of the width gives 0.25 - 0.5 = -0.25.
    Placement->OnPointerDown(3, OnScreen(sticker->GetRectTransform()));
    Placement->OnDrag(3, OnScreen(Photo, {0.25f, 0.5f}));
    Placement->OnPointerUp(3, OnScreen(Photo, {0.25f, 0.5f}));
    EXPECT_NEAR(Placement->ComputeStickersData()[0].PercentPosition.x, -0.25f, 0.01f);

    // The tray lies outside the photo, so letting go there throws the sticker away. The state
    // changes at once, but the deletion is reported only after the fade, and this last drag adds
    // no second "moved".
    Placement->OnPointerDown(4, OnScreen(sticker->GetRectTransform()));
    Placement->OnDrag(4, OnScreen(Tray->GetRectTransform()));
    Placement->OnPointerUp(4, OnScreen(Tray->GetRectTransform()));
    EXPECT_EQ(sticker->CurrentState(), StickerState::FadeAndDestroy);
    EXPECT_EQ(Events, (std::vector<std::string>{"placed", "moved"})) << "not yet gone";
    RunFor(1s);
    EXPECT_EQ(Events, (std::vector<std::string>{"placed", "moved", "deleted"}));
    EXPECT_TRUE(Placement->PlacedStickers().empty());
    EXPECT_TRUE(Placement->ComputeStickersData().empty());
}

TEST_F(Stickers, TwoFingersScaleWithinTheBoundsAndTwistReportingEachOnceAndOnlyForPlacedStickers) {
    Tray->LoadStickerData("");
    RunFrames(2);
    StickerController* sticker = PlaceFirst({0.5f, 0.5f});
    const Vector2 centre = OnScreen(sticker->GetRectTransform());
    Placement->OnPointerDown(0, centre);
    Placement->OnPointerDown(1, centre + Vector2{100, 0});
    // The distance between the fingers grows from 100 to 100 + 40 * 12 = 580, nearly six times,
    // which is well past the largest scale allowed.
    for (int step = 1; step <= 40; ++step) Placement->OnDrag(1, centre + Vector2{100 + step * 12.0f, 0});
    for (int step = 1; step <= 10; ++step) {
        const float angle = step * 6 * Math::DEG_TO_RAD;
        // Finger 1 now circles at 580, the distance the stretch ended with, so only the angle
        // changes: ten steps of 6 degrees, 60 in all.
        Placement->OnDrag(1, centre + Vector2{std::cos(angle), std::sin(angle)} * 580);
    }
    const Vector3 scale = sticker->GetTransform()->LocalScale();
    EXPECT_FLOAT_EQ(scale.x, StickerPlacementController::MaxAbsoluteScale);
    EXPECT_FLOAT_EQ(scale.y, StickerPlacementController::MaxAbsoluteScale);
    const float turned = sticker->GetTransform()->LocalEulerAngles().z;
    // The limits are wide around the 60 degrees the fingers turn; only the direction and the rough
    // amount matter.
    EXPECT_GT(turned, 20) << "counter-clockwise with the fingers";
    EXPECT_LT(turned, 90);
    Placement->OnPointerUp(1, centre);
    // Finger 0 is still down and moves 200 pixels, enough to show if it were taken for an ordinary
    // drag.
    Placement->OnDrag(0, centre + Vector2{200, 0});
    EXPECT_EQ(OnScreen(sticker->GetRectTransform()), centre) << "after a pinch the finger left does not move it";
    Placement->OnPointerUp(0, centre + Vector2{200, 0});
    // Forty stretching and ten turning steps give one event each, and "moved" follows although the
    // sticker stayed where it was.
    EXPECT_EQ(Events, (std::vector<std::string>{"placed", "scaled", "rotated", "moved"}));

    const StickerSnapshotData record = Placement->ComputeStickersData()[0];
    EXPECT_NEAR(record.Rotation, turned, 0.01f);
    // The rectangle's width leaves out the local scale, so the expected size multiplies it by 3,
    // the largest scale, which the pinch has reached.
    EXPECT_NEAR(record.PercentSize.x, sticker->GetRectTransform()->Width() * 3 / Photo->Width(), 1e-4f);

    // A fresh copy may be pinched while it is dragged, but reports nothing, and is dropped where it is.
    Events.clear();
    // PlaceFirst can't be used, because the second finger has to come down before the first is
    // released.
    const Vector2 from = OnScreen(Tray->Stickers().front()->GetRectTransform());
    Placement->OnPointerDown(0, from);
    Placement->OnPointerDown(1, from + Vector2{60, 0});
    for (int step = 1; step <= 30; ++step) Placement->OnDrag(1, from + Vector2{60.0f + step * 10, 0});
    // Finger 0 lifts at its starting point over the tray while finger 1 is still down, and the
    // copy still ends up among the placed stickers. Not even "placed" is reported.
    Placement->OnPointerUp(0, from);
    EXPECT_EQ(Placement->PlacedStickers().size(), 2u) << "dropped onto the photo after the gesture";
    EXPECT_THAT(Events, testing::IsEmpty());

    Placement->ClearAllStickers();
    // Two frames are enough for the objects to go, unlike the throw-away drop, which fades first.
    RunFrames(2);
    EXPECT_TRUE(Placement->PlacedStickers().empty());
    // Checks the scene as well as the list, so no sticker object is left behind on the photo.
    EXPECT_EQ(Photo->ChildCount(), 0);
    EXPECT_THAT(Events, testing::IsEmpty()) << "clearing reports no deletions";
}

TEST_F(Stickers, ASlowPinchUnderHalfTheThresholdDoesNothing) {
    Tray->LoadStickerData("");
    RunFrames(2);
    StickerController* sticker = PlaceFirst({0.5f, 0.5f});
    const Vector2 centre = OnScreen(sticker->GetRectTransform());
    Placement->OnPointerDown(0, centre);
    Placement->OnPointerDown(1, centre + Vector2{100, 0});
    // The fingers part from 100 to 140 pixels in steps of one, against twelve in the pinch that
    // does scale, and the scale must remain exactly one.
    for (int step = 1; step <= 40; ++step) Placement->OnDrag(1, centre + Vector2{100 + step * 1.0f, 0});
    EXPECT_EQ(sticker->GetTransform()->LocalScale(), Vector3::One);
}

TEST_F(Stickers, RealTouchesDragAStickerOntoThePhoto) {
    Tray->LoadStickerData("");
    RunFrames(2);
    // Goes through simulated touches instead of the handlers, so the nodes that catch and pass
    // touches take part too.
    Drag(OnScreen(Tray->Stickers()[1]->GetRectTransform()), OnScreen(Photo, {0.3f, 0.7f}));
    RunFrames(2);
    ASSERT_EQ(Placement->PlacedStickers().size(), 1u);
    const StickerSnapshotData record = Placement->ComputeStickersData()[0];
    // 0.3 - 0.5 = -0.2 across and 0.7 - 0.5 = 0.2 up, as y grows upwards.
    EXPECT_NEAR(record.PercentPosition.x, -0.2f, 0.02f);
    EXPECT_NEAR(record.PercentPosition.y, 0.2f, 0.02f);
    SavePicture(Display::Capture(), "stickers-dragged");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
