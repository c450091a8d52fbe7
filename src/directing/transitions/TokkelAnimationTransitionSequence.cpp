/*
 * Stages the animation of a figure: it puts the model back together, hides what is not part of the
 * figure, lights it, swings the camera round to its front and sets off particles, sounds and a
 * camera shake. PlaySequence then holds until the tear-down is cancelled and reports the time
 * spent. The animation driver has to exist before the lighting, camera and particle steps, which
 * reach the figure through it. Cleanup undoes the staging from whatever point was reached.
 */
#include "directing/transitions/TokkelAnimationTransitionSequence.h"

#include "engine/async/Wait.h"
#include "engine/audio/AudioClip.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "instructions/model/Brick.h"
#include "rendering/TRPCamera.h"
#include "scene/SceneBrick.h"
#include "services/audio/IAudioManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/figure/TokkelinAnimationDriver.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr float HIDE_DURATION = 0.25f;
constexpr float ORBIT_DURATION = 1;
constexpr Vector3 LIGHT_ANGLES{45, -120, 0};
/// A camera nearer than this to its pivot has no direction from it.
constexpr float LEAST_ORBIT_RADIUS = 0.01f;

} // namespace

Task<> TokkelAnimationTransitionSequence::PlaySequence() {
    AssembleFigure();
    // This sequence moves nothing. Its endless interval only keeps OnUpdate running, which renews
    // the request for a high refresh rate until Cleanup kills it.
    _updateSequence =
        Sequence::Create(_context).AppendInterval(1).SetLoops(Sequence::ENDLESS).OnUpdate(Bind(this, [this] {
            _context->RequestHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        }));
    const double timeStarted = Time::Real();
    _animationDriver = TokkelAnimationDriverFactory::Create(_args);

    co_await Wait(HideOtherBricks());
    LightFigure();
    co_await Wait(NextFrame(Token()));
    _cameraTween = CameraTween();
    co_await Wait(_cameraTween.Finished());

    SetupParticles();
    ITokkelinResourceProvider& resources = *_args.ResourceProvider;
    const TokkelAnimation::AudioSettings audio = resources.GetTokkelinSettings().Audio;
    // Neither sound holds up the sequence. Both wait on the tear-down token, so Cleanup also
    // silences one that has not yet begun.
    PlaySoundLater(resources.GetExplosionAudioClip(), audio.ExplosionDelay).Forget();
    PlaySoundLater(resources.GetCelebrationAudioClip(), audio.CelebrationDelay).Forget();
    _cameraShake = CameraShake().OnComplete(Bind(this, [this] { _context->RequestLockInput(true); }));

    // Cleanup cancels this source. The time tracked below is counted from before the driver was
    // created, so it includes hiding the bricks and the camera flight.
    co_await Wait(WaitUntil(Bind(this, [this] { return _tearDownCancellation.IsCancellationRequested(); }), Token()));
    _trackingService->TrackEvent(
        TokkelinTransitionTimeSpent{.TimeSpentSeconds = static_cast<float>(Time::Real() - timeStarted)});
}

void TokkelAnimationTransitionSequence::AssembleFigure() {
    Visualizer().ResetOutline();
    // The step may be showing a view other than its main one; the figure is staged in the main
    // view, with the explosions that belong to it.
    if (BiStep* from = _context->FromBiStep(); from && from->CurrentView != from->MainView) {
        from->CurrentView = from->MainView;
        Explosions().SetExplosions(from->MainView);
    }
    Explosions().RevertExplosions(ExplosionMask::Arrows);
    HideElementOverview();
}

Task<> TokkelAnimationTransitionSequence::HideOtherBricks() {
    const auto& figureIds = _args.TokkelinAnimationData.BrickIds;
    SceneBrickList bricks = Filter(_args.Bricks, [&](const SceneBrick* brick) {
        // The list of ids is optional. Without it no brick counts as part of the figure, and all
        // of them are hidden.
        return brick && !(figureIds && Contains(*figureIds, brick->Brick->PersistentId));
    });
    // What the figure holds in its hands is hidden too, even where its id is among the figure's
    // own.
    Append(bricks, GetHandAttachmentBricks());
    if (bricks.empty()) return {};
    Visualizer().HideBricks(bricks, HIDE_DURATION);
    // HideBricks is given no callback here, so a delay of the same length stands in for the end of
    // the fade.
    return Delay(HIDE_DURATION, Token());
}

SceneBrickList TokkelAnimationTransitionSequence::GetHandAttachmentBricks() const {
    const auto& data = _args.TokkelinAnimationData.AttachmentData;
    if (!data || !data->Attachments) return {};

    // Attachments name parts, not bricks, hence the map from part to brick. If an id occurs twice,
    // emplace keeps the first brick; an attachment whose part is in none of the bricks is passed
    // over below.
    std::unordered_map<std::string, SceneBrick*> bricksByPart;
    for (SceneBrick* brick : _args.Bricks) {
        if (!brick) continue;
        for (const MekLib::Part* part : brick->Brick->Parts) bricksByPart.emplace(part->PersistentId, brick);
    }

    SceneBrickList held;
    for (const Attachment& attachment : TokkelinAnimationUtility::GetAttachmentsToHands(*data->Attachments))
        if (SceneBrick* brick = ValueOr(bricksByPart, attachment.PersistentId)) held.push_back(brick);
    return held;
}

// The shadows take the light off the camera, remembering where it stood under it, and only then does it turn onto the
// figure: turned first, it came back under the camera with the figure's light once the shadows went, and lit every
// later step from there.
void TokkelAnimationTransitionSequence::LightFigure() {
    Transform* light = _args.Camera->RequireComponent<TRPCamera>()->MainLight->GetTransform();
    // The captures are evaluated now, before the light is turned, so the restore action holds the
    // earlier pose and not the figure's.
    _animationDriver->RestoreActionScope.Add(
        Bind(light, [light, position = light->LocalPosition(), rotation = light->LocalRotation()] {
            light->SetLocalPositionAndRotation(position, rotation);
        }));
    Visualizer().EnableShadows(true);
    light->SetEulerAngles(LIGHT_ANGLES);
}

Tween TokkelAnimationTransitionSequence::CameraTween() const {
    Transform* camera = _args.Camera->GetTransform();
    const Transform& rig = *_animationDriver->Root->GetTransform();
    const auto record = Visualizer().GetCameraData();
    const Vector3 torso = Torso().Position();
    // The sum is not normalized, so the camera ends slightly beyond CameraDistance. Were the three
    // axes at right angles, its length would be about 1.036, and a distance of 10 would become
    // 10.36.
    const Vector3 fromTheFront = rig.Forward() + 0.25f * camera->Up() - 0.1f * camera->Right();
    const float distance = _args.ResourceProvider->GetTokkelinSettings().CameraDistance;
    // With no recorded camera data the torso is the pivot from the start, and only the camera's
    // offset changes.
    return TweenCameraAroundPivot(camera, record ? record->target : torso, torso, camera->Position(),
                                  torso + distance * fromTheFront, ORBIT_DURATION, rig.Up());
}

// Pivot, direction and distance are interpolated separately, so the camera swings round on an arc.
// With one pivot and offsets of (10, 0, 0) and (0, 0, 10) it is still 10 away halfway, where a
// straight line would bring it to about 7.07.
Tween TokkelAnimationTransitionSequence::TweenCameraAroundPivot(Transform* camera, Vector3 startPivot, Vector3 endPivot,
                                                                Vector3 startCameraPosition, Vector3 endCameraPosition,
                                                                float duration, Vector3 up) {
    Vector3 startOffset = startCameraPosition - startPivot;
    Vector3 endOffset = endCameraPosition - endPivot;
    const float startDistance = startOffset.Magnitude();
    const float endDistance = endOffset.Magnitude();
    // An offset this short gives no usable direction. A start too near takes the end's distance,
    // straight back along the view; an end too near takes over the start's direction and distance.
    if (startDistance < LEAST_ORBIT_RADIUS) startOffset = -endDistance * camera->Forward();
    if (endDistance < LEAST_ORBIT_RADIUS) endOffset = startDistance * startOffset.Normalized();

    return Tweens::Value(camera, 0.0f, 1, duration, [=](float t) {
        const Vector3 pivot = Vector3::Lerp(startPivot, endPivot, t);
        const Vector3 direction = Vector3::Slerp(startOffset.Normalized(), endOffset.Normalized(), t);
        camera->SetPosition(pivot + direction * Math::Lerp(startOffset.Magnitude(), endOffset.Magnitude(), t));
        camera->LookAt(pivot, up);
    });
}

Tween TokkelAnimationTransitionSequence::CameraShake() const {
    Transform* camera = _args.Camera->GetTransform();
    const TokkelAnimation::Settings settings = _args.ResourceProvider->GetTokkelinSettings();
    // The punch runs along the view axis, so the camera jolts towards the figure and not sideways.
    return Tweens::PunchPosition(camera, camera->Forward() * settings.PunchPower, settings.PunchDuration,
                                 settings.Vibrato, 1);
}

void TokkelAnimationTransitionSequence::SetupParticles() {
    _particles = _args.ResourceProvider->GetTokkelinAnimationParticles();
    if (!_particles) return;
    // The z of a screen point is its depth from the camera. Adding one keeps the particles on the
    // torso's pixel but one unit further away: depth 8 becomes 9.
    const Vector3 behindTorso = _args.Camera->WorldToScreenPoint(Torso().Position()) + Vector3::Forward;
    _particles->GetTransform()->SetPositionAndRotation(_args.Camera->ScreenToWorldPoint(behindTorso),
                                                       Torso().Rotation());
    _particles->RequireComponent<ParticleSystem>()->Play();
}

Task<> TokkelAnimationTransitionSequence::PlaySoundLater(Ref<AudioClip> clip, float delay) {
    co_await Delay(delay, _tearDownCancellation.Token());
    // Read only after the delay, since the provider may have gone in the meantime.
    const ITokkelinResourceProvider* resources = _args.ResourceProvider;
    if (clip && resources && resources->AudioManager) resources->AudioManager->PlaySfx(clip);
}

// Valid only once PlaySequence has created the driver.
Transform& TokkelAnimationTransitionSequence::Torso() const {
    return *_animationDriver->TokkelinAnimationComponent->Torso;
}

// The transition can be cut short before the driver or the particles exist, so both are tested.
// The sounds are cancelled first, and input is enabled last, after the tweens and the driver are
// done with.
void TokkelAnimationTransitionSequence::Cleanup() {
    _tearDownCancellation.Cancel();
    for (const Tween& tween : {_updateSequence, _cameraTween, _cameraShake}) tween.Kill(true);
    if (_animationDriver) _animationDriver->Dispose();
    // Counterpart of the revert in AssembleFigure, with the same mask.
    Explosions().ApplyExplosions(ExplosionMask::Arrows);
    if (_particles) _particles->Destroy();
    Visualizer().EnableShadows(false);
    Navigation().Show();
    Navigation().EnableInput();
    Visualizer().EnableInput();
}

} // namespace QudaPlatform
