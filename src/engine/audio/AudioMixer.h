#pragma once

#include "engine/core/Collections.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {

/// A volume control that sources, and other groups, are routed through.
class AudioMixerGroup final : public Object {
public:
    const std::string Name;

    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : Name(std::move(name)), _parent(parent) {}

    /// The linear gain of this group and all above it.
    float Gain() const;

private:
    friend class AudioMixer;

    float OwnGain() const;
    void FadeTo(float gain, float seconds);

    Handle<AudioMixerGroup> _parent;
    float _from = 1;
    float _to = 1;
    double _fadeStart = 0;
    float _fadeSeconds = 0;
};

/// A tree of groups under "Master", with named snapshots of their volumes.
///
///     auto mixer = Make<AudioMixer>();
///     mixer->AddSnapshot("Playing", {});
///     mixer->AddSnapshot("Muted", {{"Master", 0}});
class AudioMixer final : public Object {
public:
    /// Linear gains by group name; a group that is left out plays at 1.
    using Snapshot = OrderedMap<std::string, float>;

    AudioMixerGroup* Master() const { return _groups.front(); }
    /// Under "Master" when no parent is given.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    /// The first of that name, or null.
    AudioMixerGroup* FindGroup(std::string_view name) const;

    /// The mixer starts in its first snapshot.
    void AddSnapshot(const std::string& name, Snapshot gains);
    /// Throws KeyNotFoundException for an unknown name.
    void TransitionTo(const std::string& snapshot, float seconds);
    const std::string& CurrentSnapshot() const { return _current; }

protected:
    void Construct() override;

private:
    std::vector<Ref<AudioMixerGroup>> _groups;
    OrderedMap<std::string, Snapshot> _snapshots;
    std::string _current;
};

} // namespace Engine
