/*
 * Works out volumes through a tree of groups. A snapshot transition starts a fade in every group,
 * and the mixer takes no further part: gains are computed from the clock when asked for, as the
 * group's own gain times those of its ancestors. A group added later stays at 1 until the next
 * transition.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/async/Time.h"
#include "engine/math/Math.h"

namespace Engine {

float AudioMixerGroup::Gain() const { return OwnGain() * (_parent ? _parent->Gain() : 1); }

float AudioMixerGroup::OwnGain() const {
    if (_fadeSeconds <= 0) return _to;
    return Math::Lerp(_from, _to, static_cast<float>(Time::UnscaledNow() - _fadeStart) / _fadeSeconds);
}

void AudioMixerGroup::FadeTo(float gain, float seconds) {
    // Read before the fields change, so that a fade which interrupts another sets out from the
    // gain reached so far.
    _from = OwnGain();
    _to = gain;
    _fadeStart = Time::UnscaledNow();
    _fadeSeconds = seconds;
}

void AudioMixer::Construct() {
    Object::Construct();
    _groups.push_back(Make<AudioMixerGroup>("Master", nullptr));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    return _groups.emplace_back(Make<AudioMixerGroup>(std::move(name), parent ? parent : Master()));
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups) {
        if (group->Name == name) return group;
    }
    return nullptr;
}

void AudioMixer::AddSnapshot(const std::string& name, Snapshot gains) {
    _snapshots[name] = std::move(gains);
    if (_snapshots.size() == 1) TransitionTo(name, 0);
}

void AudioMixer::TransitionTo(const std::string& snapshot, float seconds) {
    const Snapshot* gains = Find(_snapshots, snapshot);
    if (!gains) throw KeyNotFoundException("The mixer has no snapshot '" + snapshot + "'.");
    _current = snapshot;
    for (const auto& group : _groups) group->FadeTo(ValueOr(*gains, group->Name, 1), seconds);
}

} // namespace Engine
