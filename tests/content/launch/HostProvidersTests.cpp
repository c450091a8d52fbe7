/*
 * Checks the stand-by services a host gets when it supplies none of its own: the device support
 * popups, the URL handler and the photo library. The popup providers answer through a task, which
 * a test completes by calling a recorded button action or by tapping a plain dialog. The other two
 * answer through a callback before the call returns, and write to the log.
 */
#include <gtest/gtest.h>

#include "content/launch/HostProviders.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using enum DSPopupUserEvent;

// Shows nothing and keeps the actions of the latest popup by position: 0 closes, 1 is the primary
// button, 2 the secondary. Each new popup overwrites them.
struct PopupQueue final : Object, virtual IDebugPopupQueue {
    void ShowDebugPopup(const std::string&, const std::string&, const std::optional<std::string>&, Action<> onClose,
                        Action<> onPrimary, Action<> onSecondary) override {
        WaysOut = {onClose, onPrimary, onSecondary};
    }

    std::vector<Action<>> WaysOut;
};

TEST(DeviceSupportPopups, OnlyThePrimaryButtonOfTheCautionContinuesAndTheFirstAnswerWins) {
    const auto queue = Make<PopupQueue>();
    const auto provider = Make<DefaultDeviceSupportPopupProvider>();
    provider->Initialize(queue);
    for (const auto& [way, expected] : {std::pair{0, Exit}, {1, Continue}, {2, Exit}}) {
        const auto answer = provider->ShowDeviceBarelySupportedPopup();
        queue->WaysOut[way]();
        // A second answer is sent after each first one. For way 1 the popup continues and is then
        // closed, which alone would mean Exit, yet Continue must stand.
        queue->WaysOut[0]();
        EXPECT_EQ(Await(answer).UserEvent, expected);
    }

    // For an unsupported device even the primary button leads to Exit.
    const auto answer = provider->ShowDeviceUnsupportedPopup();
    queue->WaysOut[1]();
    EXPECT_EQ(Await(answer).UserEvent, Exit);
}

// Initialize is not called here, so the provider has no queue and builds its own dialog.
TEST(DeviceSupportPopups, WithoutAPopupManagerAPlainDialogAsksAndGoes) {
    EventSystem::Create();
    const auto provider = Make<DefaultDeviceSupportPopupProvider>();
    for (const auto& [button, expected] : {std::pair{"OkButton", Continue}, {"CancelButton", Exit}}) {
        const auto answer = provider->ShowDeviceBarelySupportedPopup();
        Tap(button);
        EXPECT_EQ(Await(answer).UserEvent, expected);
        // The panel may take until the next frame to disappear, so frames run before the search. A
        // panel left behind could also catch the tap of the next round.
        RunFrames();
        EXPECT_EQ(SceneObject::Find("Panel"), nullptr);
    }
}

TEST(DeviceSupportPopups, TheSkippingProviderLetsEveryDeviceGoOnAtOnce) {
    const auto provider = Make<SkipDeviceSupportPopupProvider>();
    for (Task<DSPopupResult> answer :
         {provider->ShowDeviceBarelySupportedPopup(), provider->ShowDeviceUnsupportedPopup()}) {
        // No frame has run since the calls, so the tasks must come back already completed;
        // Result() is read on that condition.
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.Result().UserEvent, Continue);
    }
}

TEST(DefaultHostServices, OpenNothingSaveNothingAndSayWhetherThePhotoIsThere) {
    LogCapture log;
    std::vector<std::string> events;
    Make<DefaultUrlHandler>()->OpenUrl("https://toys.example/shop", true, [&](bool opened) {
        // The log is counted inside the callback, which is how the test proves that the answer
        // precedes the log line.
        events.push_back(opened ? "opened" : "not opened");
        events.push_back(std::to_string(log.CountOf("Open URL: https://toys.example/shop")));
    });
    EXPECT_EQ(events, (std::vector<std::string>{"not opened", "0"})) << "the answer comes before the log line";
    EXPECT_TRUE(log.Has("Open URL: https://toys.example/shop"));

    const std::filesystem::path photo = Folders::Persistent() / "photo.png";
    Files::WriteBytes(photo, Bytes{1, 2, 3});
    const auto library = Make<DefaultSaveToPhotoLibraryProvider>();
    for (const auto& [path, exists] : {std::pair{photo, true}, {Folders::Persistent() / "gone.png", false}}) {
        // An empty optional tells a callback that never came from one that answered false.
        std::optional<bool> saved;
        library->SavePhotoToLibrary(path.string(), [&](bool answer) { saved = answer; });
        EXPECT_EQ(saved, exists) << path;
    }
    EXPECT_TRUE(log.Has("Save Photo To Library: " + photo.string()));
    // Two paths were tried and one file is missing, so exactly one error is expected.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Has("File does not exist at path: "));
    // A caller may pass no callback; the call just has to come through.
    library->SavePhotoToLibrary(photo.string(), nullptr);
}

} // namespace

} // namespace QudaPlatform
