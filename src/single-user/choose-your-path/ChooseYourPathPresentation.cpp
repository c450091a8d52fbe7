/*
 * Lays out a full-screen view with a backdrop, a shade along the top, a holder for cards and a
 * confetti picture behind them, and refits the last two whenever the safe area changes. Showing
 * and hiding switch the scene object together with a camera of its own, at once and without a
 * transition. The confetti is created on first request, rendered into a texture and displayed
 * through a raw image. Each update also looks for a press that lands on nothing but the backdrop,
 * and raises an event for it.
 */
#include "single-user/choose-your-path/ChooseYourPathPresentation.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Masks.h"
#include "rendering/cameras/StepCamera.h"
#include "ui-kit/display/SafeZones.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ChooseYourPathPresentation> TEMPLATE{"Presentations/ChooseYourPath"};

// Cards and confetti start this far below the top of the safe area, while the shade is three times
// as tall, 204 units.
constexpr float TOP_BAR_HEIGHT = 68;
/// Over how much the confetti fades out below the top bar.
constexpr float CONFETTI_FADE = 24;

// Hits are told apart by object name, so renaming "Background" in the template would stop presses
// on it from counting.
bool IsPassive(const RaycastResult& hit) { return hit.Target->Name == "Background" || hit.Target->Name == "TouchArea"; }

/// Keeps the top bar's white icons readable on a pale backdrop.
Ui::Node TopShade() {
    constexpr Color SHADE = Colors::Blue1200;
    // The box reaches 4 beyond the 4 by 64 sprite on every side, which keeps its own edges out of
    // the picture.
    const Ref<Sprite> fade =
        SpriteBuilder(4, 64).Gradient(Shape::Box({-4, -4, 12, 72}), SHADE.WithAlpha(0), SHADE.WithAlpha(0.65f)).Build();
    // Without this the narrow sprite would keep its proportions instead of stretching across the
    // screen.
    return Ui::Picture("TopShade", fade).Set(&Image::SetPreserveAspect, false).Dock(Align::Top, 3 * TOP_BAR_HEIGHT);
}

} // namespace

Ui::Node ChooseYourPathPresentation::Template() {
    using namespace Kit;
    using Self = ChooseYourPathPresentation;
    // clang-format off
    return Node().Screen().Children({
        Box("Background", Colors::White).Stretch().Into(&Self::_backgroundImage),
        TopShade(),
        SafeArea().Into(&Self::_safeAreaContainer).Children({
            // Behind the cards and below the top bar, whose buttons it would show through; it reaches the screen's
            // other edges.
            Node("ConfettiArea").Stretch({0, 0, TOP_BAR_HEIGHT, 0})
                .Set(&RectMask::SetSoftness, Vector2(0, CONFETTI_FADE)).Into(&Self::_confettiArea)
                .Children({
                    RawPicture("Confetti").Aspect(1, AspectMode::EnvelopeParent).Inactive()
                        .Into(&Self::_confettiImage),
                }),
            Node("CardStackHolder").Stretch({0, 0, TOP_BAR_HEIGHT, 0}).Into(&Self::_cardStackHolder),
        }),
    });
    // clang-format on
}

void ChooseYourPathPresentation::OnCreate() {
    _cypCamera = StepCamera::Create();
    _cypCamera->Name = "ChooseYourPathCamera";
    _cypCamera->SetActive(false);
    _safeAreaContainer->GetSceneObject()->RequireComponent<BaseSafeZoneComponent>()->Refreshed +=
        Bind(this, [this](DisplayMargins) { FollowSafeArea(); });
    // The first fit is made by hand, as the event only tells of later changes.
    FollowSafeArea();
}

/// The cards stand in the screen's middle: a cut-out that widens the margin on one side narrows their holder on the
/// other as much. The confetti reaches out to the screen's edges but for the top bar's, and fades out only there.
void ChooseYourPathPresentation::FollowSafeArea() {
    const Vector2 inner = _safeAreaContainer->OffsetMin();
    const Vector2 outer = -_safeAreaContainer->OffsetMax();
    // With a margin of 44 on the left and none on the right, side is 44: the holder's left offset
    // becomes 0 and its right one -44, so it is centred on the screen again.
    const float side = Math::Max(inner.x, outer.x);
    // Read back and written unchanged, so repeated refreshes do not add up.
    const float top = _cardStackHolder->OffsetMax().y;
    _cardStackHolder->SetOffsets({side - inner.x, _cardStackHolder->OffsetMin().y}, {outer.x - side, top});
    // Negating the margins undoes them. The extra CONFETTI_FADE at the bottom pushes the mask's
    // lower soft edge off the screen.
    _confettiArea->SetOffsets({-inner.x, -inner.y - CONFETTI_FADE}, {outer.x, top});
}

void ChooseYourPathPresentation::InternalOnDestroy() {
    if (_cypCamera) _cypCamera->Destroy();
}

void ChooseYourPathPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // A press that hits nothing at all counts too, since all_of is true for an empty list.
    if (Input::GetPointerDown() && std::ranges::all_of(EventSystem::RaycastAll(Input::PointerPosition()), IsPassive))
        BackgroundTap();
}

void ChooseYourPathPresentation::SetBackgroundImage(Sprite* image, bool repeat) {
    _backgroundImage->SetSprite(image);
    _backgroundImage->SetImageType(repeat ? ImageType::Tiled : ImageType::Simple);
    if (repeat) {
        // An image 2000 high on a view 1000 high gives 2, which halves the tiles so that one fits
        // the height.
        const float screens = image->Rect.height / GetRectTransform()->Height();
        if (screens > 1) _backgroundImage->SetPixelsPerUnitMultiplier(screens);
    } else {
        auto* fitter = _backgroundImage->GetSceneObject()->GetOrAddComponent<AspectRatioFitter>();
        // Divided as floats, 1920 by 1080 gives about 1.78, where whole numbers would give 1.
        fitter->SetAspectRatio(static_cast<float>(image->Texture->Width()) / image->Texture->Height());
        fitter->SetMode(AspectMode::EnvelopeParent);
    }
}

void ChooseYourPathPresentation::CreateParticleEffects() {
    _particleEffects = ParticleEffects::Create(GetTransform());
    _particleEffects->SetupHighRefreshRateManager(GetHighRefreshRateManager());
    // The effects may change their texture while running, and the image has to follow.
    _particleEffects->TextureUpdated +=
        Bind(this, [this] { _confettiImage->SetTexture(_particleEffects->GetRenderTexture()); });
}

void ChooseYourPathPresentation::ShowParticleEffects(Color primaryColor, Color secondaryColor) {
    if (!_particleEffects) CreateParticleEffects();
    BrickConfettiOptions options;
    options.UseCustomColors = true;
    options.Scale = {5, 5, 5};
    // Fixed mode keeps the three colours as separate bands, with no blends between them.
    GenerateGradientFromColorArray(options.ConfettiGradient, {primaryColor, secondaryColor, Color::White},
                                   GradientMode::Fixed);
    _particleEffects->SetConfettiOptions(options);
    _particleEffects->Show();
    // Set here as well as on TextureUpdated, so the image has its texture before it is switched
    // on.
    _confettiImage->SetTexture(_particleEffects->GetRenderTexture());
    _confettiImage->GetSceneObject()->SetActive(true);
}

void ChooseYourPathPresentation::HideParticleEffects() {
    // May come before any confetti was made, as every HideImmediate ends here.
    if (_particleEffects) _particleEffects->Hide();
    _confettiImage->GetSceneObject()->SetActive(false);
}

void ChooseYourPathPresentation::Show(Action<> onComplete) {
    ShowImmediate();
    onComplete();
}

void ChooseYourPathPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    onComplete();
}

void ChooseYourPathPresentation::ShowImmediate() {
    _cypCamera->GetTransform()->ResetLocalPose();
    _cypCamera->SetActive(true);
    GetSceneObject()->SetActive(true);
}

void ChooseYourPathPresentation::HideImmediate() {
    _cypCamera->SetActive(false);
    GetSceneObject()->SetActive(false);
    // The card whose animation would have ended the confetti has just stopped.
    HideParticleEffects();
}

} // namespace QudaPlatform
