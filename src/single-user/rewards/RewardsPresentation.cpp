/*
 * Shows a reward medal full screen, with confetti on request, and sends the medal off into a
 * sliding handle when it is collected. Show, Hide and Collect all animate through BeginSequence,
 * which keeps a single sequence in _currentSequence and kills the one before it. Show lets taps
 * through only after its fade, and Hide stops them before its own. A collect moves the badge to
 * another parent, so PutBadgeBack has to restore it before the next showing. The confetti runs
 * apart from these sequences, on an object made at its first use.
 */
#include "single-user/rewards/RewardsPresentation.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "services/localization/LocalizationService.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<RewardsPresentation> TEMPLATE{"Presentations/Rewards"};

constexpr float FADE_DURATION = 0.6f;
constexpr float COLLECT_PHASE = 0.5f;

// The sprite is shared under its glyph's name alone, so a glyph must keep to one colour. The discs
// of radius 57 and 52 leave a white rim 5 wide, and the glyph's middle is at 48 + 64 / 2 = 80, the
// centre.
Ref<Sprite> Medal(const std::string& glyph, Color color) {
    return Sprites::Shared("Medal/" + glyph, [&] {
        constexpr Vector2 CENTER{80, 80};
        return SpriteBuilder(160, 160)
            .Gradient(Shape::Star(CENTER, 14, 74, 64).Grown(4), Colors::Yellow500, Colors::Yellow100)
            .Fill(Shape::Circle(CENTER, 57), Colors::White)
            .Fill(Shape::Circle(CENTER, 52), color)
            .Glyph(glyph, {48, 48, 64, 64});
    });
}

Ref<Sprite> SpriteOf(RewardBadgeType rewardBadgeType) {
    switch (rewardBadgeType) {
    case RewardBadgeType::Wing: return Medal("flight", Colors::Azure800);
    case RewardBadgeType::Arm: return Medal("fitness_center", Colors::Red900);
    case RewardBadgeType::Sidekick: return Medal("pets", Colors::Green800);
    case RewardBadgeType::Bed: return Medal("bed", Colors::Purple1000);
    case RewardBadgeType::Campfire: return Medal("local_fire_department", Colors::Yellow800);
    // A new badge type needs its own case above, or Show throws before it has changed anything.
    default: throw ArgumentOutOfRangeException("rewardBadgeType");
    }
}

} // namespace

// The confetti picture and the handle start inactive: PlayConfetti turns on the one, and Collect
// the other.
Ui::Node RewardsPresentation::Template() {
    using namespace Kit;
    using Self = RewardsPresentation;
    const ButtonOptions quiet{.style = Types::ColorStyle::Secondary};
    // clang-format off
    return Node().Screen().Group().Into(&Self::_canvasGroup).Children({
        Dimmer(),
        RawPicture("Confetti").Aspect(1, AspectMode::EnvelopeParent).Inactive().Into(&Self::_confettiImage),
        // Small enough on a phone that its buttons stay above the step's slider, which shows through the dimmer.
        Node("Content").Column({.Spacing = ByDevice(8, 16), .Alignment = Align::Center}).Fit().Children({
            Label("Title", Typography::HeadingLG, Colors::White).Into(&Self::_title),
            Node("BadgeHolder").Size(ByDevice(120, 260)).Into(&Self::_badgeHolder).Children({
                Picture("Badge").Size(ByDevice(120, 260)).Into(&Self::_badge),
            }),
            Node("Buttons").Row({.Spacing = 16}).Children({
                ActionButton("Skip", quiet).Into(&Self::_skipButton),
                ActionButton("Collect").Into(&Self::_collectButton),
            }),
        }),
        Card("Handle", Colors::White, BorderRadius::Round).At(Align::Right, {-48, 0}).Pivot(Vector2::Half).Inactive()
            .Into(&Self::_handleButton).Children({Icon("Crown", Types::Icon::Crown, 32, Colors::Yellow500)}),
    });
    // clang-format on
}

void RewardsPresentation::OnCreate() {
    _skipButton->OnClick += Bind(this, [this] { SkipClicked(); });
    _collectButton->OnClick += Bind(this, &RewardsPresentation::Collect);
}

void RewardsPresentation::OnEnable() {
    Presentation::OnEnable();
    _canvasGroup->SetAlpha(0);
    _canvasGroup->SetBlocksRaycasts(false);
}

void RewardsPresentation::OnDisable() { _currentSequence.Kill(); }

void RewardsPresentation::UpdateLocalizations() {
    const ILocalizationService& texts = Require(GetLocalizationService());
    _title->SetText(texts.GetString("Rewards/Title"));
    _skipButton->SetText(texts.GetString("Rewards/Skip"));
    _collectButton->SetText(texts.GetString("Rewards/Collect"));
}

// Killing first keeps two sequences from driving the same alpha or handle at once. The refresh
// rate is requested on each update, so the requests end with the sequence. Callers chain their own
// steps onto what is returned.
Sequence RewardsPresentation::BeginSequence(HighRefreshRateType contentType) {
    _currentSequence.Kill();
    _currentSequence = Sequence::Create(this);
    return _currentSequence.OnUpdate(Bind(this, [this, contentType] { TriggerHighRefreshRate(contentType); }));
}

void RewardsPresentation::Show(RewardBadgeType rewardBadgeType, Action<> onComplete) {
    _badge->SetSprite(SpriteOf(rewardBadgeType));
    // A finished collect leaves the badge hidden, and one cut short can leave it faded, shrunk and
    // inside the handle.
    PutBadgeBack();
    _badge->GetSceneObject()->SetActive(true);
    GetSceneObject()->SetActive(true);
    BeginSequence(HighRefreshRateType::TwoDimensional)
        .Append(Tweens::Fade(_canvasGroup, 1, FADE_DURATION).From(0.0f))
        .AppendCallback(Bind(this, [this] { _canvasGroup->SetBlocksRaycasts(true); }))
        .OnComplete(std::move(onComplete));
}

void RewardsPresentation::Hide(Action<> onComplete) {
    _canvasGroup->SetBlocksRaycasts(false);
    BeginSequence(HighRefreshRateType::TwoDimensional)
        .Append(Tweens::Fade(_canvasGroup, 0, FADE_DURATION).From(1.0f))
        .OnComplete(Bind(this, [this, onComplete] {
            SetShown(false);
            onComplete();
        }));
}

void RewardsPresentation::SetShown(bool isShown) {
    // Comes first, because turning the object on runs OnEnable, which would wipe the alpha and
    // raycast values set below.
    GetSceneObject()->SetActive(isShown);
    _canvasGroup->SetAlpha(isShown ? 1 : 0);
    _canvasGroup->SetBlocksRaycasts(isShown);
}

void RewardsPresentation::Collect() {
    // A second tap would take the moving handle's place for its home.
    if (_handleButton->GetSceneObject()->ActiveSelf()) return;
    const float size = Kit::ByDevice(56, 72);
    // The x is read from the handle itself, which is why OnKill puts it back at rest for the next
    // collect. The y is counted from the middle of the screen: with a size of 72 and a height of
    // 1080 it is 72 - 540 = -468. The outside point then lies 4 * 72 = 288 further right.
    const Vector2 resting{_handleButton->AnchoredPosition().x, size - GetRectTransform()->Height() / 2};
    const Vector2 outside = resting + Vector2(4 * size, 0);
    _handleButton->SetSizeDelta({size, size});
    _handleButton->GetSceneObject()->SetActive(true);

    // Built before the slide, because it measures the handle at its resting place while the slide
    // starts it from outside. Slide, flight and departure take 0.5 s each, 1.5 s in all.
    const Sequence flight = FlyBadgeIntoHandle(resting);
    BeginSequence(HighRefreshRateType::ThreeDimensional)
        .Append(Tweens::AnchoredPosition(_handleButton, resting, COLLECT_PHASE).From(outside))
        .Append(flight)
        .Append(Tweens::AnchoredPosition(_handleButton, outside, COLLECT_PHASE))
        .OnKill(Bind(this, [this, resting] { _handleButton->SetAnchoredPosition(resting); }))
        .OnComplete(Bind(this, [this] {
            // Also turns the handle off, which lets Collect run again. All is back in place before
            // CollectClicked is raised, so a listener can call Show at once.
            PutBadgeBack();
            _badge->GetSceneObject()->SetActive(false);
            CollectClicked();
        }));
}

Sequence RewardsPresentation::FlyBadgeIntoHandle(Vector2 handlePosition) {
    _handleButton->SetAnchoredPosition(handlePosition);
    // Averaging two opposite corners gives the handle's centre in world space: (100, 20) and (172,
    // 92) give (136, 56).
    const auto corners = _handleButton->WorldCorners();
    Transform* badge = _badge->GetTransform();
    // The change of parent waits in a callback until the flight begins, or the badge would ride
    // along with the handle's slide in. It keeps its place in the world, and as a child it leaves
    // with the handle. The joined tweens run beside the fade.
    return Sequence::Create(this)
        .AppendCallback(Bind(this, [this] { _badge->GetTransform()->SetParent(_handleButton, true); }))
        .Append(Tweens::Fade(_badge, 0, COLLECT_PHASE).SetEase(Ease::InQuad))
        .Join(Tweens::Move(badge, (corners[0] + corners[2]) / 2, COLLECT_PHASE).SetEase(Ease::InOutQuad))
        .Join(Tweens::Scale(badge, 0.5f, COLLECT_PHASE).SetEase(Ease::InOutQuad));
}

void RewardsPresentation::PutBadgeBack() {
    _handleButton->GetSceneObject()->SetActive(false);
    RectTransform& badge = *_badge->GetRectTransform();
    // The parent goes first, since scale and anchored position are relative to it.
    badge.SetParent(_badgeHolder, false);
    badge.SetLocalScale(Vector3::One);
    badge.SetAnchoredPosition(Vector2::Zero);
    _badge->SetAlpha(1);
}

void RewardsPresentation::CreateParticleEffects() {
    _particleEffects = ParticleEffects::Create(GetTransform());
    _particleEffects->SetupHighRefreshRateManager(GetHighRefreshRateManager());
    const Action<> showTexture =
        Bind(this, [this] { _confettiImage->SetTexture(_particleEffects->GetRenderTexture()); });
    // The event tells only of later textures, so the present one is set by hand.
    showTexture();
    _particleEffects->TextureUpdated += showTexture;
    _particleEffects->ParticleSystemStopped += Bind(this, &RewardsPresentation::StopConfetti);
}

void RewardsPresentation::PlayConfetti() {
    if (!_particleEffects) CreateParticleEffects();
    BrickConfettiOptions options;
    options.Size = BrickConfettiSize::BIG;
    options.Scale = {5, 5, 5};
    options.UseCustomColors = true;
    GenerateGradientFromColorArray(options.ConfettiGradient, {Color::Red, {1, 235 / 255.0f, 4 / 255.0f}, Color::Blue},
                                   GradientMode::Fixed);
    _confettiImage->GetSceneObject()->SetActive(true);
    _particleEffects->SetConfettiOptions(options);
    _particleEffects->Show();
}

// Runs on request and also when the particle system stops by itself. Before the first PlayConfetti
// there are no effects to hide.
void RewardsPresentation::StopConfetti() {
    if (_particleEffects) _particleEffects->Hide();
    _confettiImage->GetSceneObject()->SetActive(false);
}

} // namespace QudaPlatform
