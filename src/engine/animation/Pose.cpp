/*
 * Gathers what clips animate into one slot for each distinct pair of property and path, which
 * clips that animate the same pair share. Reset starts a pose, Sample fills the slots of one clip,
 * BlendFromFrozen mixes in the values that Freeze copied, and Write applies the result to the
 * scene. Slots are only ever appended, so the indices noted for each clip stay valid.
 */
#include "engine/animation/Pose.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {
namespace {

// For angles the result's w is 0, so a blend keeps the frozen w and Write ignores a difference in
// w.
Vector4 Difference(Vector4 from, Vector4 to, PropertyBlend blend) {
    if (blend != PropertyBlend::Angles) return to - from;
    return {Math::DeltaAngle(from.x, to.x), Math::DeltaAngle(from.y, to.y), Math::DeltaAngle(from.z, to.z), 0};
}

} // namespace

void Pose::Bind(SceneObject& root, AnimationClip& clip) {
    const auto [entry, isNew] = _clipSlots.try_emplace(&clip);
    if (!isNew) return;
    for (const auto& track : clip.Tracks) {
        const auto known = std::ranges::find_if(_slots, [&](const Slot& slot) {
            return slot.Access.Property == track.Property && slot.Access.Path == track.Path;
        });
        // When the search fails, its index equals the size, which is where emplace_back puts the
        // new slot: with 3 slots, 3.
        entry->second.push_back(static_cast<size_t>(known - _slots.begin()));
        if (known != _slots.end()) continue;

        Slot& slot = _slots.emplace_back(Slot{.Access = track});
        Transform* node = track.Path.empty() ? root.GetTransform() : root.GetTransform()->Find(track.Path);
        if (!node) {
            Log::Error(fmt::format("The clip '{}' animates '{}', which '{}' lacks.", clip.Name, track.Path, root.Name));
            // The slot stays without a target, so that the clip's indices still match its tracks;
            // Write skips it.
            continue;
        }
        // A target without the property's component is reported once, here, and then left out.
        Guarded([&] {
            slot.Default = slot.Frozen = slot.Value = track.Get(*node->GetSceneObject());
            // Set last: if reading the property throws, the target stays empty.
            slot.Target = node->GetSceneObject();
        });
    }
}

void Pose::Reset(bool toDefaults) {
    for (auto& slot : _slots) {
        slot.IsDriven = toDefaults;
        if (toDefaults) slot.Value = slot.Default;
    }
}

void Pose::Sample(AnimationClip& clip, float time) {
    // Throws for a clip that was never bound.
    const auto& slots = _clipSlots.at(&clip);
    for (size_t index = 0; index < slots.size(); ++index) {
        Slot& slot = _slots[slots[index]];
        slot.Value = clip.Tracks[index].Sample(time);
        slot.IsDriven = true;
    }
}

void Pose::Freeze() {
    for (auto& slot : _slots) slot.Frozen = slot.Value;
}

void Pose::BlendFromFrozen(float weight) {
    for (auto& slot : _slots) {
        if (!slot.IsDriven || slot.Access.Blend == PropertyBlend::Step) continue;
        // From a frozen 2 to a sampled 10, a weight of 0.25 gives 4.
        slot.Value = slot.Frozen + Difference(slot.Frozen, slot.Value, slot.Access.Blend) * weight;
    }
}

void Pose::Write() {
    // By index, because activating a target runs code that may bind further clips.
    for (size_t index = 0; index < _slots.size(); ++index) {
        const Slot& slot = _slots[index];
        SceneObject* target = slot.Target;
        if (!slot.IsDriven || !target) continue;
        // A pose at rest must not make canvases and cached bounds rebuild.
        if (Difference(slot.Access.Get(*target), slot.Value, slot.Access.Blend) == Vector4::Zero) continue;
        // Copied out first, since a bind during the call may reallocate the slots and leave `slot`
        // dangling.
        const auto set = slot.Access.Set;
        set(*target, slot.Value);
    }
}

} // namespace Engine
