#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "visualizer/lights/ILumoProximityBrickManagerControl.h"
#include "visualizer/lights/LumoProximityBrickAnimationCurves.h"

namespace Engine {
class Light;
}

namespace QudaPlatform {

class TRPCamera;
class WorldBillboard;

/// Puts two point lights with flares on a light brick, and plays behaviours on them.
class LumoProximityBrickManagerPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Sequence BuildTransition(SceneBrick* lightBrick, const LumoBehaviourMap& behaviourMap, bool instant,
                             Camera* camera);
    void Cleanup();

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;

private:
    /// One light and its flare, which follow the first part of their brick.
    struct Lamp {
        Handle<Engine::Light> Light;
        /// Null without a flare template.
        Handle<WorldBillboard> Flare;
        Handle<Transform> Anchor;
        Vector3 Offset;

        void SetActive(bool isActive) const;
    };

    void InternalOnDestroy() override { Cleanup(); }
    ShowHideAnimator& Animator();

    Lamp CreateLamp(SceneBrick& brick, Vector3 offset);
    WorldBillboard* CreateFlare(Vector3 position) const;
    Sequence BuildBehaviour(const LumoProximityBrickBehaviour& behaviour, const Lamp& lamp, bool isFirstLight,
                            bool instant);
    Tween BuildBakedAnimation(const LumoProximityBrickBehaviour& behaviour, const Lamp& lamp, bool isFirstLight);
    Tween BuildColorSensorFlash(const LumoProximityBrickBehaviour& behaviour, const Lamp& lamp, bool instant);
    void Shine(const Lamp& lamp, LumoLightValue value) const;
    Action<> SwitchLamps(bool on);

    float _lightIntensity = 50;
    float _flareSizeMultiplier = 0.8f;
    Vector3 _firstLightOffset{-0.1f, 1.8f, -0.45f};
    Vector3 _secondLightOffset{-2.4f, 1.8f, -0.45f};
    ObjectTemplate _flareTemplate;
    Handle<CanvasGroup> _mainCanvasGroup;

    std::vector<Lamp> _lamps;
    Handle<Camera> _viewCamera;
    /// The camera whose flag was switched on for the flares, and what that was before.
    Handle<TRPCamera> _changedCamera;
    bool _savedRenderNonOverlayUI = false;
};

using ILumoProximityBrickManagerPresentation = LumoProximityBrickManagerPresentation;

} // namespace QudaPlatform
