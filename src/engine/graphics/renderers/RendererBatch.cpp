#include "engine/graphics/renderers/RendererBatch.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/WorldPoseChanges.h"

#include <epoxy/gl.h>

#include <cstring>
#include <numeric>

namespace Engine {
namespace {

bool ById(const Renderer* a, const Renderer* b) { return a->InstanceId() < b->InstanceId(); }

/// Orders poses by their bits: equal bits make the vertex stage put the same triangles in the same places.
// NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits, not the values, are what is compared
int ComparePoses(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.Data(), b.Data(), sizeof(Matrix4x4)); }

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
    _isDistinctOutdated = true;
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
        _isDistinctOutdated = true;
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

void RendererBatch::FindDistinct() {
    ReadPoses();
    if (!_isDistinctOutdated) return;
    _isDistinctOutdated = false;
    _isDistinctMirrored.clear();
    std::vector<size_t> order(_poses.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::ranges::sort(order, [&](size_t a, size_t b) {
        const int comparison = ComparePoses(_poses[a], _poses[b]);
        return comparison < 0 || (comparison == 0 && a < b);
    });
    std::vector<bool> isRepeat(_poses.size());
    for (size_t i = 1; i < order.size(); ++i)
        isRepeat[order[i]] = ComparePoses(_poses[order[i - 1]], _poses[order[i]]) == 0;
    if (std::ranges::find(isRepeat, true) == isRepeat.end()) return;

    std::vector<Matrix4x4> poses;
    for (size_t i = 0; i < _poses.size(); ++i) {
        if (isRepeat[i]) continue;
        _isDistinctMirrored.push_back(_isMirrored[i]);
        poses.push_back(_poses[i]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _distinctBuffer.Acquire());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(poses.size() * sizeof(Matrix4x4)), poses.data(),
                 GL_DYNAMIC_DRAW);
}

size_t RendererBatch::DistinctCount() {
    FindDistinct();
    // Kept only where some member repeats another.
    return _isDistinctMirrored.empty() ? _poses.size() : _isDistinctMirrored.size();
}

void RendererBatch::Draw(int subMesh, const Material& material, int pass) {
    ReadPoses();
    if (_members->empty()) return;
    const SubMesh range = _key.Geometry->GetSubMesh(subMesh);
    // Bricks that a document stacks in one place by the thousand would otherwise cover each of their pixels once for
    // every copy, and the driver would keep every triangle of every copy until the frame is drawn.
    const bool isDistinct = Graphics::RedrawsAlike(material, pass) && DistinctCount() < _poses.size();
    if (!isDistinct) Upload();
    const size_t count = isDistinct ? _isDistinctMirrored.size() : _poses.size();
    const auto isMirrored = [&](size_t i) { return isDistinct ? _isDistinctMirrored[i] != 0 : _isMirrored[i]; };
    const GLuint buffer = isDistinct ? _distinctBuffer.Acquire() : _poseBuffer.Acquire();
    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && isMirrored(end) == isMirrored(first)) ++end;
        Graphics::DrawMeshInstances(*_key.Geometry, range,
                                    {buffer, static_cast<int>(first), static_cast<int>(end - first), isMirrored(first)},
                                    material, pass);
        first = end;
    }
}

} // namespace Engine
