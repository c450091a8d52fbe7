/*
 * Samples tracks and builds clips. The builder's calls funnel into Add and AddEvent, which keep
 * keys and events in order of time and stretch the clip to cover them. That order is what lets
 * Sample find its keys by binary search.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

Vector4 AnimationTrack::Sample(float time) const {
    // Finds the first key later than the time. With keys at 0 and 2 seconds, a time of 0.5 eases a
    // progress of 0.25. There must be at least one key, which ClipBuilder::Add ensures.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &AnimationKey<Vector4>::Time);
    if (next == Keys.begin()) return next->Value;
    const auto& previous = *std::prev(next);
    if (next == Keys.end() || Blend == PropertyBlend::Step) return previous.Value;
    const float progress = EvaluateEase(next->Arrival, Math::InverseLerp(previous.Time, next->Time, time));
    return previous.Value + (next->Value - previous.Value) * progress;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Events of equal time stay in the order in which they were added.
    const auto later = std::ranges::upper_bound(_events, event.Time, {}, &AnimationEvent::Time);
    _events.insert(later, std::move(event));
}

ClipBuilder::ClipBuilder(std::string name) : _clip(Make<AnimationClip>()) { _clip->Name = std::move(name); }

ClipBuilder& ClipBuilder::HoldEndOf(const AnimationClip& other) {
    for (AnimationTrack track : other.Tracks) {
        // A single key at 0 holds for any time and adds no length.
        track.Keys = {{0, track.Keys.back().Value}};
        Add(std::move(track));
    }
    return *this;
}

ClipBuilder& ClipBuilder::Call(float time, std::string functionName, std::string parameter) {
    _clip->AddEvent({time, std::move(functionName), std::move(parameter)});
    return Length(time);
}

ClipBuilder& ClipBuilder::CallAtEnd(std::string functionName, std::string parameter) {
    // Keys added later can lengthen the clip, but the event stays where it is.
    return Call(_clip->Length, std::move(functionName), std::move(parameter));
}

ClipBuilder& ClipBuilder::Length(float seconds) {
    _clip->Length = std::max(_clip->Length, seconds);
    return *this;
}

ClipBuilder& ClipBuilder::Loop() {
    _clip->IsLooping = true;
    return *this;
}

ClipBuilder& ClipBuilder::Add(AnimationTrack track) {
    if (track.Keys.empty() || !std::ranges::is_sorted(track.Keys, {}, &AnimationKey<Vector4>::Time)) {
        throw ArgumentException("A track of the clip '" + _clip->Name + "' needs keys in order of time.");
    }
    Length(track.Keys.back().Time);
    _clip->Tracks.push_back(std::move(track));
    return *this;
}

} // namespace Engine
