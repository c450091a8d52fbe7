#pragma once

#include "co-building/launcher/ILauncherPresentation.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/VarnelShowHideAnimator.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/ShowHideControl.h"
#include "services/audio/IAudioManager.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {
class ITrackingService;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class ILocalServerController;
class IVarnelDebugPanelControl;
class LauncherSheetContent;
class VarnelSettingsController;
class VarnelSkuDataLoader;
using IVarnelSkuDataLoader = VarnelSkuDataLoader;

/// The services that every launcher screen is made with, all owned by the experience. Null members are absent.
struct BaseLauncherControlCreateOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<IConnectionManager> ConnectionManager;
    Handle<ILocalServerController> LocalServerController;
    /// Only the launcher's owner sets it; no screen reads it, and `ForScreen` leaves it behind.
    Handle<IVarnelDebugPanelControl> VarnelDebugPanelControl;
    Handle<VarnelSettingsController> SettingsController;
    Handle<ILauncherPresentation> LauncherBackgroundPresentation;
    Handle<IVarnelSkuDataLoader> SkuLoader;
    Handle<ITrackingService> TrackingService;

    /// A copy for a screen of the launcher: everything but the debug panel.
    BaseLauncherControlCreateOptions ForScreen() const {
        BaseLauncherControlCreateOptions copy = *this;
        copy.VarnelDebugPanelControl = nullptr;
        return copy;
    }
};

/// The shown screen hands the launcher the action of its back button.
struct LauncherBackButtonSetActionEventArgument : EventArgument {
    Action<> TargetAction;
};

/// The development button of a screen was pressed.
struct LocalServerSessionDebugButtonClickedEventArgument : EventArgument {};

/// What the launcher and its state manager ask of any of its screens.
class IBaseLauncherScreenControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// None in every screen.
    virtual RectTransform* GetMiscContent() const = 0;
    /// The tablet's on a tablet, else the phone's; null for a screen without one.
    virtual LauncherSheetContent* GetSheetContent() const = 0;
    virtual void ToggleLoading(bool enabled) = 0;
    virtual void InvokeBackAction() = 0;
    virtual bool IsLoading() const = 0;
    virtual void InitShowSequence(bool showFromRight) = 0;
    virtual void InitHideSequence(bool hideToLeft) = 0;
};

/// The data of a launcher screen: the experience's services, and the builder counts of the current model.
class BaseLauncherScreenAbstraction : public Abstraction {
public:
    explicit BaseLauncherScreenAbstraction(const BaseLauncherControlCreateOptions& options)
        : FranchiseManager(options.FranchiseManager),
          ConnectionManager(options.ConnectionManager),
          LocalServerController(options.LocalServerController),
          VarnelDebugPanelControl(options.VarnelDebugPanelControl),
          SettingsController(options.SettingsController),
          LauncherBackgroundPresentation(options.LauncherBackgroundPresentation),
          TrackingService(options.TrackingService),
          _skuLoader(options.SkuLoader) {}

    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<IConnectionManager> ConnectionManager;
    Handle<ILocalServerController> LocalServerController;
    Handle<IVarnelDebugPanelControl> VarnelDebugPanelControl;
    Handle<VarnelSettingsController> SettingsController;
    Handle<ILauncherPresentation> LauncherBackgroundPresentation;
    Handle<ITrackingService> TrackingService;

    IVarnelSkuDataLoader* SkuLoader() const { return _skuLoader; }

    /// The current sub-model's counts: at once from its loaded data, else from the server; `error` without a loader,
    /// or when the request fails.
    void GetRecommendedAndMaxBuilders(Action<int, int> complete, Action<> error);

private:
    Handle<IVarnelSkuDataLoader> _skuLoader;
};

using IBaseLauncherScreenAbstraction = BaseLauncherScreenAbstraction;

/// The view of a launcher screen: its elements slide and fade in and out while the launcher's background blends into
/// the screen's gradient, and it offers the launcher a sheet content for phones and one for tablets.
///
/// A screen's template puts its elements into `Elements`, and its two sheet contents beside them:
///
///     Ui::Node HostOrJoinPresentation::Template() {
///         using Self = HostOrJoinPresentation;
///         return Screen({
///             Elements({ Kit::Card("HostCard").Into(&Self::_hostCard), ... }),
///             PhoneSheet(320, 240, { ... }),
///             TabletSheet(560, 0, { ... }),
///         });
///     }
class BaseLauncherScreenPresentation : public Presentation {
public:
    /// Raised by Escape while the screen shows; the control turns it into the screen's back action.
    Event<> BackButtonClicked;

    /// None: no screen has misc content.
    virtual RectTransform* GetMiscContent() const { return nullptr; }
    virtual LauncherSheetContent* GetSheetContent() const;
    bool IsShowing() const override;
    bool IsHidden() const override;
    virtual RectTransform* GetElementsTransform() const { return _elementsRectTransform; }
    virtual void ToggleLoading(bool) {}
    /// Remembers the orientation and lays the screen out.
    void CheckLayoutOrientation();
    /// A new record each call: the tablet's linear gradient on a tablet, the phone's radial one otherwise.
    LauncherBackgroundOptions GetBackgroundOptions();
    virtual void SetAudioManager(IAudioManager* audioManager) { _audioManager = audioManager; }
    /// Null keeps the default colours.
    void SetFranchiseData(VarnelFranchiseData* vnFranchiseData);
    virtual void SetLauncherPresentation(ILauncherPresentation* launcherPresentation);
    virtual void InitShowSequence(bool showFromRight);
    virtual void InitHideSequence(bool hideToLeft);
    VarnelShowHideAnimator* GetVarnelShowHideAnimator() const { return _showHideAnimator; }
    CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }
    /// The share of the launcher's height that the sheet content wants; 0 without a launcher view.
    float SheetCoverage() const;

    void Show(Action<> onComplete) override;
    void ShowImmediate() override;
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;

    /// The colours of a screen while no theme is known.
    static ColorSetData DefaultColorSet();

protected:
    /// The root of a screen's template; `children` holds `Elements` and the sheet contents.
    static Ui::Node Screen(std::vector<Ui::Node> children);
    /// What slides in and out: the screen's own parts, over the whole screen.
    static Ui::Node Elements(std::vector<Ui::Node> children);
    /// The loading indicator, hidden until the screen shows it.
    static Ui::Node Loading();
    static Ui::Node PhoneSheet(float preferredHeight, float minHeight, std::vector<Ui::Node> children);
    static Ui::Node TabletSheet(float preferredHeight, float minHeight, std::vector<Ui::Node> children);

    virtual LauncherBackgroundOptions GetTabletBackgroundOptions();
    virtual LauncherBackgroundOptions GetPhoneBackgroundOptions();
    virtual bool ShouldShowFallingBricksEffect() const { return true; }
    virtual void InitShowHideAnimator();
    /// Screens recolour their own parts here.
    virtual void OnUpdateFranchiseData() {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    const ColorSetData& GetColorSet() const { return _colorSetData; }
    VarnelFranchiseData* GetFranchiseData() const { return _franchiseData; }
    IAudioManager* GetAudioManager() const { return _audioManager; }
    ILauncherPresentation* GetLauncherPresentation() const { return _launcherPresentation; }
    RectTransform* GetLoadingTransform() const { return _loadingRectTransform; }

    Handle<RectTransform> _elementsRectTransform;
    Handle<RectTransform> _loadingRectTransform;
    Handle<LauncherSheetContent> _phoneSheetContent;
    Handle<LauncherSheetContent> _tabletSheetContent;

private:
    Tween BackgroundBlend(bool reversed);
    void BlendBackground(float value);
    void OnOrientationChanged(ScreenOrientation orientation);
    void OnResolutionChanged(Resolution resolution);

    Handle<VarnelShowHideAnimator> _showHideAnimator;
    Handle<ILauncherPresentation> _launcherPresentation;
    Handle<CanvasGroup> _canvasGroup;
    Handle<IAudioManager> _audioManager;
    Ref<VarnelFranchiseData> _franchiseData;
    ColorSetData _colorSetData;
    std::optional<ScreenOrientation> _lastOrientation;
};

using IBaseLauncherScreenPresentation = BaseLauncherScreenPresentation;

namespace LauncherScreenDetail {
/// The safe zones of the launcher's screens.
SafeZoneSettings* SafeZoneSettingsAsset();
void TrackBackButton(ITrackingService* tracking);
} // namespace LauncherScreenDetail

/// The control of a launcher screen. It exists hidden from its construction until the launcher shows it; showing it
/// hands the launcher its back action, which raises the screen's own back event.
template <class TPresentation, class TAbstraction>
class BaseLauncherScreenControl : public ShowHideControl<TPresentation, TAbstraction>,
                                  public virtual IBaseLauncherScreenControl {
    using Base = ShowHideControl<TPresentation, TAbstraction>;

public:
    template <class Options>
    BaseLauncherScreenControl(TPresentation* presentation, TAbstraction* abstraction, IMediator* parent,
                              IAudioManager* audioManager, const Options&)
        : Base(presentation, abstraction, parent), _audioManager(audioManager) {}

    RectTransform* GetMiscContent() const final { return this->Presentation->GetMiscContent(); }
    LauncherSheetContent* GetSheetContent() const final { return this->Presentation->GetSheetContent(); }
    bool IsShowing() const final { return this->Presentation->IsShowing(); }
    bool IsHidden() const override { return this->Presentation->IsHidden(); }
    void ToggleLoading(bool enabled) final {
        OnToggleLoading(enabled);
        _loading = enabled;
        this->Presentation->ToggleLoading(enabled);
    }
    void InvokeBackAction() final { OnBackButtonClicked(); }
    bool IsLoading() const final { return _loading; }
    void InitShowSequence(bool showFromRight) final { this->Presentation->InitShowSequence(showFromRight); }
    void InitHideSequence(bool hideToLeft) final { this->Presentation->InitHideSequence(hideToLeft); }

    void Show(Action<> onComplete) override {
        RaiseBackAction();
        Base::Show(std::move(onComplete));
    }
    void ShowImmediate(Action<> onComplete) override {
        RaiseBackAction();
        Base::ShowImmediate(std::move(onComplete));
    }

protected:
    void Construct() override {
        Base::Construct();
        this->Presentation->CheckLayoutOrientation();
        this->Presentation->SetAudioManager(_audioManager);
        if (FranchiseManager* themes = this->Abstraction->FranchiseManager.Get()) {
            this->Presentation->SetFranchiseData(dynamic_cast<VarnelFranchiseData*>(themes->CurrentFranchiseData()));
            themes->FranchiseChanged += Bind(this, &BaseLauncherScreenControl::OnFranchiseChanged);
        }
        this->Presentation->SetLauncherPresentation(this->Abstraction->LauncherBackgroundPresentation);
        this->Presentation->BackButtonClicked += Bind(this, &BaseLauncherScreenControl::OnBackButtonClicked);
        this->Presentation->SetSafeZoneSettings(LauncherScreenDetail::SafeZoneSettingsAsset());
        HideImmediate({});
    }

    // A disposed screen must not hear of the themes that follow.
    void OnDispose() override {
        if (FranchiseManager* themes = this->Abstraction->FranchiseManager.Get())
            themes->FranchiseChanged -= Bind(this, &BaseLauncherScreenControl::OnFranchiseChanged);
        Base::OnDispose();
    }

    virtual void OnFranchiseChanged(FranchiseData* franchiseData) {
        auto* theme = dynamic_cast<VarnelFranchiseData*>(franchiseData);
        this->Presentation->SetFranchiseData(theme);
        ILauncherPresentation* launcher = this->Abstraction->LauncherBackgroundPresentation.Get();
        if (!franchiseData || !launcher || !theme) return;
        if (const auto& layer = theme->IdentityColors().Layer)
            launcher->SetBricksEffectColor(layer->LightColor(), layer->DarkColor());
    }
    virtual void OnDevelopmentButtonClicked() { this->Raise(LocalServerSessionDebugButtonClickedEventArgument{}); }
    virtual void OnBackButtonClicked() {
        const std::unique_ptr<EventArgument> event = GenerateBackButtonEventArgument();
        if (event) this->Notify(*event);
        LauncherScreenDetail::TrackBackButton(this->Abstraction->TrackingService.Get());
    }
    virtual void OnToggleLoading(bool) {}
    /// Each screen has a back event of its own; the launcher decides what it means.
    virtual std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() = 0;

    IAudioManager* GetAudioManager() const { return _audioManager; }

private:
    void RaiseBackAction() {
        LauncherBackButtonSetActionEventArgument event;
        event.TargetAction = Bind(this, &BaseLauncherScreenControl::OnBackButtonClicked);
        this->Notify(event);
    }

    Handle<IAudioManager> _audioManager;
    bool _loading = false;
};

} // namespace QudaPlatform::CoBuilding
