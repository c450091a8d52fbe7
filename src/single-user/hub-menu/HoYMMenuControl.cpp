/*
 * Puts the hub's menu buttons on screen, fades them in and out, and turns presses into tracked
 * events. The presentation builds the node tree and owns the fade, the abstraction carries the
 * tracking service and the model explorer option, and the control subscribes to the buttons while
 * it is constructed. A press then runs from the button through the control's Report handler to the
 * tracking service and on to whoever listens for the raised argument. Enabling the view makes it
 * transparent and deaf to touches, so Show or ShowImmediate has to follow before it can be used.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/hub-menu/IHoYMMenuControl.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

/// A column of round buttons that fades as one.
class HoYMMenuPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = HoYMMenuPresentation;
        // One canvas group encloses the whole tree, which is why a single alpha and a single
        // raycast switch govern all the buttons. Into stores the built component in the named
        // member; the handles below get their values that way.
        return Node()
            .Screen()
            .Group(0)
            .Into(&Self::_canvasGroup)
            .Children({
                SafeArea().Children({
                    Node("HubMenu")
                        .At(Align::TopLeft)
                        .Column({.Spacing = 16})
                        .Fit()
                        .Children({
                            RoundButton("HomeButton", Types::Icon::House).Into(&Self::HomeButton),
                            RoundButton("ElementsListButton", Types::Icon::ElementList).Into(&Self::ElementsListButton),
                            RoundButton("SettingsButton", Types::Icon::Gear).Into(&Self::SettingsButton),
                            RoundButton("ModelExplorerButton", Types::Icon::ModelExplorer)
                                .Into(&Self::ModelExplorerButton),
                        }),
                }),
            });
    }

    Handle<ConfigurableButton> HomeButton, SettingsButton, ElementsListButton, ModelExplorerButton;

    // Switches the button's whole scene object, so a disabled explorer leaves no greyed button
    // behind.
    void SetModelExplorerEnabled(bool enabled) { ModelExplorerButton->GetSceneObject()->SetActive(enabled); }

    /// It is asked before the first layout, so it goes by the design's sizes.
    float GetLeftOffset() const {
        // The design width is scaled to pixels, while the inset is in pixels already. With an
        // inset of 40, a design width of 64 and a scale of 2 the result is 40 + 128 = 168.
        return DisplayUtility::GetSafeAreasAsPixels().Left +
               Kit::ByDevice(64, 88) * DisplayUtility::GetDisplayScaleFactor();
    }

    void Show(Action<> onComplete) override {
        // Activation has to come before the fade: on an inactive view it runs OnEnable, which
        // resets alpha and raycasts.
        GetSceneObject()->SetActive(true);
        Fade(0, 1, Bind(this, [this, onComplete] {
                 // Touches are accepted from here on, not during the fade, when the view was
                 // inactive before. The caller is told last and so finds the view in its final
                 // state.
                 ShowImmediate();
                 onComplete();
             }));
        // Fade has just replaced the tween, so the hook must be added after it; set earlier, it
        // would sit on the killed one.
        _fade.OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
    }

    void Hide(Action<> onComplete) override {
        // Touches stop at once, so that a button cannot be pressed while it fades away.
        _canvasGroup->SetBlocksRaycasts(false);
        Fade(1, 0, Bind(this, [this, onComplete] {
                 // Deactivates the object before the caller is told, so onComplete can count on a
                 // hidden view.
                 HideImmediate();
                 onComplete();
             }));
    }

    void ShowImmediate() override { SetShown(true); }
    void HideImmediate() override { SetShown(false); }

private:
    static constexpr float FADE_DURATION = 0.6f;

    void OnEnable() override {
        Presentation::OnEnable();
        _canvasGroup->SetAlpha(0);
        _canvasGroup->SetBlocksRaycasts(false);
    }
    void OnDisable() override { _fade.Kill(); }
    // The device's back key leaves the hub, as its home button does.
    void OnLateUpdate() override { ClickOnBackKey(HomeButton->GetSceneObject()); }

    void Fade(float from, float to, Action<> onComplete) {
        // Two running fades would both write the alpha, so the old one goes first. The new one
        // starts at `from`, whatever the alpha is now: a Hide that interrupts a Show at 0.3 starts
        // again from 1.
        _fade.Kill();
        _fade = Tweens::Fade(_canvasGroup, to, FADE_DURATION).From(from).OnComplete(std::move(onComplete));
    }

    void SetShown(bool isShown) {
        // The order matters when showing: activation can run OnEnable, which sets the alpha to 0
        // and turns raycasts off, and the two lines below then override that.
        GetSceneObject()->SetActive(isShown);
        _canvasGroup->SetAlpha(isShown ? 1 : 0);
        _canvasGroup->SetBlocksRaycasts(isShown);
    }

    Handle<CanvasGroup> _canvasGroup;
    Tween _fade;
};

struct HoYMMenuAbstraction final : Abstraction {
    HoYMMenuAbstraction(ITrackingService* trackingService, bool modelExplorerEnabled)
        : TrackingService(trackingService), ModelExplorerEnabled(modelExplorerEnabled) {}
    const Ref<ITrackingService> TrackingService;
    // The latest wish for the explorer button. Construct applies it to the view, and later changes
    // go through the control, which updates both.
    bool ModelExplorerEnabled;
};

/// Reports each press to analytics, and then to the hub.
class HoYMMenuControl final : public ShowHideControl<HoYMMenuPresentation, HoYMMenuAbstraction>,
                              public virtual IHoYMMenuControl {
public:
    using ShowHideControl::ShowHideControl;

    float GetLeftOffset() const override { return Presentation->GetLeftOffset(); }
    void SetModelExplorerEnabled(bool enabled) override {
        Abstraction->ModelExplorerEnabled = enabled;
        Presentation->SetModelExplorerEnabled(enabled);
    }
    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override { Presentation->DisableInput(); }

private:
    void Construct() override {
        Control::Construct();
        Report<HomeButtonClickedArgument>(Presentation->HomeButton, "HoYMMenuHomeButton");
        Report<SettingsButtonClickedArgument>(Presentation->SettingsButton, "HoYMMenuSettingsButton");
        Report<ElementsListButtonClickedArgument>(Presentation->ElementsListButton, "HoYMMenuElementsListButton");
        Report<TokkelinExploreClickedArgument>(Presentation->ModelExplorerButton, "HoYMMenuTokkelinExploreButton");
        // The template does not know the option, so it is applied here, before the menu is used.
        Presentation->SetModelExplorerEnabled(Abstraction->ModelExplorerEnabled);
    }

    // `Clicked` is the argument type to raise and must be default constructible. The handler keeps
    // `label` as a bare pointer, so it must outlive the button; the string literals passed above
    // do.
    template <class Clicked>
    void Report(ConfigurableButton* button, const char* label) {
        button->OnClick += Bind(this, [this, label] {
            Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
            Raise(Clicked{});
        });
    }
};

namespace {

const Ui::ViewTemplate<HoYMMenuPresentation> TEMPLATE{"Presentations/HoYMMenu"};

const AgentKind<IHoYMMenuControl, CreateHoYMMenuOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<HoYMMenuPresentation>(request);
    const auto data = Make<HoYMMenuAbstraction>(factory.Get<ITrackingService>(), request.Options.ModelExplorerEnabled);
    return Make<HoYMMenuControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
