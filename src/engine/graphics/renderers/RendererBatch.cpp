#include "engine/graphics/renderers/RendererBatch.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/WorldPoseChanges.h"

#include <epoxy/gl.h>

namespace Engine {
namespace {

bool ById(const Renderer* a, const Renderer* b) { return a->InstanceId() < b->InstanceId(); }

} // namespace

const std::vector<Ref<Material>>& RendererBatch::Materials() const {
    return Require(_members->empty() ? nullptr : _members->front()).SharedMaterials();
}

RendererBatch::MemberList& RendererBatch::EditMembers() {
    // Lists of draws that still hold the present members keep them as they are.
    if (_members.use_count() > 1) _members = std::make_shared<MemberList>(*_members);
    _isBoundsOutdated = true;
    return const_cast<MemberList&>(*_members);
}

void RendererBatch::Add(Renderer& renderer) {
    MemberList& members = EditMembers();
    const auto at = std::ranges::upper_bound(members, &renderer, ById);
    const auto index = static_cast<size_t>(at - members.begin());
    members.insert(at, &renderer);
    _poses.insert(_poses.begin() + static_cast<ptrdiff_t>(index), renderer.ObjectToWorld());
    _poseStamps.insert(_poseStamps.begin() + static_cast<ptrdiff_t>(index), renderer.GetTransform()->ChangeStamp());
    _isMirrored.insert(_isMirrored.begin() + static_cast<ptrdiff_t>(index), Graphics::IsMirroring(_poses[index]));
    _bounds.insert(_bounds.begin() + static_cast<ptrdiff_t>(index), BoundsAt(_poses[index]));
    _firstUnsent = std::min(_firstUnsent, index);
    _unsentEnd = members.size();
}

void RendererBatch::Remove(Renderer& renderer) {
    MemberList& members = EditMembers();
    const auto at = std::ranges::lower_bound(members, &renderer, ById);
    if (at == members.end() || *at != &renderer) return;
    const auto index = at - members.begin();
    members.erase(at);
    _poses.erase(_poses.begin() + index);
    _poseStamps.erase(_poseStamps.begin() + index);
    _isMirrored.erase(_isMirrored.begin() + index);
    _bounds.erase(_bounds.begin() + index);
    _firstUnsent = std::min(_firstUnsent, static_cast<size_t>(index));
    _unsentEnd = members.size();
}

void RendererBatch::ReadPoses() {
    // No pose can have changed since.
    if (_posesReadAt == WorldPoseChanges()) return;
    const MemberList& members = *_members;
    for (size_t i = 0; i < members.size(); ++i) {
        const Transform& transform = *members[i]->GetTransform();
        const uint64_t stamp = transform.ChangeStamp();
        if (stamp == _poseStamps[i]) continue;
        _poseStamps[i] = stamp;
        _poses[i] = members[i]->ObjectToWorld();
        _isMirrored[i] = Graphics::IsMirroring(_poses[i]);
        _bounds[i] = BoundsAt(_poses[i]);
        _firstUnsent = std::min(_firstUnsent, i);
        _unsentEnd = std::max(_unsentEnd, i + 1);
        _isBoundsOutdated = true;
    }
    _posesReadAt = WorldPoseChanges();
}

const Bounds& RendererBatch::WorldBounds() {
    ReadPoses();
    if (_boundsMeshVersion != _key.Geometry->Version()) {
        for (size_t i = 0; i < _bounds.size(); ++i) _bounds[i] = BoundsAt(_poses[i]);
        _boundsMeshVersion = _key.Geometry->Version();
        _isBoundsOutdated = true;
    }
    if (_isBoundsOutdated) {
        // Corners rather than a growing box, whose rounding would depend on the order of the members.
        Vector3 min = Vector3::One * std::numeric_limits<float>::infinity();
        Vector3 max = -min;
        for (const Bounds& bounds : _bounds) {
            min = Vector3::Min(min, bounds.Min());
            max = Vector3::Max(max, bounds.Max());
        }
        _worldBounds = _members->empty() ? Bounds() : Bounds::FromMinMax(min, max);
        _isBoundsOutdated = false;
    }
    return _worldBounds;
}

std::span<const Bounds> RendererBatch::MemberBounds() {
    WorldBounds();
    return _bounds;
}

std::span<const Matrix4x4> RendererBatch::Poses() {
    ReadPoses();
    return _poses;
}

void RendererBatch::Upload() {
    const GLuint buffer = _poseBuffer.Acquire();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (_bufferCapacity < _poses.size()) {
        // Room to grow, so that a step that adds a brick or two does not make the buffer anew.
        _bufferCapacity = _poses.size() + _poses.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity * sizeof(Matrix4x4)), nullptr,
                     GL_DYNAMIC_DRAW);
        _firstUnsent = 0;
        _unsentEnd = _poses.size();
    }
    if (_firstUnsent < _unsentEnd)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_firstUnsent * sizeof(Matrix4x4)),
                        static_cast<GLsizeiptr>((_unsentEnd - _firstUnsent) * sizeof(Matrix4x4)),
                        _poses[_firstUnsent].Data());
    _firstUnsent = _poses.size();
    _unsentEnd = 0;
}

void RendererBatch::Draw(int subMesh, const Material& material, int pass) {
    if (_members->empty()) return;
    ReadPoses();
    Upload();
    const SubMesh range = _key.Geometry->GetSubMesh(subMesh);
    for (size_t first = 0; first < _poses.size();) {
        size_t end = first + 1;
        while (end < _poses.size() && _isMirrored[end] == _isMirrored[first]) ++end;
        Graphics::DrawMeshInstances(
            *_key.Geometry, range,
            {_poseBuffer.Acquire(), static_cast<int>(first), static_cast<int>(end - first), _isMirrored[first]},
            material, pass);
        first = end;
    }
}

} // namespace Engine
