#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneObject.h"
#include "services/audio/IAudioManager.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/engine/Sounds.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct SettingsPanel : GraphicsTest, testing::WithParamInterface<bool> {};

TEST_P(SettingsPanel, SwitchingMusicOffSilencesOnlyMusicAndIsStoredAndTracked) {
    const auto host = Make<ServicesHost>();
    SceneObject::Create()->AddComponent<AudioListener>();
    IAudioManager& audio = *host->Factory->AudioManager;
    const auto panel = host->Create<ISettingsPanelControl>(
        CreateSettingsPanelOptions{.SettingsController = host->Factory->PlatformAppSettingsController,
                                   .FeaturePanelActiveStates = {{ISettingsPanelControl::Feature::Music, true}},
                                   .IsInNaturalCanvas = GetParam()});
    RunFrames(2);
    EXPECT_FALSE(FindTappable("MusicButton"));
    audio.PlayMusic(ToneClip(1));
    panel->Show();
    EXPECT_GT(Listen(), 0.1f);

    Tap("MusicButton");
    RunFor(1s);
    SavePicture(Display::Capture(), GetParam() ? "settings-new" : "settings");
    EXPECT_LT(Listen(), 0.001f);
    audio.PlaySfx(ToneClip(1));
    EXPECT_GT(Listen(), 0.1f);

    const auto restarted = Make<PlatformAppSettingsController>(host->Persistence);
    restarted->Load();
    EXPECT_FALSE(restarted->GetMusicStatus());
    EXPECT_EQ(host->TrackedData("button_click").at(0)["label"], JsonValue("SettingsPanel: quda-music-set"));
    EXPECT_TRUE(host->RefreshRate->GetAllHighRefreshRateRefreshables().empty());
}

INSTANTIATE_TEST_SUITE_P(BothViews, SettingsPanel, testing::Bool());

struct SettingsCross : GraphicsTest, testing::WithParamInterface<bool> {};

TEST_P(SettingsCross, HidesTheButtonThatOpenedThePanelUnderItself) {
    if (GetParam()) Device::Describe(Device::SimulatedTablet());
    const auto host = Make<ServicesHost>();
    const auto screenPanel = host->Create<ITopPanelControl>();
    screenPanel->SetButtons({TopPanelButtonData{{.ButtonName = "CYPSettingsButton", .Id = "Gear"}}});
    const auto panel = host->Create<ISettingsPanelControl>(
        CreateSettingsPanelOptions{.SettingsController = host->Factory->PlatformAppSettingsController});
    panel->ShowImmediate();
    RunFor(1s);
    const Bitmap withGear = Display::Capture();
    SavePicture(withGear, GetParam() ? "settings-cross-tablet" : "settings-cross");

    screenPanel->GetButton("Gear")->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(CountDifferences(withGear, Display::Capture(), 3), 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SettingsCross, testing::Bool());

} // namespace

} // namespace QudaPlatform
