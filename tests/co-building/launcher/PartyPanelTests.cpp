/*
 * Drives the party panel with messages from a scripted server and checks the row of bubbles that
 * results: order, widths, badges, avatars and the cap on their number. A test joins a session,
 * sends a message that names builders by index, waits until the bubbles show it and only then
 * measures. Joining has to come first, because messages go to the server's last peer. Where a test
 * needs a fresh panel, it disposes the old one and sets Panel and View together, since View points
 * into the panel's own objects. Widths are compared after a pause, as bubbles grow and shrink over
 * time.
 */
#include <map>
#include <set>

#include "agents/top-panel/ITopPanelControl.h"
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/launcher/party-panel/IPartyPanelControl.h"
#include "co-building/launcher/party-panel/PartyPanelPresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Limits.h"
#include "engine/device/Device.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The panel over a real connection manager whose scripted server tells it who comes, goes and changes avatar.
struct PartyPanel : GraphicsTest {
    // The panel is created before a session is joined, so the builders of each test reach it as
    // news and not as a state it finds at its start.
    PartyPanel() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        Panel = Host->Create<IPartyPanelControl>(PartyPanelOptions{theme, Device->Manager});
        View = Host->Root->GetComponentInChildren<PartyPanelPresentation>(true);
    }

    // Everything but the avatar follows from the index, and Id is one higher: index 2 gives b-3,
    // "Builder 2" and install-2. Index 0 has to give b-1 and install-a, the ids under which the
    // device itself joins.
    static std::string Builder(int index, int avatar) {
        const std::string id = std::to_string(index);
        return R"({"Id":"b-)" + std::to_string(index + 1) + R"(","Name":"Builder )" + id + R"(","InstallId":")" +
               (index == 0 ? "install-a" : "install-" + id) + R"(","BuilderIndex":)" + id + R"(,"AvatarIndex":)" +
               std::to_string(avatar) + "}";
    }
    /// The session's builders by index; index 0 is this device. Builder 3 wears `avatarOfThree`.
    void Send(const std::string& type, const std::vector<int>& indexes, int about, int avatarOfThree = 3) {
        // Used for the session's list and for the builder the message is about, so the two agree.
        // A builder other than 3 wears its own index, so sending it again changes no avatar.
        const auto avatarOf = [&](int index) { return index == 3 ? avatarOfThree : index; };
        std::vector<std::string> builders;
        for (int index : indexes) builders.push_back(Builder(index, avatarOf(index)));
        // `about` need not be among `indexes`: a leaver is named as the message's builder while
        // the session's list already lacks it.
        Server.Send(Server.Last(),
                    Frames::Message(type, R"({"Session":)" + Frames::Session("party-1", "Started", builders) +
                                              R"(,"Builder":)" + Builder(about, avatarOf(about)) + "}"));
    }
    // These are scene object names, "Builder" and the index without a blank, not the "Builder 2"
    // that the server sends as the name.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (auto* bubble : View->Bubbles()) names.push_back(bubble->GetSceneObject()->Name);
        return names;
    }
    // Reads the preferred width that the layout works from, which is what changes while a bubble
    // grows or shrinks. A name without a bubble gives -1.
    float WidthOf(const std::string& name) const {
        for (auto* bubble : View->Bubbles())
            if (bubble->GetSceneObject()->Name == name)
                return bubble->GetSceneObject()->GetComponent<LayoutElement>()->PreferredWidth();
        return -1;
    }

    // The device is built from the server, so the server must be declared before it; it is then
    // also destroyed after it.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    // Panels get a bare pointer to this manager's current data, so the manager has to live as long
    // as they do.
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    Ref<IPartyPanelControl> Panel;
    Handle<PartyPanelPresentation> View;
};

TEST_F(PartyPanel, PutsTheOwnBubbleFirstAndGrowsShrinksAndChangesBubblesWithTheServersMessages) {
    Device->JoinStartedSession("party-1", "b-1");
    // Index 2 is listed first on purpose: the expected order then shows that the own bubble is
    // moved to the front.
    Send("sessionjoined", {2, 0}, 0);
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().size() == 2; }));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Builder0", "Builder2"}));
    EXPECT_FALSE(View->Bubbles()[0]->NameBubbleText().empty()) << "the own-builder label";
    // Lets the first bubbles reach their full width, which later serves as the measure for the
    // others.
    RunFor(0.7s);

    Send("builderjoinedsession", {2, 0, 3}, 3);
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().size() == 3; }));
    // Read as soon as the third bubble exists, before it has had time to grow.
    EXPECT_LT(WidthOf("Builder3"), 20) << "a newcomer grows from nothing";
    RunFor(0.7s);
    EXPECT_EQ(WidthOf("Builder3"), WidthOf("Builder0"));
    EXPECT_EQ(Order().back(), "Builder3");

    // Builder 3 has worn avatar 3 so far, so a 7 on the last bubble can only come from this
    // message.
    Send("avatarchanged", {2, 0, 3}, 3, 7);
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().back()->GetAvatarIndex() == 7; }));

    // A builder who leaves keeps its place, marked away, as the party keeps its seat; back, it is itself again.
    Send("builderleftsession", {0, 3}, 2);
    // The number of bubbles stays at three, so the badge is what tells that the message has
    // arrived. Place 1 is Builder2, behind the own bubble.
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles()[1]->IsBadgeShown("OfflineBadge"); }));
    RunFor(0.7s);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Builder0", "Builder2", "Builder3"}));
    EXPECT_EQ(WidthOf("Builder2"), WidthOf("Builder0"));
    RunFor(0.5s);
    SavePicture(Display::Capture(), "party-panel");
    // The returning builder must take its old place in the middle, not the end where a newcomer
    // goes.
    Send("builderjoinedsession", {0, 2, 3}, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return !View->Bubbles()[1]->IsBadgeShown("OfflineBadge"); }));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Builder0", "Builder2", "Builder3"}));
}

TEST_F(PartyPanel, DisablingThePanelWhileABubbleShrinksTakesThatBubbleAwayAndAnIdleMarkNeedsThePlayersBubble) {
    // No bubble exists yet, so this call has nothing to mark and must simply do no harm. The same
    // call below, once the own bubble is there, has to show the badge.
    Panel->SetUserIdle(true);
    Device->JoinStartedSession("party-1", "b-1");
    Send("sessionjoined", {0, 2}, 0);
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().size() == 2; }));
    RunFor(0.7s);
    Panel->SetUserIdle(true);
    EXPECT_TRUE(View->Bubbles()[0]->IsBadgeShown("IdleBadge"));

    // The server's message only marks the bubble as away. To get one that shrinks, the test then
    // calls RemoveBuilder on the view itself, with a builder that carries nothing but its seat's
    // index.
    Send("builderleftsession", {0}, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles()[1]->IsBadgeShown("OfflineBadge"); }));
    CoBuilding::Builder gone;
    gone.BuilderIndex = 2;
    View->RemoveBuilder(gone);
    RunFrames(2);
    // Makes sure that the shrinking has begun before the panel is hidden, or the test would not
    // catch a bubble halfway.
    ASSERT_LT(WidthOf("Builder2"), WidthOf("Builder0") - 1);
    Panel->HideImmediate({});
    RunFrames(2);
    Panel->ShowImmediate({});
    RunFrames(2);
    // The shrinking bubble went; the builder who left comes back in the refreshed row, away.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Builder0", "Builder2"}));
    EXPECT_TRUE(View->Bubbles()[1]->IsBadgeShown("OfflineBadge"));
}

// The own bubble's label keeps clear of what follows it, as the hub shows the panel: on a tablet it covered the lower
// left of the second builder's avatar, and on a phone the edge of the add button while the builder was alone.
TEST_F(PartyPanel, TheOwnLabelKeepsClearOfWhatFollowsItOnAPhoneAndATablet) {
    Device->JoinStartedSession("party-1", "b-1");
    for (const bool tablet : {false, true}) {
        for (const bool alone : {true, false}) {
            // Each of the four cases gets a new panel, created after the device is described, so
            // nothing laid out for the previous screen is measured.
            Panel->Dispose();
            RunFrames(2);
            Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
            auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
            Panel = Host->Create<IPartyPanelControl>(PartyPanelOptions{theme, Device->Manager});
            View = Host->Root->GetComponentInChildren<PartyPanelPresentation>(true);
            const std::vector<int> builders = alone ? std::vector<int>{0} : std::vector<int>{0, 1, 2};
            Send("sessionjoined", builders, 0);
            ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().size() == builders.size(); }));
            Panel->ShowImmediate({});
            RunFor(0.7s);
            const std::string where = std::string(tablet ? "tablet" : "phone") + (alone ? ", alone" : ", three");
            SavePicture(Display::Capture(), "party-panel-" + where);
            // Alone, the label's neighbour is the add button; with three builders it is the main
            // part of the second bubble.
            const Transform* label = View->Bubbles()[0]->GetTransform()->FindDescendant("NameBubble");
            const Transform* next = alone ? View->GetTransform()->FindDescendant("AddToParty")
                                          : View->Bubbles()[1]->GetTransform()->FindDescendant("Main");
            // Both parts are looked up by name, so a renamed one stops the test here before its
            // rectangle is read.
            ASSERT_TRUE(label && next);
            EXPECT_LT(ScreenRectOf(label).XMax(), ScreenRectOf(next).x)
                << where << ": the label ends at " << ScreenRectOf(label).XMax() << ", what follows begins at "
                << ScreenRectOf(next).x;
        }
    }
}

// A server may tell of far more comings and goings than a party has seats. Each seat shows one builder, the one who
// came or went there last, and the panel shows no more seats than a session holds builders.
TEST_F(PartyPanel, AFloodOfBuildersComingAndGoingLeavesOneBubbleForEachSeat) {
    // One run: the messages sent in turn for each stranger, whether each stranger has a seat of
    // its own or all share seat 1, and the bubbles expected at the end. The player's bubble counts
    // too, so strangers at one seat make 2.
    struct Flood {
        const char* Name;
        std::vector<const char*> Types;
        bool SeatOfItsOwn;
        std::size_t Bubbles;
    };
    // The last two runs expect exactly `most` bubbles, so this number must be large enough to fill
    // every seat.
    constexpr int BUILDERS = 300;
    const std::size_t most = Limits::MOST_CO_BUILDING_BUILDERS;
    for (const Flood& flood :
         {Flood{"leaves at one seat", {"builderleftsession"}, false, 2},
          Flood{"joins at one seat", {"builderjoinedsession"}, false, 2},
          Flood{"joins and leaves at one seat", {"builderjoinedsession", "builderleftsession"}, false, 2},
          Flood{"joins and leaves at seats of their own", {"builderjoinedsession", "builderleftsession"}, true, most},
          Flood{"joins at seats of their own", {"builderjoinedsession"}, true, most}}) {
        Panel->Dispose();
        RunFrames(2);
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        Panel = Host->Create<IPartyPanelControl>(PartyPanelOptions{theme, Device->Manager});
        View = Host->Root->GetComponentInChildren<PartyPanelPresentation>(true);
        // Only the first run joins; the later ones send over the same link to their new panel.
        if (Server.Peers.empty()) Device->JoinStartedSession("party-1", "b-1");
        Send("sessionjoined", {0}, 0);
        ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles().size() == 1; })) << flood.Name;
        // Each seat's last comer or goer, with the avatar that tells who it is and whether it went.
        struct Last {
            int Avatar;
            bool IsAway;
        };
        // A later message for a seat overwrites the earlier one, so what remains is what the panel
        // should show there.
        std::map<int, Last> seats;
        for (int n = 0; n < BUILDERS; ++n) {
            // Seat 0 is the player's, so strangers start at 1. Their avatars run from 1 to 8: the
            // last one, n = 299, wears 1 + 299 % 8 = 4, at seat 300 or at the shared seat 1.
            const int seat = flood.SeatOfItsOwn ? n + 1 : 1;
            const int avatar = 1 + n % 8;
            const std::string builder = R"({"Id":"stranger-)" + std::to_string(n) +
                                        R"(","Name":"Stranger","InstallId":"install-s)" + std::to_string(n) +
                                        R"(","BuilderIndex":)" + std::to_string(seat) + R"(,"AvatarIndex":)" +
                                        std::to_string(avatar) + "}";
            for (const char* type : flood.Types) {
                // The session's list holds the player alone; the stranger is named only as the
                // message's builder.
                Server.Send(Server.Last(),
                            Frames::Message(type, R"({"Session":)" +
                                                      Frames::Session("party-1", "Started", {Builder(0, 0)}) +
                                                      R"(,"Builder":)" + builder + "}"));
                seats[seat] = {avatar, std::string_view(type) == "builderleftsession"};
            }
        }
        // The player's new avatar comes after the flood.
        Server.Send(Server.Last(),
                    Frames::Message("avatarchanged", R"({"Session":)" +
                                                         Frames::Session("party-1", "Started", {Builder(0, 9)}) +
                                                         R"(,"Builder":)" + Builder(0, 9) + "}"));
        // Avatar 9 is sent last and no stranger wears it, so once the own bubble has it, the flood
        // before it has been taken in.
        ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles()[0]->GetAvatarIndex() == 9; })) << flood.Name;
        RunFor(0.7s);
        const std::vector<AvatarBubblePresentation*> bubbles = View->Bubbles();
        EXPECT_EQ(bubbles.size(), flood.Bubbles) << flood.Name;
        EXPECT_EQ(bubbles[0]->GetSceneObject()->Name, "Builder0") << flood.Name;
        std::set<std::string> shown;
        // Starts behind the own bubble, which has no entry in `seats`.
        for (std::size_t place = 1; place < bubbles.size(); ++place) {
            const std::string& name = bubbles[place]->GetSceneObject()->Name;
            EXPECT_TRUE(shown.insert(name).second) << flood.Name << ": two bubbles of " << name;
            // Cuts off the seven letters of "Builder", so "Builder12" gives seat 12.
            const int seat = std::stoi(name.substr(std::string_view("Builder").size()));
            // Must come before the lookups below, since `seats[seat]` would add an empty entry for
            // an unknown seat.
            ASSERT_TRUE(seats.contains(seat)) << flood.Name << ": " << name;
            EXPECT_EQ(bubbles[place]->GetAvatarIndex(), seats[seat].Avatar)
                << flood.Name << ": seat " << seat << " shows another builder than the last one there";
            EXPECT_EQ(bubbles[place]->IsBadgeShown("OfflineBadge"), seats[seat].IsAway)
                << flood.Name << ": seat " << seat;
        }
    }
}

// No session is joined here, so the button has to work without a party; one press gives exactly
// one event.
TEST_F(PartyPanel, TheAddButtonAsksForThePartyCode) {
    const auto asks = Host->Collect<PartyPanelPinCodeButtonClickedEventArgument>();
    Panel->ShowImmediate({});
    RunFrames(3);
    // The panel stands in the hub's canvas, which takes the touches; here the button is pressed directly.
    View->GetTransform()->FindDescendant("AddToParty")->GetSceneObject()->GetComponent<ConfigurableButton>()->OnClick();
    RunFrames(2);
    EXPECT_EQ(asks->size(), 1u);
}

TEST_F(PartyPanel, HeldByATopPanelItLendsItsRectangleAndSaysWhenItIsDisposed) {
    auto* element = dynamic_cast<ITopPanelElement*>(Panel.Get());
    ASSERT_TRUE(element);
    EXPECT_EQ(element->GetRectTransform(), View->GetRectTransform());
    std::vector<ITopPanelElement*> gone;
    element->Destroyed += [&](ITopPanelElement* destroyed) { gone.push_back(destroyed); };
    // The second call must not raise Destroyed again: the list below holds the element once. Panel
    // still holds its reference, so the pointer can be compared after disposal.
    Panel->Dispose();
    Panel->Dispose();
    EXPECT_EQ(gone, std::vector<ITopPanelElement*>{element});
}

} // namespace
} // namespace QudaPlatform::CoBuilding
