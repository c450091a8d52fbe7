#pragma once

#include "snapshots/batch/BatchBrickEntry.h"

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

    /// Whether a picture drawn from these inputs is the one that the entries would give now. It reads them as `Of`
    /// does, but stops at the first difference and keeps nothing. Inputs that depend on what they do not keep match
    /// nothing: a property block keeps no version of its values, and shadows fall from the whole scene.
    bool Hold(const BatchBrickEntries& entries, const TRPCamera& camera) const;

private:
    class Recorder;
    class Comparer;
    template <class Sink>
    static void Read(const BatchBrickEntries& entries, const TRPCamera& camera, Sink& sink);

    /// The camera's lights (kind, colour, strength and reach) and the local poses from each of them up to the camera
    /// and from the camera up to the world, then the local poses from each renderer up to the world: the holders of
    /// a brick only where they are not those of the one before.
    std::vector<float> _numbers;
    /// Each renderer, whether it draws, its mesh with the mesh's version, and its materials with theirs; and the
    /// holders of the bricks. An outline marks its bricks with copies of their materials that write a stencil and a
    /// mark, neither of which a batch picture draws, so such a copy counts as the material that it was made of.
    std::vector<std::uint64_t> _identities;
    bool _isComplete = true;
};

} // namespace QudaPlatform
