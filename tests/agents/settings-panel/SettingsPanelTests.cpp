/*
 * Creates the settings panel through a services host and checks what a user would notice: sound,
 * labels, the answer to the back key and the pixels on the screen. The SettingsPanel cases run
 * once with IsInNaturalCanvas off and once with it on, the SettingsCross case once as a phone and
 * once as a tablet. Each test builds its own host, so settings, tracked data and collected events
 * do not carry over. The panel has to be shown before it can be tapped or measured, and some tests
 * first check that it stays silent while hidden.
 */
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/helpers/UiHelpers.h"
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
    // The panel exists but has not been shown, so its button must not take taps yet.
    EXPECT_FALSE(FindTappable("MusicButton"));
    audio.PlayMusic(ToneClip(1));
    panel->Show();
    // Proves that the music is audible before the tap; without this the silence measured below
    // could come from music that never played.
    EXPECT_GT(Listen(), 0.1f);

    Tap("MusicButton");
    RunFor(1s);
    SavePicture(Display::Capture(), GetParam() ? "settings-new" : "settings");
    EXPECT_LT(Listen(), 0.001f);
    // The same clip is now played as an effect, so hearing it shows that the tap muted the music
    // alone and not the whole output.
    audio.PlaySfx(ToneClip(1));
    EXPECT_GT(Listen(), 0.1f);

    // A second controller over the same persistence stands for a restart of the app. It knows only
    // what was stored, so a status of false proves that the tap was saved and not merely kept in
    // memory.
    const auto restarted = Make<PlatformAppSettingsController>(host->Persistence);
    restarted->Load();
    EXPECT_FALSE(restarted->GetMusicStatus());
    EXPECT_EQ(host->TrackedData("button_click").at(0)["label"], JsonValue("SettingsPanel: quda-music-set"));
    EXPECT_TRUE(host->RefreshRate->GetAllHighRefreshRateRefreshables().empty());
}

TEST_P(SettingsPanel, NamesEachSwitchBesideOrUnderIt) {
    const auto host = Make<ServicesHost>();
    const auto panel = host->Create<ISettingsPanelControl>(
        CreateSettingsPanelOptions{.SettingsController = host->Factory->PlatformAppSettingsController,
                                   .FeaturePanelActiveStates = {{ISettingsPanelControl::Feature::Music, true}},
                                   .IsInNaturalCanvas = GetParam()});
    panel->Show();
    RunFor(1s);
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    const auto centreOf = [](const SceneObject* object) { return Utils::GetScreenRect(RectOf(object)).Center(); };
    // Each tuple holds the text, its own button and the other button. "Sounds" must therefore lie
    // nearer to SoundButton than to MusicButton, and "Music" the other way round.
    for (const auto& [name, button, other] :
         {std::tuple{"Sounds", "SoundButton", "MusicButton"}, std::tuple{"Music", "MusicButton", "SoundButton"}}) {
        const auto labels = Filter(FindComponents<Text>(), [&](const Text* text) {
            return text->GetText() == name && text->IsActiveAndEnabled();
        });
        // Inactive texts with the same wording were filtered out above. The assertion also guards
        // labels[0] below, since it ends the test when nothing was found.
        ASSERT_THAT(labels, testing::SizeIs(1)) << name;
        const Rect label = Utils::GetScreenRect(RectOf(labels[0]->GetSceneObject()));
        EXPECT_TRUE(screen.Contains(label.Min()) && screen.Contains(label.Max())) << name;
        const Vector2 ownButton = centreOf(SceneObject::Find(button));
        // Comparing two distances instead of asking for a fixed offset lets one check serve both
        // layouts, with the name beside the switch or under it.
        EXPECT_LT(Vector2::Distance(label.Center(), ownButton),
                  Vector2::Distance(label.Center(), centreOf(SceneObject::Find(other))))
            << name;
    }
}

// Both views close by the device's back key as by their cross, and a press asks once.
TEST_P(SettingsPanel, TheBackKeyAsksToHideItAsItsCrossDoes) {
    const auto host = Make<ServicesHost>();
    const auto panel = host->Create<ISettingsPanelControl>(CreateSettingsPanelOptions{
        .SettingsController = host->Factory->PlatformAppSettingsController, .IsInNaturalCanvas = GetParam()});
    // Collecting starts before the first press, so the final count of 1 covers both presses: none
    // from the hidden panel and one from the shown panel.
    const auto hides = host->Collect<HideSettingsPanelEventArgument>();
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(hides->empty()) << "hidden, it does not answer the key";
    panel->Show();
    RunFor(1s);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(hides->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothViews, SettingsPanel, testing::Bool());

struct SettingsCross : GraphicsTest, testing::WithParamInterface<bool> {};

TEST_P(SettingsCross, HidesTheButtonThatOpenedThePanelUnderItself) {
    // The device is described before the host and its panels exist, so that they are built for
    // that screen.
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

    // The panel stays open while the button beneath it is switched off. If any part of the button
    // showed around the cross, the second capture would differ from the first.
    screenPanel->GetButton("Gear")->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(CountDifferences(withGear, Display::Capture(), 3), 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SettingsCross, testing::Bool());

} // namespace

} // namespace QudaPlatform
