/*
 * Checks the component through which test scripts question and steer the running application. Each
 * call becomes a debug request for the attached handler, and the answer is read back only if it
 * has the expected kind; otherwise a default is returned. A scripted handler plays the
 * application: tests set its Answer function and look at the control types and events it recorded.
 * Further tests cover the single instance, types and back ends given as text, profiling and the
 * device description.
 */
#include <gmock/gmock.h>

#include "directing/TransitionSequence.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Strings.h"
#include "framework/agents/ControlTypes.h"
#include "services/events/PlatformDebugRequests.h"
#include "support/engine/Frames.h"
#include "tools/testing/TestingInterfaceVanilla.h"
#include "visualizer/navigation/StepNavigationEvents.h"

using namespace Engine;
using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;
using testing::SizeIs;

namespace QudaPlatform {
/// Stands for a control class of the running experience.
class ProbeControl final : public Object {};
} // namespace QudaPlatform

namespace {

/// Answers as the agent tree would, and records what it was asked.
struct ScriptedHandler final : Object, IDebugRequestHandler {
    // An empty answer stands for a request that nobody handled.
    std::function<DebugAnswer(const DebugRequest&)> Answer = [](const DebugRequest&) { return DebugAnswer(); };
    std::vector<std::shared_ptr<EventArgument>> SentEvents;
    std::vector<std::string> AddressedTypes;

    // Recording comes before answering, so requests that get an empty answer are noted too. A
    // request that addresses a control and also sends an event can be entered in both lists.
    DebugAnswer HandleDebugRequest(const DebugRequest& request) override {
        if (const auto* addressed = request.As<DebugRequestControl>()) AddressedTypes.push_back(addressed->Type);
        if (const auto* send = request.As<DebugRequestControlSendEventArgument>())
            SentEvents.push_back(send->EventArgument);
        return Answer(request);
    }
};

struct TestingInterfaceTest : testing::Test {
    void SetUp() override {
        Interface = SceneObject::Create("Tester")->AddComponent<TestingInterfaceVanilla>();
        // Made but not attached: a test that wants answers calls SetDebugHandler itself, and the
        // others see the defaults.
        Handler = Make<ScriptedHandler>();
    }

    TestingInterfaceVanilla* Interface = nullptr;
    Ref<ScriptedHandler> Handler;
};

TEST_F(TestingInterfaceTest, IsOneInstanceThatOutlivesSceneLoads) {
    EXPECT_EQ(TestingInterface::Instance(), Interface);
    // The handle shows whether the object of the second instance is destroyed after a frame, as it
    // should be.
    const Handle<SceneObject> second = SceneObject::Create("Second Tester");
    second->AddComponent<TestingInterface>();
    RunFrames(1);
    EXPECT_FALSE(second);
    // A single-mode load replaces the current scene, and the instance has to survive that.
    Scene::Load("Next", SceneLoadMode::Single);
    RunFrames(1);
    EXPECT_EQ(TestingInterface::Instance(), Interface);
    // Destroying the object is what clears Instance; otherwise it would point at a component that
    // is gone.
    Interface->GetSceneObject()->Destroy();
    RunFrames(1);
    EXPECT_EQ(TestingInterface::Instance(), nullptr);
}

TEST_F(TestingInterfaceTest, WithoutAHandlerAnswersItsDefaults) {
    EXPECT_FALSE(Interface->IsControlActive("StepNavigationControl"));
    EXPECT_FALSE(Interface->SetControlState("StepNavigationControl", {}, false, true));
    // The defaults differ from call to call: -1 for an index, empty text for a name, and true for
    // a finished transition, so that waiting for one ends. The popup description has no default
    // and throws.
    EXPECT_EQ(Interface->GetCurrentStepIndex(), -1);
    EXPECT_EQ(Interface->GetCurrentStepInfoName(), "");
    EXPECT_EQ(Interface->GetElementOverviewState(), 1);
    EXPECT_FALSE(Interface->IsEopOpen());
    EXPECT_TRUE(Interface->IsOdrActive());
    EXPECT_TRUE(Interface->IsStepTransitionFinished());
    EXPECT_THROW(Interface->GetActivePopupDescription(), Exception);
}

TEST_F(TestingInterfaceTest, ReadsOnlyAnswersOfTheExpectedKind) {
    // A raw pointer is passed; the fixture's Ref keeps the handler alive.
    Interface->SetDebugHandler(Handler.Get());
    Handler->Answer = [](const DebugRequest& request) -> DebugAnswer {
        // Text where a flag is expected: it must not be read as true, although it says "True".
        if (request.As<DebugRequestControlStatus>()) return DebugRequestResult<std::string>::Of("True");
        if (request.As<DebugRequestCurrentPath>()) return DebugRequestResult<std::string>::Of("Tower");
        if (request.As<DebugRequestActivePopupDescription>())
            return std::make_shared<DebugActivePopupDescriptionResponse>("Leave the build?");
        // Says that the request was dealt with but carries no value. That is enough for
        // SetControlState to return true, while the SKU name, which needs text, stays empty.
        return Handled();
    };
    EXPECT_FALSE(Interface->IsControlActive("StepNavigationControl"));
    EXPECT_TRUE(Interface->SetControlState("StepNavigationControl", {}, true, false));
    EXPECT_EQ(Interface->GetCurrentPathName(), "Tower");
    EXPECT_EQ(Interface->GetCurrentSkuName(), "");
    EXPECT_EQ(Interface->GetActivePopupDescription(), "Leave the build?");
}

TEST_F(TestingInterfaceTest, ATransitionIsFinishedOnlyWhenNeitherKindOfAnswerSaysItPlays) {
    Interface->SetDebugHandler(Handler.Get());
    DebugAnswer answer;
    // The answer is captured by reference, so each assignment below changes what the next call
    // receives.
    Handler->Answer = [&](const DebugRequest& request) {
        return request.As<DebugRequestCurrentTransition>() ? answer : DebugAnswer();
    };
    // The co-building step screen answers whether its transition plays.
    answer = DebugRequestResult<bool>::Of(true);
    EXPECT_FALSE(Interface->IsStepTransitionFinished());
    answer = DebugRequestResult<bool>::Of(false);
    EXPECT_TRUE(Interface->IsStepTransitionFinished());
    // The other kind of answer carries the transition itself, and a null handle means that none is
    // playing.
    answer = DebugRequestResult<Handle<ITransitionSequence>>::Of(nullptr);
    EXPECT_TRUE(Interface->IsStepTransitionFinished());
    answer = nullptr;
    EXPECT_TRUE(Interface->IsStepTransitionFinished());
}

TEST_F(TestingInterfaceTest, NamesTypesByText) {
    // A control type can be found by name once it has been noted, so this has to come before the
    // calls below.
    ControlTypes::Note(TypeOf<ProbeControl>());
    Interface->SetDebugHandler(Handler.Get());
    LogCapture log;

    // The part after the comma is dropped: the handler sees just "QudaPlatform.ProbeControl".
    Interface->IsControlActiveString("QudaPlatform.ProbeControl, QudaPlatform", "");
    // An unknown name still sends a status request, but with a type that differs from the text
    // given, so it cannot match a control by accident.
    Interface->IsControlActiveString("QudaPlatform.Nowhere", "");
    Interface->SendControlEventArgumentString("QudaPlatform.ProbeControl", "",
                                              "QudaPlatform.NextButtonClickedEventArgument");
    ASSERT_THAT(Handler->SentEvents, SizeIs(1));
    EXPECT_TRUE(Handler->SentEvents[0]->Is<NextButtonClickedEventArgument>());
    EXPECT_THAT(Handler->AddressedTypes[0], "QudaPlatform.ProbeControl");
    EXPECT_NE(Handler->AddressedTypes[1], "QudaPlatform.Nowhere") << "a name that names nothing matches nothing";

    // Each entry is a control name, an event name and the message expected in the log. In the last
    // one the event type is found, but no instance of it can be made from its name alone.
    const std::pair<std::array<std::string, 2>, std::string> failures[] = {
        {{"QudaPlatform.Nowhere", "QudaPlatform.NextButtonClickedEventArgument"},
         "Could not find type QudaPlatform.Nowhere"},
        {{"QudaPlatform.ProbeControl", "QudaPlatform.NoSuchEvent"}, "Could not find type QudaPlatform.NoSuchEvent"},
        {{"QudaPlatform.ProbeControl", "QudaPlatform.ShowHideControlEventArgument"},
         "Could not create instance of type QudaPlatform.ShowHideControlEventArgument"},
    };
    for (const auto& [names, message] : failures) {
        Interface->SendControlEventArgumentString(names[0], "", names[1]);
        EXPECT_TRUE(log.Has(message)) << message;
    }
    // Still the one event from before the loop: a name that fails sends nothing.
    EXPECT_THAT(Handler->SentEvents, SizeIs(1));
}

TEST_F(TestingInterfaceTest, ProfilesFrameByFrameFromTheLatestStart) {
    // This build's profiler cannot be switched on.
    EXPECT_FALSE(Interface->StartGranularProfiling());
    // Profiling did not start, so there is no slice to name.
    EXPECT_EQ(Interface->GetCurrentGranularProfilingSlice(), "");
    // NaN never equals itself, so this fails if an average over no frames comes out as 0 / 0.
    EXPECT_EQ(Interface->GetAverageFPS(), Interface->GetAverageFPS()) << "no trap on 0 / 0";
    EXPECT_GE(Interface->GetAverageFPS(), 0);
}

TEST_F(TestingInterfaceTest, DescribesTheDeviceInTenFixedLines) {
    // Empty pieces are removed so that a line break at the end does not count as an eleventh line.
    const std::vector<std::string> lines =
        Strings::Split(Interface->GetDeviceInfo(), '\n', Strings::EmptyPieces::Remove);
    ASSERT_THAT(lines, SizeIs(10));
    const char* keys[] = {"deviceName",
                          "deviceModel",
                          "deviceUniqueIdentifier",
                          "batteryLevel",
                          "graphicsDeviceName",
                          "graphicsDeviceType",
                          "graphicsDeviceVendor",
                          "graphicsMemorySize",
                          "graphicsShaderLevel",
                          "supportsRawShadowDepthSampling"};
    // Compares by position, so the order of the lines is fixed as well as their keys. The values
    // depend on the machine and are left open.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(std::string(keys[i]) + " = "));
    EXPECT_EQ(lines[9], "supportsRawShadowDepthSampling = True");
}

TEST_F(TestingInterfaceTest, ReadsTheBackEndByItsExactNameOrNumber) {
    Interface->SetDebugHandler(Handler.Get());
    std::vector<ServiceBackend> sent;
    Handler->Answer = [&](const DebugRequest& request) {
        if (const auto* settings = request.As<VanillaLobbyTesterSettingsRequest>())
            sent.push_back(settings->qudaWebBackEnd);
        return DebugAnswer();
    };
    // "PROTECTED" matches by name and "4" by number, which is DEV. The lower-case spelling, the
    // empty text and "9", which is no known back end, all become NONE.
    for (const char* text : {"PROTECTED", "4", "protected", "", "9"})
        Interface->SetVanillaTesterSettingsStrings("900101", text, "Tower", "", "");
    // Five entries for five calls: settings with an unreadable back end are still sent and not
    // dropped.
    EXPECT_THAT(sent, ElementsAre(ServiceBackend::PROTECTED, ServiceBackend::DEV, ServiceBackend::NONE,
                                  ServiceBackend::NONE, ServiceBackend::NONE));
}

} // namespace
