#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Collections.h"

namespace QudaPlatform {

using namespace Engine;

class FranchiseData;

using AudioClipList = std::vector<Ref<AudioClip>>;
using AudioClipTable = OrderedMap<std::string, AudioClipList>;

/// The clips behind each sound id. It never stores a missing clip or an empty id.
class AudioLibraryManager final : public Object {
public:
    AudioLibraryManager() = default;
    explicit AudioLibraryManager(const AudioClipTable& clips) { ApplyOverrides(clips); }
    explicit AudioLibraryManager(const OrderedMap<std::string, Ref<AudioClip>>& clips);
    AudioLibraryManager(const AudioLibraryManager& baseLibrary, const AudioClipTable& overrides);

    /// One of the id's clips, at random; null when it has none.
    AudioClip* GetAudioClip(const std::string& id) const;
    const AudioClipList* GetAudioClips(const std::string& id) const { return Find(_clips, id); }
    bool HasAudio(const std::string& id) const;
    const AudioClipTable& GetAllClips() const { return _clips; }

    void SetAudioClipForId(const std::string& id, AudioClip* clip) { SetAudioClipsForId(id, {clip}); }
    void SetAudioClipsForId(const std::string& id, const AudioClipList& clips);
    void AddAudioClipToId(const std::string& id, AudioClip* clip);
    void AddAudioClipsToId(const std::string& id, const AudioClipList& clips);
    /// Each list that is not empty replaces the id's clips.
    void ApplyOverrides(const AudioClipTable& overrides);
    /// Themes have no sounds of their own, so this throws.
    void ApplyFranchiseData(const FranchiseData* franchiseData);
    void UnregisterAudio(const std::string& id) { _clips.erase(id); }

private:
    AudioClipTable _clips;
};
using IAudioLibraryManager = AudioLibraryManager;

struct AudioClipEntry {
    std::string Id;
    AudioClipList Clips;
};

/// A set of sounds that ships with the library, loaded as a resource. Its ids may repeat.
class AudioLibrary final : public Object {
public:
    static constexpr auto PLATFORM = "PlatformAudioLibrary";
    static constexpr auto SOLO_BUILDER = "SoloBuilderAudioLibrary";
    static constexpr auto VARNEL = "VarnelAudioLibrary";

    explicit AudioLibrary(std::vector<AudioClipEntry> audioClips = {}) : AudioClips(std::move(audioClips)) {}

    const std::vector<AudioClipEntry> AudioClips;

    /// A later row replaces an earlier one of the same id.
    AudioClipTable ToDictionary() const;
    Ref<AudioLibraryManager> CreateManager() const { return Make<AudioLibraryManager>(ToDictionary()); }

    /// These three look at the first row of that id.
    AudioClip* GetAudioClip(const std::string& id) const;
    AudioClipList GetAudioClips(const std::string& id) const;
    bool HasAudio(const std::string& id) const { return !GetAudioClips(id).empty(); }
};

} // namespace QudaPlatform
