/*
 * Plays generated tones through the audio manager and judges the result by the measured output
 * level, the source components in the scene and the ids handed out. Simulated time is run between
 * the steps so that fades and short clips can finish.
 */
#include "engine/scene/SceneObject.h"
#include "engine/storage/Resources.h"
#include "services/audio/AudioManager.h"
#include "services/audio/ExtendedAudioSource.h"
#include "support/engine/Frames.h"
#include "support/engine/Sounds.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(AudioManagement, LoopsAreAddressedByIdAndEverySourceIsReleased) {
    SceneObject::Create()->AddComponent<AudioListener>();
    const auto audio = Make<AudioManager>();
    const Guid first = audio->PlayMusic(ToneClip(1));
    const Guid second = audio->PlayMusic(ToneClip(1));
    audio->PlaySfx(ToneClip(0.2f));
    EXPECT_EQ(audio->GetCurrentMusicId(), first);
    audio->StopLoopingSound(first, 0.2f);
    // The next loop becomes current at once, while the stopped one still has its fade to run.
    EXPECT_EQ(audio->GetCurrentMusicId(), second);
    audio->PauseSound(second);
    // Longer than the 0.2 s effect and the 0.2 s fade, so any sound still heard would come from
    // the paused loop.
    RunFor(0.5s);
    EXPECT_LT(Listen(), 0.001f);
    audio->ResumeSound(second);
    EXPECT_GT(Listen(), 0.1f);
    audio->Dispose();
    RunFrames();
    EXPECT_TRUE(FindComponents<ExtendedAudioSource>().empty());
}

TEST(AudioManagement, AFadeInIsLinearAndEachMixerMutesOnItsOwn) {
    SceneObject::Create()->AddComponent<AudioListener>();
    const auto audio = Make<AudioManager>();
    audio->PlaySfxForId(PlatformAudioIds::ButtonClick);
    EXPECT_TRUE(FindComponents<ExtendedAudioSource>().empty());

    // One second into a two-second fade the volume must be 0.5. The clip lasts 4 s, so it is still
    // playing for the mute checks below.
    audio->PlaySfx(ToneClip(4), 2);
    RunFor(1s);
    const std::vector<ExtendedAudioSource*> sources = FindComponents<ExtendedAudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_NEAR(sources[0]->GetComponent<AudioSource>()->Volume, 0.5f, 0.05f);

    audio->PlayMusic(ToneClip(4));
    audio->SetMusicEnabled(false);
    EXPECT_GT(Listen(), 0.1f);
    audio->SetSfxEnabled(false);
    EXPECT_LT(Listen(), 0.001f);
    audio->SetMusicEnabled(true);
    EXPECT_GT(Listen(), 0.1f);
    audio->Dispose();
}

TEST(AudioManagement, OverridesReplaceClipsUnlessTheyAreEmpty) {
    const auto library = Resources::Load<AudioLibrary>(AudioLibrary::PLATFORM)->CreateManager();
    const Ref<AudioClip> tone = ToneClip(0.1f);
    // The null clip is dropped from the list, leaving the tone alone; an empty list leaves the
    // existing audio in place.
    library->ApplyOverrides({{PlatformAudioIds::ButtonClick, {nullptr, tone}}, {PlatformAudioIds::BuildBack, {}}});
    EXPECT_EQ(*library->GetAudioClips(PlatformAudioIds::ButtonClick), AudioClipList{tone});
    EXPECT_TRUE(library->HasAudio(PlatformAudioIds::BuildBack));
}

} // namespace

} // namespace QudaPlatform
