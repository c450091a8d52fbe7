#pragma once

#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "framework/agents/DebugRequest.h"
#include "framework/agents/HighRefreshRate.h"
#include "framework/agents/SortOrder.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class ILocalizationService;
class SafeZoneSettings;
class ShowHideAnimator;

/// The component beside a view that insets it by the safe zones of a settings asset.
class ISafeZoneSettingsTarget {
public:
    virtual ~ISafeZoneSettingsTarget() = default;
    /// Stores the settings and refreshes.
    virtual void ApplySafeZoneSettings(SafeZoneSettings* settings) = 0;
};

/// An agent's view: the component on the root of its template, beside a canvas and a ray caster.
/// It shows things and reports what the user does through events; what follows from that is its control's business.
class Presentation : public Component,
                     public virtual IDebugRequestHandler,
                     public virtual IRefreshable,
                     public virtual IUIPresentationSortOrder {
public:
    void EnableInput();
    void DisableInput();

    /// A view that animates overrides these; the defaults only call back.
    virtual void Show(Action<> onComplete) { onComplete(); }
    virtual void Hide(Action<> onComplete) { onComplete(); }
    virtual void ShowImmediate() {}
    virtual void HideImmediate() {}
    /// A `ShowHideAnimator` beside the view decides; without one, whether the object is active.
    virtual bool IsShowing() const;
    virtual bool IsHidden() const;

    /// Leaves the managers now, and destroys the whole view at the end of the frame.
    virtual void Destroy();

    virtual RectTransform* GetRectTransform() const;
    virtual void SetSafeZoneSettings(SafeZoneSettings* safeZoneSettings);

    void SetLocalizationService(Handle<ILocalizationService> localizationService);
    ILocalizationService* GetLocalizationService() const { return _localizationService; }

    /// 0 takes the order of the enclosing canvas. An inactive view applies it later.
    void SetSortOrder(int sortOrder) override;
    int GetSortOrder() const override { return _sortOrder; }
    virtual void DisableSortOrder();
    void SetSortingManager(UISortingManager* sortingManager) { _sortingManager = sortingManager; }
    UISortingManager* GetSortingManager() const override { return _sortingManager; }

    void SetHighRefreshRateManager(HighRefreshRateManager* manager) override;
    HighRefreshRateManager* GetHighRefreshRateManager() const override;
    void BeginHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) override;
    void EndHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) override;
    void TriggerHighRefreshRate(HighRefreshRateType contentType) override;
    bool DidHighRefreshRateJustChange(HighRefreshRateType contentType) const override;
    void CleanHighRefreshRateDirtyFlag(HighRefreshRateType contentType) override;
    HighRefreshRateType GetHighRefreshRateType() const override;

    DebugAnswer HandleDebugRequest(const DebugRequest& request) final { return OnHandleDebugRequest(request); }

protected:
    /// Overrides of these three call the base's.
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

    /// At the first frame, and whenever the screen's orientation changes.
    virtual void UpdateLayout() {}
    /// Sets the texts; the localisation service is there from this call on.
    virtual void UpdateLocalizations() {}
    virtual void InternalOnDestroy() {}
    virtual DebugAnswer OnHandleDebugRequest(const DebugRequest&) { return nullptr; }

    /// The animator beside the view, or null.
    ShowHideAnimator* GetShowHideAnimator() const;

private:
    void OnDestroy() final;
    void LeaveManagers();

    int _sortOrder = 0;
    bool _isSortOrderPending = false;
    Handle<UISortingManager> _sortingManager;
    Handle<ILocalizationService> _localizationService;
    std::optional<ScreenOrientation> _lastOrientation;
    Ref<Refreshable> _refreshable = Make<Refreshable>();
};

using IPresentation = Presentation;

} // namespace QudaPlatform
