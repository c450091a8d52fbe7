/*
 * Builds the audio libraries by computing their clips from short scores. A catalogue ties each
 * score to a library and an id, and LibrarySound appends to it. When a library resource is made,
 * its rows are picked out by name, and the notes of each score are mixed into one sample buffer.
 * An added sound therefore has to be in the catalogue before its library is made.
 */
#include "services/audio/Sounds.h"

#include <cmath>
#include <numbers>

#include "engine/math/Random.h"
#include "engine/storage/Resources.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/IAudioManager.h"

namespace QudaPlatform {
namespace {

using enum SoundNote::Timbre;

constexpr int SAMPLE_RATE = 22050;
constexpr float ATTACK_SECONDS = 0.005f;
constexpr float TURN = 2 * std::numbers::pi_v<float>;

struct Sound {
    std::string Library;
    std::string Id;
    SoundScore Score;
};

SoundScore Slide(float from, float to, float length) { return {{.Length = length, .Hertz = from, .EndHertz = to}}; }
SoundScore Whoosh(float from, float to, float length) { return {{0, length, from, to, Noise, 0.35f}}; }

/// Two clicks, as of a brick going home.
SoundScore Snap(float first, float second) {
    // The noise tick and the first tone start together as one click; the second tone follows at
    // 0.06 s.
    return {{0, 0.02f, 4000, 0, Noise, 0.2f}, {0, 0.05f, first}, {0.06f, 0.09f, second}};
}

// The list sits inside a function so that the first call fills it. A LibrarySound at file scope
// elsewhere may be built before this file's own statics and still finds the list ready.
std::vector<Sound>& Catalogue() {
    using namespace PlatformAudioIds;
    constexpr auto PLATFORM = AudioLibrary::PLATFORM;
    constexpr auto SOLO = AudioLibrary::SOLO_BUILDER;
    static std::vector<Sound> sounds{
        {PLATFORM, ButtonClick, Slide(720, 480, 0.06f)},
        {PLATFORM, BuildForward, Snap(520, 780)},
        {PLATFORM, BuildBack, Snap(520, 350)},
        {PLATFORM, MenuPopUp, Slide(300, 760, 0.16f)},
        {PLATFORM, MenuPopDown, Slide(760, 300, 0.16f)},
        {PLATFORM, CheckmarkAppear, Melody({7, 12}, 0.09f)},
        {PLATFORM, ChooseModel, Melody({0, 4, 7}, 0.06f)},
        {PLATFORM, Celebration, Melody({0, 4, 7, 12, 7, 12, 16}, 0.09f, 0.5f)},
        {PLATFORM, ModelComplete, Melody({-5, 0, 4, 7, 4, 7, 12, 16, 19, 24}, 0.12f, 0.7f)},
        {PLATFORM, ModelCompleteShort, Melody({4, 7, 12, 19}, 0.1f, 0.5f)},
        {PLATFORM, BrickZoom, Whoosh(400, 2400, 0.22f)},
        {PLATFORM, FrameSnap, Snap(1100, 900)},
        {PLATFORM, TrashIcon, Whoosh(2600, 300, 0.25f)},
        {PLATFORM, Timeline, Slide(1250, 1150, 0.03f)},
        {PLATFORM, SubMenuButtonOn, Melody({2, 9}, 0.05f, 0.12f)},
        {PLATFORM, SubMenuButtonOff, Melody({9, 2}, 0.05f, 0.12f)},
        {SOLO, "id_card_slide_in", Whoosh(900, 1800, 0.15f)},
        {SOLO, "id_cyp_reset", Melody({7, 4, 0, -5}, 0.06f, 0.2f)},
        {SOLO, "id_path_card_click", Slide(440, 660, 0.09f)},
        {SOLO, "id_path_complete", Melody({0, 7, 12, 16}, 0.11f, 0.5f)},
        {SOLO, "id_reset_toggle_on", Melody({-3, 4}, 0.05f, 0.12f)},
        {SOLO, "id_reset_toggle_off", Melody({4, -3}, 0.05f, 0.12f)},
        {SOLO, "id_small_celebration", Melody({12, 16, 19}, 0.07f)},
        {AudioLibrary::VARNEL, ButtonClick, Slide(600, 840, 0.06f)},
    };
    return sounds;
}

void Mix(const SoundNote& note, std::vector<float>& samples) {
    const auto first = static_cast<std::size_t>(note.Start * SAMPLE_RATE);
    const auto count = static_cast<std::size_t>(note.Length * SAMPLE_RATE);
    // Notes may overlap, so the buffer grows only where a note runs past its end. A bell of 0.35 s
    // that starts at 0.09 s covers 7717 samples from sample 1984 on, which needs 9701.
    samples.resize(std::max(samples.size(), first + count));

    // The fixed seed makes a noise note come out the same each time.
    RandomGenerator noise(1);
    float phase = 0;
    float filtered = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const float progress = static_cast<float>(index) / count;
        const float hertz = note.EndHertz > 0 ? Math::Lerp(note.Hertz, note.EndHertz, progress) : note.Hertz;
        const float step = TURN * hertz / SAMPLE_RATE;
        // Adding up the steps keeps the wave continuous while the pitch slides.
        phase += step;

        float wave = std::sin(phase);
        // The overtone at three times the pitch dies away faster than the base tone.
        if (note.Kind == Bell) wave = 0.75f * wave + 0.25f * (1 - progress) * std::sin(3 * phase);
        // A simple low-pass filter: the value moves towards fresh noise by the clamped step. At
        // 4000 Hz the step is about 1.14, so it clamps to 1 and the noise passes unfiltered.
        if (note.Kind == Noise) wave = filtered += Math::Clamp01(step) * (noise.Range(-1.0f, 1.0f) - filtered);

        // Rises over the first 5 ms, about 110 samples, so that the note does not begin with a
        // click.
        const float attack = Math::Clamp01(progress * note.Length / ATTACK_SECONDS);
        // Adds to what earlier notes left there. The squared falloff is down to a quarter halfway
        // through and close to 0 at the last sample, so the end is not an audible cut.
        samples[first + index] += wave * note.Volume * attack * (1 - progress) * (1 - progress);
    }
}

Resource<AudioLibrary> LibraryResource(const char* name) {
    return {name, [name] {
                std::vector<AudioClipEntry> entries;
                for (const Sound& sound : Catalogue())
                    if (sound.Library == name) entries.push_back({sound.Id, {Synthesise(sound.Id, sound.Score)}});
                return Make<AudioLibrary>(std::move(entries));
            }};
}

const Resource<AudioLibrary> LIBRARIES[]{LibraryResource(AudioLibrary::PLATFORM),
                                         LibraryResource(AudioLibrary::SOLO_BUILDER),
                                         LibraryResource(AudioLibrary::VARNEL)};

} // namespace

SoundScore Melody(const std::vector<int>& semitones, float secondsApart, float ringSeconds) {
    SoundScore score;
    // The number of notes so far sets the start: Melody({7, 12}, 0.09f) gives about 784 Hz at 0 s
    // and 1046.5 Hz at 0.09 s, with the first still ringing under the second.
    for (const int semitone : semitones)
        score.push_back(
            {Count(score) * secondsApart, ringSeconds, 523.25f * std::exp2(semitone / 12.0f), 0, Bell, 0.2f});
    return score;
}

Ref<AudioClip> Synthesise(std::string name, const SoundScore& score) {
    SoundSamples sound{.SampleRate = SAMPLE_RATE};
    for (const SoundNote& note : score) Mix(note, sound.Samples);
    return Make<AudioClip>(std::move(name), std::move(sound));
}

LibrarySound::LibrarySound(std::string library, std::string id, SoundScore score) {
    // Lands after the built-in rows, so for an id that its library already has, this one wins in
    // ToDictionary.
    Catalogue().push_back({std::move(library), std::move(id), std::move(score)});
}

} // namespace QudaPlatform
