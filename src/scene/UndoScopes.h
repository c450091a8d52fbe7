#pragma once

#include "engine/core/Callback.h"
#include "engine/scene/Transform.h"
#include <vector>

namespace QudaPlatform {

using namespace Engine;

/// Remembers where objects hung before they were re-parented, and hangs them there again.
class TransformReparentScope {
public:
    /// Call it before the move.
    void Add(Transform* node);
    /// The last first, so that chains come apart properly.
    void Dispose();

private:
    struct ReparentEntry {
        Handle<Transform> Node;
        Handle<Transform> Parent;
        Vector3 Position;
        Quaternion Rotation;
        Vector3 Scale;
    };

    std::vector<ReparentEntry> _reparentEntries;
};

/// Collects actions that undo something, and runs them in the order in which they came.
class RestoreActionScope {
public:
    void Add(Action<> action) { _actions.push_back(std::move(action)); }
    void Dispose();

private:
    std::vector<Action<>> _actions;
};

} // namespace QudaPlatform
