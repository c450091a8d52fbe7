/*
 * Builds the node trees for taking, revealing and editing the group photo and for the card that
 * invites to it, then drives them. Building a tree fills component fields through Into, and the
 * methods work on those fields, so a node that is dropped or no longer bound leaves its field
 * empty. The presentation itself does little: it hands sprites, texts and theme data to the intro
 * or the edit controller and raises most of the editor's events again as its own. Taking a photo
 * resets the editor, and opening the editor hides the intro. The card owns its picture and
 * destroys it on replacement and teardown.
 */
#include "co-building/photo/PhotoMomentPresentation.h"

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/images/SpriteExtensions.h"
#include "co-building/photo/GroupPhotoLayouts.h"
#include "co-building/photo/MaxSizeFitter.h"
#include "co-building/photo/PhotoEditController.h"
#include "co-building/photo/PhotoIntroController.h"
#include "co-building/photo/stickers/StickerController.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Kit;

const Ui::ViewTemplate<PhotoMomentPresentation> TEMPLATE{"Presentations/CoBuilding/PhotoMoment"};

// Shares its name with the UI class in &Text::SetBalancesLines. That still compiles because the
// lookup of a name before :: passes over functions.
std::string Text(const ILocalizationService* localization, const std::string& key) {
    return LocalizationServiceExtensions::GetStringWithFallback(localization, key, "");
}

// The view is at the regular scale, on which a tablet is about 850 by 640 units.
float PhotoSide() { return ByDevice(344, 460); }

/// A white instant-photo card; its picture fills all but a thin border.
Node Polaroid(std::string name, float side) {
    // Makes just the square card; the visible border is the inset that the caller gives the child.
    // On a phone the revealed photo's Stretch(10) leaves 324 of 344 units, and the film's
    // Stretch(14) leaves about 254 of 282.
    return Card(std::move(name), Colors::White, BorderRadius::Xs).Size(side);
}

// The two stages and the flash lie over each other at full size and start inactive, so nothing of
// the intro shows until one of them is activated. Inside the reveal, the developed photo is
// inactive as well, and the black box and the developed group start at an opacity of 0, ready to
// be faded in.
Node IntroTemplate() {
    using Self = PhotoIntroController;
    // The reveal is laid out in fractions of this side. The film's centre is 0.45 left of the
    // middle and the film 0.82 wide, so before its tilt it ends 0.04 left of the middle; the texts
    // begin 0.05 right of it. On a tablet the pair spans 1.81 times 460, about 833 of some 850
    // units, so there is hardly room to widen either.
    const float side = PhotoSide();
    const bool tablet = DisplayUtility::IsTablet();
    // clang-format off
    return Node("Intro").Stretch().With<Self>()
        .Do([](SceneObject& root) {
            // The layout and the avatar template are not nodes of this tree, so Into cannot bind
            // them; they are set on the component by hand.
            auto& intro = *root.GetComponent<Self>();
            intro._avatarLayoutConfiguration = GroupPhotoLayouts::Polaroid();
            intro._userImageTemplate = AvatarFullImage::Template().ToTemplate();
        })
        .Children({
            Node("TakePhoto").Stretch().Inactive().Into(&Self::_takePhotoContainer).Children({
                Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1300),
                Node("Avatars").Size(side).Into(&Self::_avatarsContainer),
                // Each digit drops a quarter of the screen's height and comes to rest above the builders' heads.
                Panel("CountDown", Colors::White, BorderRadius::Round).Size(ByDevice(96, 140))
                    .At(Align::Top, {0, -ByDevice(8, 40)}).Inactive().Into(&Self::_countDownParent).Children({
                    Label("Digit", "3", Typography::Heading3XL, Colors::Purple1000).Stretch().Into(&Self::_countDownText),
                }),
            }),
            Node("Reveal").Stretch().Group().Inactive().Into(&Self::_revealPhotoContainer).Children({
                Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1300),
                Box("Black", Color::Black).Stretch().Group(0).Into(&Self::_bgBlack),
                Node("Undeveloped").Stretch().Group().Into(&Self::_revealPhotoUndevelopedContainer).Children({
                    Polaroid("Film", side * 0.82f).At(Align::Center, {-side * 0.45f, 0}).Rotate(-4).Children({
                        Box("Dark", Color::FromHex(0x2B2640), 4).Stretch(14),
                        Icon("Camera", Types::Icon::Camera, side * 0.2f, Color::FromHex(0x4A4266)),
                    }),
                    Node("Texts").Size(side * 0.9f, side * 0.6f).At(Align::Center, {side * 0.5f, 0})
                        .Column({.Spacing = 12}).Children({
                        Label("Title", Typography::Heading2XL, Colors::White).Set(&Text::SetBalancesLines, true)
                            .Into(&Self::_revealPhotoUndevelopedTextTitle),
                        // On a phone the sentence left "the photo" alone on its second line.
                        Label("Description", Typography::BodyLG, Colors::White).Set(&Text::SetBalancesLines, true)
                            .Into(&Self::_revealPhotoUndevelopedTextDescription),
                    }),
                }),
                Node("Developed").Stretch().Group(0).Inactive().Into(&Self::_revealPhotoDevelopedContainer).Children({
                    Polaroid("Photo", side).Children({
                        Picture("Picture").Stretch(10).Into(&Self::_revealedPhotoImage),
                    }),
                    // A tap anywhere goes on, but a photo on black alone does not say so. A phone has room beside
                    // the photo, where a step's Next stands; a tablet below it.
                    SafeArea().Children({
                        ActionButton("ContinueButton", {.size = tablet ? Types::Size::Small : Types::Size::Medium,
                                                        .icon = Types::Icon::ArrowRight})
                            .At(tablet ? Align::Bottom : Align::BottomRight, tablet ? Vector2{0, 12} : Vector2{-16, 16})
                            .Into(&Self::_continueButton),
                    }),
                }),
                RawPicture("Confetti").Stretch().Tint(Color::Clear).Into(&Self::_confettiImage),
            }),
            Box("Flash", Color::White).Stretch().PassTouches().Inactive().Into(&Self::_flashImage),
        });
    // clang-format on
}

// The container starts inactive and carries the sticker placement controller, which gets its areas
// later, in OnCreate. The save buttons and the back button start inactive too, as they belong to
// the saving step and not to editing.
Node EditTemplate() {
    using Self = PhotoEditController;
    const bool tablet = DisplayUtility::IsTablet();
    // The side is 344 on a phone and 460 on a tablet. The tray width below follows from it: 276 on
    // a tablet, which is three columns of 92.
    const float side = PhotoSide(), margin = 24;
    // On a tablet the tray is as high as the frame, and the editor stands the two side by side in the middle of the
    // screen: a tray down the whole left edge and a frame against the right one left a wide empty band between them.
    // The set's twelve stickers stand there in three columns of four rows, each a fifth of the frame wide, so that
    // the two leave room at the screen's sides.
    const float trayWidth = side * 3 / 5;
    // The frame's mover. Saving slides it to its own width less the back button's column (a phone) or to its own
    // width (a tablet) left of its anchor, so it is placed where that lands it beside the column. On a tablet the
    // pivot lies a margin inside the frame, so that the saved frame stands that margin from the right edge: a pivot
    // on its edge put the saved photo against the screen's edge, as if cut off.
    const Vector2 anchor = tablet ? Vector2{1, 0.5f} : Vector2{0.63f, 0.5f};
    // On a tablet this is 24 / 460, about 0.05, so the frame reaches 24 units left of its pivot
    // and 436 right of it. Dividing by the side keeps the margin at 24 units if the side changes.
    const Vector2 pivot = tablet ? Vector2{margin / side, 0.5f} : Vector2{0.5f, 0.5f};
    // With the tablet's anchor on the right edge, -460 puts the frame's right side at -460 + 436 =
    // -24, the margin. On a screen 850 wide the frame then runs from 366 to 826. On a phone the
    // frame's centre stands 56 units right of the point at 63% of the width.
    const float restX = tablet ? -side : 56;
    // clang-format off
    return Node("Edit").Stretch().With<Self>().Children({
        Node("Container").Stretch().Group().CatchTouches().Inactive().With<StickerPlacementController>()
            .Into(&Self::_editPhotoContainer).Into(&Self::_sourceStorageStickerPlacementController).Children({
            Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1300),
            (tablet ? Node("Tray").Size(trayWidth, side).At(Align::Center)
                    : Node("Tray").Anchors({0, 0}, {0, 1}, {16, 0, 24, 24}).Pivot({0, 0.5f}).Width(side))
                .Group().Into(&Self::_stickersParentContainer).Children({
                Node("Grid").Stretch().Grid({.Alignment = Align::Center}).With<StickerDataFiller>()
                    .Into(&Self::_stickerDataFiller)
                    .Do([](SceneObject& grid) {
                        // The filler makes its stickers from this template, which is no node of
                        // the tree and so is assigned here.
                        grid.GetComponent<StickerDataFiller>()->_stickerTemplate =
                            StickerController::Template().ToTemplate();
                    }),
            }),
            Node("Holder").Stretch().Into(&Self::_polaroidHolder).Children({
                Node("Resizer").Anchors(anchor, anchor).Pivot(pivot)
                    .Size(side).Offset({restX, 0}).Into(&Self::_polaroidResizer).Children({
                    Card("Polaroid", Colors::White, BorderRadius::Xs).Stretch().Into(&Self::_polaroid)
                        .With([](MaxSizeFitter& fitter) { fitter.aspectRatioFit = 1; }).Children({
                        Picture("Photo").Stretch(10).CatchTouches().Into(&Self::_editPhotoImage),
                        Node("DragArea").Stretch(10).PassTouches(),
                    }),
                }),
            }),
            Node("RightButtons").Dock(Align::Right, 64, {0, 16, 16, 16}).Column({.Spacing = 16, .Alignment = Align::Top})
                .Into(&Self::_rightSideButtonsContainer).Children({
                RoundButton("Close", Types::Icon::Close).Into(&Self::_closeButton),
                Spacer(),
                RoundButton("QuickSave", Types::Icon::ArrowDownLine).Into(&Self::_quickSaveButton),
                RoundButton("Done", Types::Icon::Checkmark, Types::ColorStyle::Primary, Types::Size::Medium)
                    .Into(&Self::_doneButton),
            }),
            Node("BottomButtons").Dock(Align::Bottom, 72, {0, 0, 0, 12}).Row({.Spacing = 24})
                .Into(&Self::_bottomButtonsContainer),
            Node("SaveButtons").At(tablet ? Align::Left : Align::Right, tablet ? Vector2{16, 0} : Vector2{-8, 0})
                .Size(side, 160)
                .Column({.Spacing = 16}).Inactive().Into(&Self::_saveButtonsContainer).Children({
                ActionButton("Save", {.size = Types::Size::Large, .icon = Types::Icon::ArrowDownLine,
                                      .iconOnLeft = true}).Into(&Self::_saveButton),
                ActionButton("Skip", {.style = Types::ColorStyle::Secondary}).Into(&Self::_skipSaveButton),
            }),
            Node("LeftButtons").Dock(Align::Left, 120, {16, 0, 16, 16}).Column({.Alignment = Align::Top})
                .Inactive().Into(&Self::_leftSideButtons).Children({
                RoundButton("Back", Types::Icon::ArrowLeft).Into(&Self::_backSaveButton),
            }),
        }),
    });
    // clang-format on
}

} // namespace

// Both halves are built together and bound to the two handles that OnCreate and the sequences
// read. The methods check these handles before use, so the view also runs with one half absent.
Ui::Node PhotoMomentPresentation::Template() {
    using Self = PhotoMomentPresentation;
    return Node().Screen().Children({
        IntroTemplate().Into(&Self::_photoIntroController),
        EditTemplate().Into(&Self::_photoEditController),
    });
}

// The editor's drag area shares the compose area's frame, so that a sticker dropped after a gesture keeps its place.
void PhotoMomentPresentation::OnCreate() {
    Log::Info("[PhotoMoment] Setting up photo intro and edit controllers");
    PhotoEditController* editor = _photoEditController;
    // Without an editor there is nothing to wire; the intro needs no wiring here and still works.
    if (!editor) return;
    if (StickerPlacementController* placement = editor->_sourceStorageStickerPlacementController) {
        // Stickers are placed relative to the picture itself, not to the white card around it.
        placement->_composeArea = editor->_editPhotoImage->GetRectTransform();
        // Found by name among the direct children of the polaroid, so the node in EditTemplate
        // must keep both its name and its place. It has the same inset of 10 as the picture, which
        // is what makes the two frames equal; change one inset and the other must follow.
        placement->_dragArea = editor->_polaroid->GetTransform()->Find("DragArea")->GetComponent<RectTransform>();
        placement->_photoImage = editor->_editPhotoImage;
    }
    // Inside the lambda the name means this view's own event, not the editor's. Listeners can
    // therefore subscribe to the presentation without knowing the editor.
    editor->ButtonClicked += Bind(this, [this](const std::string& label) { ButtonClicked(label); });
    editor->StickerActionOccurred += Bind(this, [this](StickerController* sticker, const std::string& action) {
        StickerActionOccurred(sticker, action);
    });
    editor->EditPhotoCloseButtonClicked += Bind(this, [this] {
        Log::Info("[PhotoMoment] Edit photo close button clicked via controller");
        EditPhotoCloseButtonClicked();
    });
    // Ends here with a log line: the presentation has no event for Done, so its listeners hear of
    // the later Save or Skip instead.
    editor->EditPhotoDoneButtonClicked +=
        Bind(this, [] { Log::Info("[PhotoMoment] Edit photo done button clicked via controller"); });
    editor->EditPhotoSaveSkipButtonClicked += Bind(this, [this] {
        Log::Info("[PhotoMoment] Skip Save button clicked via controller");
        EditPhotoSaveSkipButtonClicked();
    });
    // The snapshots are passed on by reference, so a listener that needs them after the call
    // returns has to copy them.
    editor->EditPhotoSaveButtonClicked += Bind(this, [this](const std::vector<StickerSnapshotData>& stickers) {
        Log::Info("[PhotoMoment] Edit photo save button clicked via controller");
        EditPhotoSaveButtonClicked(stickers);
    });
    // Raised as a separate event so that listeners can tell a quick save during editing from the
    // Save of the last step.
    editor->EditPhotoQuickSaveButtonClicked += Bind(this, [this](const std::vector<StickerSnapshotData>& stickers) {
        Log::Info("[PhotoMoment] Edit photo save button clicked via controller");
        EditPhotoQuickSaveButtonClicked(stickers);
    });
}

// The overlay goes to the editor alone, and this view keeps no pointer to it; the intro knows just
// the franchise.
void PhotoMomentPresentation::SetFranchiseData(const VarnelFranchiseData* franchiseData,
                                               const IPhotoMomentOverlayData* overlayData) {
    _franchiseData = franchiseData;
    if (_photoIntroController) _photoIntroController->SetFranchiseData(franchiseData);
    if (_photoEditController) _photoEditController->SetFranchiseData(franchiseData, overlayData);
}

// Can be called repeatedly, as it does nothing but overwrite texts. Each half is skipped if its
// controller is absent.
void PhotoMomentPresentation::UpdateLocalizations() {
    const ILocalizationService* localization = GetLocalizationService();
    if (_photoEditController) {
        _photoEditController->SetSaveButtonText(Text(localization, "PhotoMoment/SaveButton"));
        _photoEditController->SetSkipButtonText(Text(localization, "PhotoMoment/SkipButton"));
    }
    if (_photoIntroController) {
        // The reveal has separate wording for each kind of device, and the name becomes part of
        // the key: on a tablet the title is read from "PhotoMoment/RevealTabletTitleText".
        const std::string device = DisplayUtility::IsTablet() ? "Tablet" : "Phone";
        _photoIntroController->SetPhotoUndevelopedText(
            Text(localization, "PhotoMoment/Reveal" + device + "TitleText"),
            Text(localization, "PhotoMoment/Reveal" + device + "DescriptionText"));
        _photoIntroController->SetContinueButtonText(Text(localization, "Onboarding/ContinueButton"));
    }
}

// The texts are set before the object is activated, so it does not appear with old ones. The
// callback runs inside this call, before Show returns.
void PhotoMomentPresentation::Show(Action<> onComplete) {
    UpdateLocalizations();
    Log::Info("[PhotoMoment] Show called");
    GetSceneObject()->SetActive(true);
    onComplete();
    Log::Info("[PhotoMoment] Show completed");
}

// Unlike Show, this does not refresh the texts; the view appears with those set last.
void PhotoMomentPresentation::ShowImmediate() {
    Log::Info("[PhotoMoment] ShowImmediate called");
    GetSceneObject()->SetActive(true);
}

// The object is already inactive when the callback runs, so the callback may show another view, or
// this one again.
void PhotoMomentPresentation::Hide(Action<> onComplete) {
    Log::Info("[PhotoMoment] Hide called");
    GetSceneObject()->SetActive(false);
    onComplete();
    Log::Info("[PhotoMoment] Hide completed");
}

void PhotoMomentPresentation::HideImmediate() {
    Log::Info("[PhotoMoment] HideImmediate called");
    GetSceneObject()->SetActive(false);
}

// The lists are taken by value because this is a coroutine: its parameters live in its own frame,
// whereas references could dangle once the caller moves on. They are then moved along without
// another copy.
Task<> PhotoMomentPresentation::TakePhotoSequence(std::vector<Ref<Sprite>> avatars, std::vector<int> avatarIndexes) {
    Log::Info("[PhotoMoment] TakePhotoSequence delegating to PhotoIntroController");
    if (!_photoIntroController) {
        Log::Error("[PhotoMoment] PhotoIntroController is null!");
        co_return;
    }
    // Every photo starts with a clean editor.
    if (_photoEditController) {
        // Runs before the wait below, so the editor of the previous photo is hidden and reset
        // before the new countdown begins.
        _photoEditController->HideEditPhoto();
        _photoEditController->ResetEditPhotoState();
    }
    // Waiting here, rather than just starting the controller's task, makes this sequence end
    // together with the controller's.
    co_await _photoIntroController->TakePhotoSequence(std::move(avatars), std::move(avatarIndexes));
}

// Leaves the editor alone: TakePhotoSequence is what resets it, so a photo revealed without that
// step meets the editor in whatever state it was.
Task<> PhotoMomentPresentation::RevealPhotoSequence(Ref<Sprite> photoSprite) {
    Log::Info("[PhotoMoment] RevealPhotoSequence delegating to PhotoIntroController");
    if (!_photoIntroController) {
        Log::Error("[PhotoMoment] PhotoIntroController is null!");
        co_return;
    }
    co_await _photoIntroController->RevealPhotoSequence(std::move(photoSprite));
}

Task<> PhotoMomentPresentation::ShowEditPhotoSequence(Ref<Sprite> photoSprite) {
    Log::Info("[PhotoMoment] ShowEditPhotoSequence delegating to PhotoEditController");
    if (!_photoEditController) {
        Log::Error("[PhotoMoment] PhotoEditController is null!");
        co_return;
    }
    // The intro's stages cover the full screen, so they have to go before the editor opens. This
    // comes after the check above: without an editor the intro stays as it is instead of leaving
    // an empty screen.
    if (_photoIntroController) _photoIntroController->HideAllContainers();
    co_await _photoEditController->ShowEditPhotoSequence(std::move(photoSprite));
}

// -- The card ----------------------------------------------------------------------------------------------------

Ui::Node PhotoMomentCard::Template() {
    using Self = PhotoMomentCard;
    // White with no opacity, so that the fades start out as white growing thinner.
    // SetStepBackground later does the same with the theme's light colour.
    const Color clear{1, 1, 1, 0};
    // clang-format off
    return Card("PhotoMomentCard", Colors::White, BorderRadius::Lg).Size(ByDevice(264, 300), 300)
        .With<Self>().Clip(24)
        .Do([](SceneObject& root) {
            auto& card = *root.GetComponent<Self>();
            // SetAvatarSprites hands this layout and the template below to the layout manager, so
            // both have to be in place before the first SetData.
            card._avatarLayoutConfiguration = GroupPhotoLayouts::Card();
            card._avatarImageTemplate = AvatarFullImage::Template().ToTemplate();
        })
        .Children({
            // The theme's colours from top to bottom, with a light floor under the builders.
            Backdrop("Gradient", Colors::White, Colors::White).Into(&Self::_gradientBackground),
            Box("MiddleFlat", Colors::White).Anchors({0, 0.86f}, {1, 1}).Into(&Self::_middleFlatBackground),
            Backdrop("MiddleGradient", Colors::White, clear).IgnoreLayout().Anchors({0, 0.7f}, {1, 0.86f})
                .Into(&Self::_middleGradientBackground),
            Backdrop("BottomGradient", Colors::White, clear).IgnoreLayout().Anchors({0, 0}, {1, 0.34f})
                .Into(&Self::_bottomGradientBackground),
            Picture("Model").Anchors({0.1f, 0.36f}, {0.9f, 0.95f}).Into(&Self::_stepImage),
            Node("Avatars").Anchors({0, 0.24f}, {1, 0.24f}).Height(0).Into(&Self::_avatarContainer),
            Kit::ActionButton("Button", {.size = Types::Size::Medium, .icon = Types::Icon::Camera, .iconOnLeft = true})
                .At(Align::Bottom, {0, 16}).Into(&Self::ActionButton),
        });
    // clang-format on
}

// Null data is logged and leaves the card showing what it showed before. Otherwise the picture,
// colours, builders and button text are all replaced.
void PhotoMomentCard::SetData(const PhotoMomentCardData* data) {
    if (!data) {
        Log::Error("PhotoMomentCardData is null");
        return;
    }
    // Has to come before SetAvatarSprites, which passes the franchise on. Data without a franchise
    // keeps the one set earlier, for example through SetFranchiseData.
    if (data->FranchiseData) _franchiseData = data->FranchiseData.Get();
    // Uses up the render texture, which is destroyed on the way, so one data object can supply its
    // picture just once.
    SetStepImage(data->StepImage);
    SetStepBackground(data->BxLight, data->BxDark);
    SetAvatarSprites(data->Avatars, data->AvatarIndexes);
    if (ActionButton) ActionButton->SetText(data->ButtonText);
}

// Destroys the texture along with the sprite, so the image must hold nothing but a sprite that
// SetStepImage made; a shared sprite put there would be destroyed for its other users too.
void PhotoMomentCard::DestroyStepSprite() {
    if (!_stepImage) return;
    if (Sprite* old = _stepImage->GetSprite()) {
        // The texture goes first because it is reached through the sprite.
        if (old->Texture) old->Texture->Destroy();
        old->Destroy();
    }
    // Keeps the image from pointing at a destroyed sprite, and makes a second call, such as the
    // one in OnDestroy, find nothing to do.
    _stepImage->SetSprite(nullptr);
}

// The card owns the picture from here on.
void PhotoMomentCard::SetStepImage(const Ref<RenderTexture>& renderTexture) {
    // The old picture has to be released while the image still refers to it; once the new sprite
    // is set, nothing here could reach the old one.
    DestroyStepSprite();
    Ref<Sprite> sprite =
        renderTexture ? SpriteExtensions::CreateSpriteFromRenderTexture(renderTexture, true, 32) : nullptr;
    // Must follow the creation of the sprite, which reads from this texture. Without a texture the
    // sprite is null and the image is simply left empty.
    if (renderTexture) renderTexture->Destroy();
    if (_stepImage) _stepImage->SetSprite(sprite);
}

void PhotoMomentCard::SetStepBackground(Color light, Color dark) {
    // The same colour with no opacity, so that just the opacity changes along a fade. Halfway to a
    // transparent black, a light of 1 would have dropped to 0.5 and left a grey veil.
    const Color clearLight{light.r, light.g, light.b, 0};
    if (_gradientBackground) {
        _gradientBackground->SetColor1(light);
        _gradientBackground->SetColor2(dark);
    }
    // Spans the heights from 0.7 to 0.86, 48 of the card's 300 units, right below the flat band of
    // 42. Both use the same light colour, so the band passes into the gradient without a visible
    // edge; they have to be recoloured together.
    if (_middleGradientBackground) {
        _middleGradientBackground->SetColor1(light);
        _middleGradientBackground->SetColor2(clearLight);
    }
    if (_middleFlatBackground) _middleFlatBackground->SetColor(light);
    // Covers the lowest 102 units. The builders' container sits at a height of 72, inside this
    // light floor.
    if (_bottomGradientBackground) {
        _bottomGradientBackground->SetColor1(light);
        _bottomGradientBackground->SetColor2(clearLight);
    }
}

void PhotoMomentCard::SetAvatarSprites(const std::vector<Ref<Sprite>>& avatars, const std::vector<int>& avatarIndexes) {
    // The previous builders have to go first: the lists assigned below are the card's one record
    // of them, and overwriting these would leave the old builders on the card.
    CleanUpAvatars();
    AvatarLayoutManager::ArrangementResult result = AvatarLayoutManager::ArrangeAvatars({
        .Avatars = avatars,
        .AvatarIndexes = avatarIndexes,
        .LayoutConfiguration = _avatarLayoutConfiguration.Get(),
        .Container = _avatarContainer.Get(),
        .AvatarPrefab = _avatarImageTemplate ? &_avatarImageTemplate : nullptr,
        .FranchiseData = _franchiseData.Get(),
        .UseDisplayScaleFactor = false,
        .ApplyTabletAdjustment = false,
        .ComponentName = "PhotoMomentCard",
    });
    // After a failed arrangement the new builders are not recorded, and AvatarCount keeps
    // reporting the size of the list as the clean-up left it.
    if (!result.Success) return;
    // Kept for the next clean-up, which needs both lists, and for AvatarCount, which reads the
    // images.
    _avatarParents = std::move(result.AvatarParents);
    _avatarImages = std::move(result.AvatarImages);
}

void PhotoMomentCard::CleanUpAvatars() { AvatarLayoutManager::CleanUpAvatars(_avatarParents, _avatarImages); }

// The card made the sprite and its texture itself, so it releases them here together with the
// builders.
void PhotoMomentCard::OnDestroy() {
    CleanUpAvatars();
    DestroyStepSprite();
}

} // namespace QudaPlatform::CoBuilding
