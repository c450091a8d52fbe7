/*
 * Builds a tween sequence that drives two point lights, each with an optional flare billboard, on
 * a light brick. BuildTransition creates the lamps, turns a flag of the camera on and nests one
 * sequence for each brick of the behaviour map. While it plays, the tweens work out a colour and
 * an intensity and hand them to Shine, which places the light and its flare. The lamps and the
 * camera flag stay changed until Cleanup, which also runs on destruction, so a transition should
 * be followed by Cleanup before the next one is built.
 */
#include "visualizer/lights/LumoProximityBrickManagerPresentation.h"

#include "engine/core/Log.h"
#include "engine/graphics/Light.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/ShowHideAnimator.h"
#include "rendering/TRPCamera.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickExtensions.h"
#include "visualizer/lights/WorldBillboard.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<LumoProximityBrickManagerPresentation> TEMPLATE{"Presentations/LumoProximityBrickManager"};

constexpr float HIDE_DURATION = 0.3f;
// Also the base of the flare's size in BuildBakedAnimation, so a longer reach gives a larger
// flare.
constexpr float LIGHT_RANGE = 1.5f;
/// From a light to its flare, in the space of the brick.
constexpr Vector3 FLARE_OFFSET{0, -0.35f, 0};

Ui::Node FlareTemplate() {
    using namespace Ui;
    // Shine writes the colour and the glow into this material, which it reaches through
    // BillboardRenderer.
    const auto giveMaterial = [](Image& image) { image.SetMaterial(Make<Material>("UI/LightFlare")); };
    return Node("Flare")
        .Size(1)
        .With<WorldBillboard>()
        .Set(&Canvas::SetRenderMode, CanvasRenderMode::World)
        .Into(&WorldBillboard::worldCanvas)
        .Children({Picture("Glow").Size(2).With(giveMaterial).Into(&WorldBillboard::uiImageComponent)});
}

/// Eight flashes for a progress from 0 to 1.
float EvaluateColorSensorFlash(float progress) { return std::fmod(4 * progress, 0.5f) < 0.25f ? 1 : 0; }

} // namespace

// The offsets set here replace the defaults of the header.
Ui::Node LumoProximityBrickManagerPresentation::Template() {
    using Self = LumoProximityBrickManagerPresentation;
    return Ui::Node()
        .Screen()
        .Group()
        .With<ShowHideAnimator>()
        .Set(&Self::_flareTemplate, FlareTemplate().ToTemplate())

        // Over the two lamps of the light brick, whose origin is the middle of its base.
        .Set(&Self::_firstLightOffset, Vector3(0.8f, 1.5f, 0))
        .Set(&Self::_secondLightOffset, Vector3(-0.8f, 1.5f, 0))
        .Into(&Self::_mainCanvasGroup);
}

// The show and hide methods all go through here, so whichever runs first sets the animator up.
ShowHideAnimator& LumoProximityBrickManagerPresentation::Animator() {
    ShowHideAnimator& animator = Require(GetShowHideAnimator());
    if (!animator.HideSequence) {
        animator.HideDuration = HIDE_DURATION;
        // Kept after it ends and paused from the start, so that it can be played again and does
        // not fade the view out on creation.
        animator.HideSequence =
            Sequence::Create(this).Append(Tweens::Fade(_mainCanvasGroup, 0, 1)).SetAutoKill(false).Pause();
    }
    return animator;
}

void LumoProximityBrickManagerPresentation::Show(Action<> onComplete) { Animator().AnimateShow(std::move(onComplete)); }
void LumoProximityBrickManagerPresentation::Hide(Action<> onComplete) { Animator().AnimateHide(std::move(onComplete)); }
void LumoProximityBrickManagerPresentation::ShowImmediate() { Animator().AnimateShow({}, 0); }
void LumoProximityBrickManagerPresentation::HideImmediate() { Animator().AnimateHide({}, 0); }

// Lamps come on first, the sequences of the bricks run side by side from time 0, and the lamps go
// off after the longest. With behaviours of 2 and 3 seconds on one brick and 4 on another, the
// whole takes 5 seconds. The camera must not be null.
Sequence LumoProximityBrickManagerPresentation::BuildTransition(SceneBrick* lightBrick,
                                                                const LumoBehaviourMap& behaviourMap, bool instant,
                                                                Camera* camera) {
    // Must precede CreateLamp, because CreateFlare reads the position of this camera.
    _viewCamera = camera;
    const Lamp first = CreateLamp(Require(lightBrick), _firstLightOffset);
    const Lamp second = CreateLamp(*lightBrick, _secondLightOffset);
    // A second build without a Cleanup in between must not save the flag again, or the true
    // written here would replace the value to restore.
    if (auto* pipelineCamera = _viewCamera->GetComponent<TRPCamera>(); pipelineCamera && !_changedCamera) {
        _changedCamera = pipelineCamera;
        _savedRenderNonOverlayUI = std::exchange(pipelineCamera->RenderNonOverlayUI, true);
    }

    const Sequence transition = Sequence::Create(this).AppendCallback(SwitchLamps(true));
    for (const auto& [brick, behaviours] : behaviourMap) {
        // The behaviours of one brick follow each other; within a behaviour both lamps play
        // together. A colour sensor flash uses the first lamp alone.
        const Sequence reaction = Sequence::Create(this);
        for (const LumoProximityBrickBehaviour& behaviour : behaviours) {
            const Sequence both = BuildBehaviour(behaviour, first, true, instant);
            if (behaviour.Type != LumoProximityBrickBehaviourType::ColorSensorFlash)
                both.Insert(0, BuildBehaviour(behaviour, second, false, instant));
            // This switches off every lamp, also those that another brick is driving. Their tweens
            // switch them on again with their next update.
            reaction.Append(both.AppendCallback(SwitchLamps(false)));
        }
        transition.Insert(0, reaction);
    }
    // Asks for the high refresh rate on each update, thus for as long as the transition plays.
    const auto requestFrame = [this] { TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); };
    return transition.AppendCallback(SwitchLamps(false)).OnUpdate(Bind(this, requestFrame));
}

// The exchanges leave the members empty, so a second call finds nothing to do.
void LumoProximityBrickManagerPresentation::Cleanup() {
    if (TRPCamera* camera = std::exchange(_changedCamera, nullptr))
        camera->RenderNonOverlayUI = _savedRenderNonOverlayUI;
    // The light sits on an object under the brick and the flare on one of its own, so each has to
    // be destroyed.
    for (const Lamp& lamp : std::exchange(_lamps, {})) {
        lamp.SetActive(false);
        if (lamp.Light) lamp.Light->GetSceneObject()->Destroy();
        if (lamp.Flare) lamp.Flare->GetSceneObject()->Destroy();
    }
}

void LumoProximityBrickManagerPresentation::Lamp::SetActive(bool isActive) const {
    if (Light) Light->GetSceneObject()->SetActive(isActive);
    if (Flare) Flare->GetSceneObject()->SetActive(isActive);
}

// Switches nothing itself but returns a callback. That walks the list as it is when it runs, so
// after Cleanup it does nothing.
Action<> LumoProximityBrickManagerPresentation::SwitchLamps(bool on) {
    return Bind(this, [this, on] {
        for (const Lamp& lamp : _lamps) lamp.SetActive(on);
    });
}

// The lamp starts inactive and with intensity 0, until a tween shines it.
auto LumoProximityBrickManagerPresentation::CreateLamp(SceneBrick& brick, Vector3 offset) -> Lamp {
    SceneObject* object = SceneObject::Create("LumoLight", brick.GetTransform());
    object->GetTransform()->SetLocalPosition(offset);
    // A brick without parts gives a lamp without an anchor, for which BuildBehaviour returns an
    // empty sequence.
    const Lamp lamp{
        .Light =
            object->AddComponent<Light>(LightSettings{.Kind = LightType::Point, .Intensity = 0, .Range = LIGHT_RANGE}),
        .Flare = CreateFlare(brick.GetTransform()->Position()),
        .Anchor = brick.Parts.empty() ? nullptr : brick.Parts.front()->GetTransform(),
        .Offset = offset,
    };
    lamp.SetActive(false);
    // The caller gets a copy, so the first lamp stays valid when adding the second one makes the
    // list grow.
    return _lamps.emplace_back(lamp);
}

WorldBillboard* LumoProximityBrickManagerPresentation::CreateFlare(Vector3 position) const {
    // A missing template costs only the flare; the light still works.
    if (!_flareTemplate) {
        Log::Warning("LumoProximityBrickManagerPresentation: the light billboard template is not assigned.");
        return nullptr;
    }
    auto* flare = _flareTemplate.Instantiate<WorldBillboard>();
    flare->GetSceneObject()->Name = "LumoLightFlareBillboard";
    // The brick's origin is a provisional place. Shine moves the flare to its lamp.
    flare->Setup(_viewCamera->GetTransform()->Position(), position, 0, _viewCamera);
    // Setup puts the billboard on the top billboard layer, so this has to come after it, here and
    // in Shine.
    SetRenderingLayer(flare->GetSceneObject(), RenderConstants::OPAQUE_LAYER);
    return flare;
}

// Other behaviour types yield an empty sequence, which takes no time. The ease is linear because
// both tweens read their value as elapsed time.
Sequence LumoProximityBrickManagerPresentation::BuildBehaviour(const LumoProximityBrickBehaviour& behaviour,
                                                               const Lamp& lamp, bool isFirstLight, bool instant) {
    const Sequence sequence = Sequence::Create(this);
    if (!lamp.Anchor) return sequence;
    if (behaviour.Type == LumoProximityBrickBehaviourType::PlayBakedAnimation)
        sequence.Append(BuildBakedAnimation(behaviour, lamp, isFirstLight).SetEase(Ease::Linear));
    else if (behaviour.Type == LumoProximityBrickBehaviourType::ColorSensorFlash)
        sequence.Append(BuildColorSensorFlash(behaviour, lamp, instant).SetEase(Ease::Linear));
    return sequence;
}

Tween LumoProximityBrickManagerPresentation::BuildBakedAnimation(const LumoProximityBrickBehaviour& behaviour,
                                                                 const Lamp& lamp, bool isFirstLight) {
    const LumoProximityBrickAnimationCurves curves(behaviour.LightAnimationKeys);
    // The value runs from 0 to the duration within that duration, so it equals the seconds played.
    return Tweens::Value(this, 0.0f, behaviour.Duration, behaviour.Duration,
                         [this, lamp, curves, isFirstLight](float seconds) {
                             // At 0, also when rewound there, the lamp is off.
                             lamp.SetActive(seconds > 0);
                             if (seconds <= 0) return;
                             // The curves take milliseconds: 1.5 seconds are looked up at 1500.
                             Shine(lamp, curves.EvaluateColorWithIntensity(seconds * 1000, isFirstLight));
                             // With the default multiplier this is 1.5 * 0.8 = 1.2.
                             const float size = LIGHT_RANGE * _flareSizeMultiplier;
                             if (lamp.Flare) lamp.Flare->GetTransform()->SetLocalScale({size, size, 1});
                         });
}

Tween LumoProximityBrickManagerPresentation::BuildColorSensorFlash(const LumoProximityBrickBehaviour& behaviour,
                                                                   const Lamp& lamp, bool instant) {
    // A colour that cannot be parsed becomes white.
    const Color startColor = Color::ParseHtml(behaviour.StartColor).value_or(Color::White);
    const Color endColor = Color::ParseHtml(behaviour.EndColor).value_or(Color::White);
    // Shared state, because the callback has to remember the colour and intensity of its previous
    // update.
    const auto shown = std::make_shared<LumoLightValue>(LumoLightValue{startColor});
    return Tweens::Value(this, 0.0f, 1, instant ? 0 : behaviour.Duration, [=, this](float progress) {
        lamp.SetActive(progress > 0);
        if (progress <= 0) return;
        // Progress 0.05 gives 0.2 and is lit, 0.07 gives 0.28 and is dark, 0.13 gives 0.52, which
        // wraps to 0.02 and is lit again. Progress 1 wraps to 0 and is lit; the SwitchLamps
        // callback after the tween ends that.
        const float previous = std::exchange(shown->Intensity, EvaluateColorSensorFlash(progress));
        const bool hasFlashEnded = shown->Intensity == 0 && previous != 0;
        // The colour changes as a flash goes dark, so the swap is not seen and the next flash has
        // the other colour.
        if (hasFlashEnded) shown->Color = shown->Color == startColor ? endColor : startColor;
        Shine(lamp, *shown);
    });
}

void LumoProximityBrickManagerPresentation::Shine(const Lamp& lamp, LumoLightValue value) const {
    if (!lamp.Light || !lamp.Anchor) return;
    // Offsets turn with the anchor but are not scaled by it.
    const auto placeOf = [&](Vector3 offset) { return lamp.Anchor->Position() + lamp.Anchor->Rotation() * offset; };
    lamp.Light->Color = value.Color;
    lamp.Light->Intensity = value.Intensity * _lightIntensity;
    lamp.Light->GetTransform()->SetPosition(placeOf(lamp.Offset));
    // From here on only the flare is concerned, so the light is already up to date without one.
    if (!lamp.Flare || !_viewCamera) return;

    lamp.Flare->Setup(_viewCamera->GetTransform()->Position(), placeOf(lamp.Offset + FLARE_OFFSET), 0, _viewCamera);
    SetRenderingLayer(lamp.Flare->GetSceneObject(), RenderConstants::OPAQUE_LAYER);
    Material* glow = lamp.Flare->BillboardRenderer();
    // Halfway to white, so pure red becomes (1, 0.5, 0.5). Strength runs from 1 to 5 and radius
    // from 0.3 to 0.5 as the intensity goes from 0 to 1.
    glow->SetMainColor((value.Color + Color::White) / 2);
    glow->SetFloat("_GlowStrength", value.Intensity * 4 + 1);
    glow->SetFloat("_GlowRadius", value.Intensity * 0.2f + 0.3f);
}

} // namespace QudaPlatform
