#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/text/Guid.h"

namespace Engine {
class AudioClip;
}

namespace QudaPlatform {

using namespace Engine;

class AudioLibraryManager;

/// The sounds that every mode has.
namespace PlatformAudioIds {
inline constexpr auto ButtonClick = "id_button_click";
inline constexpr auto BuildForward = "id_build_forward";
inline constexpr auto BuildBack = "id_build_back";
inline constexpr auto MenuPopUp = "id_menu_pop_up";
inline constexpr auto MenuPopDown = "id_menu_pop_down";
inline constexpr auto CheckmarkAppear = "id_checkmark_appear";
inline constexpr auto ChooseModel = "id_choose_model";
inline constexpr auto Celebration = "id_celebration";
inline constexpr auto ModelComplete = "id_model_complete";
inline constexpr auto ModelCompleteShort = "id_model_complete_short";
inline constexpr auto BrickZoom = "id_brick_zoom";
inline constexpr auto FrameSnap = "id_frame_snap";
inline constexpr auto TrashIcon = "id_trash_icon";
inline constexpr auto Timeline = "id_timeline";
inline constexpr auto SubMenuButtonOn = "id_sub_menu_button_on";
inline constexpr auto SubMenuButtonOff = "id_sub_menu_button_off";
} // namespace PlatformAudioIds

/// Plays an experience's sound effects and music. A looping sound is addressed by the id that starting it gives; an
/// unknown one is ignored.
class IAudioManager : public Object, public virtual IDisposable {
public:
    virtual void PlaySfx(AudioClip* clip, float fadeTime = 0, bool shouldChangePitch = false) = 0;
    virtual void PlaySfxForId(const std::string& id, float fadeTime = 0, bool shouldChangePitch = false) = 0;

    /// Music loops whatever `looping` says.
    virtual Guid PlayMusic(AudioClip* clip, bool looping = true, float fadeTime = 0) = 0;
    virtual Guid PlayLoopedSfx(AudioClip* clip, float fadeTime = 0) = 0;
    /// The empty id when there is no such clip.
    virtual Guid PlayLoopedSfxForId(const std::string& id, float fadeTime = 0) = 0;
    virtual void StopLoopingSound(Guid soundId, float fadeTime = 0) = 0;
    virtual void KillLoopingSounds() = 0;
    virtual void FadeAudioTo(Guid soundId, float volume, float duration) = 0;
    virtual void PauseSound(Guid soundId) = 0;
    virtual void ResumeSound(Guid soundId) = 0;
    /// The music that started first, or the empty id.
    virtual Guid GetCurrentMusicId() const = 0;

    /// Muted sounds play on, unheard.
    virtual void SetSfxEnabled(bool on) = 0;
    virtual void SetMusicEnabled(bool on) = 0;

    virtual void SetAudioLibrary(AudioLibraryManager* library) = 0;
    virtual AudioLibraryManager* GetAudioLibrary() const = 0;
};

} // namespace QudaPlatform
