/*
 * Runs the foot of the hub's detail screen and passes on what is pressed and dragged there.
 * ShowPath on the control picks the look: a lock without a slider, a build button with loose bag
 * icons, or a slider with bags once there is progress. Input takes the opposite way, as the
 * presentation raises plain events and Construct turns them into tracking and into arguments for
 * the rest of the program. Where the slider stands decides which of two buttons is visible, and
 * both report through the same event.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/hub-details/IHoYMDetailsViewUIControl.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/Artwork.h"
#include "visualizer/navigation/SliderBagMarkers.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {

/// A slider or a row of bags at the foot of the screen, with the build button beside it.
class HoYMDetailsViewUIPresentation final : public Presentation {
public:
    using StepBags = std::vector<std::pair<int, int>>;

    // These names end up in the tracking label, such as "HoYMDetailsViewButton: BuildButton", so a
    // new name changes the tracked data.
    static constexpr auto BuildButtonTrackingName = "BuildButton";
    static constexpr auto CompleteButtonTrackingName = "CompleteButton";

    // Each Into stores the built part in a member, which the other methods use without a null
    // check. The build and complete buttons lie in the same spot, so one of them starts inactive
    // and ShowCompleteButton swaps them.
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
                        .Into(&Self::_bottomPanel)
                        .Children({
                            SliderControl::Template().Width(ByDevice(440, 620)).At(Align::Center).Into(&Self::_slider),
                            Node("BagIcons")
                                .Row({.Spacing = 8})
                                .Fit()
                                .At(Align::Center)
                                .Into(&Self::_noProgressBagContainer),
                            Node("ButtonContainer")
                                .Stretch()
                                .Into(&Self::_buttonContainer)
                                .Children({
                                    forward("BuildButton", Types::Icon::ArrowRight).Into(&Self::_buildButton),
                                    forward("CompleteButton", Types::Icon::Checkmark)
                                        .Inactive()
                                        .Into(&Self::_completeButton),
                                }),
                        }),
                }),
            });
    }

    /// With the button's tracking name.
    Event<const char*> BuildButtonClicked;
    Event<> BackButtonClicked;
    Event<> LockedButtonClicked;
    Event<int> OnSliderProgressChanged;
    // Raised once at the end of a drag, while OnSliderProgressChanged follows each move.
    Event<const DragState&> DragEvent;

    float GetBottomOffset() const {
        // The safe area is already in pixels but the panel height is not, so only the panel and
        // its margin are scaled. With a safe area of 20, a panel of 72 and a factor of 2, the
        // offset is 20 + 88 * 2 = 196.
        return DisplayUtility::GetSafeAreasAsPixels().Bottom +
               (PanelHeight() + 16) * DisplayUtility::GetDisplayScaleFactor();
    }
    void SetBackButtonVisibility(bool visible) { _backButton->GetSceneObject()->SetActive(visible); }
    void SetSliderMaxValue(int value) { _slider->SetSliderMaxValue(value); }

    void ShowBuildButton(bool locked) {
        // This undoes HideBuildButton, which switches off the container. Which button is visible
        // inside it is up to ShowCompleteButton.
        _buttonContainer->GetSceneObject()->SetActive(true);
        // A locked path's button shows why it cannot be pressed.
        _buildButton->GetOptions()->icon = locked ? Types::Icon::Lock : Types::Icon::ArrowRight;
        _buildButton->SetOptions(_buildButton->GetOptions());
        // A disabled button still reports presses through OnDisabledClick, and that is how a press
        // on the lock reaches LockedButtonClicked.
        _buildButton->SetEnabled(!locked);
    }
    void HideBuildButton() { _buttonContainer->GetSceneObject()->SetActive(false); }
    void HideSlider() { _slider->GetSceneObject()->SetActive(false); }
    void HideBags() { _slider->HideBags(); }

    void ShowSlider(int value) {
        _slider->GetSceneObject()->SetActive(true);
        _slider->SetShouldUpdateSliderProgress(false);
        _slider->SetProgressValue(value);
        // Comes after the value is set, because it asks where the slider stands. A path opened at
        // its last step gets its checkmark at once and so does not offer completion again.
        _slider->ToggleCompleteCheckmarkAtEnd(_slider->IsSliderAtTheEnd());
    }

    void ShowBags(const StepBags& bags) {
        if (bags.empty()) return;
        _slider->ShowBags(bags);
        // The first number of each pair places the dot; the second is what ShowBagsWithoutSlider
        // writes on the icon.
        _slider->ShowBagsDots(Map(bags, &StepBags::value_type::first));
    }

    void ShowBagsWithoutSlider(const StepBags& bags) {
        HideSlider();
        const auto children = _noProgressBagContainer->Children();
        // Icons from an earlier call go first. They are switched off as well as destroyed, so they
        // take up no room in the row even if the destruction is carried out later.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            (*child)->GetSceneObject()->SetActive(false);
            (*child)->GetSceneObject()->Destroy();
        }
        // This return comes after the removal, so an empty list also clears the icons of the path
        // before.
        if (bags.empty()) return;
        _noProgressBagContainer->GetSceneObject()->SetActive(true);

        std::vector<int> numbers = Map(bags, &StepBags::value_type::second);
        std::ranges::sort(numbers);
        Log::Info("Ordered bags" + JoinText(numbers, ", "));
        if (bags.size() == 1) return AddBagIcon(ToText(numbers[0]), std::nullopt);
        // Short runs are drawn bag by bag, longer ones as one wide icon. Bags 1, 2, 3, 5, 6, 7, 8
        // form the runs 1 to 3 and 5 to 8: the first has 3 bags and gives three icons, the second
        // has 4 and gives a single "5 - 8".
        for (const auto& [first, last] : GetContinuousSubSequences(std::move(numbers))) {
            if (last - first + 1 > LONGEST_RUN_OF_SINGLE_BAGS) {
                AddBagIcon(Format("{0} - {1}", first, last), 0, true);
                continue;
            }
            // Odd numbers tilt by 5 and even ones by -5, so neighbours in a run lean opposite
            // ways.
            for (int number = first; number <= last; ++number) AddBagIcon(ToText(number), number % 2 ? 5 : -5);
        }
    }

    void Show(Action<> onComplete) override {
        // Set before the fade and not after it, so that OnEnable does not make a view transparent
        // that is on its way in.
        _isShown = true;
        _bottomPanel->GetSceneObject()->SetActive(true);
        Fade(1, Bind(this, [this, onComplete] {
                 // Touches are let through only once the view is fully visible, and before
                 // onComplete, so the caller finds it ready for use.
                 _canvasGroup->SetBlocksRaycasts(true);
                 onComplete();
             }));
    }
    void Hide(Action<> onComplete) override {
        _isShown = false;
        // Touches are blocked before the fade begins, so a button that is fading out can't be
        // pressed.
        _canvasGroup->SetBlocksRaycasts(false);
        Fade(0, std::move(onComplete));
    }
    void ShowImmediate() override { SetShown(true); }
    void HideImmediate() override { SetShown(false); }

private:
    static constexpr float FADE_DURATION = 0.6f;
    static constexpr int LONGEST_RUN_OF_SINGLE_BAGS = 3;

    static float PanelHeight() { return Kit::ByDevice(72, 96); }

    void OnCreate() override {
        // The view takes no touches until Show or ShowImmediate lets them through.
        _canvasGroup->SetBlocksRaycasts(false);
        _backButton->OnClick += Bind(this, [this] { BackButtonClicked(); });
        _buildButton->OnClick += Bind(this, [this] { OnBuildPressed(BuildButtonTrackingName); });
        _completeButton->OnClick += Bind(this, [this] { OnBuildPressed(CompleteButtonTrackingName); });
        _buildButton->OnDisabledClick += Bind(this, [this] { LockedButtonClicked(); });
        _slider->OnProgressChanged += Bind(this, &HoYMDetailsViewUIPresentation::OnSliderMoved);
        _slider->DragEnded += Bind(this, [this] { DragEvent(_dragState); });
        // A drag begins with a cleared state, so nothing of the one before is carried over.
        // OnSliderMoved then adds each value, and DragEnded sends the result.
        _slider->DragStarted += Bind(this, [this](int index) {
            _dragState.Reset();
            _dragState.StartIndex = index;
        });
    }

    void OnEnable() override {
        Presentation::OnEnable();
        _buildButton->SetProgress(0);
        // A shown view that is switched off and on again keeps its look; a hidden one goes back to
        // transparent and blocked.
        if (_isShown) return;
        _canvasGroup->SetAlpha(0);
        _canvasGroup->SetBlocksRaycasts(false);
    }
    // Stops a fade from running on while the view is off.
    void OnDisable() override { _fade.Kill(); }
    // The back key counts as a click on the back button, so it takes the same way through tracking
    // and events.
    void OnLateUpdate() override { ClickOnBackKey(_backButton->GetSceneObject()); }

    void Fade(float alpha, Action<> onComplete) {
        // A Hide during a Show would otherwise leave two tweens pulling at the same alpha.
        _fade.Kill();
        _fade = Tweens::Fade(_canvasGroup, alpha, FADE_DURATION).OnComplete(std::move(onComplete));
    }

    void SetShown(bool isShown) {
        // A fade still under way would overwrite the alpha that is set here.
        _fade.Kill();
        _isShown = isShown;
        _canvasGroup->SetAlpha(isShown ? 1 : 0);
        _canvasGroup->SetBlocksRaycasts(isShown);
    }

    /// Without a tilt the icon keeps the template's rotation.
    void AddBagIcon(std::string text, std::optional<float> tilt, bool isRange = false) {
        auto* icon =
            SliderUIBagIcon::Template().Size(isRange ? 96 : 48, 58).Build<SliderUIBagIcon>(_noProgressBagContainer);
        if (isRange) icon->BagImage->SetSprite(Artwork::MultiBagWide());
        icon->SetBagText(std::move(text));
        if (tilt) icon->Tilt(*tilt);
        // Must follow the tilt, because the wiggle takes the rotation at this moment as its
        // position of rest.
        WiggleWiggle(icon);
    }

    /// Once, a second after it appears.
    static void WiggleWiggle(SliderUIBagIcon* icon) {
        // Each turn is measured from this rotation and not from the turn before. An icon that
        // rests at 5 degrees swings to 15, -5 and 15 and returns to 5, in 0.6 seconds after the
        // wait.
        const Vector3 rest = icon->GetTransform()->LocalEulerAngles();
        const auto turn = [&](float by, float seconds) {
            return Tweens::LocalRotate(icon->GetTransform(), rest + Vector3(0, 0, by), seconds);
        };
        Sequence::Create(icon)
            .AppendInterval(1)
            .Append(turn(10, 0.1f))
            .Append(turn(-10, 0.2f))
            .Append(turn(10, 0.2f))
            .Append(turn(0, 0.1f))
            .SetEase(Ease::InOutCubic);
    }

    // Completion is on offer while the slider stands at the end without its checkmark. The slider
    // must also be active, since a hidden one can still hold the position of an earlier path.
    bool OffersCompletion() const {
        return _slider->GetSceneObject()->ActiveSelf() && _slider->IsSliderAtTheEnd() &&
               !_slider->IsCheckmarkAtTheEnd();
    }

    void ShowCompleteButton(bool show) {
        _completeButton->GetSceneObject()->SetActive(show);
        _buildButton->GetSceneObject()->SetActive(!show);
    }

    void OnSliderMoved(int value) {
        // Read before the checkmark is changed, since the answer depends on it. Leaving the end
        // clears the checkmark, so coming back to the end offers completion anew.
        const bool offersCompletion = OffersCompletion();
        if (!offersCompletion) _slider->ToggleCompleteCheckmarkAtEnd(false);
        ShowCompleteButton(offersCompletion);
        _dragState.UpdateDragState(value);
        OnSliderProgressChanged(value);
    }

    void OnBuildPressed(const char* name) {
        // The checkmark is set and the buttons are swapped before the event goes out, so listeners
        // find the view settled. A second press then comes from the build button and no longer
        // completes anything here.
        if (OffersCompletion()) {
            _slider->ToggleCompleteCheckmarkAtEnd(true);
            ShowCompleteButton(false);
        }
        BuildButtonClicked(name);
    }

    Handle<CanvasGroup> _canvasGroup;
    Handle<ConfigurableButton> _backButton, _buildButton, _completeButton;
    Handle<SliderControl> _slider;
    Handle<RectTransform> _noProgressBagContainer, _buttonContainer, _bottomPanel;
    DragState _dragState;
    Tween _fade;
    // The state last asked for, which the alpha may still be fading towards.
    bool _isShown = false;
};

// Copies the options into its own base, so the control reads them directly from the abstraction
// and does not depend on the request staying alive.
struct HoYMDetailsViewUIAbstraction final : Abstraction, CreateHoYMDetailsViewUIOptions {
    HoYMDetailsViewUIAbstraction(const CreateHoYMDetailsViewUIOptions& options, ITrackingService* trackingService)
        : CreateHoYMDetailsViewUIOptions(options), TrackingService(trackingService) {}
    const Ref<ITrackingService> TrackingService;
};

/// Chooses between the slider and the bags, and reports what is pressed and dragged.
class HoYMDetailsViewUIControl final
    : public ShowHideControl<HoYMDetailsViewUIPresentation, HoYMDetailsViewUIAbstraction>,
      public virtual IHoYMDetailsViewUIControl {
public:
    using ShowHideControl::ShowHideControl;

    void ShowPath(int stepIndex, bool locked) override {
        Presentation->ShowBuildButton(locked);
        // The lock is tested before the progress, so a locked path shows no slider even if it has
        // been begun.
        if (locked) return Presentation->HideSlider();
        // Without progress there is no position to show, so the bags stand alone;
        // ShowBagsWithoutSlider hides the slider itself.
        if (!Abstraction->CompoundPathProgressSettings.HasProgress())
            return Presentation->ShowBagsWithoutSlider(Abstraction->StepBagData);
        // The slider counts from 0, so 12 steps give the range 0 to 11. The range is set before
        // the value, or the step of this path would be placed in the range of the last one shown.
        Presentation->SetSliderMaxValue(Abstraction->StepCount - 1);
        Presentation->ShowSlider(stepIndex);
        Presentation->ShowBags(Abstraction->StepBagData);
    }
    void HideBuildButton() override { Presentation->HideBuildButton(); }
    void HideBags() override { Presentation->HideBags(); }
    void HideSlider() override { Presentation->HideSlider(); }
    void SetBackButtonVisibility(bool visible) override { Presentation->SetBackButtonVisibility(visible); }
    float GetBottomOffset() const override { return Presentation->GetBottomOffset(); }

private:
    void Construct() override {
        Control::Construct();
        Presentation->BuildButtonClicked += Bind(this, [this](const char* name) {
            // Tracked before the argument is raised, so the click is recorded whatever the
            // receivers then do with the screen.
            Abstraction->TrackingService->TrackEvent(
                ButtonClick{.Label = std::string("HoYMDetailsViewButton: ") + name});
            Raise(HoYMBuildButtonClickedArgument{});
        });
        Presentation->BackButtonClicked += Bind(this, [this] {
            Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "HoYMDetailsViewBackButton"});
            Raise(HoYMOnBackButtonClickedArgument{});
        });
        // The faded lock says why it cannot be pressed.
        Presentation->LockedButtonClicked +=
            Bind(this, [this] { Raise(PopupEventArgument({.PopupName = "LockedPathPopup"})); });
        // Moves are passed on for each value but are not tracked; tracking gets one event for a
        // finished drag.
        Presentation->OnSliderProgressChanged +=
            Bind(this, [this](int value) { Raise(HoYMDetailViewUISliderChangedArgument(value)); });
        Presentation->DragEvent += Bind(
            this, [this](const DragState& drag) { Abstraction->TrackingService->TrackEvent(drag.ToSliderDrag()); });
    }
};

// Gives each run as its first and last number, both included. The numbers 4, 1, 2, 7 are sorted
// and give (1, 2), (4, 4) and (7, 7). A duplicate starts a run of its own, so 2, 2 gives (2, 2)
// twice, and an empty list gives no runs. The list is taken by value, so sorting leaves the
// caller's copy as it was.
std::vector<std::pair<int, int>> GetContinuousSubSequences(std::vector<int> numbers) {
    std::vector<std::pair<int, int>> runs;
    std::ranges::sort(numbers);
    for (const int number : numbers) {
        if (!runs.empty() && number == runs.back().second + 1)
            runs.back().second = number;
        else
            runs.emplace_back(number, number);
    }
    return runs;
}

namespace {

const Ui::ViewTemplate<HoYMDetailsViewUIPresentation> TEMPLATE{"Presentations/HoYMDetailsViewUI"};

// Puts the three parts together for each request: the view from the factory, the data from the
// options and the tracking service, and the control that joins them under the request's parent.
const AgentKind<IHoYMDetailsViewUIControl, CreateHoYMDetailsViewUIOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<HoYMDetailsViewUIPresentation>(request);
    const auto data = Make<HoYMDetailsViewUIAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<HoYMDetailsViewUIControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
