/*
 * Draws the loading screen and runs its transitions as routines. Open puts the parts into their
 * starting state; a plain show then stays still, while an animated one flies a picture from a
 * given spot to the middle of the screen as the bar slides in. The flights and the delayed finish
 * share _transition, and starting one stops the one before, so two never move the same parts.
 * Progress is kept in _progress and only rises until CleanUp sets it back to zero. The end of the
 * bar's slide arrives as a clip event, which the flight in waits for.
 */
#include "agents/loading-screen/LoadingScreenPresentation.h"

#include "content/quality/QualityManager.h"
#include "engine/animation/AnimatedProperties.h"
#include "engine/async/Wait.h"
#include "engine/core/ScopeExit.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "framework/helpers/TextureExtensions.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/layout/RectTransformExtensions.h"

namespace QudaPlatform {
namespace {

constexpr int BRICK_COUNT = 10;
// Also the length of the fade at the end of Finish.
constexpr float FLIGHT_TIME = 0.7f;
// Half a blink: the brick goes out in this time and comes back in the same time again.
constexpr float BLINK_DURATION = 0.3f;
constexpr float MAXIMUM_IMAGE_SCALE = 3;

const Ui::ViewTemplate<LoadingScreenPresentation> TEMPLATE{"Presentations/LoadingScreen"};

// The clamp holds the position and the background's alpha at their end values while FlyIn runs on
// past FLIGHT_TIME, waiting for the bar.
float Smooth(float progress) { return EvaluateEase(Ease::InOutSine, Math::Clamp01(progress)); }
void SetActive(const Component* part, bool active) { Require(part).GetSceneObject()->SetActive(active); }

/// A brick of two knobs, seen from the side.
Shape BrickShape(Vector2 corner, float width) {
    // The knobs start at 18, two units inside the body that ends at 20, so the shapes merge
    // without a seam. The whole is 32 by 24, and a width of 74 gives a height of 55.5.
    const Shape brick =
        Shape::Box({0, 0, 32, 20}, 3) + Shape::Box({4, 18, 9, 6}, 1.5f) + Shape::Box({19, 18, 9, 6}, 1.5f);
    return brick.Scaled(width / 32, Vector2::Zero).Moved(corner);
}

Ref<Sprite> BarBrick() {
    return Sprites::Shared("LoadingBrick", [] { return SpriteBuilder(32, 24).Fill(BrickShape({0, 0}, 32)); });
}

Ref<Sprite> Logo() {
    // At width 74 a brick's body is 46.25 high, so the upper brick at 46.5 rests on the two lower
    // bodies. It is filled last and covers their two inner knobs. Its top is at 46.5 + 55.5 = 102,
    // the height of the picture.
    return SpriteBuilder(150, 102, 2)
        .Fill(BrickShape({0, 0}, 74), Colors::Red900)
        .Fill(BrickShape({76, 0}, 74), Colors::Blue900)
        .Fill(BrickShape({38, 46.5f}, 74), Colors::Yellow200)
        .Build();
}

Ref<AnimatorController> BarAnimations() {
    // SetTrigger uses these clip names. The reset clip is needed because Kickout leaves the bar
    // transparent and 80 units too low, which a plain Show would otherwise inherit.
    return ControllerBuilder("LoadingProgress")
        .Triggered(ClipBuilder("ResetLoadingProgress")
                       .Hold("", Animated::Alpha, 1)
                       .Hold("Bar", Animated::AnchoredPosition, {}))
        .Triggered(ClipBuilder("SlideInLoading")
                       .Animate("", Animated::Alpha, {{0, 0}, {0.5f, 1}})
                       .Animate("Bar", Animated::AnchoredPosition, {{0, {0, -80}}, {0.5f, {}, Ease::OutBack}})
                       .CallAtEnd("PreloadingDone"))
        .Triggered(ClipBuilder("Kickout")
                       .Animate("", Animated::Alpha, {{0, 1}, {0.4f, 0}})
                       .Animate("Bar", Animated::AnchoredPosition, {{0, {}}, {0.4f, {0, -80}, Ease::InBack}}));
}

} // namespace

Ui::Node LoadingScreenPresentation::Template() {
    using namespace Kit;
    using Self = LoadingScreenPresentation;
    // Each copy adds one entry to both vectors, so the empty and the lit brick of one index lie on
    // top of each other. DrawBar counts on BRICK_COUNT entries.
    std::vector<Node> bricks(
        BRICK_COUNT, Picture("Empty", BarBrick(), Colors::TransparentBlack300)
                         .Size(32, 24)
                         .Into(&Self::_emptyLoadingBricks)
                         .Children({Picture("Lit", BarBrick(), Color::Clear).Stretch().Into(&Self::_loadingBricks)}));
    // Offsets and sizes grow by the same factor, which keeps the layout's proportions: at 1.4 the
    // logo sits at 44.8 and the bar at -100.8.
    const float scale = ByDevice(1, 1.4f);
    // clang-format off
    return Node().Screen().Inactive().Children({
        Box("StartingBackground", Colors::Blue900).Stretch().Into(&Self::_startingBackground),
        RawPicture("LoadingBackground").Stretch().CatchTouches().Into(&Self::_loadingBackground),
        Picture("Logo", Logo()).Offset({0, 32 * scale}).Scale(scale).Into(&Self::_logo),
        Picture("Path").Set(&Image::SetPreserveAspect, true).Into(&Self::_pathImage),
        Node("LoadingProgress").Offset({0, -72 * scale}).Scale(scale).Group()
            .Set(&Animator::SetController, BarAnimations()).Into(&Self::_loadingProgress).Children({
                Node("Bar").Row({.Spacing = 3}).Fit().Children(std::move(bricks)),
            }),
    });
    // clang-format on
}

void LoadingScreenPresentation::OnCreate() {
    _loadingProgress->ClipEvent("PreloadingDone") += Bind(this, &LoadingScreenPresentation::PreloadingDone);
}

// The device's back key: a popup over the loading screen takes the press first, and one press does one thing.
void LoadingScreenPresentation::OnLateUpdate() {
    Presentation::OnLateUpdate();
    TakeBackKey(GetSceneObject(), Bind(this, [this] { BackButtonClicked(); }));
}

// An inactive view drops the value instead of keeping it for the next opening. An equal value
// passes and just redraws the bar.
void LoadingScreenPresentation::SetProgress(float progress) {
    if (progress >= _progress && IsActiveAndEnabled()) DrawBar(progress);
}

// Sets the value without the check for falling progress, which is how CleanUp gets back to zero. A
// brick is lit once progress reaches its left edge: 0.25 lights indexes 0, 1 and 2, and 0 still
// lights the first.
void LoadingScreenPresentation::DrawBar(float progress) {
    _progress = progress;
    int lastLit = 0;
    for (int index = 0; index < BRICK_COUNT; ++index) {
        const bool isLit = static_cast<float>(index) / BRICK_COUNT <= progress;
        // Repainting all the bricks also gives full alpha back to one that stopped blinking
        // halfway.
        _loadingBricks[index]->SetColor(_fullColor.WithAlpha(isLit ? 1 : 0));
        if (isLit) lastLit = index;
    }
    // While the same brick stays last, its blink runs on instead of starting over at each report.
    // The first brick does not blink, since _blinkIndex starts at 0.
    if (lastLit <= _blinkIndex) return;
    _blinkIndex = lastLit;
    _blink.Stop();
    _blink = StartRoutine(Blink(_loadingBricks[lastLit]));
}

Routine LoadingScreenPresentation::Blink(Image* brick) {
    for (float time = 0;; time += Time::Delta()) {
        brick->SetAlpha(1 - Math::PingPong(time / BLINK_DURATION, 1));
        co_await Engine::EndOfFrame();
    }
}

void LoadingScreenPresentation::SetLoadingBarColors(Color fullColor, Color emptyColor) {
    _fullColor = fullColor;
    for (Image* brick : _emptyLoadingBricks) brick->SetColor(emptyColor);
    // The lit bricks take their colour only in DrawBar, so without this they would keep the old
    // one until the next report.
    DrawBar(_progress);
}

float LoadingScreenPresentation::CanvasScale() const { return RequireComponent<Canvas>()->ScaleFactor(); }

LoadingScreenPresentation::Pose LoadingScreenPresentation::FittedPose(const Image& image) const {
    const Vector2 screen = QualityManager::GetBaseScreenSize().ToVector2();
    // An image without a texture keeps this pose: centred, at scale 1.
    Pose pose{.Position = screen / 2, .BackgroundAlpha = 1};
    const Texture* texture = image.MainTexture();
    if (!texture) return pose;

    Rect visible({}, texture->Size().ToVector2());
    // Transparent margins do not count towards the fit. A texture of another type is measured
    // whole.
    if (const auto* pixels = dynamic_cast<const Texture2D*>(texture))
        if (const auto box = FindOpaqueBox(pixels->ToBitmap())) visible = box->ToRect();
    const RectTransform* view = GetRectTransform();
    const Vector2 insets(GetLeft(view) + GetRight(view), GetBottom(view) + GetTop(view));
    // The padding is part of the divisor, so it scales along with the picture. On a 1000 by 2000
    // screen, a visible part of 200 by 200 with padding 20, canvas scale 1 and no insets gives 4.5
    // and 9.1; the smaller one is then capped at 3.
    const Vector2 room = screen / (visible.Size() + insets + Vector2::One * _padding * CanvasScale());
    pose.Scale = std::clamp(std::min(room.x, room.y), 0.1f, MAXIMUM_IMAGE_SCALE);
    // Puts the visible part in the middle, not the whole texture: a box from 0 to 100 in a texture
    // 200 wide gives a pivot of 0.25.
    pose.Pivot = visible.Center() / texture->Size().ToVector2();
    return pose;
}

void LoadingScreenPresentation::SetProductImage(Sprite* image) {
    _logo->SetEnabled(image != nullptr);
    if (!image) return;
    // Has to come before FittedPose, which reads the texture from the image. The padding is read
    // there too, so a later SetPadding does not move this picture.
    _logo->SetSprite(image);
    const Pose pose = FittedPose(*_logo);
    RectTransform* rect = RectOf(_logo);
    rect->SetSizeDelta(image->Rect.Size() / CanvasScale());
    rect->SetLocalScale(Vector3::One * pose.Scale);
    rect->SetPivot(pose.Pivot);
}

void LoadingScreenPresentation::Open(bool showsPath) {
    // A Finish that is still waiting would otherwise run on and close the screen that is being
    // opened.
    _transition.Stop();
    GetSceneObject()->SetActive(true);
    SetActive(_startingBackground, false);
    SetActive(_loadingBackground, true);
    _loadingBackground->SetAlpha(1);
    SetActive(_logo, !showsPath);
    SetActive(_pathImage, showsPath);
    SetActive(_loadingProgress, true);
    // Only the slide ends with the clip event that sets _preloadingDone; the plain show has
    // nothing to wait for.
    _loadingProgress->SetTrigger(showsPath ? "SlideInLoading" : "ResetLoadingProgress");
    DrawBar(_progress);
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
}

void LoadingScreenPresentation::CleanUp() {
    // The blink goes first, or it would write its alpha over the repainted bar. With _blinkIndex
    // back at 0, the early bricks can blink again on the next run.
    _blink.Stop();
    _blinkIndex = 0;
    DrawBar(0);
    GetSceneObject()->SetActive(false);
}

void LoadingScreenPresentation::Show(Action<> onComplete) {
    Open(false);
    onComplete();
}

void LoadingScreenPresentation::Hide(Action<> onComplete) {
    // The callback runs while the screen still covers what lies beneath it.
    onComplete();
    CleanUp();
}

void LoadingScreenPresentation::HideAfterFinished(Action<> onComplete) {
    // Keeps the promise of the callback when there is no visible screen to animate.
    if (!IsActiveAndEnabled()) return Hide(std::move(onComplete));
    _transition.Stop();
    _transition = StartRoutine(Finish(std::move(onComplete)));
}

Routine LoadingScreenPresentation::Finish(Action<> onComplete) {
    co_await Delay(0.5s);
    // Tells the caller well before the screen is gone: the callback comes at 0.5 s, the fade
    // starts at 3.5 s and ends at about 4.2 s.
    onComplete();
    co_await Delay(3s);

    _loadingProgress->SetTrigger("Kickout");
    SetActive(_startingBackground, true);
    SetActive(_loadingBackground, false);
    // The next use starts opaque again. The handle is checked because the background may be gone
    // by the time this runs.
    const ScopeExit restore([background = _startingBackground] {
        if (background) background->SetAlpha(1);
    });
    for (float time = 0; time < FLIGHT_TIME; time += Time::Delta()) {
        _startingBackground->SetAlpha(1 - Smooth(time / FLIGHT_TIME));
        co_await NextFrame();
    }
    CleanUp();
}

// Pivot and scale follow the raw progress, while position and background alpha are eased.
void LoadingScreenPresentation::ShowFlight(const Pose& from, const Pose& to, float progress) {
    RectTransform* rect = RectOf(_pathImage);
    rect->SetPivot(Vector2::Lerp(from.Pivot, to.Pivot, progress));
    rect->SetLocalScale(Vector3::One * Math::Lerp(from.Scale, to.Scale, progress));
    rect->SetPosition(Vector3(Vector2::Lerp(from.Position, to.Position, Smooth(progress))));
    _loadingBackground->SetAlpha(Math::Lerp(from.BackgroundAlpha, to.BackgroundAlpha, Smooth(progress)));
}

Task<> LoadingScreenPresentation::ShowAnimated(Sprite* pathSprite, Vector2 imageSize, Vector2 startPosition,
                                               CancellationToken token) {
    Open(true);
    _pathImage->SetSprite(pathSprite);
    // The size comes in pixels and may be negative on an axis; the canvas scale turns it into
    // canvas units.
    RectOf(_pathImage)->SetSizeDelta(Vector2(std::abs(imageSize.x), std::abs(imageSize.y)) / CanvasScale());
    // A flag left over from an earlier run would let FlyIn end without waiting for this slide.
    _preloadingDone = false;
    // The start pose keeps the defaults of scale 1, centred pivot and transparent background, so
    // the background fades in during the flight.
    _transition = StartRoutine(FlyIn({.Position = startPosition}, FittedPose(*_pathImage), token));
    return _transition.Completion().WithCancellation(token);
}

Routine LoadingScreenPresentation::FlyIn(Pose from, Pose to, CancellationToken token) {
    for (float time = 0; !token.IsCancellationRequested(); time += Time::Delta()) {
        ShowFlight(from, to, time / FLIGHT_TIME);
        // Tested after drawing, so the last frame shows the end pose. The slide takes 0.5 s and
        // the flight 0.7 s, so the flight usually decides. On cancellation the picture stays where
        // it is, and FlyBack can pick it up there.
        if (time >= FLIGHT_TIME && _preloadingDone) break;
        co_await Engine::EndOfFrame();
    }
}

Task<> LoadingScreenPresentation::CancelAnimatedLoad(Vector2 targetPosition) {
    if (!IsActiveAndEnabled()) return {};
    _transition.Stop();
    // The screen may have been opened by Show, which hides this picture.
    SetActive(_pathImage, true);
    SetActive(_startingBackground, false);
    SetActive(_loadingProgress, false);
    const TaskCompletionSource<> done;
    _transition = StartRoutine(FlyBack({.Position = targetPosition}, done.Completer()));
    return done.GetTask();
}

Routine LoadingScreenPresentation::FlyBack(Pose to, Action<> onComplete) {
    const RectTransform* rect = RectOf(_pathImage);
    // Starting from the current transform avoids a jump when the flight in was cut short.
    const Pose from{rect->Position().XY(), rect->LocalScale().x, rect->Pivot(), 1};
    for (float time = 0; time < FLIGHT_TIME; time += Time::Delta()) {
        ShowFlight(from, to, time / FLIGHT_TIME);
        co_await Engine::EndOfFrame();
    }
    Hide(std::move(onComplete));
}

} // namespace QudaPlatform
