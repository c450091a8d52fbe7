#include <gtest/gtest.h>

#include "content/launch/HostProviders.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using enum DSPopupUserEvent;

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
        queue->WaysOut[0]();
        EXPECT_EQ(Await(answer).UserEvent, expected);
    }

    const auto answer = provider->ShowDeviceUnsupportedPopup();
    queue->WaysOut[1]();
    EXPECT_EQ(Await(answer).UserEvent, Exit);
}

TEST(DeviceSupportPopups, WithoutAPopupManagerAPlainDialogAsksAndGoes) {
    EventSystem::Create();
    const auto provider = Make<DefaultDeviceSupportPopupProvider>();
    for (const auto& [button, expected] : {std::pair{"OkButton", Continue}, {"CancelButton", Exit}}) {
        const auto answer = provider->ShowDeviceBarelySupportedPopup();
        Tap(button);
        EXPECT_EQ(Await(answer).UserEvent, expected);
        RunFrames();
        EXPECT_EQ(SceneObject::Find("Panel"), nullptr);
    }
}

} // namespace

} // namespace QudaPlatform
