/*
 * Connects the settings view to the stored settings, the audio manager, the parent and tracking. A
 * click travels from the view to `OnFeatureClick`, which saves the new value, sends it back to the
 * view, applies it to the audio and then reports it. Showing and hiding go through `BeginChange`,
 * which records the new visibility and returns the action that calls back and raises the report. A
 * close click only raises a request, so the panel stays until the parent hides it.
 */
#include "agents/settings-panel/SettingsPanelPresentation.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/audio/IAudioManager.h"
#include "services/tracking/TrackingConstants.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {
namespace {

using Feature = ISettingsPanelControl::Feature;

struct SettingsPanelAbstraction final : Abstraction {
    // `Features` is read from `Options`, not from the parameter, which has been moved from by
    // then. This relies on `Options` being declared before `Features`, since members are
    // initialized in declaration order.
    SettingsPanelAbstraction(CreateSettingsPanelOptions options, ITrackingService* trackingService)
        : Options(std::move(options)),
          TrackingService(trackingService),
          Features{{Feature::Sfx, Options.SettingsController->GetSfxStatus()},
                   {Feature::Music, Options.SettingsController->GetMusicStatus()}} {}

    const CreateSettingsPanelOptions Options;
    const Ref<ITrackingService> TrackingService;
    SettingsFeatureTable Features;

    // Only music and sound effects reach the settings controller; a value for `BrickPreview` is
    // kept in `Features` alone.
    void SaveFeatureSettings(Feature feature, bool on) {
        Features[feature] = on;
        if (feature == Feature::Music) Options.SettingsController->SetMusicStatus(on);
        if (feature == Feature::Sfx) Options.SettingsController->SetSfxStatus(on);
        Options.SettingsController->Save();
    }
};

/// Stores, applies and reports each switch at once.
class SettingsPanelControl final : public Control<ISettingsPanelPresentation, SettingsPanelAbstraction>,
                                   public virtual ISettingsPanelControl {
public:
    SettingsPanelControl(ISettingsPanelPresentation* view, SettingsPanelAbstraction* data, IMediator* parent,
                         IAudioManager* audioManager)
        : Control(view, data, parent), _audioManager(audioManager) {}

    bool IsFeatureOn(Feature feature) const override { return ValueOr(Abstraction->Features, feature); }
    void SetFeaturePanelActive(Feature feature, bool on) override { Presentation->SetFeaturePanelActive(feature, on); }
    bool IsShowing() const override { return _isShowing; }
    bool IsHidden() const override { return !_isShowing; }

    // `BeginChange` runs while the argument is evaluated, so `IsShowing` already gives the new
    // answer when the view starts to change. In the immediate variants the view changes first.
    void Show(Action<> onComplete) override { Presentation->Show(BeginChange(true, onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(BeginChange(false, onComplete)); }

    void ShowImmediate(Action<> onComplete) override {
        Presentation->ShowImmediate();
        BeginChange(true, onComplete)();
    }

    void HideImmediate(Action<> onComplete) override {
        Presentation->HideImmediate();
        BeginChange(false, onComplete)();
    }

private:
    void Construct() override {
        Control::Construct();
        const CreateSettingsPanelOptions& options = Abstraction->Options;
        const Action<> askToHide = Bind(this, [this] { Raise(HideSettingsPanelEventArgument()); });
        Presentation->OnFeatureClicked += Bind(this, &SettingsPanelControl::OnFeatureClick);
        Presentation->OnCloseClicked += askToHide;

        for (const auto& [feature, on] : Abstraction->Features) Presentation->SetFeatureState(feature, on);
        // The music row is hidden before the table is applied, so that an entry {Music, true} can
        // bring it back. With an empty table it stays hidden, and the sound row is left as the
        // view made it.
        SetFeaturePanelActive(Feature::Music, false);
        for (const auto& [feature, active] : options.FeaturePanelActiveStates) SetFeaturePanelActive(feature, active);
        // The view for the natural canvas has its own close button; for the other one a top panel
        // child supplies the cross. Both end in the same request to hide.
        if (!options.IsInNaturalCanvas) {
            CreateChild<ITopPanelControl>(SortOrderArgument::NoOverride())
                ->SetButtons({TopPanelButtonData{
                    {.ButtonName = "CrossButton", .Customization = options.FranchiseData, .IsBack = true}, askToHide}});
        }
        // This goes through `BeginChange` as well, so a hide report is raised during construction.
        HideImmediate({});
    }

    /// Gives what is to follow once the view has changed.
    Action<> BeginChange(bool show, const Action<>& onComplete) {
        // The flag changes now, the rest when the returned action is called: first the caller's
        // callback, then the report.
        _isShowing = show;
        return Bind(this, [=, this] {
            onComplete();
            if (show) return Raise(SettingsPanelShowEventArgument());
            Raise(SettingsPanelHideEventArgument());
        });
    }

    // `currentState` is the state before the click. If sound effects were on, it is true, so false
    // is saved, shown and applied.
    void OnFeatureClick(Feature feature, bool currentState) {
        const bool on = !currentState;
        Abstraction->SaveFeatureSettings(feature, on);
        Presentation->SetFeatureState(feature, on);
        // The sound is requested before the switch below, so the one for turning effects off is
        // asked for while they are still enabled.
        _audioManager->PlaySfxForId(on ? PlatformAudioIds::SubMenuButtonOn : PlatformAudioIds::SubMenuButtonOff);
        switch (feature) {
        case Feature::BrickPreview: Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); break;
        case Feature::Music: _audioManager->SetMusicEnabled(on); break;
        case Feature::Sfx: _audioManager->SetSfxEnabled(on); break;
        }
        Raise(SettingsFeatureToggleEventArgument(feature, on));

        const std::string name = GetTrackingIdentifier(feature);
        // The context takes the new value first and the previous one second.
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "SettingsPanel: " + name},
                                                 SettingChangedContext{name, ToText(on), ToText(currentState)});
    }

    Ref<IAudioManager> _audioManager;
    bool _isShowing = false;
};

// The same option picks the view here and decides about the top panel in `Construct`, so the two
// choices must stay matched for the panel to have one way to close.
const AgentKind<ISettingsPanelControl, CreateSettingsPanelOptions> KIND([](AgentFactory& factory, auto& request) {
    ISettingsPanelPresentation* view = nullptr;
    if (request.Options.IsInNaturalCanvas)
        view = factory.View<SettingsPanelNewPresentation>(request);
    else
        view = factory.View<SettingsPanelPresentation>(request);
    const auto data = Make<SettingsPanelAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<SettingsPanelControl>(view, data, request.Parent, factory.AudioManager);
});

} // namespace

std::string GetTrackingIdentifier(Feature feature) {
    switch (feature) {
    case Feature::BrickPreview: return TrackingEventConstants::CUSTOM_TOGGLE_EOP_BIGSCREEN;
    case Feature::Sfx: return TrackingEventConstants::CUSTOM_TOGGLE_SOUND_EFFECT;
    case Feature::Music: return TrackingEventConstants::CUSTOM_TOGGLE_MUSIC;
    }
    // Reached only by a value outside the enumeration. A new feature needs a case above, or a
    // click on it throws after it has been saved and raised.
    throw ArgumentOutOfRangeException("feature");
}

} // namespace QudaPlatform
