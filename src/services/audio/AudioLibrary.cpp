/*
 * Finds audio clips by id and picks one at random when an id has several. `AudioLibrary` searches
 * a list of entries and drops dead clips at each lookup, while `AudioLibraryManager` drops them as
 * they are stored in its table, which can start as a copy of another library's.
 */
#include "services/audio/AudioLibrary.h"

#include "engine/math/Random.h"

namespace QudaPlatform {
namespace {

AudioClipList Present(const AudioClipList& clips) {
    return Filter(clips, [](const Ref<AudioClip>& clip) { return clip.IsAlive(); });
}

AudioClip* AnyOf(const AudioClipList& clips) {
    // The upper bound is left out: three clips give index 0, 1 or 2.
    return clips.empty() ? nullptr : clips[Random::Range(0, Count(clips))].Get();
}

} // namespace

AudioLibraryManager::AudioLibraryManager(const OrderedMap<std::string, Ref<AudioClip>>& clips) {
    for (const auto& [id, clip] : clips) SetAudioClipForId(id, clip);
}

AudioLibraryManager::AudioLibraryManager(const AudioLibraryManager& baseLibrary, const AudioClipTable& overrides)
    : _clips(baseLibrary._clips) {
    // Applied after the copy, so ids without an override keep the base library's clips.
    ApplyOverrides(overrides);
}

AudioClip* AudioLibraryManager::GetAudioClip(const std::string& id) const {
    const AudioClipList* clips = GetAudioClips(id);
    return clips ? AnyOf(*clips) : nullptr;
}

bool AudioLibraryManager::HasAudio(const std::string& id) const {
    const AudioClipList* clips = GetAudioClips(id);
    return clips && !clips->empty();
}

void AudioLibraryManager::SetAudioClipsForId(const std::string& id, const AudioClipList& clips) {
    AudioClipList present = Present(clips);
    // A list with no living clip leaves the id's former clips in place.
    if (!id.empty() && !present.empty()) _clips[id] = std::move(present);
}

void AudioLibraryManager::AddAudioClipToId(const std::string& id, AudioClip* clip) {
    if (clip) AddAudioClipsToId(id, {clip});
}

void AudioLibraryManager::AddAudioClipsToId(const std::string& id, const AudioClipList& clips) {
    if (id.empty()) return;
    const AudioClipList present = Present(clips);
    // Indexing creates the entry even if nothing is appended, so an id can hold an empty list;
    // `HasAudio` checks for that.
    Append(_clips[id], present);
}

void AudioLibraryManager::ApplyOverrides(const AudioClipTable& overrides) {
    // Emptiness is tested before the filter: an empty list keeps the former clips, but a list of
    // dead clips leaves the id with none.
    for (const auto& [id, clips] : overrides)
        if (!id.empty() && !clips.empty()) _clips[id] = Present(clips);
}

void AudioLibraryManager::ApplyFranchiseData(const FranchiseData*) {
    throw NotSupportedException("Franchise-specific audio overrides are not implemented yet.");
}

AudioClipTable AudioLibrary::ToDictionary() const {
    AudioClipTable table;
    for (const AudioClipEntry& entry : AudioClips) {
        AudioClipList present = Present(entry.Clips);
        // For a repeated id the last entry with a living clip wins here, whereas `GetAudioClips`
        // reads the first entry.
        if (!entry.Id.empty() && !present.empty()) table[entry.Id] = std::move(present);
    }
    return table;
}

AudioClip* AudioLibrary::GetAudioClip(const std::string& id) const { return AnyOf(GetAudioClips(id)); }

AudioClipList AudioLibrary::GetAudioClips(const std::string& id) const {
    const auto entry = std::ranges::find(AudioClips, id, &AudioClipEntry::Id);
    return entry == AudioClips.end() ? AudioClipList() : Present(entry->Clips);
}

} // namespace QudaPlatform
