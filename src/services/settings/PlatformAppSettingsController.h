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

/// Where the parts panel keeps the state that the user prefers.
class IElementOverviewSettingsProvider {
public:
    virtual ~IElementOverviewSettingsProvider() = default;

    virtual ElementOverviewState GetElementOverviewPreferredState() const = 0;
    virtual void SetElementOverviewPreferredState(ElementOverviewState state) = 0;
    virtual void Save() = 0;
};

/// The user's choices of sound, video and parts panel. Setters do not save.
class PlatformAppSettingsController : public SettingsController<PlatformUserSettings>,
                                      public virtual IElementOverviewSettingsProvider {
public:
    using SettingsController::SettingsController;

    /// Never stored; it wins until the user next chooses a state.
    std::optional<ElementOverviewState> OverrideElementOverviewPreferredState;

    std::string PersistenceKey() const override { return "PlatformUserSettings"; }
    void Save() override { SettingsController::Save(); }

    bool GetMusicStatus() const { return DataModel().music; }
    void SetMusicStatus(bool isOn) { DataModel().music = isOn; }
    bool GetSfxStatus() const { return DataModel().sfx; }
    void SetSfxStatus(bool isOn) { DataModel().sfx = isOn; }
    bool GetVideoAudioStatus() const { return DataModel().videoAudio; }
    void SetVideoAudioStatus(bool isOn) { DataModel().videoAudio = isOn; }
    bool GetVideoSubtitlesStatus() const { return DataModel().videoSubtitles; }
    void SetVideoSubtitlesStatus(bool isOn) { DataModel().videoSubtitles = isOn; }

    ElementOverviewState GetElementOverviewPreferredState() const override;
    void SetElementOverviewPreferredState(ElementOverviewState state) override;
    void SetOverrideElementOverviewPreferredState(ElementOverviewState state);
    bool GetShouldShowFullScreenElementOverview() const;
};

using IPlatformAppSettingsController = PlatformAppSettingsController;

} // namespace QudaPlatform
