#pragma once

#include "engine/graphics/GpuResource.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

#include <memory>
#include <span>

namespace Engine {

class Renderer;

/// What renderers must share to be drawn as instances of one draw: the mesh, the materials, and what else the draws
/// of a renderer read of it besides its pose.
struct BatchKey {
    Mesh* Geometry = nullptr;
    std::vector<const Material*> Materials;
    int SortingOrder = 0;
    bool CastShadows = true;

    auto operator<=>(const BatchKey&) const = default;
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& key) const {
        size_t hash = std::hash<const void*>()(key.Geometry);
        const auto mix = [&](size_t value) { hash ^= value + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2); };
        for (const Material* material : key.Materials) mix(std::hash<const void*>()(material));
        mix(std::hash<int>()(key.SortingOrder));
        mix(key.CastShadows);
        return hash;
    }
};

/// The enabled renderers of one layer that share a `BatchKey`, drawn as instances of one mesh. Their poses stay in a GL
/// buffer from frame to frame, and only those of renderers that moved, came or went are written again. Renderers that
/// come and go are taken in when the batch is next read, all at once: a step that moves thousands of bricks to another
/// layer and back would otherwise shift the whole batch for each of them. Each renderer knows its place among the
/// members or those that wait to join, so noting that it came or went costs the same in a batch of any size.
class RendererBatch {
public:
    /// In the order of their creation. A list of draws keeps the members that it was made with, so a change of
    /// membership copies them.
    using MemberList = std::vector<Renderer*>;

    explicit RendererBatch(BatchKey key) : _key(std::move(key)) {}

    const BatchKey& Key() const { return _key; }
    Mesh& Geometry() const { return *_key.Geometry; }
    /// The materials of its members, which are the same for all of them.
    const std::vector<Ref<Material>>& Materials();
    const std::shared_ptr<const MemberList>& Members();
    bool IsEmpty() const { return _members->size() + _joining.size() == _leavingCount; }
    /// A bit for each pass tag of the materials' shaders, as `EnabledRenderer::PassTags`.
    uint64_t PassTags = 0;

    /// The box around its members as they stand now.
    const Bounds& WorldBounds();
    /// The box of each member as it stands now, in the order of the members.
    std::span<const Bounds> MemberBounds();
    /// The pose of each member as it stands now, and whether it turns the mesh inside out.
    std::span<const Matrix4x4> Poses();
    bool IsMirrored(size_t member) const { return _isMirrored[member]; }
    /// Draws every member with one pass of a material: one draw, or one for each run of mirrored and unmirrored poses.
    /// A member that stands exactly where an earlier one stands draws the very same pixels again, so where the pass
    /// leaves a target as it found it when it draws the same again (`Graphics::RedrawsAlike`), it is left out.
    void Draw(int subMesh, const Material& material, int pass);
    /// How many members stand where no earlier member stands.
    size_t DistinctCount();

private:
    friend class Renderer;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    MemberList& EditMembers();
    /// Takes in the renderers that came and went since the batch was last read.
    void Regroup();
    /// A member and what is kept of it beside it, in the parallel lists.
    void MoveMember(MemberList& members, size_t from, size_t to);
    void ResizeMembers(MemberList& members, size_t size);
    /// Reads the poses of the members that moved since they were last read.
    void ReadPoses();
    Bounds BoundsAt(const Matrix4x4& pose) const { return _key.Geometry->LocalBounds().Transformed(pose); }
    void Upload();
    /// Finds the members that stand where no earlier one stands and, if that is not all of them, sends their poses to a
    /// buffer of their own.
    void FindDistinct();

    BatchKey _key;
    std::shared_ptr<const MemberList> _members = std::make_shared<MemberList>();
    /// Renderers added since the last `Regroup`, in no order, and for each member whether it was removed since. A
    /// renderer added and removed again in between is in neither. A member removed and added again is a member as
    /// before; one destroyed and another made at its address is not, since only the removed renderer knows its place.
    std::vector<Renderer*> _joining;
    std::vector<bool> _hasLeft;
    size_t _leavingCount = 0;
    /// One for each member, in the same order.
    std::vector<Matrix4x4> _poses;
    std::vector<uint64_t> _poseStamps;
    std::vector<bool> _isMirrored;
    std::vector<Bounds> _bounds;
    /// `WorldPoseChanges` when the poses were last read.
    uint64_t _posesReadAt = 0;
    /// The members from this one on have poses that the GL buffer does not hold yet.
    size_t _firstUnsent = 0;
    size_t _unsentEnd = 0;
    bool _isBoundsOutdated = true;
    uint64_t _boundsMeshVersion = 0;
    Bounds _worldBounds;
    GpuResource _poseBuffer{GpuResource::Kind::Buffer};
    size_t _bufferCapacity = 0;
    /// Where some member stands exactly where an earlier one does: for each member that does not, whether its pose is
    /// mirrored, and in a GL buffer its pose. Empty where no member repeats another; found again only after a member
    /// came, went or moved.
    std::vector<uint8_t> _isDistinctMirrored;
    bool _isDistinctOutdated = true;
    GpuResource _distinctBuffer{GpuResource::Kind::Buffer};
    /// Where it stands in the list of its layer.
    size_t _slot = 0;
};

} // namespace Engine
