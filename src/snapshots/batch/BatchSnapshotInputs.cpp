/*
 * Tells whether a batch picture drawn earlier is still what would be drawn now. One traversal
 * reads the camera, bricks, renderers and materials into a sink: a Recorder stores the values, and
 * a Comparer checks them against the stored ones in the same order, so recording and comparing
 * cannot drift apart. After drawing, Watch notes change counters, versions and holder poses, from
 * which Hold can answer without visiting each renderer. When that shortcut cannot confirm the
 * inputs, Hold compares in full, so a change that was undone can still match.
 */
#include "snapshots/batch/BatchSnapshotInputs.h"

#include <unordered_set>

#include "engine/graphics/Light.h"
#include "engine/graphics/renderers/Renderer.h"
#include "rendering/TRPCamera.h"
#include "scene/SceneBrick.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

// The address as a number, so that objects can share one list with versions and counts.
std::uint64_t Identity(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

// Three numbers for position, four for rotation and three for scale, always in this order, so that
// poses compare element by element.
std::array<float, 10> Pose(const Transform& transform) {
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 scale = transform.LocalScale();
    return {position.x, position.y, position.z, rotation.x, rotation.y,
            rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
}

// Exact, with no tolerance. A quaternion and its negative turn alike but count as different here,
// which errs towards a new picture.
bool AreSame(Quaternion first, Quaternion second) {
    return first.x == second.x && first.y == second.y && first.z == second.z && first.w == second.w;
}

} // namespace

// The sink that stores what it is given. It is never done, so even incomplete inputs are read to
// the end.
class BatchSnapshotInputs::Recorder {
public:
    explicit Recorder(BatchSnapshotInputs& inputs) : _inputs(inputs) {}

    bool IsDone() const { return false; }
    void Incomplete() { _inputs._isComplete = false; }
    void Number(float value) { _inputs._numbers.push_back(value); }
    void Identity(std::uint64_t value) { _inputs._identities.push_back(value); }

private:
    BatchSnapshotInputs& _inputs;
};

// The sink that checks values and stores none of them. Incomplete inputs start out as a mismatch,
// so the read stops at the first brick.
class BatchSnapshotInputs::Comparer {
public:
    explicit Comparer(const BatchSnapshotInputs& inputs) : _inputs(inputs), _holds(inputs._isComplete) {}

    bool Holds() const {
        // The counts must agree as well: if 40 numbers are stored and a read gives only the first
        // 30, each of them matches, yet something is gone.
        return _holds && _number == _inputs._numbers.size() && _identity == _inputs._identities.size();
    }
    /// Whether the numbers so far are the first `numbers`.
    bool HoldsUpTo(std::size_t numbers) const { return _holds && _number == numbers && _identity == 0; }
    bool IsDone() const { return !_holds; }
    void Incomplete() { _holds = false; }
    void Number(float value) {
        // The range test comes first, so a read longer than the record fails instead of running
        // past its end. Once false, the result stays false.
        _holds &= _number < _inputs._numbers.size() && _inputs._numbers[_number] == value;
        ++_number;
    }
    void Identity(std::uint64_t value) {
        _holds &= _identity < _inputs._identities.size() && _inputs._identities[_identity] == value;
        ++_identity;
    }

private:
    const BatchSnapshotInputs& _inputs;
    bool _holds;
    std::size_t _number = 0;
    std::size_t _identity = 0;
};

// Reads the lights and the transforms that place them. The camera's own local pose is left out,
// since the picture sets the camera's place itself.
template <class Sink>
void BatchSnapshotInputs::ReadCamera(const TRPCamera& camera, Sink& sink) {
    const auto pose = [&](const Transform& transform) {
        for (const float value : Pose(transform)) sink.Number(value);
    };
    if (camera.ShadowStrength > Math::EPSILON) sink.Incomplete();
    const Transform& place = *camera.GetTransform();
    for (const Light* light : camera.GetComponentsInChildren<Light>(true)) {
        const Color color = light->FinalColor();
        // Eight numbers for each light, the first of which is 0 for a light that is off. A light
        // directly below the camera adds its own pose, 18 numbers in all; one on the camera's own
        // object adds only the eight.
        for (const float value : {light->IsActiveAndEnabled() ? 1.0f : 0.0f, static_cast<float>(light->Kind), color.r,
                                  color.g, color.b, color.a, light->Range, light->SpotAngle})
            sink.Number(value);
        for (const Transform* holder = light->GetTransform(); holder && holder != &place; holder = holder->Parent())
            pose(*holder);
    }
    // The picture puts the camera in the world's origin, and what holds it decides how exactly.
    for (const Transform* holder = place.Parent(); holder; holder = holder->Parent()) pose(*holder);
}

template <class Sink>
void BatchSnapshotInputs::Read(const BatchBrickEntries& entries, const TRPCamera& camera, Sink& sink) {
    const auto pose = [&](const Transform& transform) {
        for (const float value : Pose(transform)) sink.Number(value);
    };

    // The camera comes first, so its numbers form the front of the record and can be compared on
    // their own.
    ReadCamera(camera, sink);
    // Null at the start, so leading bricks without a parent add no holder.
    const Transform* holders = nullptr;
    for (const auto& entry : entries) {
        for (const Handle<SceneBrick>& handle : entry->Bricks) {
            // Lets a Comparer give up between bricks once it has met a difference.
            if (sink.IsDone()) return;
            const SceneBrick* brick = handle.Get();
            // A destroyed brick adds nothing. If it was there when the inputs were recorded, its
            // missing pose makes the comparison fail.
            if (!brick) continue;
            const Transform& brickPlace = *brick->GetTransform();
            // World poses follow from the local ones, which cost nothing to work out, and a model's bricks share
            // their holders.
            if (brickPlace.Parent() != holders) {
                holders = brickPlace.Parent();
                // For bricks with parents A, A, B, A the holders are written three times, as only
                // the previous parent is remembered.
                sink.Identity(QudaPlatform::Identity(holders));
                for (const Transform* holder = holders; holder; holder = holder->Parent()) pose(*holder);
            }
            pose(brickPlace);
            for (const RendererHandles* renderers : {&brick->Renderers, &brick->TransparentRenderers}) {
                for (const Handle<Renderer>& rendererHandle : *renderers) {
                    Renderer* renderer = rendererHandle.Get();
                    if (!renderer) continue;
                    // Stops below the brick, whose pose is already written. For a renderer that is
                    // not under the brick, it runs up to the root.
                    for (const Transform* part = renderer->GetTransform(); part && part != &brickPlace;
                         part = part->Parent())
                        pose(*part);
                    if (!renderer->PropertyBlock.IsEmpty()) sink.Incomplete();
                    const Mesh* mesh = renderer->CurrentMesh();
                    sink.Identity(QudaPlatform::Identity(renderer));
                    sink.Identity(renderer->IsActiveAndEnabled() ? 1 : 0);
                    sink.Identity(QudaPlatform::Identity(mesh));
                    // The address alone would miss a mesh that was changed in place.
                    sink.Identity(mesh ? mesh->Version() : 0);
                    // The count marks where this renderer's materials end. An empty slot still
                    // writes two zeros, so it keeps its position.
                    sink.Identity(renderer->SharedMaterials().size());
                    for (const Ref<Material>& material : renderer->SharedMaterials()) {
                        const Material* seen = material ? &material->SeenAs() : nullptr;
                        sink.Identity(QudaPlatform::Identity(seen));
                        sink.Identity(seen ? seen->Version() : 0);
                    }
                }
            }
        }
    }
}

// Reads the camera twice: once alone to count its numbers, then again as the front of the full
// read. The first numbers are cleared so that they are not stored twice; the identities need no
// clearing, as the camera writes none. If the camera gives 18 numbers, the bricks' numbers start
// at index 18.
BatchSnapshotInputs BatchSnapshotInputs::Of(const BatchBrickEntries& entries, const TRPCamera& camera) {
    BatchSnapshotInputs inputs;
    Recorder recorder(inputs);
    ReadCamera(camera, recorder);
    inputs._cameraNumbers = inputs._numbers.size();
    inputs._numbers.clear();
    Read(entries, camera, recorder);
    return inputs;
}

bool BatchSnapshotInputs::Hold(const BatchBrickEntries& entries, const TRPCamera& camera) const {
    // The quick check never looks at the entries, so it relies on their being the ones that were
    // watched. A false from it is not final and leads to the full comparison.
    if (IsUnchanged(camera)) return true;
    Comparer comparer(*this);
    Read(entries, camera, comparer);
    return comparer.Holds();
}

void BatchSnapshotInputs::Watch(const BatchBrickEntries& entries, const TRPCamera& camera) {
    // Cleared first, so that Hold below compares in full instead of trusting an older watch.
    _watched.reset();
    // The counters are taken before the bricks are read, so that a change after this point counts
    // as new.
    Watched watched{Transform::MarkChanges(), MeshFilter::MeshChanges(), MaterialPropertyBlock::Additions()};
    if (!Hold(entries, camera)) {
        // With this false every later comparison fails, and with nothing watched the quick check
        // fails too.
        _isComplete = false;
        return;
    }

    // Keeps a holder, mesh or material that several bricks share from being watched more than
    // once.
    std::unordered_set<const void*> known;
    for (const auto& entry : entries) {
        for (const Handle<SceneBrick>& handle : entry->Bricks) {
            const SceneBrick* brick = handle.Get();
            if (!brick) continue;
            const Transform& brickPlace = *brick->GetTransform();
            watched.Bricks.emplace_back(&brickPlace);
            if (const Transform* holder = brickPlace.Parent(); holder && known.insert(holder).second) {
                Watched::Holder& watchedHolder =
                    watched.Holders.emplace_back(holder, holder->GetSceneObject()->ActiveInHierarchy());
                for (const Transform* above = holder; above; above = above->Parent())
                    watchedHolder.Poses.emplace_back(above, Pose(*above));
            }
            for (const RendererHandles* renderers : {&brick->Renderers, &brick->TransparentRenderers}) {
                for (Renderer* renderer : *renderers) {
                    if (!renderer) continue;
                    // What another kind of renderer draws, such as a skinned mesh that follows its bones, may change
                    // without a change below the brick.
                    if (typeid(*renderer) != typeid(MeshRenderer) || !renderer->GetTransform()->IsChildOf(&brickPlace))
                        return;
                    if (const Mesh* mesh = renderer->CurrentMesh(); mesh && known.insert(mesh).second)
                        watched.Meshes.emplace_back(mesh, mesh->Version());
                    for (const Ref<Material>& material : renderer->SharedMaterials())
                        if (const Material* seen = material ? &material->SeenAs() : nullptr;
                            seen && known.insert(seen).second)
                            watched.Materials.emplace_back(seen, seen->Version());
                }
            }
        }
    }
    // Set only once everything could be watched. The early return above leaves it empty, and Hold
    // then compares in full each time.
    _watched = std::move(watched);
}

// True is certain, but false only means that something may have changed: the two counters are not
// tied to these bricks, so a change elsewhere can move them.
bool BatchSnapshotInputs::IsUnchanged(const TRPCamera& camera) const {
    if (!_watched || MeshFilter::MeshChanges() != _watched->MeshChanges ||
        MaterialPropertyBlock::Additions() != _watched->BlockAdditions)
        return false;
    const auto isSame = [](const auto& asset) { return asset.first && asset.first->Version() == asset.second; };
    if (!std::ranges::all_of(_watched->Meshes, isSame) || !std::ranges::all_of(_watched->Materials, isSame))
        return false;
    // Follows today's chain of parents beside the recorded one, link by link.
    for (const Watched::Holder& holder : _watched->Holders) {
        const Transform* transform = holder.Transform.Get();
        if (!transform || transform->GetSceneObject()->ActiveInHierarchy() != holder.IsActive) return false;
        for (const auto& [recorded, pose] : holder.Poses) {
            // The address is compared first, so a chain that has become shorter ends here before a
            // null transform is read.
            if (transform != recorded || Pose(*transform) != pose) return false;
            transform = transform->Parent();
        }
        // A transform left over means that the chain has gained a parent at its top.
        if (transform) return false;
    }
    // A brick that goes elsewhere or is destroyed has a new parent, or none.
    for (const Handle<const Transform>& brick : _watched->Bricks)
        if (!brick || brick->HasChangedBelowSince(_watched->Mark)) return false;
    // The camera's lights are not watched, so they are read again at each check. Only the front of
    // the record is compared, where Holds() would fail for want of the bricks' numbers.
    Comparer comparer(*this);
    ReadCamera(camera, comparer);
    return comparer.HoldsUpTo(_cameraNumbers);
}

bool BatchSnapshotInputs::AreSameEntries(const BatchBrickEntries& first, const BatchBrickEntries& second) {
    // Lists of different lengths are unequal, and two empty ones are equal.
    return std::ranges::equal(first, second, [](const auto& one, const auto& other) {
        const auto view = [](const BatchBrickEntry& entry) {
            // An entry without a group entry matches one whose group has no view, as both give
            // null.
            return entry.GroupEntry ? entry.GroupEntry->ViewInfo.Get() : nullptr;
        };
        // Ids are left out: each entry gets a new one by default, so two lists made from the same
        // bricks would otherwise differ.
        return one->Bricks == other->Bricks && one->Count == other->Count && one->GroupType == other->GroupType &&
               view(*one) == view(*other) && AreSame(one->CurrentRotation, other->CurrentRotation);
    });
}

} // namespace QudaPlatform
