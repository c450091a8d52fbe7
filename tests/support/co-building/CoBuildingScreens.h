#pragma once

#include "engine/graphics/ImageCodec.h"
#include "services/audio/IAudioManager.h"
#include "services/theming/FranchiseManager.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform::CoBuilding {
class LauncherSheetContent;
class VarnelFranchiseData;
} // namespace QudaPlatform::CoBuilding

namespace Testing {

using namespace QudaPlatform;

/// Notes the id of every sound effect that it is asked to play, and plays nothing.
class SoundRecorder final : public IAudioManager {
public:
    std::vector<std::string> Played;

    void PlaySfx(AudioClip*, float, bool) override {}
    void PlaySfxForId(const std::string& id, float, bool) override { Played.push_back(id); }
    Guid PlayMusic(AudioClip*, bool, float) override { return {}; }
    Guid PlayLoopedSfx(AudioClip*, float) override { return {}; }
    Guid PlayLoopedSfxForId(const std::string&, float) override { return {}; }
    void StopLoopingSound(Guid, float) override {}
    void KillLoopingSounds() override {}
    void FadeAudioTo(Guid, float, float) override {}
    void PauseSound(Guid) override {}
    void ResumeSound(Guid) override {}
    Guid GetCurrentMusicId() const override { return {}; }
    void SetSfxEnabled(bool) override {}
    void SetMusicEnabled(bool) override {}
    void SetAudioLibrary(AudioLibraryManager*) override {}
    AudioLibraryManager* GetAudioLibrary() const override { return nullptr; }
    void Dispose() override {}
};

/// Sets a host up as the co-building experience sets up its screens: the co-building strings, and the co-building
/// agent factory over the host's, playing through `sounds` when one is given.
void UseCoBuildingScreens(ServicesHost& host, IAudioManager* sounds = nullptr);

/// Places a launcher screen's sheet as the launcher does, and shows it: along the bottom of a phone at its preferred
/// height, over the left half of a tablet.
void PlaceSheetAsTheLauncherDoes(CoBuilding::LauncherSheetContent& sheet);

/// A theme holder that makes co-building themes, as the experience's does.
Ref<FranchiseManager> CoBuildingThemes();
/// A theme with colours of its own, whose sheets are light, beside the default theme's dark ones.
Ref<CoBuilding::VarnelFranchiseData> ColouredCoBuildingTheme();

/// The strongest contrast against `background` of the pixels that an object's rectangle covers on the screen: a text
/// that reaches 4.5 there can be read.
float StrongestContrastIn(const Engine::Bitmap& picture, const Engine::SceneNode* node, Engine::Color background);
/// The colour that most of an object's rectangle shows on the screen: behind a text, what the text stands on.
Engine::Color MostCommonColorIn(const Engine::Bitmap& picture, const Engine::SceneNode* node);

} // namespace Testing
