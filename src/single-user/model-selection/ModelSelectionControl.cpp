/*
 * Shows models as a row of cards and turns a tap on one into an event that names the chosen model.
 * The presentation builds the cards and runs the entrance, the flight and the exit, while the
 * control decides what a tap means. A tap travels from the card through EntrySelected to Pick,
 * which reaches Confirm directly or by way of a popup about progress in other models. Input goes
 * off for the entrance and again at the tap. The colors must be set before Show, because cards and
 * decorations read them there.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/ScrollView.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "framework/helpers/TimedRoutines.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/model-selection/IModelSelectionControl.h"
#include "single-user/model-selection/ModelSelectionEntry.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

/// A row of cover cards over a sprinkle of bricks. The row scrolls when it is wider than the screen.
class ModelSelectionPresentation final : public Presentation {
public:
    struct Settings {
        /// On a tablet only; on a phone the carousel takes what the buttons leave.
        float CarrouselHeight;
        float EntryWidth;
    };
    struct AnimationSettings {
        float ClickedDelay = 0.3f;
        float ElementFadeAndMoveDuration = 0.5f;
        Ease ElementFadeAndMoveEase = Ease::InCubic;
        // After a choice the model menu's button flashes and rises before the hub shows, with nothing else on the
        // screen, so neither the flight nor the decorations' fade adds to that wait more than it must.
        float ElementFadeAndMovePostDelay = 0;
        float HideActionBricksDuration = 0.2f;
        Ease HideActionBricksEase = Ease::OutQuad;
        float HideFadeBackgroundDuration = 0.5f;
    };

    static Ui::Node Template() {
        using namespace Kit;
        using Self = ModelSelectionPresentation;
        // Both corner buttons start inactive, and Show turns on exactly one. Each has a canvas
        // group of its own because Hide fades the buttons through that component.
        const auto button = [](std::string name, Types::Icon icon, Align corner) {
            return RoundButton(std::move(name), icon).At(corner).Group().Inactive();
        };
        return Node()
            .Screen()
            .Group()
            .Into(&Self::_group)
            .Children({
                Box("Background", Color::White).Stretch().Into(&Self::_background),
                Node("Decorations").Stretch().Group().PassTouches().Into(&Self::_decorations),
                SafeArea()
                    .Into(&Self::_safeZone)
                    .Children({
                        Node("Carousel")
                            .Stretch()
                            .CatchTouches()
                            .With<ScrollView>()
                            .Group(0)
                            .Into(&Self::_carousel)
                            .Children({Node("Cards").Into(&Self::_content)}),
                        button("SelectionHomeButton", Types::Icon::House, Align::TopLeft).Into(&Self::_homeButton),
                        button("SelectionCloseButton", Types::Icon::Close, Align::TopRight).Into(&Self::_closeButton),
                    }),
            });
    }

    Event<const std::string&> EntrySelected;
    Event<> BackClicked, HomeClicked;

    void SetColors(const ModelSelectionColors& colors) {
        _colors = colors;
        _background->SetColor(colors.BackgroundColor);
    }

    using Presentation::Hide;
    using Presentation::Show;
    void Show(const std::vector<ModelSelectionEntryInfo>& entries, const ShowOptions& options);
    void Hide(Action<> onComplete, const HideOptions& options);
    void HideImmediate() override;
    void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete);
    void DeselectEntry(const std::string& identifier) { _cards.at(identifier)->ChangeToDefault(); }
    // Leaves the clicked card on view for a moment before onComplete runs; its own blend takes
    // 0.15 seconds and fits into the 0.3. The delay is rounded to whole milliseconds, so 0.3004
    // would become 0.3.
    void AwaitSelection(Action<> onComplete) {
        const float delay = static_cast<float>(Math::RoundToInt(_animationSettings.ClickedDelay * 1000)) / 1000;
        StartRoutine(Utils::WaitAndActionCo(delay, std::move(onComplete)));
    }

private:
    static constexpr float SPACING = 24;
    static constexpr float REVEAL_DURATION = 0.5f;
    static constexpr float PHONE_CAROUSEL_TOP = 72;
    static constexpr Types::Icon ELEMENTS[] = {Types::Icon::HappyBrick, Types::Icon::LooseBricks,
                                               Types::Icon::BrickComboSideSolidOn};

    const Settings& DeviceSettings() const { return DisplayUtility::IsTablet() ? _tabletSettings : _phoneSettings; }
    float ContentWidth() const { return _content->Width(); }
    float SafeZoneWidth() const { return _safeZone->Width(); }
    // Holds only once LayoutCards has sized the content. A row that fits exactly does not overflow
    // and stays in the middle.
    bool Overflows() const { return ContentWidth() > SafeZoneWidth(); }

    void OnCreate() override {
        _homeButton->OnClick += Bind(this, [this] { HomeClicked(); });
        _closeButton->OnClick += Bind(this, [this] { BackClicked(); });
    }
    // The device's back key presses whichever of the two corner buttons the selection shows.
    void OnLateUpdate() override {
        ClickOnBackKey(_homeButton->GetSceneObject());
        ClickOnBackKey(_closeButton->GetSceneObject());
    }

    void SizeCarousel();
    void LayoutCards();
    Sequence SprinkleDecorations();
    Sequence RevealContent();
    void CenterCard(const ModelSelectionEntry& card);

    // Asks for the high refresh rate on each update of the sequence, so the request lasts as long
    // as the animation does.
    Sequence Refreshing(Sequence sequence) {
        return sequence.OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
    }

    // The phone height stays 0 because SizeCarousel reads the height from the tablet settings
    // alone.
    Settings _phoneSettings{.CarrouselHeight = 0, .EntryWidth = 200};
    Settings _tabletSettings{.CarrouselHeight = 420, .EntryWidth = 280};
    AnimationSettings _animationSettings;
    Vector2Int _fromToRange{5, 20};

    Handle<CanvasGroup> _group, _carousel, _decorations;
    Handle<Image> _background;
    Handle<RectTransform> _safeZone, _content;
    Handle<ConfigurableButton> _homeButton, _closeButton;
    // Keyed by the entry's identifier, so identifiers must differ: a second card under the same
    // key would take the first one's place in the layout and the flight.
    OrderedMap<std::string, Handle<ModelSelectionEntry>> _cards;
    ModelSelectionColors _colors;
    Sequence _master;
};

void ModelSelectionPresentation::Show(const std::vector<ModelSelectionEntryInfo>& entries, const ShowOptions& options) {
    BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, "ModelSelectionPresentation");
    _homeButton->GetSceneObject()->SetActive(!options.CloseButton);
    _closeButton->GetSceneObject()->SetActive(options.CloseButton);

    const float width = DeviceSettings().EntryWidth;
    for (const ModelSelectionEntryInfo& entry : entries) {
        auto* card = ModelSelectionEntry::Template(width).Build<ModelSelectionEntry>(_content);
        const Action<> onClick = Bind(this, [this, identifier = entry.Identifier] { EntrySelected(identifier); });
        // Progress is read once for the card's look, and an entry without GetProgress counts as
        // not begun. The control asks again at the tap, so its decision rests on the value of that
        // moment.
        card->Set(entry.Identifier, entry.Image, _colors, onClick, entry.GetProgress ? entry.GetProgress() : 0);
        card->SetDebugLabel(entry.DebugLabel);
        _cards[entry.Identifier] = card;
    }
    SizeCarousel();
    LayoutCards();

    _carousel->SetAlpha(0);
    _decorations->SetAlpha(1);
    _carousel->GetTransform()->SetLocalScale(Vector3::One * 0.8f);
    // Input comes back in the completion callback below, so no card can be picked while the row
    // still moves.
    DisableInput();

    const Sequence background = SprinkleDecorations();
    // The cards appear while the bricks are still growing. The brick sequence lasts 0.5 seconds,
    // so the reveal starts at 0.25; with no bricks the duration is 0, and max keeps the start from
    // becoming negative.
    _master = Sequence::Create(this)
                  .Append(background)
                  .Insert(std::max(0.0f, background.Duration() - 0.25f), RevealContent())
                  .OnComplete(Bind(this, [this, onComplete = options.OnComplete] {
                      EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
                      EnableInput();
                      onComplete();
                  }));
    if (options.Immediate) _master.Complete(true);
}

void ModelSelectionPresentation::SizeCarousel() {
    RectTransform* carousel = _carousel->GetRectTransform();
    if (DisplayUtility::IsTablet()) {
        carousel->SetAnchors({0, 0.5f}, {1, 0.5f});
        carousel->SetSizeDelta({0, _tabletSettings.CarrouselHeight});
        carousel->SetAnchoredPosition({});
    } else {
        carousel->SetAnchors({0, 0}, {1, 1});
        carousel->SetOffsets({0, 0}, {0, -PHONE_CAROUSEL_TOP});
    }
}

// Places the cards from left to right and sizes the content around them. Three phone cards of 200
// stand at 24, 248 and 472, and the content becomes 696 wide. Its height is that of the tallest
// card.
void ModelSelectionPresentation::LayoutCards() {
    float x = 0;
    float height = 0;
    for (const auto& [identifier, card] : _cards) {
        RectTransform* rect = card->GetRectTransform();
        x += SPACING;
        // With the pivot on the left edge, x is where the card begins. CenterCard counts on this
        // when it adds half the width to find the middle.
        rect->SetAnchorsAndPivot({0, 0.5f});
        rect->SetAnchoredPosition({x, 0});
        x += rect->Width();
        height = std::max(height, rect->Height());
    }
    // The spacing also stands before the first card and after the last.
    _content->SetSize({x + SPACING, height});

    // A row that overflows is pinned to the left, so scroll position 0 shows its first card. A
    // shorter row is centered and cannot be dragged.
    const Vector2 anchor(Overflows() ? 0 : 0.5f, 0.5f);
    _content->SetAnchorsAndPivot(anchor);
    _content->SetAnchoredPosition({});
    auto* scroll = _carousel->GetSceneObject()->GetComponent<ScrollView>();
    scroll->Content = _content;
    scroll->Vertical = false;
    scroll->SetEnabled(Overflows());
    scroll->SetHorizontalNormalizedPosition(0);
}

Sequence ModelSelectionPresentation::SprinkleDecorations() {
    constexpr float DURATION = 0.5f;
    const Sequence background = Sequence::Create(this);
    const int perCorner = Random::Range(_fromToRange.x, _fromToRange.y);
    const Rect area = _background->GetRectTransform()->GetRect();
    // The shapes are flat, so a shade of the background is what sets them apart from it.
    const Color color = Color::Lerp(_colors.BackgroundColor, Color::White, 0.15f);
    for (const Vector2 point : ModelMenuLayoutUtil::GeneratePointsInQuadrants(perCorner, area, 0.25f)) {
        auto* element =
            Kit::Icon("BackgroundElement", ELEMENTS[Random::Range(0, Count(ELEMENTS))], 128, color.WithAlpha(0))
                .Offset(point)
                .Rotate(static_cast<float>(Random::Range(0, 360)))
                .Scale(0)
                .Build<Image>(_decorations->GetTransform());
        RectTransform* rect = element->GetRectTransform();
        // Of the nominal 128 this leaves shapes between about 38 and 58 wide.
        const float scale = Random::Range(0.3f, 0.45f);
        const auto angle = static_cast<float>(Random::Range(5, 20));
        const auto rise = static_cast<float>(Random::Range(5, 10));
        // Every shape is inserted at 0, so the whole sprinkle takes 0.5 seconds however many
        // shapes there are.
        background.Insert(0, Sequence::Create(element)
                                 .Append(Tweens::Scale(rect, scale, DURATION))
                                 .Join(Tweens::LocalRotate(rect, Vector3(0, 0, angle), DURATION))
                                 .Join(Tweens::AnchoredPositionY(rect, rect->AnchoredPosition().y + rise, DURATION))
                                 .Join(Tweens::Recolor(element, color, DURATION)));
    }
    return Refreshing(background);
}

// Fades and scales the carousel in, then chooses by content. A row that fits needs no more. If a
// card has any progress, even a finished one, the row is centered on the first such card;
// otherwise it makes a short slide back to its start.
Sequence ModelSelectionPresentation::RevealContent() {
    Sequence reveal = Refreshing(Sequence::Create(this))
                          .Append(Tweens::Scale(_carousel->GetTransform(), 1, REVEAL_DURATION).From(0.8f))
                          .Join(Tweens::Fade(_carousel, 1, REVEAL_DURATION).From(0));
    if (!Overflows()) return reveal;

    auto* scroll = _carousel->GetSceneObject()->GetComponent<ScrollView>();
    const auto begun = std::ranges::find_if(_cards, [](const auto& card) { return card.second->Progress > 0; });
    if (begun != _cards.end()) return reveal.OnUpdate(Bind(this, [this, card = begun->second] { CenterCard(*card); }));

    // Starting a little to the right and sliding back hints that there is more.
    scroll->SetHorizontalNormalizedPosition(SafeZoneWidth() * 1.1f / ContentWidth());
    // The tween reads its start value while it is being built, so the position above has to be set
    // first. With 800 visible of 4000 the slide starts at 0.22. Growing, pausing and sliding take
    // 1.25 seconds, and input stays off until they are over.
    return reveal.AppendInterval(0.25f).Append(Tweens::Value(this, scroll->HorizontalNormalizedPosition(), 0.0f, 0.5f,
                                                             [scroll = Handle<ScrollView>(scroll)](float position) {
                                                                 scroll->SetHorizontalNormalizedPosition(position);
                                                             })
                                                   .SetEase(Ease::OutCubic));
}

// Brings the card to the middle of the visible width, or as near as the ends of the row allow. It
// is called only for a row that overflows, which keeps the divisor below above zero.
void ModelSelectionPresentation::CenterCard(const ModelSelectionEntry& card) {
    const RectTransform* rect = card.GetRectTransform();
    const float width = rect->Width();
    const float middle = rect->AnchoredPosition().x + width / 2;
    const float half = SafeZoneWidth() / 2;
    const float content = ContentWidth();
    // Positions 0 to 1 cover the part of the row that does not fit. Six phone cards make the
    // content 1368 wide; at a visible width of 600 that leaves 768. The fourth card starts at 696
    // and has its middle at 796, which gives (796 - 300) / 768, about 0.65.
    float position = (middle - half) / (content - 2 * half);
    // Near the ends the position snaps. In the same row the second card starts at 248, left of
    // 300, so it gets 0 and not the computed 0.06. The last card ends at 1344, beyond 1068, and
    // gets 1, as its computed 1.23 would scroll past the end.
    if (half > middle - width / 2)
        position = 0;
    else if (middle + width / 2 > content - half)
        position = 1;
    _carousel->GetSceneObject()->GetComponent<ScrollView>()->SetHorizontalNormalizedPosition(position);
}

// Plays one of two exits and then switches the view off. The fade takes 0.2 seconds for bricks and
// buttons, a pause of 0.25 and 0.5 for the rest, 0.95 in all. The slide takes 0.5.
void ModelSelectionPresentation::Hide(Action<> onComplete, const HideOptions& options) {
    // An entrance that is still under way must not go on animating beneath the exit.
    _master.Kill();
    const Sequence hide = Sequence::Create(this).OnComplete(Bind(this, [this, onComplete] {
        HideImmediate();
        onComplete();
    }));
    const float duration = _animationSettings.HideFadeBackgroundDuration;
    if (options.FadeBackground) {
        const auto fade = [&](CanvasGroup* group) {
            return Tweens::Fade(group, 0, _animationSettings.HideActionBricksDuration)
                .SetEase(_animationSettings.HideActionBricksEase);
        };
        // Both buttons are faded, though only one is on screen, so there is no need to ask which.
        hide.Append(fade(_decorations))
            .Join(fade(_homeButton->GetSceneObject()->GetComponent<CanvasGroup>()))
            .Join(fade(_closeButton->GetSceneObject()->GetComponent<CanvasGroup>()))
            .AppendInterval(0.25f)
            .Append(Tweens::Fade(_group, 0, duration));
    } else {
        RectTransform* view = GetRectTransform();
        hide.Append(Tweens::AnchoredPositionY(view, -view->Height(), duration));
    }
    if (options.Immediate) hide.Complete(true);
}

void ModelSelectionPresentation::HideImmediate() {
    EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "ModelSelectionPresentation");
    GetSceneObject()->SetActive(false);
}

// Sends all cards to the target together, shrinking and fading on the way. The target's position
// is read now, so the cards do not follow it if it moves during the flight. The fade needs the
// canvas group that the card's template adds.
void ModelSelectionPresentation::AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) {
    const float duration = _animationSettings.ElementFadeAndMoveDuration;
    const Ease ease = _animationSettings.ElementFadeAndMoveEase;
    const Sequence flight = Refreshing(Sequence::Create(this)).OnComplete(std::move(onComplete));
    for (const auto& [identifier, card] : _cards) {
        Transform* transform = card->GetTransform();
        flight.Insert(0, Tweens::Move(transform, target->Position(), duration).SetEase(ease))
            .Insert(0, Tweens::Scale(transform, 0, duration).SetEase(ease))
            .Insert(0, Tweens::Fade(card->GetSceneObject()->GetComponent<CanvasGroup>(), 0, duration).SetEase(ease));
    }
    flight.AppendInterval(_animationSettings.ElementFadeAndMovePostDelay);
}

struct ModelSelectionAbstraction final : Abstraction, ModelSelectionOptions {
    ModelSelectionAbstraction(const ModelSelectionOptions& options, ITrackingService* trackingService)
        : ModelSelectionOptions(options), TrackingService(trackingService) {}
    const Ref<ITrackingService> TrackingService;
};

/// Reports the pick. The models share their bricks, so it first asks to give up the progress in another.
class ModelSelectionControl final : public Control<ModelSelectionPresentation, ModelSelectionAbstraction>,
                                    public virtual IModelSelectionControl {
public:
    using Control::Control;

    static constexpr auto ModelSelectionOption = "ModelSelectionOption";

    void ShowModelSelection(ShowOptions showOptions) override {
        Presentation->Show(Abstraction->ModelSelectionEntryInfos, showOptions);
    }
    void Hide(Action<> onComplete, HideOptions hideOptions) override {
        Presentation->Hide(std::move(onComplete), hideOptions);
    }
    void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) override {
        Presentation->AnimateEntriesToTarget(target, std::move(onComplete));
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->EntrySelected += Bind(this, &ModelSelectionControl::Pick);
        Presentation->BackClicked += Bind(this, [this] { Leave("ModelSelectionBackButton"); });
        Presentation->HomeClicked += Bind(this, [this] { Leave("ModelSelectionHomeButton"); });
        Presentation->SetColors(Abstraction->ModelSelectionColors);
    }

    static float ProgressOf(const ModelSelectionEntryInfo& entry) {
        return entry.GetProgress ? entry.GetProgress() : 0;
    }

    // Leaves without a choice: the argument is empty, whereas Confirm sends true with the entry.
    // Input goes off first, so a second tap cannot raise the event again.
    void Leave(const char* label) {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
        Presentation->DisableInput();
        Raise(ModelSelectionEventArgument({}));
    }

    // The identifier must be that of an entry, as Require receives null when the search finds
    // none. The reference points into the abstraction's own list.
    const ModelSelectionEntryInfo& EntryOf(const std::string& identifier) const {
        const auto& entries = Abstraction->ModelSelectionEntryInfos;
        const auto entry = std::ranges::find(entries, identifier, &ModelSelectionEntryInfo::Identifier);
        return Require(entry != entries.end() ? &*entry : nullptr);
    }

    /// What picking `picked` gives up: not the models that it needs built.
    /// A finished model is never given up: its progress is what shows it finished, and nothing asks to build it again.
    static bool IsGivenUpFor(const ModelSelectionEntryInfo& entry, const ModelSelectionEntryInfo& picked) {
        // OpenedBy lists what the picked model depends on. If C is opened by A and B, picking C
        // keeps both, however far they are built.
        return !Contains(picked.OpenedBy, entry.Identifier) && !IsFinished(entry);
    }
    static bool IsFinished(const ModelSelectionEntryInfo& entry) { return ProgressOf(entry) >= 1; }

    // Decides whether the choice needs a question first. Say A stands at 0.4, B at 1 and C at 0.
    // Picking C raises the popup because of A; if A is in C's OpenedBy list, or C is locked, it
    // goes straight to Confirm. Picking A asks nothing, since B is finished.
    void Pick(const std::string& identifier) {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = ModelSelectionOption});
        // Input stays off through the popup and the wait in Confirm. Within Pick, only the keep
        // answer turns it on again.
        Presentation->DisableInput();
        const ModelSelectionEntryInfo& picked = EntryOf(identifier);
        // Deleting progress would not open a model that is still shut, so it opens as it stands and nothing is lost.
        if (picked.IsLocked && picked.IsLocked()) return Confirm(identifier);
        const auto isBegunOther = [&](const ModelSelectionEntryInfo& entry) {
            return entry.Identifier != identifier && IsGivenUpFor(entry, picked) && ProgressOf(entry) > 0;
        };
        if (std::ranges::none_of(Abstraction->ModelSelectionEntryInfos, isBegunOther)) return Confirm(identifier);

        // The popup answers after Pick has returned, so the closures hold a copy of the identifier
        // and look the entry up again.
        const Action<> reset = Bind(this, [this, identifier] {
            const ModelSelectionEntryInfo& picked = EntryOf(identifier);
            for (const auto& entry : Abstraction->ModelSelectionEntryInfos)
                if (entry.DeleteProgress && IsGivenUpFor(entry, picked)) entry.DeleteProgress();
            Confirm(identifier);
        });
        // Undoes what the tap did: the card goes back to its default look and the row accepts taps
        // again. Closing the popup counts as this answer too.
        const Action<> keep = Bind(this, [this, identifier] {
            Presentation->DeselectEntry(identifier);
            Presentation->EnableInput();
        });
        Raise(PopupEventArgument({.PopupName = "ModelSelectionResetProgress",
                                  .OnPrimaryButtonClicked = reset,
                                  .OnSecondaryButtonClicked = keep,
                                  .OnCloseButtonClicked = keep}));
    }

    // Raises the event only after the short wait, and looks the entry up at that moment from the
    // copied identifier.
    void Confirm(const std::string& identifier) {
        Presentation->AwaitSelection(
            Bind(this, [this, identifier] { Raise(ModelSelectionEventArgument({true, EntryOf(identifier)})); }));
    }
};

namespace {

const Ui::ViewTemplate<ModelSelectionPresentation> TEMPLATE{"Presentations/ModelSelection"};

// The control takes both the view and its data, so these are made first. The data copies the
// options out of the request.
const AgentKind<IModelSelectionControl, ModelSelectionOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ModelSelectionPresentation>(request);
    const auto data = Make<ModelSelectionAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ModelSelectionControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
