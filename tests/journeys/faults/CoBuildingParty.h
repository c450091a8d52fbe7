#pragma once

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/input/ScreenSearch.h"
#include "samples/co-building/CoBuildingServer.h"
#include "samples/products/Catalogue.h"
#include "support/engine/Frames.h"
#include "support/samples/SampleService.h"

#include <gmock/gmock.h>

namespace Testing {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

/// Another builder of the party: a bare connection to the server that builds whatever step it is given and confirms
/// whatever is handed to it, as the co-building screens would.
class OtherBuilder {
public:
    OtherBuilder(const std::string& restUrl, const std::string& socketUrl, std::string installId);
    ~OtherBuilder();
    OtherBuilder(const OtherBuilder&) = delete;

    void Join(const std::string& sessionId, const std::string& product = Samples::Sku::CO_BUILDING);
    /// Finishes the step in hand, once for each step, and not sooner than a child would.
    void Build();

    const std::string InstallId;
    Ref<ConnectionManager> Manager;
    /// While set, it holds on to the step in hand.
    bool Holds = false;
    std::vector<std::string> Heard;
    std::vector<std::string> Steps;

private:
    Ref<ManualIdentityHandler> _identity;
    Ref<VarnelEndpoints> _endpoints;
    Ref<CoBuilding::WebSocketConnection> _connection;
    std::vector<SubbuildData> _received;
    std::size_t _built = 0;
    std::size_t _confirmed = 0;
    std::optional<double> _givenAt;
};

struct PartyOptions {
    std::string Product = Samples::Sku::CO_BUILDING;
    /// The 3D view is drawn as on a device, backdrop and all, where a party that looks at its screens alone draws the
    /// camera's plain colour.
    bool DrawsTheModel = false;
    /// How long the server's party codes are good for.
    Engine::Seconds PartyCodeLifetime = Samples::CoBuildingServerOptions{}.PartyCodeLifetime;
    /// The language that the builder under test reads its screens in.
    std::string Locale = "en-us";
};

/// A party on the sample co-building server, all in this process over real sockets: the builder under test is the
/// co-building experience as the host entry starts it, and the others are bare connections.
///
///     Server->Inject({InstallId(), "buildstep", LinkFault::Kind::Cut});
///     ASSERT_TRUE(GatherAndStart());
///     EXPECT_TRUE(PlayUntil([&] { return IsBuilding(); }));
class CoBuildingParty : public testing::Test {
protected:
    explicit CoBuildingParty(PartyOptions options = {});
    ~CoBuildingParty() override;

    ConnectionManager& Connection() const { return *Experience->Connection(); }
    /// The builder under test's, which the server knows it by.
    std::string InstallId() const;

    /// Starts the builder under test's experience as the host entry does, with `continue` when asked; the first
    /// start is the fixture's.
    void Launch(bool continues = false);
    /// Its app dies in the middle of things: the link drops without a word, and the experience goes before the link
    /// could come back.
    void Kill();

    /// The builder under test hosts, `others` join it, and it starts the build; true once it builds its first step.
    /// A fault that sends it back to the launcher on the way has it host again, twice at most.
    bool GatherAndStart(int others = 1);
    /// Before each frame of the party: the others build on, and a popup that has been read is answered with its
    /// primary button, as a child would.
    void Tend();
    /// Runs the party's frames until the condition holds, no faster than real time while the sockets talk.
    bool PlayUntil(const std::function<bool()>& condition, Engine::Seconds limit = std::chrono::seconds(120));
    /// Runs the party until what the sample sees has stayed as it is for a quarter of a second of frames, while
    /// nothing of the hub's model loads: fades, swings and slides are then over, however long the frames took. A
    /// sample that can be empty rests only once it holds something.
    template <class Sample>
    testing::AssertionResult ComesToRest(const Sample& sample, const std::string& what) {
        constexpr int STILL_FRAMES = 15;
        auto last = sample();
        int still = 0;
        Awaited = what + " to come to rest";
        const bool rests = PlayUntil(
            [&] {
                auto seen = sample();
                const bool loads = !Engine::ScreenSearch::FindActive("LoadingPanel/Hourglass").empty();
                bool isThere = true;
                if constexpr (requires { seen.has_value(); }) isThere = seen.has_value();
                still = isThere && seen == last && !loads ? still + 1 : 0;
                last = std::move(seen);
                return still >= STILL_FRAMES;
            },
            std::chrono::seconds(30));
        return rests ? testing::AssertionSuccess() : testing::AssertionFailure() << Story();
    }

    /// Where each camera stands and which way it looks.
    static std::vector<std::pair<Engine::Vector3, Engine::Quaternion>> CameraPoses() {
        return Engine::Map(Engine::Camera::AllEnabled(), [](const Engine::Camera* camera) {
            return std::pair{camera->GetTransform()->Position(), camera->GetTransform()->Rotation()};
        });
    }
    /// The builder under test finishes the step in hand.
    void FinishStep();
    /// It finishes that many steps, one after the other, or as many as there are; each time it waits for the next.
    testing::AssertionResult FinishSteps(int count);
    /// It finishes each step that it is given, while the others build theirs, until the model is finished, or until
    /// the condition holds when one is given.
    testing::AssertionResult FinishModel(const std::function<bool()>& until = {});
    /// Its step is the one that the server holds for it, the others have built on, and it showed only the popups that
    /// are meant for what befell it.
    testing::AssertionResult GoesOn(std::size_t stepsOfOthersBefore);

    /// In the building phase, in the session, with a step.
    bool IsBuilding() const;
    /// On the launcher, with nothing on top of it.
    bool IsOnTheLauncher() const;
    /// The name of the popup on screen, or empty.
    std::string Popup() const;
    /// How many popups are asked for from now on: also those that wait behind the one on screen, and those dropped
    /// as told already.
    std::shared_ptr<const int> CountPopupsAskedFor() const;
    /// How many times the device has heard a link of its close so far, for `LetGoLinkEnds`.
    int LinkCloses() const { return Log.CountOf(LINK_CLOSED); }
    /// Until the link that the device let go has ended at both of its ends: the server has seen it end, and the device
    /// has heard its close, once more than `closesBefore`. Whatever the close was to tell has been told by then.
    testing::AssertionResult LetGoLinkEnds(int closesBefore);
    /// The child has been told once: once the link that the device let go has ended, the popups asked for since
    /// `asked` began counting are the `told` alone, also counting those that would wait behind the one on the screen.
    testing::AssertionResult ToldOnce(int closesBefore, const std::shared_ptr<const int>& asked, int told);
    void PressPrimary() const;
    /// How many steps the others have been given so far.
    std::size_t StepsOfOthers() const;
    /// Where the party stands and the last lines of the log, for a failure to tell.
    std::string Story() const;
    /// Saves the screen into $QUDA_PICTURES, if that is set. With $QUDA_DEVICE "tablet" the party plays on a tablet.
    static void Picture(const std::string& name);

    /// What the device's link writes once it has heard its close.
    static constexpr std::string_view LINK_CLOSED = "Connection closed!";

    LogCapture Log;
    SampleService Content;
    Ref<Samples::CoBuildingServer> Server;
    Ref<VarnelManager> Manager;
    Handle<VarnelExperience> Experience;
    std::vector<std::unique_ptr<OtherBuilder>> Others;
    /// The session messages that the builder under test was told, in order.
    std::vector<std::string> Heard;
    /// What the party was waiting for last.
    std::string Awaited;
    /// Every popup that it showed, in order.
    std::vector<std::string> Popups;
    /// A stalled or slowed link of the builder under test is released this long after its fault struck.
    std::optional<Engine::Seconds> StallLength;
    /// While false, a popup stays until something else closes it, as when the child does not answer it.
    bool AnswersPopups = true;
    /// Looks at each frame of the party as it is drawn, when set.
    std::function<void()> EachFrame;

private:
    const PartyOptions _options;
    const VarnelExperienceFactory::Registration _keeper;
    std::string _installId;
    std::optional<double> _struckAt;
    int _firstLoadings = 0;
    bool _listens = false;
    std::string _shownPopup;
    int _shownFrames = 0;
};

/// Whether the popup of that name stands on the screen with its title at full strength, as the child reads it, and
/// not fading in or out.
bool IsDrawnWhole(std::string_view popup);

} // namespace Testing
