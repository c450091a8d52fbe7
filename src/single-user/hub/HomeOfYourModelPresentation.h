#pragma once

#include "engine/async/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "rendering/environment/ModelEnvironmentConfiguration.h"
#include "single-user/hub/Hotspot.h"
#include "single-user/hub/MorphingAnimationData.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class ConfigurableButton;
class ModelEnvironmentManager;
class PlatformMainCamera;

namespace Hoym {
class Node;
}

/// The layer over the hub's 3D view: the hotspots, the buttons of a bag opening and a container for the overlays.
class HomeOfYourModelPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<Hoym::Node*> HotspotSelected;
    Event<> BagNextClicked;
    Event<> BagCloseClicked;

    void Show(Action<> onComplete) override { SetShown(true, onComplete); }
    void Hide(Action<> onComplete) override { SetShown(false, onComplete); }
    void ToggleNextAndCloseButtons(bool show) { _bagButtons->SetActive(show); }
    void SetExternalRootCanvasOverride(RectTransform* rect) { _rootCanvasOverride = rect; }
    Vector2 GetRootCanvasSize() const;

    float GetHotspotRadius() const { return Hotspot::Diameter() / 2; }
    /// Each springs up a little later than the one before, until the delays are reset.
    void AddHotspot(Hoym::Node* node, Vector2 position, HotspotStyle hotspotStyle, float progress);
    /// Begins once all that were added have sprung up.
    void PulsateHotspot(Hoym::Node* node);
    void ResetAnimationDelays() { _scaleInDelay = 0; }
    void DeleteHotspots();
    bool HasHotspots() const { return !_hotspots.empty(); }
    /// Hides them all without deleting them, as under an overlay.
    void SetHotspotsVisible(bool visible) { _hotspotLayer->GetSceneObject()->SetActive(visible); }

    RectTransform* FullscreenContainer() const { return _fullscreenContainer; }
    void ShowFullscreenContainer(Action<> onComplete = {}, bool instant = false);
    void HideFullscreenContainer(Action<> onComplete);

    /// The bricks leave upwards, and stay there, hidden.
    void HideBricks(const SceneBrickList& bricks, float duration, Action<> onComplete = {});
    void HideBricks(const SceneBrickList& bricks, const MorphingAnimationData& animationData, Action<> onComplete = {});
    /// They rain down into their places, from the middle outwards.
    void ShowBricks(const SceneBrickList& bricks, float duration, Action<> onComplete = {});
    void ShowBricks(const SceneBrickList& bricks, const MorphingAnimationData& animationData, Action<> onComplete = {});

    void StartTrackingTimer();
    /// Zero once it is stopped.
    float GetTrackingTime() const { return _trackedTime.value_or(0); }
    void StopTrackingTimer() { _trackedTime.reset(); }

    /// Without a camera or a configuration it only clears the last one away.
    void SetupModelEnvironment(PlatformMainCamera* camera, std::optional<ModelEnvironmentConfiguration> config,
                               const ViewInfo* viewInfo, bool animated);
    void SetModelEnvironmentGroundPlaneVisible(bool visible);
    bool IsModelEnvironmentGroundPlaneTilted() const;

private:
    struct Stagger;

    void OnCreate() override;
    void OnEndOfFrame() override;
    void InternalOnDestroy() override { DeleteHotspots(); }

    void SetShown(bool isShown, const Action<>& onComplete);
    Action<> FullRateFor(HighRefreshRateType content);
    Tween ScaleHotspot(Hotspot* hotspot, float scale, float duration);
    Sequence Beat(Hotspot* hotspot, float delay);
    Tween SlideContainer(float y, Action<> onComplete);
    void FlyOut(const SceneBrickList& bricks, const Stagger& stagger, Action<> onComplete);
    void FlyIn(SceneBrickList bricks, const Stagger& stagger, Action<> onComplete);
    Routine AwaitFlights(std::vector<Sequence> flights, float duration, Action<> onComplete);

    Handle<RectTransform> _hotspotLayer;
    Handle<RectTransform> _fullscreenContainer;
    Handle<RectTransform> _rootCanvasOverride;
    Handle<SceneObject> _bagButtons;
    Handle<ConfigurableButton> _nextButton;
    Handle<ConfigurableButton> _closeButton;
    Handle<ModelEnvironmentManager> _modelEnvironment;

    OrderedMap<Ref<Hoym::Node>, Handle<Hotspot>> _hotspots;
    std::vector<Sequence> _hotspotAnimations;
    float _scaleInDelay = 0;
    std::optional<float> _trackedTime;
};

using IHomeOfYourModelPresentation = HomeOfYourModelPresentation;

} // namespace QudaPlatform
