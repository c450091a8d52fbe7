/*
 * Checks how the tester component turns its calls into debug requests for a handler and how it
 * reads the answers back. Each test gets a fresh component and a fresh scripted handler, and the
 * two stay unconnected until the test calls SetDebugHandler. After that a test scripts replies
 * through Answer, or reads in Settings which settings requests arrived.
 */
#include <gmock/gmock.h>

#include "co-building/handover/HandoverDebugRequests.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "tools/testing/TestingInterfaceVarnel.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// Answers as the agent tree would, and keeps what it was asked.
struct ScriptedHandler final : Object, IDebugRequestHandler {
    std::function<DebugAnswer(const DebugRequest&)> Answer = [](const DebugRequest&) { return DebugAnswer(); };
    std::vector<std::shared_ptr<VarnelLobbyTesterSettingsRequest>> Settings;

    DebugAnswer HandleDebugRequest(const DebugRequest& request) override {
        // The request comes by reference, so a copy is kept for the test to read after the call.
        // Requests of other kinds leave Settings as it is.
        if (const auto* settings = request.As<VarnelLobbyTesterSettingsRequest>())
            Settings.push_back(std::make_shared<VarnelLobbyTesterSettingsRequest>(*settings));
        return Answer(request);
    }
};

struct TestingInterfaceVarnelTest : testing::Test {
    TestingInterfaceVarnel* Interface = SceneObject::Create("Tester")->AddComponent<TestingInterfaceVarnel>();
    Ref<ScriptedHandler> Handler = Make<ScriptedHandler>();
};

TEST_F(TestingInterfaceVarnelTest, ReadsTheTesterSettingsTextsAndAnswersFalseWithoutAHandler) {
    EXPECT_FALSE(Interface->IsInLauncherState());
    EXPECT_FALSE(Interface->HasActiveNoMoreSteps());
    EXPECT_EQ(Interface->GetActiveFullscreenHandoverStep(), "");
    EXPECT_EQ(Interface->GetLocalServerController(), nullptr);

    Interface->SetDebugHandler(Handler.Get());
    // A flag is read whatever its case, so "TRUE" counts. A backend name that matches nothing
    // becomes NONE, and the request is still sent.
    Interface->SetVarnelTesterSettingsStrings("900107", "s-1", "TRUE", "QA", "no such backend", "sub", "2", "Step 3",
                                              "sub-2", "yes");
    ASSERT_EQ(Handler->Settings.size(), 1u);
    const VarnelLobbyTesterSettingsRequest& sent = *Handler->Settings.front();
    EXPECT_TRUE(sent.offlineMode);
    EXPECT_FALSE(sent.cleanCache) << "a flag reads only as true or false";
    EXPECT_EQ(sent.vnWebBackend, ServiceBackend::QA);
    EXPECT_EQ(sent.qudaWebBackEnd, ServiceBackend::NONE);
    EXPECT_EQ(sent.startStep, "Step 3");
}

TEST_F(TestingInterfaceVarnelTest, ABooleanQuestionAnsweredWithAnotherKindReadsFalse) {
    Interface->SetDebugHandler(Handler.Get());
    Handler->Answer = [](const DebugRequest& request) -> DebugAnswer {
        if (request.As<LauncherStateRequest>()) return DebugRequestResult<bool>::Of(true);
        // The text "true" is the wrong result type for a yes or no question; it must read as false
        // and not be parsed.
        if (request.As<DebugRequestHasActiveNoMoreSteps>()) return DebugRequestResult<std::string>::Of("true");
        // Covers the third question below: a null answer reads as false too.
        return nullptr;
    };
    EXPECT_TRUE(Interface->IsInLauncherState());
    EXPECT_FALSE(Interface->HasActiveNoMoreSteps());
    EXPECT_FALSE(Interface->IsTroubleshooterModeActive());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
