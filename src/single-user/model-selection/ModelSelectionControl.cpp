#include "agents/popups/IPopupManagerControl.h"
#include "engine/graphics/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/experience/ModeEvents.h"
#include "single-user/model-selection/IModelSelectionControl.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {

/// A row of cover cards, which scrolls when it is wider than the screen.
class ModelSelectionPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = ModelSelectionPresentation;
        return Node()
            .Screen()
            .Group()
            .Into(&Self::_group)
            .Children({
                Box("Background", Color::Black).Stretch().Into(&Self::_background),
                Node("Carousel")
                    .Stretch()
                    .CatchTouches()
                    .Group(0)
                    .Into(&Self::_carousel)
                    .Children({
                        Node("Cards")
                            .Row({.Spacing = SPACING, .Padding = {SPACING * 2, 0}})
                            .Fit()
                            .Into(&Self::_content),
                    }),
                SafeArea().Children({
                    RoundButton("SelectionHomeButton", Types::Icon::House).At(Align::TopLeft).Into(&Self::HomeButton),
                    RoundButton("SelectionCloseButton", Types::Icon::Close)
                        .At(Align::TopRight)
                        .Into(&Self::CloseButton),
                }),
            });
    }

    Event<const ModelSelectionEntryInfo&> EntrySelected;
    Handle<ConfigurableButton> HomeButton, CloseButton;

    void ShowEntries(const ModelSelectionOptions& options, bool closeButton) {
        _colors = options.ModelSelectionColors;
        _background->SetColor(_colors.BackgroundColor);
        HomeButton->GetSceneObject()->SetActive(!closeButton);
        CloseButton->GetSceneObject()->SetActive(closeButton);
        for (const ModelSelectionEntryInfo& entry : options.ModelSelectionEntryInfos) AddCard(entry);

        const float width = static_cast<float>(_cards.size()) * (CardWidth() + SPACING) + 3 * SPACING;
        const bool overflows = width > GetRectTransform()->Size().x;
        const Vector2 anchor(overflows ? 0 : 0.5f, 0.5f);
        _content->SetAnchorMin(anchor);
        _content->SetAnchorMax(anchor);
        _content->SetPivot(anchor);
        _content->SetAnchoredPosition({});
        if (overflows) {
            auto* scroll = _carousel->GetSceneObject()->AddComponent<ScrollView>();
            scroll->Content = _content;
            scroll->Vertical = false;
        }

        DisableInput();
        Animation(Bind(this, &Presentation::EnableInput))
            .Append(Tweens::Fade(_carousel, 1, DURATION))
            .Join(Tweens::Scale(_carousel->GetTransform(), 1, DURATION).From(Vector3::One * 0.8f));
    }

    void Close(Action<> onComplete, bool fadeBackground) {
        RectTransform* view = GetRectTransform();
        Animation(std::move(onComplete))
            .Append(fadeBackground ? Tweens::Fade(_group, 0, DURATION)
                                   : Tweens::AnchoredPositionY(view, -view->Size().y, DURATION));
    }

    void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) {
        const Sequence flight = Animation(std::move(onComplete));
        for (const auto& [identifier, card] : _cards)
            flight.Insert(0, Tweens::Move(card->GetTransform(), target->Position(), DURATION))
                .Insert(0, Tweens::Scale(card->GetTransform(), 0, DURATION));
    }

    void MarkEntry(const std::string& identifier, bool isSelected) {
        _cards.at(identifier)->SetPrimaryColor(isSelected ? _colors.EntrySelectedColor : _colors.EntryBackgroundColor);
    }
    void AwaitSelection(Action<> onComplete) { Animation(std::move(onComplete)).AppendInterval(0.3f); }

private:
    static constexpr float SPACING = 24;
    static constexpr float DURATION = 0.5f;

    static float CardWidth() { return Kit::ByDevice(200, 280); }

    Sequence Animation(Action<> onComplete) {
        return Sequence::Create(this).OnComplete(std::move(onComplete)).OnUpdate(Bind(this, [this] {
            TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
        }));
    }

    void AddCard(const ModelSelectionEntryInfo& entry) {
        using namespace Kit;
        const float progress = entry.GetProgress();
        const Vector2 size = entry.Image ? entry.Image->Size().ToVector2() : Vector2(3, 4);
        auto* card =
            Panel("Model " + entry.DebugLabel, _colors.EntryBackgroundColor, BorderRadius::Lg)
                .Size(CardWidth(), CardWidth() * 1.15f)
                .With<Button>()
                .Children({
                    Node("Frame").Stretch(16).Children({RawPicture("Cover", entry.Image).Aspect(size.x / size.y)}),
                    Box("Progress", Color::White, 5)
                        .Dock(Align::Bottom, 10, 16)
                        .Active(progress > 0 && progress < 1)
                        .Children({Box("Fill", Colors::Green500, 5).Anchors({0, 0}, {progress, 1})}),
                    Panel("Completed", Colors::Green500, BorderRadius::Round)
                        .Size(40)
                        .At(Align::TopRight, {-8, -8})
                        .Active(Math::Approximately(progress, 1))
                        .Children({Icon("Tick", Types::Icon::Checkmark, 24, Color::White).At(Align::Center)}),
                })
                .Build<StylizedPanel>(_content);
        card->RequireComponent<Button>()->OnClick += Bind(this, [this, entry] { EntrySelected(entry); });
        _cards[entry.Identifier] = card;
    }

    Handle<CanvasGroup> _group, _carousel;
    Handle<Image> _background;
    Handle<RectTransform> _content;
    OrderedMap<std::string, Handle<StylizedPanel>> _cards;
    ModelSelectionColors _colors;
};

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

    void ShowModelSelection(bool closeButton) override { Presentation->ShowEntries(*Abstraction, closeButton); }
    void Hide(Action<> onComplete, bool fadeBackground) override {
        Presentation->Close(std::move(onComplete), fadeBackground);
    }
    void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) override {
        Presentation->AnimateEntriesToTarget(target, std::move(onComplete));
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->EntrySelected += Bind(this, &ModelSelectionControl::Pick);
        Presentation->HomeButton->OnClick += Bind(this, [this] { Leave("ModelSelectionHomeButton"); });
        Presentation->CloseButton->OnClick += Bind(this, [this] { Leave("ModelSelectionBackButton"); });
    }

    void Leave(const char* label) {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
        Presentation->DisableInput();
        Raise(ModelSelectionEventArgument({}));
    }

    void Pick(const ModelSelectionEntryInfo& picked) {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "ModelSelectionOption"});
        Presentation->DisableInput();
        Presentation->MarkEntry(picked.Identifier, true);
        const auto isBegunOther = [&](const ModelSelectionEntryInfo& entry) {
            return entry.Identifier != picked.Identifier && entry.GetProgress() > 0;
        };
        if (std::ranges::none_of(Abstraction->ModelSelectionEntryInfos, isBegunOther)) return Confirm(picked);

        const Action<> reset = Bind(this, [this, picked] {
            for (const auto& entry : Abstraction->ModelSelectionEntryInfos) entry.DeleteProgress();
            Confirm(picked);
        });
        const Action<> keep = Bind(this, [this, picked] {
            Presentation->MarkEntry(picked.Identifier, false);
            Presentation->EnableInput();
        });
        Raise(PopupEventArgument({.PopupName = "ModelSelectionResetProgress",
                                  .OnPrimaryButtonClicked = reset,
                                  .OnCloseButtonClicked = keep}));
    }

    void Confirm(const ModelSelectionEntryInfo& picked) {
        Presentation->AwaitSelection(
            Bind(this, [this, picked] { Raise(ModelSelectionEventArgument({true, picked})); }));
    }
};

namespace {

const Ui::ViewTemplate<ModelSelectionPresentation> TEMPLATE{"Presentations/ModelSelection"};

const AgentKind<IModelSelectionControl, ModelSelectionOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ModelSelectionPresentation>(request);
    const auto data = Make<ModelSelectionAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ModelSelectionControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
