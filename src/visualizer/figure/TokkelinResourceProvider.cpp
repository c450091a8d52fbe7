/*
 * Supplies what the figure animation needs: the rig, the particles, the clip collections, the
 * settings and two sounds. It also decides whether a step can be animated, and draws random clips
 * from a collection. Each request for a rig or particles creates a new instance, and a missing
 * asset is logged and gives null or default settings.
 */
#include "visualizer/figure/TokkelinResourceProvider.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "scene/RenderConstants.h"
#include "scene/SceneBrickExtensions.h"
#include "services/audio/IAudioManager.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/figure/FigureAssets.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"
#include <numeric>

namespace QudaPlatform {
namespace {

const ObjectTemplate* FindRig() {
    const ObjectTemplate* rig = ObjectTemplate::Find(FigureAssets::RIG);
    if (!rig) Log::Error(std::string("Tokkelin Animation Rig prefab not found at path: ") + FigureAssets::RIG);
    return rig;
}

} // namespace

AnimationClip* AnimationCollection::GetRandomClip() {
    if (AnimationClips.empty()) {
        Log::Warning("AnimationCollection is empty, returning null.");
        return nullptr;
    }
    // Once the queue is used up, it is refilled with all indices in a new shuffled order, so each
    // clip plays once per round. With three clips the draws may go 2, 0, 1 and then 1, 2, 0: a
    // clip can repeat where two rounds meet.
    if (_animationClipIndices.empty()) {
        _animationClipIndices.resize(AnimationClips.size());
        std::iota(_animationClipIndices.begin(), _animationClipIndices.end(), 0);
        Random::Shared().Shuffle(_animationClipIndices);
    }
    const size_t index = _animationClipIndices.front();
    _animationClipIndices.pop_front();
    // The queued indices outlast the call, so AnimationClips must not shrink while some of them
    // are left.
    return AnimationClips[index];
}

StaticResourceProvider::StaticResourceProvider(IAudioManager* audioManager) { AudioManager = audioManager; }

bool StaticResourceProvider::IsTokkelCompleted(const ZemoraStep* step, SceneBrickList& bricks) {
    // Cleared before the checks, so that a false result leaves no bricks from an earlier call.
    bricks.clear();
    const auto& miscData = Require(step).MiscData();
    if (!miscData || !miscData->tokkelAnimationData || miscData->tokkelAnimationData->empty()) return false;
    const SharedSceneBrickList& activeBricks = step->MainView->ActiveBricks;
    // A step without a hip brick is turned down quietly; after this, ValidateFigure and FindRig
    // log what is missing.
    if (!TokkelinAnimationUtility::GetHipSceneBrick(activeBricks)) return false;
    if (!TokkelinAnimationUtility::ValidateFigure(activeBricks) || !FindRig()) return false;
    bricks = activeBricks.ToVector();
    return true;
}

SceneObject* StaticResourceProvider::GetTokkelinAnimationRig() {
    const ObjectTemplate* found = FindRig();
    if (!found) return nullptr;
    SceneObject* rig = found->Instantiate();
    rig->Name = "Tokkel Animation Rig";
    return rig;
}

SceneObject* StaticResourceProvider::GetTokkelinAnimationParticles() {
    const ObjectTemplate* found = ObjectTemplate::Find(FigureAssets::PARTICLES);
    if (!found) {
        Log::Error("Tokkelin Animation Particles prefab not found.");
        return nullptr;
    }
    SceneObject* particles = found->Instantiate();
    particles->Name = "Tokkel Animation Particles";
    SetRenderingLayer(particles, RenderConstants::SIMPLE_TRANSPARENT_LAYER);
    return particles;
}

Ref<AnimationCollection> StaticResourceProvider::LoadCollection(const std::string& path) {
    // A failed load gives null, which GetFilteredCollection passes on and the animation behaviour
    // takes as a sign to swap no clip.
    const auto collection = Resources::Load<AnimationCollectionAsset>(path);
    if (collection)
        _collections.insert(collection);
    else
        Log::Error("Idle Break Up Collection not found at path: " + path);
    return collection;
}

Ref<AnimationCollection> StaticResourceProvider::GetWaveCollection() { return LoadCollection(FigureAssets::WAVES); }
Ref<AnimationCollection> StaticResourceProvider::GetIdleBreakUpCollection() {
    return LoadCollection(FigureAssets::IDLE_BREAK_UPS);
}
Ref<AnimationCollection> StaticResourceProvider::GetStartOnAHighCollection() {
    return LoadCollection(FigureAssets::CELEBRATIONS);
}

TokkelAnimation::Settings StaticResourceProvider::GetTokkelinSettings() {
    // Loaded once and then kept. After a failed load the pointer stays null, so the next call
    // tries again.
    if (!_settingsAsset) _settingsAsset = Resources::Load<TokkelAnimation::SettingsAsset>(FigureAssets::SETTINGS);
    if (_settingsAsset) return _settingsAsset->Settings;
    Log::Error(std::string("Tokkelin Settings Asset not found at path: ") + FigureAssets::SETTINGS);
    return {};
}

Ref<AudioClip> StaticResourceProvider::GetCelebrationAudioClip() {
    return GetTokkelinSettings().Audio.CelebrationAudioClip;
}
Ref<AudioClip> StaticResourceProvider::GetExplosionAudioClip() {
    return GetTokkelinSettings().Audio.ExplosionAudioClip;
}

} // namespace QudaPlatform
