/*
 * Plays two light effects on the model and puts the scene back in Cleanup. The glow effect darkens
 * the scene around the glowing bricks of the step being left, holds it, then lightens it, each
 * stage awaited before the next. The proximity effect builds one pass of fly-in, lights and
 * fade-out, then loops it without end, so its wait lasts until that sequence is killed.
 */
#include "directing/transitions/LightTransitions.h"

#include "engine/async/Wait.h"
#include "engine/graphics/Camera.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrickExtensions.h"
#include "timeline/data/BiStep.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr auto TIME_IN_THE_DARK = 2s;
constexpr float LIGHTEN_DURATION = 1.5f;

constexpr float FLY_IN_TIME_PER_BRICK = 0.6f;
constexpr float LIGHT_BRICK_FADE_DURATION = 0.3f;
constexpr float PAUSE_BETWEEN_PASSES = 0.5f;

} // namespace

// Entries in the step's list may be null, so each is tested before its glow is asked for.
SceneBrickList GlowInTheDarkTransitionSequence::GlowBricksOf(const BiStep& step) {
    return Filter(step.Bricks, [](const SceneBrick* brick) { return brick && IsGlowInTheDark(brick); });
}

Task<> GlowInTheDarkTransitionSequence::PlaySequence() {
    _context->RequestLockInput(true);
    _context->RequestShowUI(false);
    Explosions().RevertExplosions(ExplosionMask::All);

    const BiStep* from = _context->FromBiStep();
    if (!from || !Visualizer().GetStepCamera()->GetComponent<PlatformMainCamera>()) co_return;

    co_await WaitFor([&](Action<> done) { Visualizer().DoDarkenSceneAnimation(GlowBricksOf(*from), done); });
    co_await Wait(Delay(TIME_IN_THE_DARK, Token()));
    co_await WaitFor([&](Action<> done) { Visualizer().DoLightenSceneAnimation(done, LIGHTEN_DURATION); });
    // What follows resets the lighting, and must not do so from inside its animation.
    co_await Wait(NextFrame(Token()));
    _context->RequestShowUI(true);
}

void GlowInTheDarkTransitionSequence::Cleanup() { Visualizer().ResetDarkenAnimation(); }

Task<> LumoBrickProximityTransitionSequence::PlaySequence() {
    BuildAllSequences();
    // The sequence comes back paused, and Restart sets it going.
    _mainSequence.SetLoops(Sequence::ENDLESS, LoopType::Restart).Restart();
    co_await Wait(_mainSequence.Finished());
}

void LumoBrickProximityTransitionSequence::BuildAllSequences() {
    const bool animate = Change().HasBrickAnimations() && Change().IsForward;
    // An earlier pass would loop on with no handle left to stop it, so it is killed before the
    // member is overwritten.
    _mainSequence.Kill();
    _mainSequence = Sequence::Create(_context);

    if (animate) {
        Visualizer().SetBrickAnimations(_context->ToBiStep()->SceneBrickAnimationData);
        // The callback itself takes no time in the sequence. The interval after it holds the
        // lights back while the bricks fly in: three bricks get 3 * 0.6 = 1.8 seconds.
        _mainSequence.AppendCallback(Bind(this, &LumoBrickProximityTransitionSequence::FlyBricksIn))
            .AppendInterval(FLY_IN_TIME_PER_BRICK * static_cast<float>(_lumoLightBricks.size()));
    }

    const Sequence lights = Sequence::Create(this);
    // Joined, the bricks' lights play side by side, so the longest one sets the length of this
    // part.
    for (SceneBrick* brick : _lumoLightBricks) {
        lights.Join(_lumoBrickManagerControl->BuildTransition(brick, _behaviourMap, _context->IsInstant,
                                                              Visualizer().GetStepCamera()));
    }
    _mainSequence.Append(lights);

    // The bricks that flew in fade out again, so that the next pass can start with them out of
    // sight.
    if (animate) {
        _mainSequence
            .AppendCallback(
                Bind(this, [this] { Visualizer().HideBricks(_lumoLightBricks, LIGHT_BRICK_FADE_DURATION); }))
            .AppendInterval(LIGHT_BRICK_FADE_DURATION);
    }
    _mainSequence.AppendInterval(PAUSE_BETWEEN_PASSES).Pause();
}

void LumoBrickProximityTransitionSequence::FlyBricksIn() {
    Visualizer().ShowBricks(_lumoLightBricks, 0);
    Visualizer().PlayBrickAnimations();
}

// A kill can fall within the fade-out, so the bricks are shown again whatever the pass had
// reached.
void LumoBrickProximityTransitionSequence::Cleanup() {
    Visualizer().ShowBricks(_lumoLightBricks, 0);
    if (_lumoBrickManagerControl) _lumoBrickManagerControl->Cleanup();
    std::exchange(_mainSequence, nullptr).Kill();
}

} // namespace QudaPlatform
