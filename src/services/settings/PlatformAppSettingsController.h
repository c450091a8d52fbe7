#pragma once

#include "services/settings/ElementOverviewState.h"
#include "services/settings/SettingsController.h"

namespace QudaPlatform {

/// The members are named as they are stored and as the host receives them.
struct PlatformUserSettings {
    bool music = true;
    bool sfx = true;
    bool videoAudio = true;
    /// Whether the stored state of the parts panel is in force.
    bool brickPreview = true;
    ElementOverviewState elementOverviewPreferredState = ElementOverviewState::Fullscreen;
    bool videoSubtitles = true;
    DESCRIBE(PlatformUserSettings, music, sfx, videoAudio, brickPreview, elementOverviewPreferredState, videoSubtitles)
    bool operator==(const PlatformUserSettings&) const = default;
};

extern template class SettingsController<PlatformUserSettings>;

/// The user's choices of sound, video and parts panel. Setters do not save.
class PlatformAppSettingsController : public SettingsController<PlatformUserSettings> {
public:
    using SettingsController::SettingsController;

    /// Never stored; it wins until the user next chooses a state.
    std::optional<ElementOverviewState> OverrideElementOverviewPreferredState;

    std::string PersistenceKey() const override { return "PlatformUserSettings"; }

    bool GetMusicStatus() const { return DataModel().music; }
    void SetMusicStatus(bool isOn) { DataModel().music = isOn; }
    bool GetSfxStatus() const { return DataModel().sfx; }
    void SetSfxStatus(bool isOn) { DataModel().sfx = isOn; }
    bool GetVideoAudioStatus() const { return DataModel().videoAudio; }
    void SetVideoAudioStatus(bool isOn) { DataModel().videoAudio = isOn; }
    bool GetVideoSubtitlesStatus() const { return DataModel().videoSubtitles; }
    void SetVideoSubtitlesStatus(bool isOn) { DataModel().videoSubtitles = isOn; }

    ElementOverviewState GetElementOverviewPreferredState() const;
    void SetElementOverviewPreferredState(ElementOverviewState state);
    void SetOverrideElementOverviewPreferredState(ElementOverviewState state);
    bool GetShouldShowFullScreenElementOverview() const;
};

using IPlatformAppSettingsController = PlatformAppSettingsController;
using IElementOverviewSettingsProvider = PlatformAppSettingsController;

} // namespace QudaPlatform
