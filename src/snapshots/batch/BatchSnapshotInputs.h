#pragma once

#include <array>
#include <optional>

#include "snapshots/batch/BatchBrickEntry.h"

namespace Engine {
class Material;
class Mesh;
class Transform;
} // namespace Engine

namespace QudaPlatform {

class TRPCamera;

/// What a batch picture of some entries is drawn from besides the entries themselves: where each of their renderers
/// stands and what it draws, and the light that the camera brings. A picture drawn ahead of its step can be shown in
/// place of a new one while the inputs that it was drawn from still hold.
class BatchSnapshotInputs {
public:
    /// Of a picture that `camera` takes.
    static BatchSnapshotInputs Of(const BatchBrickEntries& entries, const TRPCamera& camera);

    /// Whether the entries hold the same bricks, counts and kinds, in the same order and turns, and are drawn from
    /// the same views.
    static bool AreSameEntries(const BatchBrickEntries& first, const BatchBrickEntries& second);

    /// Whether a picture drawn from these inputs is the one that the entries, the same as those they were read from,
    /// would give now. Once watched, it is answered from what the engine tells of changes below the bricks, unless
    /// something may have changed; otherwise it reads them as `Of` does, but stops at the first difference and
    /// keeps nothing. Inputs that depend on what they do not keep match nothing: a property block keeps no version of
    /// its values, and shadows fall from the whole scene.
    bool Hold(const BatchBrickEntries& entries, const TRPCamera& camera) const;
    /// From now on, once the picture has been drawn: a picture of thousands of bricks would otherwise read them all
    /// again at the change that shows it. Inputs that the drawing has changed match nothing from then on.
    void Watch(const BatchBrickEntries& entries, const TRPCamera& camera);

private:
    class Recorder;
    class Comparer;
    /// What no change since `Mark` leaves as it was: the bricks and their holders, and the meshes and materials seen.
    struct Watched {
        /// Of `Transform::MarkChanges`.
        std::uint64_t Mark = 0;
        std::uint64_t MeshChanges = 0;
        std::uint64_t BlockAdditions = 0;
        /// Each brick's place, below which lie its renderers. Their holders hold other things too, such as arrows,
        /// which come and go with the steps.
        std::vector<Handle<const Engine::Transform>> Bricks;
        struct Holder {
            Handle<const Engine::Transform> Transform;
            bool IsActive = false;
            /// It and those above it, each beside its local pose.
            std::vector<std::pair<const Engine::Transform*, std::array<float, 10>>> Poses;
        };
        std::vector<Holder> Holders;
        std::vector<std::pair<Handle<const Mesh>, std::uint64_t>> Meshes;
        std::vector<std::pair<Handle<const Material>, std::uint64_t>> Materials;
    };

    template <class Sink>
    static void ReadCamera(const TRPCamera& camera, Sink& sink);
    template <class Sink>
    static void Read(const BatchBrickEntries& entries, const TRPCamera& camera, Sink& sink);
    /// Whether nothing that the inputs were read from has changed since they were watched.
    bool IsUnchanged(const TRPCamera& camera) const;

    /// The camera's lights (kind, colour, strength and reach) and the local poses from each of them up to the camera
    /// and from the camera up to the world, then the local poses from each renderer up to the world: the holders of
    /// a brick only where they are not those of the one before.
    std::vector<float> _numbers;
    /// Each renderer, whether it draws, its mesh with the mesh's version, and its materials with theirs; and the
    /// holders of the bricks. An outline marks its bricks with copies of their materials that write a stencil and a
    /// mark, neither of which a batch picture draws, so such a copy counts as the material that it was made of.
    std::vector<std::uint64_t> _identities;
    /// How many of the numbers the camera gives.
    std::size_t _cameraNumbers = 0;
    bool _isComplete = true;
    std::optional<Watched> _watched;
};

} // namespace QudaPlatform
