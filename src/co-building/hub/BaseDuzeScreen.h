#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/Control.h"
#include "framework/agents/ShowHideAnimator.h"

namespace QudaPlatform {
class IAudioManager;
class ILocalizationService;
class IPopupManagerControl;
class PlatformAppSettingsController;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class IProgressVisualizerControl;
class VarnelFranchiseData;
class VarnelSettingsController;
class VarnelSkuDataLoader;

/// What every hub screen is made with.
struct CreateBaseDuzeScreenOptions {
    Handle<IProgressVisualizerControl> ProgressVisualizer;
    Handle<IConnectionManager> ConnectionManager;
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    Handle<IAudioManager> AudioManager;
    Handle<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
    Handle<ILocalizationService> LocalizationService;
    Handle<IPopupManagerControl> PopupManagerControl;
    Handle<RectTransform> OldScaleCanvas;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
};

/// The services of a hub screen, straight from its options.
class BaseDuzeScreenAbstraction : public Abstraction {
public:
    explicit BaseDuzeScreenAbstraction(CreateBaseDuzeScreenOptions options) : _options(std::move(options)) {}

    IConnectionManager* ConnectionManager() const { return _options.ConnectionManager; }
    VarnelSkuDataLoader* SkuDataLoader() const { return _options.SkuDataLoader; }
    CoBuilding::VarnelFranchiseData* VarnelFranchiseData() const { return _options.VarnelFranchiseData; }
    IAudioManager* AudioManager() const { return _options.AudioManager; }
    QudaPlatform::PlatformAppSettingsController* PlatformAppSettingsController() const {
        return _options.PlatformAppSettingsController;
    }
    CoBuilding::VarnelSettingsController* VarnelSettingsController() const { return _options.VarnelSettingsController; }
    ILocalizationService* LocalizationService() const { return _options.LocalizationService; }
    IPopupManagerControl* PopupManagerControl() const { return _options.PopupManagerControl; }
    RectTransform* OldScaleCanvas() const { return _options.OldScaleCanvas; }
    IProgressVisualizerControl* ProgressVisualizer() const { return _options.ProgressVisualizer; }

private:
    CreateBaseDuzeScreenOptions _options;
};

using IBaseDuzeScreenAbstraction = BaseDuzeScreenAbstraction;

/// The view of a hub screen: four groups of controls in the corners, which slide off to the sides to hide.
class BaseDuzeScreenPresentation : public Presentation {
public:
    virtual void SetFranchiseData(CoBuilding::VarnelFranchiseData* data) { _franchiseData = data; }
    bool IsActive() const { return GetSceneObject()->ActiveSelf(); }
    /// Slides the panels in or out; only while the screen's object is active, which it stays either way.
    virtual void OnShowHideControlEvent(bool show);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;
    bool IsShowing() const override;

protected:
    /// One second from shown to hidden, paused and kept: the left panels go to minus half the screen's width, the
    /// right ones to plus half of it.
    virtual Sequence GenerateHideSequence();
    void InternalOnDestroy() override;

    ShowHideAnimator& Animator();
    CoBuilding::VarnelFranchiseData* FranchiseData() const { return _franchiseData; }

    Handle<RectTransform> _topRightPanel, _topLeftPanel, _bottomRightPanel, _bottomLeftPanel;

private:
    Handle<CoBuilding::VarnelFranchiseData> _franchiseData;
    Handle<ShowHideAnimator> _showHideAnimatorVar;
};

using IBaseDuzeScreenPresentation = BaseDuzeScreenPresentation;

/// What the hub knows of either of its screens.
class IBaseDuzeScreenControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// The screen's object is active.
    virtual bool IsActive() const = 0;
    virtual void OnShowHideControlEvent(bool show) = 0;
};

/// The life that every hub screen shares: it takes the theme, starts hidden, and runs its slides at the full frame
/// rate.
template <class TPresentation, class TAbstraction>
class BaseDuzeScreenControl : public Control<TPresentation, TAbstraction>, public virtual IBaseDuzeScreenControl {
public:
    using Control<TPresentation, TAbstraction>::Control;

    bool IsActive() const override { return this->Presentation->IsActive(); }
    void OnShowHideControlEvent(bool show) override { this->Presentation->OnShowHideControlEvent(show); }

    void Show(Action<> onComplete) override {
        this->Presentation->BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_REASON);
        this->Presentation->Show(std::move(onComplete));
    }
    void ShowImmediate(Action<> onComplete) override {
        this->Presentation->BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_REASON);
        this->Presentation->ShowImmediate();
        if (onComplete) onComplete();
    }
    void Hide(Action<> onComplete) override {
        this->Presentation->Hide(Bind(this, [this, onComplete = std::move(onComplete)] {
            this->Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_REASON);
            if (onComplete) onComplete();
        }));
    }
    void HideImmediate(Action<> onComplete) override {
        this->Presentation->HideImmediate();
        this->Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_REASON);
        if (onComplete) onComplete();
    }

protected:
    static constexpr auto REFRESH_REASON = "debug";

    void Construct() override {
        Control<TPresentation, TAbstraction>::Construct();
        this->Presentation->SetFranchiseData(this->Abstraction->VarnelFranchiseData());
        HideImmediate({});
    }
};

} // namespace QudaPlatform::CoBuilding
