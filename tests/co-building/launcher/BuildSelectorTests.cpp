/*
 * The sub-model chooser is exercised as a user meets it: cards are tapped, dragged and flung, and
 * the confirm button is pressed. Covers are drawn in memory and put in the disk cache, from which
 * the chooser takes its pictures. `Open` creates the screen, shows it and lets a second pass; the
 * tests then follow the focused card, which decides the confirm button's text, whether it is
 * enabled and which id the choice event carries. The card and button helpers read `View`, so they
 * work after `Open` has run.
 */
#include "cache/DataDiskCache.h"
#include "co-building/launcher/build-selector/BuildSelectorControl.h"
#include "co-building/launcher/lobby/LobbyPresentation.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/ui/OnboardingAnimations.h"
#include "content/product/SubModelInfo.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/ui/Text.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A cover: a coloured square in a transparent border, stored in the data disk cache under its address.
std::string CacheCover(const std::string& url, Color32 colour) {
    Bitmap picture{.Width = 96, .Height = 96, .Pixels = std::vector<Color32>(96 * 96, Color32{0, 0, 0, 0})};
    // The square covers 32 to 63 in both directions, 32 pixels a side, which leaves 32 transparent
    // pixels around it. Trimmed to a border of 24 the picture becomes 32 + 2 * 24 = 80 wide
    // instead of 96, so a test can see that trimming took place.
    for (int y = 32; y < 64; ++y)
        for (int x = 32; x < 64; ++x) picture.Pixels[y * 96 + x] = colour;
    // The cache is one shared instance, so a cover can outlive the test that stored it. Give each
    // picture an address of its own.
    DataDiskCache::Instance().SaveRawData(url, ImageCodec::EncodePng(picture));
    return url;
}

/// The chooser over three sub-models, the last of which the co-building service does not offer.
struct BuildSelector : GraphicsTest {
    // A tablet has room for all three cards, so that each can be tapped.
    BuildSelector() {
        // The device is described and given two frames before the screens are set up, so they
        // start out on the tablet.
        Device::Describe(Device::SimulatedTablet());
        RunFrames(2);
        UseCoBuildingScreens(*Host, Sounds);
    }

    // The id goes into both the product info and the metadata, which must agree. `recommended`
    // ends up in the card's tag: 4 builders read as "1-4".
    std::shared_ptr<SubModelData> SubModel(const std::string& id, std::string cover, int recommended) {
        auto record = std::make_shared<SubModelData>();
        record->SubModelInfo = Make<SubModelInfo>();
        record->SubModelInfo->VxId = id;
        record->SubModelInfo->CoverUrl = std::move(cover);
        record->SubModelMetadataResponse.Id = id;
        record->SubModelMetadataResponse.RecommendedBuilders = recommended;
        return record;
    }

    // Every entry of `subModels` gets a card, while `supported` decides which of them can be
    // chosen. The supported infos are the same objects that the sub-models hold.
    void Open(std::vector<std::shared_ptr<SubModelData>> subModels, std::vector<Ref<SubModelInfo>> supported) {
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        BuildSelectorControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.SubModels = std::move(subModels);
        options.SupportedSubModels = std::move(supported);
        // Collecting starts before the screen exists, because a single sub-model is chosen before
        // `Open` returns.
        Chosen = Host->Collect<BuildSelectorChooseSubModelEventArgument>();
        Screen = Host->Create<IBuildSelectorControl>(options);
        View = Host->Root->GetComponentInChildren<BuildSelectorPresentation>(true);
        Screen->InitShowSequence(true);
        Screen->Show({});
        RunFor(1s);
    }

    void OpenThree() {
        Carousel = SubModel("CAROUSEL", CacheCover("https://covers.test/carousel.png", {220, 40, 90, 255}), 4);
        Booth = SubModel("BOOTH", CacheCover("https://covers.test/booth.png", {40, 120, 220, 255}), 2);
        Boat = SubModel("BOAT", CacheCover("https://covers.test/boat.png", {40, 200, 90, 255}), 3);
        // Boat is missing from the supported list, which makes it the card that can be focused but
        // not confirmed.
        Open({Carousel, Booth, Boat}, {Carousel->SubModelInfo, Booth->SubModelInfo});
    }

    // Finds a card by its object's name, such as "SubModelCard_BOOTH", and gives null if there is
    // none. Most callers use the result unchecked, so pass an id that was opened.
    SubModelCard* Card(const std::string& id) const {
        const Transform* found = View->GetTransform()->FindDescendant("SubModelCard_" + id);
        return found ? found->GetSceneObject()->GetComponent<SubModelCard>() : nullptr;
    }
    SubModelCardView& Cards() const { return Require(View->Carousel()); }
    BuildSelectorConfirmButton& Confirm() const { return Require(View->ConfirmButton()); }
    std::string ConfirmText() const {
        return Require(Confirm().GetTransform()->GetComponentInChildren<Text>()).GetText();
    }
    /// How far the card's middle lies from the carousel's, in points.
    float Offset(const SubModelCard& card) const {
        // Measured in the carousel's own space, the distance does not depend on the screen's
        // scale. A positive result lies to the right of the middle.
        return Cards().GetRectTransform()->InverseTransformPoint(card.GetTransform()->Position()).x;
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    // Empty until `OpenThree` fills them; a test that calls `Open` directly makes its own records.
    std::shared_ptr<SubModelData> Carousel, Booth, Boat;
    std::shared_ptr<std::vector<BuildSelectorChooseSubModelEventArgument>> Chosen;
    Ref<IBuildSelectorControl> Screen;
    Handle<BuildSelectorPresentation> View;
};

TEST_F(BuildSelector, ShowsACardForEverySubModelAndFocusesTheFirstInTheMiddle) {
    OpenThree();
    ASSERT_EQ(Cards().Cards().size(), 3u);
    for (const char* id : {"CAROUSEL", "BOOTH", "BOAT"}) EXPECT_TRUE(Card(id)) << id;
    EXPECT_EQ(Cards().FocusedCard(), Card("CAROUSEL"));
    EXPECT_NEAR(Offset(*Card("CAROUSEL")), 0, 1) << "the first card is scrolled to the middle";
    EXPECT_FALSE(Cards().IsLocked());
    EXPECT_EQ(Card("CAROUSEL")->Tag()->Range(), "1-4");
    EXPECT_EQ(ConfirmText(), "Build this");
    EXPECT_TRUE(Confirm().IsEnabled());
    // The offset is the content's inset from its frame: -16 reaches outside it, while a card drawn
    // in stands at 24.
    EXPECT_NEAR(Card("CAROUSEL")->Content()->OffsetMin().x, -16, 0.5f) << "the focused card grows out of its frame";
}

TEST_F(BuildSelector, ADragSnapsTheNearestCardIntoTheMiddleAndAFlingMovesOn) {
    OpenThree();
    const Vector2 middle = ScreenCenterOf(Cards().GetRectTransform());
    // The distance between two neighbouring cards in screen pixels. Dragging by 0.7 of it leaves
    // the first card 0.7 from the middle and the second 0.3, so the second is the nearest and must
    // snap in.
    const float pitch =
        ScreenCenterOf(Card("BOOTH")->GetRectTransform()).x - ScreenCenterOf(Card("CAROUSEL")->GetRectTransform()).x;
    // A little short of the second card, and let go at rest.
    Drag(middle, middle - Vector2(pitch * 0.7f, 0));
    RunFor(1.5s);
    EXPECT_EQ(Cards().FocusedCard(), Card("BOOTH"));
    EXPECT_NEAR(Offset(*Card("BOOTH")), 0, 2);

    // Boat is the last card, so the fling has nowhere further to go, whatever its speed.
    Fling(middle, middle - Vector2(pitch * 0.6f, 0));
    RunFor(3s);
    EXPECT_EQ(Cards().FocusedCard(), Card("BOAT"));
    EXPECT_NEAR(Offset(*Card("BOAT")), 0, 2);
}

TEST_F(BuildSelector, AnUnsupportedCardIsGreyWithoutItsTagAndCannotBeConfirmed) {
    OpenThree();
    SubModelCard& boat = *Card("BOAT");
    EXPECT_FALSE(boat.IsSelectable());
    EXPECT_FALSE(boat.Tag()->GetSceneObject()->ActiveInHierarchy());
    // A white tint leaves a cover's own colours as they are; any other tint marks the card as
    // unavailable.
    EXPECT_NE(boat.Cover()->GetColor(), Color::White);
    EXPECT_EQ(Card("BOOTH")->Cover()->GetColor(), Color::White);

    Tap(boat.GetRectTransform());
    RunFor(1s);
    EXPECT_EQ(Cards().FocusedCard(), &boat);
    EXPECT_NEAR(boat.Content()->OffsetMin().x, 24, 0.5f) << "a card that cannot be chosen never grows";
    EXPECT_EQ(ConfirmText(), "Not available");
    EXPECT_FALSE(Confirm().IsEnabled());
    // The tap lands on the disabled button and must raise no event, which the empty list confirms
    // after half a second.
    Tap(Confirm().GetRectTransform());
    RunFor(0.5s);
    EXPECT_TRUE(Chosen->empty());
}

TEST_F(BuildSelector, ConfirmReportsTheFocusedSubModelAndWaits) {
    OpenThree();
    Tap(Card("BOOTH")->GetRectTransform());
    // Short enough to catch the scroll under way: the focus has already moved, but the card is
    // still right of the middle.
    RunFor(0.1s);
    EXPECT_EQ(Cards().FocusedCard(), Card("BOOTH")) << "a tap focuses its card at once";
    EXPECT_GT(Offset(*Card("BOOTH")), 2) << "and then scrolls it to the middle";
    RunFor(1s);
    EXPECT_NEAR(Offset(*Card("BOOTH")), 0, 2);
    Tap(Card("BOOTH")->GetRectTransform());
    RunFor(0.5s);
    EXPECT_EQ(Cards().FocusedCard(), Card("BOOTH")) << "a tap on the focused card does nothing";

    // A confirm while a scroll runs: the scroll's end must not unlock the carousel again.
    Tap(Card("CAROUSEL")->GetRectTransform());
    RunFor(0.1s);
    Tap(Confirm().GetRectTransform());
    RunFor(0.5s);
    // One event for the whole test also proves that the second tap on the focused Booth card did
    // not count as a confirm. Its id is the Carousel's, although that card was still scrolling in
    // when the button was pressed.
    ASSERT_EQ(Chosen->size(), 1u);
    EXPECT_EQ(Chosen->front().SubModelId, "CAROUSEL");
    EXPECT_TRUE(Confirm().IsWaiting());
    EXPECT_TRUE(Confirm().Spinner()->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Cards().IsLocked());
    EXPECT_EQ(Confirm().GetOptions()->audioId, "vn_standard_button");
}

TEST_F(BuildSelector, ASingleSubModelIsChosenAtOnceWithoutShowing) {
    const auto only = SubModel("CAROUSEL", CacheCover("https://covers.test/only.png", {200, 0, 0, 255}), 3);
    Open({only}, {only->SubModelInfo});
    // `Open` calls `Show` in this case too, yet the choice is already reported and the screen does
    // not count as showing.
    ASSERT_EQ(Chosen->size(), 1u);
    EXPECT_EQ(Chosen->front().SubModelId, "CAROUSEL");
    EXPECT_FALSE(Screen->IsShowing());
}

// The cache hands every caller one placeholder for a missing picture; the chooser must trim and release its own copy.
TEST_F(BuildSelector, AMissingCoverShowsACopyOfThePlaceholderAndLeavesTheSharedOneWhole) {
    const Ref<Texture2D> shared = DataDiskCache::ErrorTexture();
    // Noted before the screen opens, so that trimming the shared picture in place would show up as
    // a changed size.
    const Vector2Int size{shared->Width(), shared->Height()};
    const auto present = SubModel("CAROUSEL", CacheCover("https://covers.test/present.png", {200, 0, 0, 255}), 3);
    // Nothing stores a picture under this address, so the cache has to answer with its
    // placeholder.
    const auto missing = SubModel("BOOTH", "https://covers.test/never-stored.png", 3);
    Open({present, missing}, {present->SubModelInfo, missing->SubModelInfo});
    const Sprite* shown = Card("BOOTH")->Cover()->GetSprite();
    ASSERT_TRUE(shown);
    // Compares the textures themselves, not their looks: the card must hold a different object.
    EXPECT_NE(shown->Texture.Get(), shared.Get());
    EXPECT_EQ(Card("CAROUSEL")->Cover()->GetSprite()->Texture->Width(), 32 + 2 * 24) << "trimmed to a border of 24";

    Screen->Dispose();
    // Gives any destruction that is put off to a later frame time to happen before the shared
    // picture is examined.
    RunFrames(2);
    EXPECT_FALSE(shared->IsDestroyed());
    EXPECT_EQ((Vector2Int{shared->Width(), shared->Height()}), size);
    EXPECT_EQ(DataDiskCache::ErrorTexture().Get(), shared.Get());
}

TEST_F(BuildSelector, LooksFinishedOnAPhoneAndATablet) {
    for (const bool tablet : {false, true}) {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        // The fixture starts on a tablet, so the phone pass has to turn the screen upright as
        // well.
        if (!tablet) Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
        RunFrames(2);
        OpenThree();
        const std::string name = tablet ? "build-selector-tablet" : "build-selector-phone";
        SavePicture(Display::Capture(), name);
        const Rect confirm = Confirm().GetRectTransform()->BoundsIn(*Host->Root);
        const Rect card = Card("CAROUSEL")->GetRectTransform()->BoundsIn(*Host->Root);
        // Heights grow upwards here: the card's lower edge must lie above the button's upper edge.
        EXPECT_GT(card.y, confirm.YMax()) << name << ": the button sits below the cards";
        // Out of focus a card draws its content in, and the tag of builders stays inside its box.
        for (const char* id : {"CAROUSEL", "BOOTH"}) {
            // Carousel is focused and Booth is not, so both sizes of a card are covered. Boat is
            // left out because its tag is hidden.
            const Rect box = Card(id)->TagBox()->GetRectTransform()->BoundsIn(*Host->Root);
            const Rect tag = Card(id)->Tag()->GetRectTransform()->BoundsIn(*Host->Root);
            EXPECT_GE(tag.x, box.x) << name << ": " << id;
            EXPECT_LE(tag.XMax(), box.XMax()) << name << ": " << id;
        }
        // The screen must be gone before the next pass, in which `Open` looks for the view under
        // the same root.
        Screen->Dispose();
        RunFrames(2);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
