/*
 * Plays generated tones through a source and measures how loud they arrive at a listener. Loudness
 * is compared with two thresholds or with an earlier measurement, so no test depends on an exact
 * level. Running frames moves playback on, which lets the tests check position, pausing and the
 * end of a clip as well.
 */
#include "engine/audio/AudioSource.h"
#include "engine/media/MediaEncoder.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "support/engine/Sounds.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

// The wide gap to SILENT keeps small differences in level from tipping a check.
constexpr float AUDIBLE = 0.1f;
constexpr float SILENT = 0.001f;

class Audio : public testing::Test {
protected:
    AudioListener* Listener = SceneObject::Create()->AddComponent<AudioListener>();
    AudioSource* Source = SceneObject::Create()->AddComponent<AudioSource>();
};

TEST_F(Audio, ASoundIsHeardUnlessItsGroupIsMutedOrNobodyListens) {
    const auto mixer = Make<AudioMixer>();
    mixer->AddSnapshot("Playing", {});
    mixer->AddSnapshot("Muted", {{"Master", 0}});
    Source->OutputGroup = mixer->AddGroup("Music");
    Source->Clip = ToneClip(0.1f);
    Source->Loop = true;
    Source->Play();
    // Kept as the measure for the half volume below.
    const float full = Listen();
    EXPECT_GT(full, AUDIBLE);

    mixer->TransitionTo("Muted", 0);
    EXPECT_LT(Listen(), SILENT);
    // Muting the group silences the source without stopping it.
    EXPECT_TRUE(Source->IsPlaying());

    mixer->TransitionTo("Playing", 0);
    Source->Volume = 0.5f;
    EXPECT_NEAR(Listen(), full / 2, 0.02f);

    Listener->SetEnabled(false);
    EXPECT_LT(Listen(), SILENT);
}

TEST_F(Audio, TimeFollowsThePitchAndStandsStillInAPause) {
    Source->Clip = ToneClip(2);
    Source->Pitch = 2;
    Source->Play();
    RunFor(0.5s);
    Source->Pause();
    RunFor(1s);
    EXPECT_FALSE(Source->IsPlaying());
    // 0.5 s at pitch 2 is 1 s of the clip, and the second spent paused adds nothing.
    EXPECT_NEAR(Source->Time(), 1, 0.05f);

    Source->Play();
    // Goes on from 1 s: 0.4 s more reaches 1.8 s of the 2 s clip, and another 0.2 s passes its
    // end.
    RunFor(0.4s);
    EXPECT_TRUE(Source->IsPlaying());
    RunFor(0.2s);
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(Audio, OneShotsOverlapNeverLoopAndEndWithTheirObject) {
    const auto clip = ToneClip(0.5f);
    // Loop applies to the source's own clip, so the one-shot must still end after its half second.
    Source->Loop = true;
    Source->PlayOneShot(clip);
    const float single = Listen();
    RunFor(0.5s);
    EXPECT_FALSE(Source->IsPlaying());

    Source->PlayOneShot(clip);
    Source->PlayOneShot(clip);
    // Two equal tones add up to about twice the level, and 1.5 leaves room for error.
    EXPECT_GT(Listen(), single * 1.5f);
    Source->GetSceneObject()->Destroy();
    EXPECT_LT(Listen(), SILENT);
}

TEST_F(Audio, WavAndMp3FilesPlayAndBrokenOnesAreRefused) {
    for (const auto& file : {MediaEncoder::EncodeWav(Tone(0.5f)), MediaEncoder::EncodeMp3(Tone(0.5f))}) {
        Source->Clip = AudioClip::Decode("Tone", file);
        // MP3 stores whole frames of samples, so the length can be slightly off.
        EXPECT_NEAR(Source->Clip->Length(), 0.5f, 0.03f);
        Source->Play();
        EXPECT_GT(Listen(), AUDIBLE);
        // Twenty bytes end inside the 44-byte header of a plain WAV file.
        EXPECT_THROW(AudioClip::Decode("Cut", std::span(file).first(20)), MediaException);
    }
    EXPECT_THROW(AudioClip::Decode("Empty", {}), MediaException);
    EXPECT_THROW(AudioClip::Decode("Noise", std::vector<uint8_t>(5000, 0x41)), MediaException);
}

} // namespace
} // namespace Engine
