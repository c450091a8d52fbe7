#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/hub-details/IHoYMDetailsViewUIControl.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {

/// A slider or a row of bags at the foot of the screen, with the build button beside it.
class HoYMDetailsViewUIPresentation final : public Presentation {
public:
    using StepBags = std::vector<std::pair<int, int>>;

    static Ui::Node Template() {
        using namespace Kit;
        using Self = HoYMDetailsViewUIPresentation;
        const auto forward = [](std::string name, Types::Icon icon) -> Node {
            return RoundButton(std::move(name), icon, Types::ColorStyle::Primary, Types::Size::Large).At(Align::Right);
        };
        return Node()
            .Screen()
            .Group(0)
            .Into(&Self::_canvasGroup)
            .Children({
                SafeArea().Children({
                    RoundButton("DetailsBackButton", Types::Icon::ArrowLeft)
                        .At(Align::TopLeft)
                        .Into(&Self::_backButton),
                    Node("BottomPanel")
                        .Dock(Align::Bottom, PanelHeight())
                        .Children({
                            SliderControl::Template().Width(ByDevice(440, 620)).At(Align::Center).Into(&Self::_slider),
                            Node("Bags")
                                .Row({.Spacing = 8})
                                .Fit()
                                .At(Align::Center)
                                .Into(&Self::_noProgressBagContainer),
                            forward("BuildButton", Types::Icon::ArrowRight).Into(&Self::_buildButton),
                            forward("CompleteButton", Types::Icon::Checkmark).Inactive().Into(&Self::_completeButton),
                        }),
                }),
            });
    }

    /// With the button's tracking name.
    Event<const char*> BuildButtonClicked;
    Event<> BackButtonClicked;
    Event<int> OnSliderProgressChanged;
    Event<const DragState&> DragEvent;

    float GetBottomOffset() const {
        return DisplayUtility::GetSafeAreasAsPixels().Bottom +
               (PanelHeight() + 16) * DisplayUtility::GetDisplayScaleFactor();
    }
    void SetBackButtonVisibility(bool visible) { _backButton->GetSceneObject()->SetActive(visible); }
    void ShowBuildButton(bool locked) { _buildButton->SetEnabled(!locked); }
    void HideSlider() { _slider->GetSceneObject()->SetActive(false); }

    void ShowSlider(int value, int maxValue, const StepBags& bags) {
        _slider->SetSliderMaxValue(maxValue);
        _slider->SetShouldUpdateSliderProgress(false);
        _slider->SetProgressValue(value);
        _slider->ToggleCompleteCheckmarkAtEnd(_slider->IsSliderAtTheEnd());
        if (bags.empty()) return;
        _slider->ShowBags(bags);
        _slider->ShowBagsDots(Map(bags, &StepBags::value_type::first));
    }

    void ShowBagsWithoutSlider(const StepBags& bags) {
        HideSlider();
        std::vector<int> numbers = Map(bags, &StepBags::value_type::second);
        std::ranges::sort(numbers);
        for (std::size_t first = 0, end = 0; first < numbers.size(); first = end) {
            for (++end; end < numbers.size() && numbers[end] == numbers[end - 1] + 1;) ++end;
            if (end - first > LONGEST_RUN_OF_SINGLE_BAGS) {
                AddBagIcon(Format("{0} - {1}", numbers[first], numbers[end - 1]), 0);
                continue;
            }
            for (std::size_t index = first; index < end; ++index)
                AddBagIcon(ToText(numbers[index]), numbers.size() == 1 ? 0 : numbers[index] % 2 ? 5 : -5);
        }
    }

    void Show(Action<> onComplete) override {
        Fade(1, Bind(this, [this, onComplete] {
                 _canvasGroup->SetBlocksRaycasts(true);
                 onComplete();
             }));
    }
    void Hide(Action<> onComplete) override {
        _canvasGroup->SetBlocksRaycasts(false);
        Fade(0, std::move(onComplete));
    }

private:
    static constexpr float FADE_DURATION = 0.6f;
    static constexpr std::size_t LONGEST_RUN_OF_SINGLE_BAGS = 3;

    static float PanelHeight() { return Kit::ByDevice(72, 96); }

    void OnCreate() override {
        _canvasGroup->SetBlocksRaycasts(false);
        _backButton->OnClick += Bind(this, [this] { BackButtonClicked(); });
        _buildButton->OnClick += Bind(this, [this] { OnBuildPressed("BuildButton"); });
        _completeButton->OnClick += Bind(this, [this] { OnBuildPressed("CompleteButton"); });
        _slider->OnProgressChanged += Bind(this, &HoYMDetailsViewUIPresentation::OnSliderMoved);
        _slider->DragEnded += Bind(this, [this] { DragEvent(_dragState); });
        _slider->DragStarted += Bind(this, [this](int index) {
            _dragState.Reset();
            _dragState.StartIndex = index;
        });
    }

    void Fade(float alpha, Action<> onComplete) {
        _fade.Kill();
        _fade = Tweens::Fade(_canvasGroup, alpha, FADE_DURATION).OnComplete(std::move(onComplete));
    }

    void AddBagIcon(std::string text, float tilt) {
        using namespace Kit;
        auto* icon = Card("Bag " + text, Color::White, BorderRadius::Md)
                         .Row({.Spacing = 4, .Padding = {12, 10}})
                         .Rotate(tilt)
                         .Children({Icon("Icon", Types::Icon::Bag, 28), Label("Number", text, Typography::HeadingLG)})
                         .Build<Transform>(_noProgressBagContainer);
        const auto turn = [&](float by, float seconds) {
            return Tweens::Rotate(icon, Vector3(0, 0, tilt + by), seconds);
        };
        Sequence::Create(icon)
            .SetEase(Ease::InOutCubic)
            .AppendInterval(1)
            .Append(turn(10, 0.1f))
            .Append(turn(-10, 0.2f))
            .Append(turn(10, 0.2f))
            .Append(turn(0, 0.1f));
    }

    bool OffersCompletion() const {
        return _slider->GetSceneObject()->ActiveSelf() && _slider->IsSliderAtTheEnd() &&
               !_slider->IsCheckmarkAtTheEnd();
    }

    void ShowCompleteButton(bool show) {
        _completeButton->GetSceneObject()->SetActive(show);
        _buildButton->GetSceneObject()->SetActive(!show);
    }

    void OnSliderMoved(int value) {
        const bool offersCompletion = OffersCompletion();
        if (!offersCompletion) _slider->ToggleCompleteCheckmarkAtEnd(false);
        ShowCompleteButton(offersCompletion);
        _dragState.UpdateDragState(value);
        OnSliderProgressChanged(value);
    }

    void OnBuildPressed(const char* name) {
        if (OffersCompletion()) {
            _slider->ToggleCompleteCheckmarkAtEnd(true);
            ShowCompleteButton(false);
        }
        BuildButtonClicked(name);
    }

    Handle<CanvasGroup> _canvasGroup;
    Handle<ConfigurableButton> _backButton, _buildButton, _completeButton;
    Handle<SliderControl> _slider;
    Handle<RectTransform> _noProgressBagContainer;
    DragState _dragState;
    Tween _fade;
};

struct HoYMDetailsViewUIAbstraction final : Abstraction, CreateHoYMDetailsViewUIOptions {
    HoYMDetailsViewUIAbstraction(const CreateHoYMDetailsViewUIOptions& options, ITrackingService* trackingService)
        : CreateHoYMDetailsViewUIOptions(options), TrackingService(trackingService) {}
    const Ref<ITrackingService> TrackingService;
};

/// Chooses between the slider and the bags, and reports what is pressed and dragged.
class HoYMDetailsViewUIControl final : public Control<HoYMDetailsViewUIPresentation, HoYMDetailsViewUIAbstraction>,
                                       public virtual IHoYMDetailsViewUIControl {
public:
    using Control::Control;

    void ShowPath(int stepIndex, bool locked) override {
        Presentation->ShowBuildButton(locked);
        if (locked)
            Presentation->HideSlider();
        else if (Abstraction->CompoundPathProgressSettings.HasProgress())
            Presentation->ShowSlider(stepIndex, Abstraction->StepCount - 1, Abstraction->StepBagData);
        else
            Presentation->ShowBagsWithoutSlider(Abstraction->StepBagData);
    }
    void SetBackButtonVisibility(bool visible) override { Presentation->SetBackButtonVisibility(visible); }
    float GetBottomOffset() const override { return Presentation->GetBottomOffset(); }
    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }

private:
    void Construct() override {
        Control::Construct();
        Presentation->BuildButtonClicked += Bind(this, [this](const char* name) {
            Abstraction->TrackingService->TrackEvent(
                ButtonClick{.Label = std::string("HoYMDetailsViewButton: ") + name});
            Raise(HoYMBuildButtonClickedArgument{});
        });
        Presentation->BackButtonClicked += Bind(this, [this] {
            Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "HoYMDetailsViewBackButton"});
            Raise(HoYMOnBackButtonClickedArgument{});
        });
        Presentation->OnSliderProgressChanged +=
            Bind(this, [this](int value) { Raise(HoYMDetailViewUISliderChangedArgument(value)); });
        Presentation->DragEvent += Bind(
            this, [this](const DragState& drag) { Abstraction->TrackingService->TrackEvent(drag.ToSliderDrag()); });
    }
};

namespace {

const Ui::ViewTemplate<HoYMDetailsViewUIPresentation> TEMPLATE{"Presentations/HoYMDetailsViewUI"};

const AgentKind<IHoYMDetailsViewUIControl, CreateHoYMDetailsViewUIOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<HoYMDetailsViewUIPresentation>(request);
    const auto data = Make<HoYMDetailsViewUIAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<HoYMDetailsViewUIControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
