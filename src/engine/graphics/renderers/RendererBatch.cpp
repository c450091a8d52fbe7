#include "engine/graphics/renderers/RendererBatch.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/WorldPoseChanges.h"

#include <epoxy/gl.h>

namespace Engine {
namespace {

bool ById(const Renderer* a, const Renderer* b) { return a->InstanceId() < b->InstanceId(); }

} // namespace

const std::vector<Ref<Material>>& RendererBatch::Materials() {
    Regroup();
    return Require(_members->empty() ? nullptr : _members->front()).SharedMaterials();
}

const std::shared_ptr<const RendererBatch::MemberList>& RendererBatch::Members() {
    Regroup();
    return _members;
}

RendererBatch::MemberList& RendererBatch::EditMembers() {
    // Lists of draws that still hold the present members keep them as they are.
    if (_members.use_count() > 1) _members = std::make_shared<MemberList>(*_members);
    _isBoundsOutdated = true;
    return const_cast<MemberList&>(*_members);
}

void RendererBatch::Add(Renderer& renderer) {
    // A member that left since the batch was last read and comes back takes its place again: a snapshot moves what it
    // shows to a layer of its own and back before the frame reads their batches.
    const size_t slot = renderer._batchSlot;
    if (std::exchange(renderer._hasLeftMember, false) && slot < _hasLeft.size() && _hasLeft[slot] &&
        (*_members)[slot] == &renderer) {
        _hasLeft[slot] = false;
        --_leavingCount;
        return;
    }
    renderer._batchSlot = _joining.size();
    renderer._isJoining = true;
    _joining.push_back(&renderer);
}

void RendererBatch::Remove(Renderer& renderer) {
    const size_t slot = renderer._batchSlot;
    if (!std::exchange(renderer._isJoining, false)) {
        _hasLeft[slot] = true;
        ++_leavingCount;
        renderer._hasLeftMember = true;
        return;
    }
    _joining[slot] = _joining.back();
    _joining[slot]->_batchSlot = slot;
    _joining.pop_back();
}

void RendererBatch::Regroup() {
    if (_joining.empty() && _leavingCount == 0) return;
    MemberList& members = EditMembers();
    size_t firstChanged = members.size();
    if (_leavingCount > 0) {
        // Those that left are not looked at: they may be gone.
        size_t kept = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            if (_hasLeft[i]) {
                firstChanged = std::min(firstChanged, i);
                continue;
            }
            if (kept != i) MoveMember(members, i, kept);
            ++kept;
        }
        ResizeMembers(members, kept);
        _leavingCount = 0;
    }
    if (!_joining.empty()) {
        std::ranges::sort(_joining, ById);
        // Merged from the back, so that each member moves once however many join before it.
        const size_t oldSize = members.size();
        const size_t newSize = oldSize + _joining.size();
        ResizeMembers(members, newSize);
        size_t old = oldSize;
        size_t next = _joining.size();
        for (size_t at = newSize; next > 0;) {
            --at;
            if (old > 0 && ById(_joining[next - 1], members[old - 1])) {
                MoveMember(members, --old, at);
                continue;
            }
            Renderer& renderer = *_joining[--next];
            renderer._batchSlot = at;
            renderer._isJoining = false;
            members[at] = &renderer;
            _poses[at] = renderer.ObjectToWorld();
            _poseStamps[at] = renderer.GetTransform()->ChangeStamp();
            _isMirrored[at] = Graphics::IsMirroring(_poses[at]);
            _bounds[at] = BoundsAt(_poses[at]);
            firstChanged = std::min(firstChanged, at);
        }
        _joining.clear();
    }
    _hasLeft.assign(members.size(), false);
    _firstUnsent = std::min(_firstUnsent, firstChanged);
    _unsentEnd = members.size();
}

void RendererBatch::MoveMember(MemberList& members, size_t from, size_t to) {
    members[to] = members[from];
    members[to]->_batchSlot = to;
    _poses[to] = _poses[from];
    _poseStamps[to] = _poseStamps[from];
    _isMirrored[to] = _isMirrored[from];
    _bounds[to] = _bounds[from];
}

void RendererBatch::ResizeMembers(MemberList& members, size_t size) {
    members.resize(size);
    _poses.resize(size);
    _poseStamps.resize(size);
    _isMirrored.resize(size);
    _bounds.resize(size);
}

void RendererBatch::ReadPoses() {
    Regroup();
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
    ReadPoses();
    if (_members->empty()) return;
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
