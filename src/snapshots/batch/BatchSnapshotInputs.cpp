#include "snapshots/batch/BatchSnapshotInputs.h"

#include "engine/graphics/Light.h"
#include "engine/graphics/renderers/Renderer.h"
#include "rendering/TRPCamera.h"
#include "scene/SceneBrick.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

std::uint64_t Identity(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

bool AreSame(Quaternion first, Quaternion second) {
    return first.x == second.x && first.y == second.y && first.z == second.z && first.w == second.w;
}

} // namespace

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

class BatchSnapshotInputs::Comparer {
public:
    explicit Comparer(const BatchSnapshotInputs& inputs) : _inputs(inputs), _holds(inputs._isComplete) {}

    bool Holds() const {
        return _holds && _number == _inputs._numbers.size() && _identity == _inputs._identities.size();
    }
    bool IsDone() const { return !_holds; }
    void Incomplete() { _holds = false; }
    void Number(float value) {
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

template <class Sink>
void BatchSnapshotInputs::Read(const BatchBrickEntries& entries, const TRPCamera& camera, Sink& sink) {
    const auto pose = [&](const Transform& transform) {
        const Vector3 position = transform.LocalPosition();
        const Quaternion rotation = transform.LocalRotation();
        const Vector3 scale = transform.LocalScale();
        for (const float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                                  scale.x, scale.y, scale.z})
            sink.Number(value);
    };

    if (camera.ShadowStrength > Math::EPSILON) sink.Incomplete();
    const Transform& place = *camera.GetTransform();
    for (const Light* light : camera.GetComponentsInChildren<Light>(true)) {
        const Color color = light->FinalColor();
        for (const float value : {light->IsActiveAndEnabled() ? 1.0f : 0.0f, static_cast<float>(light->Kind), color.r,
                                  color.g, color.b, color.a, light->Range, light->SpotAngle})
            sink.Number(value);
        for (const Transform* holder = light->GetTransform(); holder && holder != &place; holder = holder->Parent())
            pose(*holder);
    }
    // The picture puts the camera in the world's origin, and what holds it decides how exactly.
    for (const Transform* holder = place.Parent(); holder; holder = holder->Parent()) pose(*holder);

    const Transform* holders = nullptr;
    for (const auto& entry : entries) {
        for (const Handle<SceneBrick>& handle : entry->Bricks) {
            if (sink.IsDone()) return;
            const SceneBrick* brick = handle.Get();
            if (!brick) continue;
            const Transform& brickPlace = *brick->GetTransform();
            // World poses follow from the local ones, which cost nothing to work out, and a model's bricks share
            // their holders.
            if (brickPlace.Parent() != holders) {
                holders = brickPlace.Parent();
                sink.Identity(QudaPlatform::Identity(holders));
                for (const Transform* holder = holders; holder; holder = holder->Parent()) pose(*holder);
            }
            pose(brickPlace);
            for (const RendererHandles* renderers : {&brick->Renderers, &brick->TransparentRenderers}) {
                for (const Handle<Renderer>& rendererHandle : *renderers) {
                    Renderer* renderer = rendererHandle.Get();
                    if (!renderer) continue;
                    for (const Transform* part = renderer->GetTransform(); part && part != &brickPlace;
                         part = part->Parent())
                        pose(*part);
                    if (!renderer->PropertyBlock.IsEmpty()) sink.Incomplete();
                    const Mesh* mesh = renderer->CurrentMesh();
                    sink.Identity(QudaPlatform::Identity(renderer));
                    sink.Identity(renderer->IsActiveAndEnabled() ? 1 : 0);
                    sink.Identity(QudaPlatform::Identity(mesh));
                    sink.Identity(mesh ? mesh->Version() : 0);
                    sink.Identity(renderer->SharedMaterials().size());
                    for (const Ref<Material>& material : renderer->SharedMaterials()) {
                        const Material* seen = brick->MaterialWithoutMarks(material.Get());
                        sink.Identity(QudaPlatform::Identity(seen));
                        sink.Identity(seen ? seen->Version() : 0);
                    }
                }
            }
        }
    }
}

BatchSnapshotInputs BatchSnapshotInputs::Of(const BatchBrickEntries& entries, const TRPCamera& camera) {
    BatchSnapshotInputs inputs;
    Recorder recorder(inputs);
    Read(entries, camera, recorder);
    return inputs;
}

bool BatchSnapshotInputs::Hold(const BatchBrickEntries& entries, const TRPCamera& camera) const {
    Comparer comparer(*this);
    Read(entries, camera, comparer);
    return comparer.Holds();
}

bool BatchSnapshotInputs::AreSameEntries(const BatchBrickEntries& first, const BatchBrickEntries& second) {
    return std::ranges::equal(first, second, [](const auto& one, const auto& other) {
        const auto view = [](const BatchBrickEntry& entry) {
            return entry.GroupEntry ? entry.GroupEntry->ViewInfo.Get() : nullptr;
        };
        return one->Bricks == other->Bricks && one->Count == other->Count && one->GroupType == other->GroupType &&
               view(*one) == view(*other) && AreSame(one->CurrentRotation, other->CurrentRotation);
    });
}

} // namespace QudaPlatform
