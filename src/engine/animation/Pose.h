#pragma once

#include "engine/animation/AnimationClip.h"

#include <unordered_map>

namespace Engine {

/// The values of every property that an animator's clips drive, gathered from the clips and then written at once.
class Pose {
public:
    /// Finds the targets of the clip's tracks, and notes the values that they have now as their defaults.
    void Bind(SceneObject& root, AnimationClip& clip);

    /// Starts a new pose, either from the defaults or from nothing.
    void Reset(bool toDefaults);
    /// The clip has been bound.
    void Sample(AnimationClip& clip, float time);
    /// Remembers the pose last written, for `BlendFromFrozen`.
    void Freeze();
    /// A weight of 0 gives the frozen pose.
    void BlendFromFrozen(float weight);
    void Write();

private:
    struct Slot {
        Handle<SceneObject> Target;
        AnimationTrack Access;
        Vector4 Default;
        Vector4 Frozen;
        Vector4 Value;
        bool IsDriven = false;
    };

    std::vector<Slot> _slots;
    /// The slot of each track.
    std::unordered_map<Ref<AnimationClip>, std::vector<size_t>> _clipSlots;
};

} // namespace Engine
