/*
 * Fills a bag with real bricks and bursts it on request. `Show` builds the printed film and the
 * bricks, thins them out by colour, scatters them and hands back a task; `Proceed` then runs the
 * opening, or cuts it short, and settles that task with true. Cleaning up settles a waiting task
 * with false, so whoever awaits it is released on either path. The brick list is the shared state:
 * each stage of `Show` may shorten it, and the opening expects a movement component on whatever is
 * left.
 */
#include "agents/bag/PlasticBag.h"

#include "agents/bag/BagTextureFactory.h"
#include "agents/bag/PlasticBagArtwork.h"
#include "content/configuration/Constants.h"
#include "content/materials/MaterialExtensions.h"
#include "engine/async/Wait.h"
#include "engine/physics/Collider.h"
#include "engine/text/Format.h"
#include "framework/helpers/BoundsHelpers.h"
#include "instructions/model/Bag.h"
#include "instructions/model/Brick.h"
#include "rendering/VisibilityManager.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/RenderConstants.h"
#include "scene/SceneBrickFactory.h"
#include "scene/generator/CompoundEntityTracker.h"
#include "services/audio/IAudioManager.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

// Equals the last key of the swell clip and the start of the pop in the tap sound, both in
// PlasticBagArtwork, so the three have to change together.
constexpr float SWELL_SECONDS = 0.4f;
// Counted from the burst, so an opening that is not cut short settles its task after 0.4 + 1.5 =
// 1.9 seconds.
constexpr float FLIGHT_SECONDS = 1.5f;
/// Each brick lies behind the one before, from here on, so none cuts through another for an orthographic camera.
constexpr float FIRST_DEPTH = 50;
// Signs of the offset from the centre of the bag, as x and y.
constexpr std::array<Vector2, 4> QUARTERS{{{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}};

// The bricks are created with a pointer to this one bag, so it has static storage and its address
// stays valid.
const MekLib::Bag NUMBERED_BAG;

Bounds BoxOf(const SceneBrick& brick) { return Utils::GetAABounds<Renderer>(brick.GetSceneObject()); }

/// The draft stays loaded, since the model is built of it too.
void Discard(SceneBrick* brick) {
    if (!brick) return;
    // Undoes the `Register` call in `CreateBricks`, which used the same draft as its key.
    CompoundEntityTracker::Instance().Remove(brick->Draft);
    brick->GetSceneObject()->SetActive(false);
    TavoDestroy(brick->GetSceneObject(), false);
}

/// Turns the brick at random, with its broad side towards the camera, and gives its longest side.
float Tumble(const SceneBrick& brick) {
    Transform& transform = *brick.GetTransform();
    // Taken before any turn. Spinning about the centre of this box, not about the pivot, keeps the
    // brick where it is.
    const Bounds box = BoxOf(brick);
    transform.RotateAround(box.Center, Vector3::Forward, Random::Range(0.0f, 360.0f));
    const float flip = Random::Value() > 0.5f ? 180 : 0;
    transform.RotateAround(box.Center, Vector3::Right, flip + Random::Range(-10.0f, 10.0f));
    // Half sizes of 2, 1 and 0.5 already show the broad side, since 0.5 is the smallest. With 2,
    // 0.5 and 1 the depth exceeds the smaller of the other two, so the brick gets a further
    // quarter turn and is measured again.
    if (box.Extents.z <= Math::Min(box.Extents.x, box.Extents.y)) return box.Size().MaxComponent();
    transform.Rotate(Vector3::Right, 90);
    return BoxOf(brick).Size().MaxComponent();
}

// Aims for a random point in one quarter of the bag, then clamps it so that the brick's box stays
// inside. For a bag at the origin, 16.8 wide, `reach` is 4.2 and the left quarters give targets
// from -8.4 to 0; a brick 4 wide is then held between -6.4 and 6.4. This needs a brick no larger
// than the bag, which `Scramble` checks first.
void Place(const SceneBrick& brick, const Bounds& bag, Vector2 quarter, float depth) {
    const Bounds box = BoxOf(brick);
    Vector3 position = brick.GetTransform()->Position().WithZ(depth);
    for (const int axis : {0, 1}) {
        const float reach = bag.Extents[axis] / 2;
        const float target = bag.Center[axis] + quarter[axis] * reach + Random::Range(-reach, reach);
        // Moves by the distance between the target and the box centre, because the pivot need not
        // lie in the middle of the brick.
        position[axis] +=
            Math::Clamp(target, bag.Min()[axis] + box.Extents[axis], bag.Max()[axis] - box.Extents[axis]) -
            box.Center[axis];
    }
    brick.GetTransform()->SetPosition(position);
}

} // namespace

PlasticBag* PlasticBag::Create() {
    SceneObject* root = SceneObject::Create("PlasticBag");
    Transform* transform = root->GetTransform();
    // The visible side of the mesh faces +z, so half a turn brings it towards the camera.
    transform->SetEulerAngles({0, 180, 0});
    PlasticBag* bag = root->AddComponent<PlasticBag>();

    BoxCollider* collider = root->AddComponent<BoxCollider>();
    collider->Size = PlasticBagArtwork::INSIDE;
    collider->IsTrigger = true;
    bag->_collider = collider;
    bag->_brickRootTransform = SceneObject::Create("Bricks", transform)->GetTransform();
    // The swell clip finds this child by the name "Film"; renaming it here alone would leave the
    // clip without a target.
    bag->_renderer =
        MeshRenderer::AddTo(*SceneObject::Create("Film", transform), PlasticBagArtwork::CreateMesh(), nullptr);
    bag->_renderer->CastShadows = false;
    bag->_animator = root->AddComponent<Animator>();
    bag->_animator->SetController(PlasticBagArtwork::CreateAnimations());
    bag->_openingEffect = SceneObject::Create("OpeningEffect", transform);
    // The burst plays on activation, so the object has to stay inactive until `Open` wants it.
    bag->_openingEffect->SetActive(false);
    PlasticBagArtwork::BuildOpeningEffect(*bag->_openingEffect);
    return bag;
}

void PlasticBag::SetAudioManager(IAudioManager* audioManager) { _audioManager = audioManager; }

Bounds PlasticBag::GetBounds() const { return _collider->WorldBounds(); }

Task<bool> PlasticBag::Show(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos) {
    // Also settles the task of an earlier `Show` with false, before a new one takes its place.
    CleanUpDynamicResources();
    // Leaves an empty routine behind, so the next `Proceed` counts as the first.
    std::exchange(_explosionRoutine, {}).Stop();

    _bagTexture = BagTextureFactory::Create(number, isTransparent);
    _bagMaterial = Make<Material>(PlasticBagArtwork::SHADER);
    _bagMaterial->SetTexture(Constants::SHADER_PAINT_MAP, _bagTexture);
    _renderer->SetSharedMaterial(_bagMaterial);
    _renderer->GetSceneObject()->SetLayer(RenderConstants::SIMPLE_TRANSPARENT_LAYER);
    VisibilityManager::SetBagVisible(true);

    CreateBricks(brickInfos);
    KeepRarestColors();
    Scramble();
    // Comes last, so that only bricks which survived both the colour limit and the size check get
    // a movement.
    for (SceneBrick* brick : _sceneBricks)
        brick->GetSceneObject()->AddComponent<BagBrickMovement>()->Setup(_movementData);
    return _completionSource.emplace().GetTask();
}

void PlasticBag::CreateBricks(const std::vector<BrickInfo>& brickInfos) {
    int index = 0;
    for (const BrickInfo& info : brickInfos) {
        if (IsStickerBrick(*info.Brick)) continue;
        // The number rises even when the factory then returns null, so names may skip a number but
        // do not repeat one.
        const std::string name = Format("{0}-{1}", info.Brick->Design.Id, index++);
        SceneBrick* brick =
            SceneBrickFactory::CreateBrick(info.Draft, info.Brick, _brickRootTransform, name, &NUMBERED_BAG);
        if (!brick) continue;
        CompoundEntityTracker::Instance().Register(brick->Draft, brick->GetSceneObject(), true, false);
        _sceneBricks.emplace_back(brick);
    }
}

// Groups the bricks by colour, puts the smallest groups first and cuts the list from the back, so
// common colours lose bricks before rare ones. With 3 red, 40 blue and 80 grey bricks the total is
// 123, and the limit of 100 removes 23 grey ones.
void PlasticBag::KeepRarestColors() {
    using Group = std::pair<Color, SceneBrickList>;
    std::vector<Group> groups;
    for (SceneBrick* brick : std::exchange(_sceneBricks, {})) {
        const Renderer* renderer = brick->GetComponentInChildren<Renderer>();
        // Without a material there is no colour to group by.
        if (!renderer || !renderer->SharedMaterial()) {
            Discard(brick);
            continue;
        }
        const Color color = GetMainColor(*renderer->SharedMaterial());
        const auto group = std::ranges::find(groups, color, &Group::first);
        (group == groups.end() ? groups.emplace_back(color, SceneBrickList{}) : *group).second.emplace_back(brick);
    }

    // Stable, so colours with equally many bricks stay in the order in which they first appeared.
    std::ranges::stable_sort(groups, {}, [](const Group& group) { return group.second.size(); });
    for (const Group& group : groups) Append(_sceneBricks, group.second);
    for (; Count(_sceneBricks) > MAX_BRICKS; _sceneBricks.pop_back()) Discard(_sceneBricks.back());
}

void PlasticBag::Scramble() {
    const Bounds bag = GetBounds();
    std::size_t placed = 0;
    float depth = FIRST_DEPTH;
    // Runs backwards, so that erasing a brick does not shift those still to be visited. The
    // commonest colours therefore get the smallest depths.
    for (int index = Count(_sceneBricks) - 1; index >= 0; --index) {
        SceneBrick* brick = _sceneBricks[index];
        const float longestSide = Tumble(*brick);
        if (longestSide > Math::Min(bag.Size().x, bag.Size().y)) {
            Discard(brick);
            _sceneBricks.erase(_sceneBricks.begin() + index);
            continue;
        }
        // Counts placed bricks only, so a discarded one does not leave its quarter short.
        Place(*brick, bag, QUARTERS[++placed % QUARTERS.size()], depth);
        // A first brick 4 long lies at 50 and the next one at 54.
        depth += longestSide;
    }
}

void PlasticBag::Proceed() {
    if (!_explosionRoutine) {
        _explosionRoutine = StartRoutine(Open());
        return;
    }
    // The stopped routine can no longer reach its own `Complete`, so the task is settled here.
    _explosionRoutine.Stop();
    Complete(true);
}

Routine PlasticBag::Open() {
    _animator->SetTrigger(PlasticBagArtwork::OPENING_TRIGGER);
    if (_audioManager) _audioManager->PlaySfx(PlasticBagArtwork::CreateTapSound());
    co_await Delay(SWELL_SECONDS);

    // Raised before the bricks explode, so that listeners can change the camera first.
    RequestBagPerspectiveSetup();
    for (SceneBrick* brick : _sceneBricks) brick->RequireComponent<BagBrickMovement>()->Explode();
    _openingEffect->SetLayerRecursively(RenderConstants::OPAQUE_LAYER);
    _openingEffect->SetActive(true);
    // The film vanishes in the same step in which the scraps appear.
    _renderer->SetEnabled(false);
    co_await Delay(FLIGHT_SECONDS);
    Complete(true);
}

void PlasticBag::Complete(bool hasOpened) {
    // The source leaves the member before its result is set, so a second call finds nothing to
    // settle, even one made by code that the result wakes.
    if (const auto source = std::exchange(_completionSource, std::nullopt)) source->TrySetResult(hasOpened);
}

// Runs before each `Show` and again on destruction, so it has to cope with members that were never
// filled or are already empty.
void PlasticBag::CleanUpDynamicResources() {
    if (_bagTexture) std::exchange(_bagTexture, nullptr)->Destroy();
    if (_bagMaterial) std::exchange(_bagMaterial, nullptr)->Destroy();
    if (_renderer) _renderer->SetSharedMaterial(nullptr);
    for (SceneBrick* brick : std::exchange(_sceneBricks, {})) Discard(brick);
    Complete(false);
}

} // namespace QudaPlatform
