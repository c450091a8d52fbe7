#include "co-building/hub/CelebrationDuzeScreenPresentation.h"

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/protocol/Builder.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/async/Wait.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/button/Click.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float SHOW_BUILDERS_DURATION = 0.25f;
constexpr float HIDE_BUILDERS_DURATION = 1.5f;
constexpr Seconds FIRST_AVATAR_DELAY = 1s;
constexpr Seconds AVATAR_INTERVAL = 0.1s;
constexpr float STOP_WAIT_PER_AVATAR = 0.4f;
constexpr Seconds CONFETTI_IMAGE_TIME = 2s;
constexpr float MODEL_MENU_BUTTON_AWAY = 100;
constexpr float MODEL_MENU_BUTTON_SLIDE = 0.5f;

const Ui::ViewTemplate<CelebrationDuzeScreenPresentation> TEMPLATE{CelebrationDuzeScreenPresentation::TEMPLATE_PATH};
const ObjectTemplate AVATAR_TEMPLATE = AvatarFullImage::Template().ToTemplate();

/// From one figure's middle to the next, in the figure's own units: its arms reach 140 across, and two neighbours lean
/// towards each other at the hands.
constexpr float FIGURE_SPACING = 168;
constexpr float FIGURE_REACH = 150;
/// The share of the width that the whole row may take, clear of the screen's rounded corners and notches.
constexpr float ROW_WIDTH = 0.86f;

/// The builders stand in a row along the bottom, heads at about a third of the width up, the middle ones in front
/// and slightly higher, every other one tilted a little the other way; the row's middle is the screen's. Each stands
/// clear of the next, and a party too long for the row is drawn smaller.
Ref<DuzeAvatarLayoutPreset> MakeDuzeLayout() {
    constexpr float REFERENCE_WIDTH = AvatarLayoutManager::REFERENCE_WIDTH_DUZE;
    auto preset = Make<DuzeAvatarLayoutPreset>();
    preset->_layoutType = LayoutType::DuzE;
    for (int count = 1; count <= AvatarLayoutManager::MAX_AVATARS; ++count) {
        AvatarCountConfiguration configuration{.AvatarCount = count};
        const float rowFits = ROW_WIDTH * REFERENCE_WIDTH / (float(count - 1) * FIGURE_SPACING + FIGURE_REACH);
        const float scale = std::min(count > 5 ? 0.62f : 0.72f, rowFits);
        const float spacing = FIGURE_SPACING * scale / REFERENCE_WIDTH;
        for (int i = 0; i < count; ++i) {
            const float fromMiddle = float(i) - float(count - 1) / 2;
            configuration.Placements.push_back({
                .Position = {0.5f + fromMiddle * spacing +
                                 AvatarLayoutManager::HeadPointShift(scale, AvatarLayoutManager::REFERENCE_WIDTH_DUZE),
                             0.3f - 0.012f * std::abs(fromMiddle)},
                .Scale = scale,
                .Angle = (i % 2 == 0 ? 1.f : -1.f) * 4,
                .RenderOrder = int(std::abs(fromMiddle) * 2),
                .AnchorSide = AnchorSide::BL,
            });
        }
        preset->_configurations.push_back(std::move(configuration));
    }
    return preset;
}

const Resource<DuzeAvatarLayoutPreset> DUZE_LAYOUT(CelebrationDuzeScreenPresentation::LAYOUT_PATH, MakeDuzeLayout);

/// One third of the confetti's square picture, side by side with the other two: the three show the picture once, whole.
Ui::Node ConfettiImage(std::string name, int third, Handle<RawImage> CelebrationDuzeScreenPresentation::* field) {
    const float from = float(third) / 3, to = float(third + 1) / 3;
    return Ui::RawPicture(std::move(name))
        .Anchors({from, 0}, {to, 1})
        .Set(&RawImage::SetUvRect, Rect::FromMinMax(from, 0, to, 1))
        .PassTouches()
        .Into(field);
}

} // namespace

Ui::Node CelebrationDuzeScreenPresentation::Template() {
    using namespace Kit;
    using Self = CelebrationDuzeScreenPresentation;
    const float margin = ByDevice(16, 24);
    // clang-format off
    return Node().Screen().Children({
        // One burst in the middle of the screen, as large as the screen allows; the confetti flies round the builders,
        // never over their faces.
        Node("Confetti").Stretch().Aspect(1).PassTouches().Children({
            ConfettiImage("LeftConfetti", 0, &Self::_leftConfetti),
            ConfettiImage("MiddleConfetti", 1, &Self::_middleConfetti),
            ConfettiImage("RightConfetti", 2, &Self::_rightConfetti),
        }),
        Node("AvatarContainer").Stretch().PassTouches().Inactive().Into(&Self::_avatarContainer),
        SafeArea().Into(&Self::_uiRoot).Children({
            Node("TopLeftPanel").At(Align::TopLeft, {margin, -margin}).Row().Fit().Into(&Self::_topLeftPanel)
                .Children({
                ActionButton("FinishedButton", {.icon = Types::Icon::CheckedWhite, .showProgress = true})
                    .Into(&Self::_finishedButton),
            }),
            Node("TopRightPanel").At(Align::TopRight, {-margin, 0}).Size(ByDevice(64, 80)).Into(&Self::_topRightPanel)
                .Children({
                RoundButton("ModelMenuButton", Types::Icon::Picture, Types::ColorStyle::Secondary, Types::Size::Medium)
                    .At(Align::Top, {0, MODEL_MENU_BUTTON_AWAY}).Pivot(Vector2::Half).Into(&Self::_modelMenuButton),
            }),
            Node("BottomLeftPanel").At(Align::BottomLeft, {margin, margin}).Row().Fit().Into(&Self::_bottomLeftPanel)
                .Children({
                RoundButton("TroubleshooterButton", Types::Icon::ModelExplorer, Types::ColorStyle::Secondary,
                            Types::Size::Medium).Into(&Self::_troubleshooterButton),
            }),
            Node("BottomRightPanel").At(Align::BottomRight, {-margin, margin}).Row().Fit()
                .Into(&Self::_bottomRightPanel).Children({
                RoundButton("ElementListButton", Types::Icon::ElementList, Types::ColorStyle::Secondary,
                            Types::Size::Medium).Into(&Self::_elementListButton),
            }),
        }),
    });
    // clang-format on
}

void CelebrationDuzeScreenPresentation::OnLateUpdate() {
    BaseDuzeScreenPresentation::OnLateUpdate();
    // The screen has no back button of its own: the finished button stands for it, so that the model menu, the parts
    // list or a popup over it hears the key first.
    if (_finishedButton) TakeBackKey(_finishedButton->GetSceneObject(), Bind(this, [this] { BackKeyPressedEvent(); }));
}

void CelebrationDuzeScreenPresentation::OnCreate() {
    BaseDuzeScreenPresentation::OnCreate();
    for (RawImage* image : ConfettiImages())
        if (image) image->SetColor(Color::Clear);
    if (_finishedButton) _finishedButton->SetProgress(0);
    if (_finishedButton) _finishedButton->OnClick += Bind(this, [this] { FinishedButtonClickedEvent(); });
    if (_elementListButton) _elementListButton->OnClick += Bind(this, [this] { ElementListButtonClickedEvent(); });
    if (_troubleshooterButton)
        _troubleshooterButton->OnClick += Bind(this, [this] { TroubleshooterButtonClickedEvent(); });
    if (_modelMenuButton)
        _modelMenuButton->OnClick += Bind(this, [this] {
            ShowModelMenuButton(false);
            ModelMenuButtonClickedEvent();
        });
}

void CelebrationDuzeScreenPresentation::OnFirstFrame() {
    BaseDuzeScreenPresentation::OnFirstFrame();
    Effects();
}

// Made on first use, as the screen's object may not have been active yet.
ParticleEffects* CelebrationDuzeScreenPresentation::Effects() {
    if (_particleEffects) return _particleEffects;
    _particleEffects = ParticleEffects::Create(GetTransform());
    if (HighRefreshRateManager* manager = GetHighRefreshRateManager(); manager && _particleEffects)
        _particleEffects->SetupHighRefreshRateManager(manager);
    return _particleEffects;
}

void CelebrationDuzeScreenPresentation::InternalOnDestroy() {
    BaseDuzeScreenPresentation::InternalOnDestroy();
    for (ConfigurableButton* button :
         {_finishedButton.Get(), _elementListButton.Get(), _modelMenuButton.Get(), _troubleshooterButton.Get()})
        if (button) button->OnClick.Clear();
    CleanUpUsers();
    if (_particleEffects) _particleEffects->GetSceneObject()->Destroy();
}

void CelebrationDuzeScreenPresentation::CancelAnimation() {
    if (_cancellationTokenSource) std::exchange(_cancellationTokenSource, std::nullopt)->Cancel();
    // Earlier celebrations, and those past their figures' entrance, end with it.
    _celebrationsCancellation.Renew();
}

void CelebrationDuzeScreenPresentation::CleanUpUsers() {
    CancelAnimation();
    _avatarIndexes.clear();
    AvatarLayoutManager::CleanUpAvatars(_userParents, _userImages);
}

void CelebrationDuzeScreenPresentation::SetBuilders(const std::vector<std::shared_ptr<Builder>>& builders) {
    if (_avatarContainer) _avatarContainer->GetSceneObject()->SetActive(false);
    CleanUpUsers();
    if (!_avatarLayoutConfiguration) _avatarLayoutConfiguration = DUZE_LAYOUT.Load();
    if (!_userImagePrefab) _userImagePrefab = AVATAR_TEMPLATE;
    const IAvatarsData* avatars = FranchiseData() ? FranchiseData()->GetAvatarsData() : nullptr;
    std::vector<Ref<Sprite>> sprites;
    for (const std::shared_ptr<Builder>& builder : builders) {
        if (!builder) continue;
        _avatarIndexes.push_back(builder->AvatarIndex);
        sprites.push_back(avatars ? avatars->GetIcon(builder->AvatarIndex).FullIcon : nullptr);
    }
    AvatarLayoutManager::ArrangementResult arranged = AvatarLayoutManager::ArrangeAvatars({
        .Avatars = std::move(sprites),
        .AvatarIndexes = _avatarIndexes,
        .LayoutConfiguration = _avatarLayoutConfiguration.Get(),
        .Container = _avatarContainer,
        .AvatarPrefab = &_userImagePrefab,
        .FranchiseData = FranchiseData(),
        .UseDisplayScaleFactor = true,
        .ApplyTabletAdjustment = true,
        .ComponentName = "CelebrationDuzeScreenPresentation",
    });
    if (!arranged.Success) return;
    _userParents = std::move(arranged.AvatarParents);
    _userImages = std::move(arranged.AvatarImages);
}

namespace {

/// Calls back once, for the first of many.
Action<> Once(Action<> onComplete) {
    auto pending = std::make_shared<Action<>>(std::move(onComplete));
    return [pending] {
        if (Action<> callback = std::exchange(*pending, nullptr)) callback();
    };
}

} // namespace

void CelebrationDuzeScreenPresentation::ShowBuilders(Action<> onComplete) {
    if (_userImages.empty()) return onComplete ? onComplete() : void();
    const Action<> first = Once(std::move(onComplete));
    for (const Handle<AvatarFullImage>& image : _userImages)
        if (image) image->Show(first, SHOW_BUILDERS_DURATION);
}

void CelebrationDuzeScreenPresentation::HideBuilders(Action<> onComplete) {
    if (_userImages.empty()) return onComplete ? onComplete() : void();
    const Action<> first = Once(std::move(onComplete));
    for (const Handle<AvatarFullImage>& image : _userImages)
        if (image) image->Hide(first, HIDE_BUILDERS_DURATION);
}

void CelebrationDuzeScreenPresentation::StartCelebrationAnimation(Action<> onComplete) {
    // A celebration already running is replaced as the current one, not stopped.
    _cancellationTokenSource = CancellationTokenSource::Linked({_celebrationsCancellation.Token()});
    const CancellationToken token = _cancellationTokenSource->Token();
    const int run = ++_celebrationRuns;
    Animator().AnimateHide([] {}, 0);
    for (const Handle<AvatarFullImage>& image : _userImages)
        if (image) image->Hide(nullptr, 0);
    if (_avatarContainer) _avatarContainer->GetSceneObject()->SetActive(true);
    AnimateShowSequenceCelebrationAsync(Bind(this,
                                             [this, run, token, onComplete = std::move(onComplete)] {
                                                 // A later run's source stays, so that a hide can still stop it.
                                                 if (run == _celebrationRuns) _cancellationTokenSource.reset();
                                                 const float wait = float(_userImages.size()) * STOP_WAIT_PER_AVATAR;
                                                 StopCelebration(wait, onComplete, token).Forget();
                                             }),
                                        token)
        .Forget();
}

Task<> CelebrationDuzeScreenPresentation::AnimateShowSequenceCelebrationAsync(Action<> onComplete,
                                                                              CancellationToken cancellationToken) {
    PlayConfetti(cancellationToken).Forget();
    std::vector<AvatarFullImage*> order;
    for (int avatarIndex : _avatarIndexes) {
        AvatarFullImage* found = nullptr;
        for (const Handle<AvatarFullImage>& image : _userImages)
            if (image && image->AvatarIndex == avatarIndex) {
                found = image;
                break;
            }
        order.push_back(found);
    }
    co_await Delay(FIRST_AVATAR_DELAY, cancellationToken);
    for (AvatarFullImage* image : order) {
        if (image) image->Show(nullptr, AvatarFullImage::_showDuration);
        co_await Delay(AVATAR_INTERVAL, cancellationToken);
        if (cancellationToken.IsCancellationRequested()) break;
    }
    onComplete();
}

Task<> CelebrationDuzeScreenPresentation::PlayConfetti(CancellationToken cancellationToken) {
    ParticleEffects* effects = Effects();
    RenderTexture* texture = effects ? effects->GetRenderTexture() : nullptr;
    for (RawImage* image : ConfettiImages()) {
        if (!image) continue;
        image->SetTexture(texture);
        image->SetColor({1, 1, 1, 1});
    }
    // The options go in just before the show, once the effect's camera draws into its texture.
    if (effects && _confettiOptions) {
        effects->SetConfettiOptions(*_confettiOptions);
        effects->Show();
    }
    co_await Delay(CONFETTI_IMAGE_TIME, cancellationToken);
    for (RawImage* image : ConfettiImages())
        if (image) image->SetColor({0, 0, 0, 0});
}

// Only the screen's own hide, or new builders, stop the ending: a screen switched off with the view it stands in ends
// its celebration all the same, and comes back with its panels in place.
Task<> CelebrationDuzeScreenPresentation::StopCelebration(float wait, Action<> onComplete,
                                                          CancellationToken cancellationToken) {
    co_await Delay(wait, cancellationToken);
    HideBuilders(Bind(this, [this, cancellationToken, onComplete = std::move(onComplete)] {
        if (cancellationToken.IsCancellationRequested()) return;
        if (_particleEffects) _particleEffects->Hide();
        Animator().AnimateShow([cancellationToken, onComplete] {
            if (onComplete && !cancellationToken.IsCancellationRequested()) onComplete();
        });
    }));
}

void CelebrationDuzeScreenPresentation::SetConfettiColours(Color primaryColor, Color secondaryColor) {
    BrickConfettiOptions options;
    options.Size = BrickConfettiSize::BIG;
    options.UseCustomColors = true;
    options.ConfettiGradient = {.ColorKeys = {{primaryColor, 0}, {secondaryColor, 0.5f}, {Color::White, 1}}};
    options.Scale = {5, 5, 5};
    _confettiOptions = options;
}

void CelebrationDuzeScreenPresentation::ShowModelMenuButton(bool hasModelMenu) {
    if (!_modelMenuButton) return;
    RectTransform* rect = _modelMenuButton->GetRectTransform();
    Tweens::Kill(rect);
    Tweens::AnchoredPositionY(rect, hasModelMenu ? -rect->Height() / 2 : MODEL_MENU_BUTTON_AWAY,
                              MODEL_MENU_BUTTON_SLIDE)
        .SetEase(Ease::OutBack);
}

void CelebrationDuzeScreenPresentation::ToggleUI(bool show) {
    if (_uiRoot) _uiRoot->GetSceneObject()->SetActive(show);
}

void CelebrationDuzeScreenPresentation::ShowUiAnimated(Action<> onComplete) {
    Animator().AnimateShow([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void CelebrationDuzeScreenPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    if (onComplete) onComplete();
}

void CelebrationDuzeScreenPresentation::Hide(Action<>) {
    GetSceneObject()->SetActive(false);
    CancelAnimation();
}

void CelebrationDuzeScreenPresentation::HideImmediate() {
    CancelAnimation();
    BaseDuzeScreenPresentation::HideImmediate();
}

void CelebrationDuzeScreenPresentation::OnShowHideControlEvent(bool show) {
    if (!IsActive() || IsCelebrationAnimationPlaying()) return;
    if (show) {
        if (_avatarContainer) _avatarContainer->GetSceneObject()->SetActive(true);
        Animator().AnimateShow([] {});
        ShowBuilders(nullptr);
    } else {
        Animator().AnimateHide([] {});
        HideBuilders(nullptr);
    }
}

} // namespace QudaPlatform::CoBuilding
