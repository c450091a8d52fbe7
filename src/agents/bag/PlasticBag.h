#pragma once

#include "agents/bag/BagBrickMovement.h"
#include "engine/graphics/RenderTexture.h"
#include "scene/SceneBrick.h"

namespace Engine {
class Animator;
class Collider;
} // namespace Engine

namespace QudaPlatform {

class IAudioManager;

/// A numbered bag in the scene, with some of its bricks jiggling inside until it bursts. It is used once.
class PlasticBag final : public Component {
public:
    static constexpr int MAX_BRICKS = 100;

    /// The bricks are about to fly.
    Event<> RequestBagPerspectiveSetup;

    /// An empty bag at the origin, facing a camera that looks along +z.
    static PlasticBag* Create();

    void SetAudioManager(IAudioManager* audioManager);
    /// Gives true once the opening has ended, and false when the bag is cleaned up first.
    Task<bool> Show(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos);
    /// Starts the opening; a second call cuts it short.
    void Proceed();
    Bounds GetBounds() const;
    /// The rarest colours first.
    const SceneBrickList& Bricks() const { return _sceneBricks; }
    void CleanUpDynamicResources();

private:
    void OnDestroy() override { CleanUpDynamicResources(); }
    void CreateBricks(const std::vector<BrickInfo>& brickInfos);
    void KeepRarestColors();
    void Scramble();
    Routine Open();
    void Complete(bool hasOpened);

    BagBrickMovementData _movementData;
    Handle<Collider> _collider;
    Handle<Transform> _brickRootTransform;
    Handle<Renderer> _renderer;
    Handle<Animator> _animator;
    Handle<SceneObject> _openingEffect;
    Handle<IAudioManager> _audioManager;

    Ref<RenderTexture> _bagTexture;
    Ref<Material> _bagMaterial;
    SceneBrickList _sceneBricks;
    std::optional<TaskCompletionSource<bool>> _completionSource;
    Routine _explosionRoutine;
};

} // namespace QudaPlatform
