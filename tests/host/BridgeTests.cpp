/*
 * Drives the bridge between the platform and its host in both directions. Events go out through
 * the sink given to NativeBridge, which the fixture turns into strings and collects in a list;
 * commands come in by name through quda_send, as a host sends them. Commands take effect as frames
 * run, so the tests run frames between sending and checking. The last two tests do without the
 * fixture: one loads the platform through the C interface with a host of its own, the other only
 * describes a device and asks which products it can run.
 */
#include "content/device/QudaCompatibility.h"
#include "engine/device/Device.h"
#include "host/EntryPoint.h"
#include "host/HostAdapters.h"
#include "support/engine/Frames.h"
#include "ui-kit/accessibility/AccessibilityFacade.h"

#include <gmock/gmock.h>
#include <quda.h>

#include <thread>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::StartsWith;

// The sink captures this and NativeBridge holds on to it beyond the fixture, so the destructor
// must take it out again. Member initialisers run before the constructor's body, which is why Sink
// is ready to be handed over there.
struct Bridge : testing::Test {
    Bridge() { NativeBridge::SetEventSink(Sink); }
    ~Bridge() override { NativeBridge::SetEventSink(nullptr); }

    // A refused command ends only this helper, before its frames run, and the test itself goes on.
    // The two frames give the command time to reach its handler and whatever waits on that
    // handler.
    void Answer(const char* command, const char* argument = nullptr) {
        ASSERT_TRUE(quda_send(command, argument));
        RunFrames(2);
    }
    // Leaves the list empty, so a later expectation sees only what was sent after this call.
    std::vector<std::string> Take() { return std::exchange(Sent, {}); }

    std::vector<std::string> Sent;
    NativeBridge::EventSink Sink = [this](const EventMessage& message) {
        // Number and text each bring their own leading space and leave nothing behind when absent:
        // a log event with number 2 and text "careful" becomes "OnVexelLog 2 careful", one with
        // neither is the bare event name.
        Sent.push_back(EnumName(message.Event) + (message.Number ? " " + std::to_string(*message.Number) : "") +
                       (message.Text ? " " + *message.Text : ""));
    };
};

TEST_F(Bridge, TheHostHearsOfTheLoadAfterATenthOfASecondAndThenEveryLogLine) {
    // The constructor has already installed the sink. With it taken out, whatever arrives must
    // have come through the one that OnInitialized is given.
    NativeBridge::SetEventSink(nullptr);
    EntryPoint::OnInitialized(Sink);
    RunFor(80ms);
    EXPECT_THAT(Sent, ElementsAre());
    // 80 ms and 40 ms make 120 ms, just past the tenth of a second, so the load event is due in
    // this stretch and not in the one before.
    RunFor(40ms);
    Log::Warning("careful");
    Log::Error("broken");
    // Unloading sends its own two last lines and then stops the forwarding, so the line logged
    // after it is missing from the list. The error is matched by its start alone, because a stack
    // trace follows its text.
    EntryPoint::OnUnload();
    Log::Info("too late");
    EXPECT_THAT(Sent, ElementsAre("OnVexelLoaded", "OnVexelLog 1 Vexel integration setup complete",
                                  "OnVexelLog 2 careful", StartsWith("OnVexelLog 3 broken\nat "),
                                  "OnVexelLog 1 Vexel unloading", "OnVexelLog 1 Vexel cleaned up"));
}

TEST_F(Bridge, CommandsFromAnotherThreadRunInOrderOnTheMainOne) {
    std::vector<int> values;
    // A command has one handler: the second Connect below takes the place of this one, which fails
    // the test if it is ever called.
    NativeBridge::Commands().Connect(HostCommand::OnSetModelPreviewerDragValue, [] { ADD_FAILURE() << "replaced"; });
    NativeBridge::Commands().Connect<int>(HostCommand::OnSetModelPreviewerDragValue, [&](int value) {
        EXPECT_TRUE(FrameLoop::IsMainThread());
        values.push_back(value);
    });
    // The join ends the sending before any frame runs, so the values must have been queued and are
    // handled by the frames below. "two" is no int and is dropped without holding up the "2"
    // behind it.
    std::thread([] {
        for (const char* value : {"3", "1", "two", "2"}) quda_send("OnSetModelPreviewerDragValue", value);
    }).join();
    RunFrames();
    EXPECT_THAT(values, ElementsAre(3, 1, 2));
    // A name that is no host command is refused at once, by the return value.
    EXPECT_FALSE(quda_send("OnFly", nullptr));
}

TEST_F(Bridge, PagesAndPhotosCompleteOnlyOnTheHostsAnswer) {
    const auto pages = Make<ExperienceUrlHandler>();
    const auto photos = Make<RNSaveToPhotoLibraryHandler>();
    std::vector<bool> answers;
    // Its callback is given up when the second page is opened, yet its event has still been sent.
    // That is why the checks below begin at index 1.
    pages->OpenUrl("https://a.example", false, [] { ADD_FAILURE() << "replaced"; });
    pages->OpenUrl("https://b.example", true, [&](bool opened) { answers.push_back(opened); });
    photos->SavePhotoToLibrary("/p.png", [&](bool saved) { answers.push_back(saved); });
    RunFor(5s);
    EXPECT_EQ(Sent.at(1), R"(OnOpenUrl {"url":"https://b.example","useParentalGate":true})");
    EXPECT_EQ(Sent.at(2), R"(OnSavePhotoToLibrary {"path":"/p.png"})");

    // The photo is answered before the page, so false comes first. The second page answer is
    // accepted as a command but finds no callback waiting, and the list stays at two entries.
    Answer("OnSaveToPhotoLibraryHandled", "false");
    Answer("OnSetUrlPassed", "true");
    Answer("OnSetUrlPassed", "true");
    EXPECT_THAT(answers, ElementsAre(false, true));
}

TEST_F(Bridge, AFailedLoginNeverGivesTheUserOfAnEarlierOne) {
    const auto handler = Make<RNBridgeTavoAuthHandler>();
    // The first login succeeds with u1, so a user kept from it would show up in the rows after it.
    // Those rows fail in different ways: an empty answer, a success that is a string and not a
    // boolean, a user without an id, and JSON that is no object.
    const std::pair<const char*, std::string> logins[] = {
        {R"({"success": true, "user": {"id": "u1", "age": 9}})", "u1"},
        {"", ""},
        {R"({"success": "true", "user": {"id": "u2"}})", ""},
        {R"({"success": true, "user": {}})", ""},
        {"[true]", ""},
    };
    for (const auto& [answer, user] : logins) {
        const Task<LoginResult> login = handler->Login();
        // A second without an answer must leave the login pending; it neither times out in that
        // time nor completes by itself.
        RunFor(1s);
        EXPECT_FALSE(login.IsCompleted());
        Answer("OnLoginComplete", answer);
        EXPECT_EQ(login.Result().user.id, user) << answer;
        EXPECT_EQ(login.Result().success, !user.empty()) << answer;
    }
}

TEST_F(Bridge, APopupWaitsForAnAnswerThatComesAfterIt) {
    const auto popups = Make<RNDeviceSupportPopupHandler>();
    // This answer comes before any popup is shown and must be forgotten. If it were kept, the
    // popup below would complete with Exit and not with the Continue that is sent last.
    Answer("OnDeviceBarelySupportedPopupExited");
    const auto barely = popups->ShowDeviceBarelySupportedPopup();
    const auto unsupported = popups->ShowDeviceUnsupportedPopup();
    // Each kind of popup has its own answers, so this one completes the unsupported popup and
    // leaves the other waiting.
    Answer("OnDeviceNotSupportedPopupExited");
    EXPECT_EQ(unsupported.Result().UserEvent, DSPopupUserEvent::Exit);
    EXPECT_FALSE(barely.IsCompleted());
    Answer("OnDeviceBarelySupportedPopupContinued");
    EXPECT_EQ(barely.Result().UserEvent, DSPopupUserEvent::Continue);
}

TEST_F(Bridge, OnlyTheHostTurnsTheScreen) {
    const auto handler = Make<RNBridgeOrientationHandler>();
    handler->SetAutoRotationModes(false, false, true, true);
    handler->SetOrientation(ScreenOrientation::Portrait);
    EXPECT_THAT(Take(), ElementsAre("OnOrientationChangeRequested auto_modes:landscapeLeft|landscapeRight",
                                    "OnOrientationChangeRequested portrait"));
    // Both calls above only ask the host to turn. The handler goes on reporting the old
    // orientation until the host says what it has become, and a name it does not know, such as
    // "sideways", leaves the last known one in place.
    EXPECT_EQ(handler->GetCurrentOrientation(), ScreenOrientation::LandscapeLeft);
    Answer("OnSetCurrentOrientation", "portrait");
    Answer("OnSetCurrentOrientation", "sideways");
    EXPECT_EQ(handler->GetCurrentOrientation(), ScreenOrientation::Portrait);
}

TEST_F(Bridge, TheHostDrivesThePreviewer) {
    const LogCapture log;
    // Text that cannot be read gives a usable presentation with zero padding and a single warning,
    // not an exception.
    EXPECT_EQ(RNModelPreviewerPresentation::FromJson("wide")->GetPadding().SqrMagnitude(), 0);
    EXPECT_EQ(log.Warnings().size(), 1u);

    const auto previewer = RNModelPreviewerPresentation::FromJson(R"({"Left": 1, "Top": 4})");
    // Left is the first component and Top the last; the two sides that the JSON leaves out are
    // zero.
    EXPECT_EQ(Vector4(previewer->GetPadding()), Vector4(1, 0, 0, 4));
    // Feeds the drag straight back as the slider's index, so the host's 7 returns to it as step
    // index 7.
    previewer->OnDrag += [&](int index) { previewer->SetSliderIndex(index); };
    const auto animation = previewer->StartCameraAnimation();
    Answer("OnSetModelPreviewerDragValue", "7");
    EXPECT_FALSE(animation->IsComplete);
    RunFor(0.5s);
    EXPECT_TRUE(animation->IsComplete && animation->Progress == 1);
    EXPECT_THAT(Sent, ElementsAre("OnModelPreviewerStartCameraAnimation", "OnModelPreviewerStepIndex 7"));
}

TEST(CInterface, VoiceAccessAndTheScreenReaderCanNameAndActivateAButton) {
    std::vector<std::string> heard;
    using Heard = decltype(heard);
    // The context pointer comes back as the first argument of the callbacks, which are plain
    // functions and can capture nothing. The list it points to must therefore outlive the
    // platform, up to quda_unload.
    const QudaHost host{
        .device = quda_simulated_phone(),
        .on_event = [](void*, const QudaEvent*) {},
        .voice_access = {
            [](void* heard, int, const char* label, QudaRect) { static_cast<Heard*>(heard)->push_back(label); },
            [](void*, int, QudaRect) {}, [](void*, int) {}},
        .context = &heard,
    };
    ASSERT_TRUE(quda_load(&host));
    // Registering is what tells the host the label, hence "Next" as the first entry; the action
    // itself runs only once the host activates node 5.
    AccessibilityFacade::VoiceActivation().Register(5, "Next", {}, [&] { heard.push_back("by voice"); });
    quda_activate_voice_node(5);
    RunFrames();

    quda_set_screen_reader(true);
    const auto activate = [&] {
        heard.push_back("by reader");
        return false;
    };
    // The nodes are read by index after frames have run. Index 0 is the button and index 1 is
    // already past the end, which the false result reports.
    AccessibilityFacade::RegisterNode("Back", AccessibilityRole::Button, [] { return Rect(1, 2, 30, 40); }, activate);
    RunFrames(2);
    QudaScreenReaderNode node{};
    ASSERT_TRUE(quda_screen_reader_node(0, &node));
    EXPECT_STREQ(node.label, "Back");
    EXPECT_EQ(node.frame.width, 30);
    EXPECT_FALSE(quda_screen_reader_node(1, &node));
    quda_activate_screen_reader_node(0);
    quda_unload();
    EXPECT_THAT(heard, ElementsAre("Next", "by voice", "by reader"));
}

TEST(Compatibility, NeedsStrictlyMoreMemoryThanTheProductsMinimum) {
    using enum SkuPerformanceConfigModel::Platform;
    // The minimum is in gigabytes and must be exceeded: 3 means 3072 MB, so 3072 fails and 3073
    // passes. Names are case-sensitive, and "BIG" is a product without an entry. Such a product,
    // like "other" with its entry for iOS alone, falls back to a general minimum that 2048 MB
    // passes and 1024 MB does not.
    const QudaCompatibility compatibility({{"big", {{Android, 3}}}, {"other", {{iOS, 9}}}});
    const std::tuple<int, const char*, bool> cases[] = {
        {3072, "big", false},  {3073, "big", true},       {2048, "BIG", true},
        {2048, "other", true}, {1024, "unlisted", false},
    };
    for (const auto& [megabytes, product, isCompatible] : cases) {
        DeviceFacts facts = Device::SimulatedPhone();
        facts.MemoryMegabytes = megabytes;
        Device::Describe(facts);
        EXPECT_EQ(compatibility.IsSkuCompatible(product), isCompatible) << megabytes << " " << product;
    }
}

} // namespace
} // namespace QudaPlatform
