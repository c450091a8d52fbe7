/*
 * Shows a plastic bag in the world and, beside it on screen, cards for the loose elements. ShowBag
 * clears the previous bag, prepares the cards out of sight and starts the new bag. ShowLooseBricks
 * then slides the bag aside and the cards in, and Proceed brings the bag back before it opens. The
 * two sequences and the bag instance are the shared state that tells these methods what is under
 * way, and Cleanup resets them all.
 */
#include "agents/bag/BagVisualizerPresentation.h"

#include "agents/bag/PlasticBag.h"
#include "content/quality/QualityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/helpers/ScreenHelpers.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/StepCameraData.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<BagVisualizerPresentation> TEMPLATE{"Presentations/BagVisualizer"};

constexpr float DISTANCE_TO_CAMERA = 20;
/// The bag, 20.8 high, takes two thirds of the screen's height, and half of it beside the loose elements.
constexpr float INITIAL_ORTHOGRAPHIC_SIZE = 15.3f;
constexpr float LOOSE_ORTHOGRAPHIC_SIZE = 20;
constexpr float BAG_X_OFFSET = 1;
constexpr float LOOSE_ELEMENT_SHOW_DELAY = 0.2f;
constexpr float LOOSE_ELEMENT_MOVE_DURATION = 0.45f;
constexpr float BAG_RETURN_DURATION = 0.3f;

/// Where the loose elements go, in fractions of the screen.
constexpr Rect PHONE_AREA = Rect::FromMinMax(0.53f, 0.22f, 0.88f, 0.78f);
constexpr Rect TABLET_AREA = Rect::FromMinMax(0.56f, 0.25f, 0.94f, 0.75f);
constexpr float CARD_GAP = 8;
constexpr float LARGEST_CARD = 168;

Ui::Node LooseBrickElement(const LooseElementViewInfo& element, float side) {
    using namespace Kit;
    // An element without a texture gets a square frame, which also keeps the aspect below defined.
    const Vector2 size = element.Texture ? element.Texture->Size().ToVector2() : Vector2::One;
    // A card with a side of 100 gives its label 30, one of 168 is capped at 32, and one without
    // text leaves the whole card to the picture.
    const float labelHeight = element.Text.empty() ? 0 : Math::Min(32.0f, side * 0.3f);
    // clang-format off
    return Card("LooseBrickElement", Colors::White, BorderRadius::Sm).Children({
        Node("Frame").Stretch({4, 4, 4, 4 + labelHeight}).Children({
            RawPicture("Image", element.Texture).Aspect(size.x / size.y),
        }),
        Label("Label", element.Text, Typography::HeadingLG).Dock(Align::Bottom, labelHeight, 4).ShrinkToFit(0.3f),
    });
    // clang-format on
}

/// The side of the largest square cards of which that many fit.
float CardSide(int count, Vector2 area) {
    float best = 0;
    for (int columns = 1; columns <= count; ++columns) {
        // Tries each number of columns, with the rows rounded up. For 5 cards in 400 by 300, three
        // columns need (5 + 2) / 3 = 2 rows, and cells of 133 by 150 give a side of about 125,
        // more than any other split. With no cards the loop does not run and the side is 0.
        const Vector2 cell = area / Vector2Int{columns, (count + columns - 1) / columns}.ToVector2();
        best = Math::Max(best, Math::Min(cell.x, cell.y) - CARD_GAP);
    }
    return Math::Min(best, LARGEST_CARD);
}

} // namespace

Ui::Node BagVisualizerPresentation::Template() {
    using namespace Kit;
    using Self = BagVisualizerPresentation;
    // clang-format off
    return Node().Screen().Children({
        Node("Button").Stretch().CatchTouches().With<Engine::Button>().Into(&Self::_button),
        Node("LooseElements").Group().PassTouches().Inactive()
            .Into(&Self::_looseElementsContainer).Into(&Self::_looseElementCanvasGroup).Children({
                PlainText("Plus", "+", {.FontSize = 56, .Weight = FontWeight::Bold, .Alignment = Align::Center})
                    .Size(48, 72).At(Align::Left, {-56, 0}).Into(&Self::_plusIcon),
                Node("Strip").Stretch().Grid({.Spacing = {CARD_GAP, CARD_GAP}, .Alignment = Align::Left})
                    .Into(&Self::_looseElementsContent),
            }),
    });
    // clang-format on
}

void BagVisualizerPresentation::OnCreate() {
    _button->OnClick += Bind(this, [this] { ReceivedInput(); });
}

Task<bool> BagVisualizerPresentation::ShowBag(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos,
                                              std::vector<LooseElementViewInfo> looseElements) {
    // Has to come before the new elements are stored, because it destroys the textures of those
    // held in _looseElements. The view thus owns the textures passed to it.
    Cleanup();
    _looseElements = std::move(looseElements);
    GetSceneObject()->SetActive(true);
    SetupLooseElements();

    _bagInstance = PlasticBag::Create();
    _bagInstance->SetAudioManager(AudioManager);
    // Bound before Show, so that a request made while the bag starts is not missed.
    _bagInstance->RequestBagPerspectiveSetup += Bind(this, &BagVisualizerPresentation::SetupPerspective);
    return _bagInstance->Show(number, isTransparent, brickInfos);
}

void BagVisualizerPresentation::SetupLooseElements() {
    _looseElementsContainer->GetSceneObject()->SetActive(false);
    // Proceed fades the group to 0, which would leave the next bag's cards invisible.
    _looseElementCanvasGroup->SetAlpha(1);
    const Rect area = Utils::IsTablet() ? TABLET_AREA : PHONE_AREA;
    _looseElementsContainer->SetAnchors(area.Min(), area.Max());
    // With no size of its own the container fills exactly the area between its anchors. This must
    // precede the reading of the strip's size below.
    _looseElementsContainer->SetSizeDelta(Vector2::Zero);
    RectTransform* strip = RectOf(_looseElementsContent);
    // Parks the cards one view width to the right, from where ShowLooseBricks slides them to 0.
    strip->SetAnchoredPosition({GetRectTransform()->Width(), 0});

    int count = 0;
    // Each copy gets its own card: amounts of 2 and 3 make 5 cards, and copies of one element
    // share its texture.
    for (const LooseElementViewInfo& element : _looseElements) count += element.Amount;
    const float side = CardSide(count, strip->Size());
    _looseElementsContent->SetCellSize({side, side});
    for (const LooseElementViewInfo& element : _looseElements)
        for (int copy = 0; copy < element.Amount; ++copy) LooseBrickElement(element, side).Build(strip);
}

std::shared_ptr<StepCameraData> BagVisualizerPresentation::CameraFacingBag(float orthographicSize) const {
    // Needs a bag, so the camera data can be asked for only between ShowBag and Cleanup.
    const Transform& bag = *_bagInstance->GetTransform();
    // The bag may have slid aside; the camera stays in front of where it opens.
    return std::make_shared<StepCameraData>(StepCameraData{.position = bag.Forward() * DISTANCE_TO_CAMERA,
                                                           .rotation = Quaternion::Identity,
                                                           .orthographic = true,
                                                           .orthographicSize = orthographicSize});
}

std::shared_ptr<StepCameraData> BagVisualizerPresentation::GetStartingStepCameraData() const {
    const Vector2 baseScreen = QualityManager::GetBaseScreenSize().ToVector2();
    const float baseTallness = baseScreen.y / baseScreen.x;
    // On a screen taller in shape than the base one, the view grows so that the base width stays
    // visible. With a base tallness of 0.5 and an aspect of 1.6, the size becomes 15.3 * 0.625 /
    // 0.5 = 19.1; on wider screens it stays 15.3.
    return CameraFacingBag(INITIAL_ORTHOGRAPHIC_SIZE * Math::Max(1 / Camera->Aspect(), baseTallness) / baseTallness);
}

std::shared_ptr<StepCameraData> BagVisualizerPresentation::GetLooseBricksStepCameraData() const {
    return CameraFacingBag(LOOSE_ORTHOGRAPHIC_SIZE);
}

void BagVisualizerPresentation::ShowLooseBricks() {
    _looseElementsContainer->GetSceneObject()->SetActive(true);
    Camera->ResetProjectionMatrix();

    const RectTransform& plus = *RectOf(_plusIcon);
    // A point one width to the left of the plus, carried from the screen into the world by the
    // camera as it stands before its move.
    const Vector3 besidePlus = Camera->ScreenToWorldPoint(plus.TransformPoint(Vector3::Left * plus.Width()));
    // The camera is about to widen its view, which moves the plus outwards in the world by 20 /
    // 15.3: an x of -3 becomes about -3.9. Taking off half the bag's width and the offset puts the
    // bag's right edge 1 unit to the left of that.
    const float bagX = besidePlus.x * LOOSE_ORTHOGRAPHIC_SIZE / INITIAL_ORTHOGRAPHIC_SIZE -
                       (_bagInstance->GetBounds().Extents.x + BAG_X_OFFSET);
    _plusIcon->SetColor(Color::Clear);
    _looseElementsSequence =
        Sequence::Create(this)
            .Append(Tweens::MoveX(_bagInstance->GetTransform(), bagX, BAG_MOVE_DURATION).SetEase(Ease::InOutCubic))
            .Insert(LOOSE_ELEMENT_SHOW_DELAY,
                    Tweens::AnchoredPositionX(RectOf(_looseElementsContent), 0, LOOSE_ELEMENT_MOVE_DURATION))
            .Insert(LOOSE_ELEMENT_SHOW_DELAY, Tweens::Fade(_plusIcon, 1, LOOSE_ELEMENT_MOVE_DURATION));
}

void BagVisualizerPresentation::Proceed() {
    // The bag is already on its way back and will open by itself on arrival.
    if (_bagReturn.IsActive()) return;
    // No sequence means that the bag was never moved aside, so it can open where it is.
    if (!_looseElementsSequence) return _bagInstance->Proceed();

    std::exchange(_looseElementsSequence, nullptr).Kill();
    // The bag is told to open only when it is back at x = 0, the place that the camera faces. The
    // cards are gone after 0.15 seconds, half of the way.
    _bagReturn = Sequence::Create(this)
                     .Append(Tweens::MoveX(_bagInstance->GetTransform(), 0, BAG_RETURN_DURATION))
                     .Join(Tweens::Fade(_looseElementCanvasGroup, 0, BAG_RETURN_DURATION / 2))
                     .Join(Tweens::Fade(_plusIcon, 0, BAG_RETURN_DURATION))
                     .OnComplete(Bind(_bagInstance, &PlasticBag::Proceed));
}

void BagVisualizerPresentation::SetupPerspective() {
    // Replaces the orthographic view until Cleanup resets it. With an angle of 60 degrees, things
    // about 26.5 away appear as large as at an orthographic size of 15.3.
    Camera->SetProjectionMatrix(Matrix4x4::Perspective(60, Camera->Aspect(), 0.001f, 1000));
}

void BagVisualizerPresentation::Hide(Action<> onComplete) {
    GetSceneObject()->SetActive(false);
    Cleanup();
    onComplete();
}

void BagVisualizerPresentation::Cleanup() {
    // The sequences go first: they move the bag's transform, and the end of _bagReturn would call
    // Proceed on a bag that is being destroyed.
    std::exchange(_looseElementsSequence, nullptr).Kill();
    std::exchange(_bagReturn, nullptr).Kill();
    // Emptying the member in the same step makes a second Cleanup skip the bag, which happens when
    // Hide is followed by ShowBag.
    if (PlasticBag* bag = std::exchange(_bagInstance, nullptr)) {
        VisibilityManager::SetBagVisible(false);
        bag->CleanUpDynamicResources();
        bag->GetSceneObject()->SetActive(false);
        bag->GetSceneObject()->Destroy();
        // The camera may be gone before the view is, so it is checked here.
        if (Camera) Camera->ResetProjectionMatrix();
    }

    // The list is emptied as it is read, so no texture is destroyed twice.
    for (const LooseElementViewInfo& element : std::exchange(_looseElements, {}))
        if (element.Texture) element.Texture->Destroy();
    for (Transform* card : _looseElementsContent->GetTransform()->Children()) {
        // Switched off first, so that the old card takes no cell in the grid even if Destroy takes
        // effect later, since ShowBag fills the same strip right after.
        card->GetSceneObject()->SetActive(false);
        card->GetSceneObject()->Destroy();
    }
}

} // namespace QudaPlatform
