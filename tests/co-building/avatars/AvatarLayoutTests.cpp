/*
 * Checks the ring of builders' bubbles, from the geometry of its slots to the way it follows a
 * session. The geometry is tested on bare scene objects. The other tests join a session first,
 * then create the layout control, and then let the scripted server send joins, leaves, full lists
 * and avatar changes. These arrive over a connection, so the tests wait for the view to reflect a
 * message before they check its bubbles. Builders are identified by their id and install id
 * together, while a bubble's object name carries the builder index.
 */
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/avatars/AvatarLayoutPresentation.h"
#include "co-building/avatars/IAvatarLayoutControl.h"
#include "co-building/protocol/Builder.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "engine/device/Device.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

// Angles are measured clockwise from the top, so x is the sine and y the cosine. The step is 360
// degrees divided by the count, but never by less than 3, and the first slot lies one step before
// the top. Five builders give a step of 72 and angles from -72 to 216; a single one still uses 120
// and sits at -120.
TEST(BuildersLayout, SpreadsSlotsClockwiseWithTheSecondAtTheTopAndTheSpacingOfThreeForFewer) {
    struct Case {
        int Count;
        std::vector<float> Degrees;
    };
    const Case cases[] = {
        {1, {-120}},
        {2, {-120, 0}},
        {3, {-120, 0, 120}},
        {4, {-90, 0, 90, 180}},
        {5, {-72, 0, 72, 144, 216}},
        {8, {-45, 0, 45, 90, 135, 180, 225, 270}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Count);
        auto* root = Ui::Node("Slots").Build<RectTransform>();
        std::vector<Handle<RectTransform>> slots;
        // Eight slots exist whatever the count, so slots[1] can be read below even when only one
        // is spread.
        for (int i = 0; i < 8; ++i) slots.push_back(Ui::Node("Slot").Build<RectTransform>(root->GetTransform()));
        BuildersLayoutConfiguration::Spread(slots, 100, test.Count);
        for (int i = 0; i < test.Count; ++i) {
            const float radians = test.Degrees[i] * std::numbers::pi_v<float> / 180;
            // The tolerance absorbs float rounding in the sine and cosine.
            EXPECT_NEAR(slots[i]->AnchoredPosition().x, 100 * std::sin(radians), 1e-3f) << i;
            EXPECT_NEAR(slots[i]->AnchoredPosition().y, 100 * std::cos(radians), 1e-3f) << i;
        }
        EXPECT_FALSE(BuildersLayoutConfiguration::IsAnchoredToRight(slots[1])) << "the top slot counts as left";
        // The sine of 180 degrees is not exactly 0 in float arithmetic, so this slot may lie a
        // hair off the centre line and must still not count as right.
        if (test.Count == 4) EXPECT_FALSE(BuildersLayoutConfiguration::IsAnchoredToRight(slots[3])) << "straight below";
        // From three builders on, the third slot lies between 45 and 120 degrees, where the sine
        // is clearly positive.
        if (test.Count >= 3) EXPECT_TRUE(BuildersLayoutConfiguration::IsAnchoredToRight(slots[2]));
        root->GetSceneObject()->Destroy();
    }
}

/// The layout agent over a real connection manager, whose scripted server says who comes and goes.
struct AvatarRing : GraphicsTest {
    AvatarRing() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        Theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    }

    // The avatar is twice the builder index, so every index has its own: index 1 shows avatar 2,
    // and index 3 shows avatar 6. The ids go into the JSON unescaped.
    static std::string Someone(const std::string& id, const std::string& install, int index) {
        return R"({"Id":")" + id + R"(","Name":"N","InstallId":")" + install + R"(","BuilderIndex":)" +
               std::to_string(index) + R"(,"AvatarIndex":)" + std::to_string(index * 2) + "}";
    }
    // The device's own builder. The ids must match those used to set up the device and to join the
    // session.
    static std::string Me() { return Someone("b-1", "install-a", 0); }
    // The list is the session as it stands after the event, and the last argument is the builder
    // the event is about. For a leave, that builder is therefore missing from the list.
    void Send(const std::string& type, const std::vector<std::string>& builders, const std::string& about) {
        Server.Send(Server.Last(),
                    Frames::Message(type, R"({"Session":)" + Frames::Session("party-1", "Started", builders) +
                                              R"(,"Builder":)" + about + "}"));
    }
    // Call this after joining, since the tests expect the ring to start with the session's
    // builders.
    void Create() {
        Layout = Host->Create<IAvatarLayoutControl>(
            AvatarLayoutControlCreateOptions{nullptr, Device->Manager, nullptr, Theme});
        View = Host->Root->GetComponentInChildren<AvatarLayoutPresentation>(true);
        Layout->ShowImmediate({});
    }
    // Searches the scene under the avatars' root, so it finds the bubbles that really exist. The
    // tests go by object name or compare without order, and do not count on the sequence found
    // here.
    std::vector<AvatarBubblePresentation*> Bubbles() const {
        return View->GetAvatarsRoot()->GetSceneObject()->GetComponentsInChildren<AvatarBubblePresentation>(false);
    }
    // Reads the view's list of builders, not the scene. A bubble may still be on its way in or out
    // when the list has changed, which is why some tests run on before counting bubbles.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const AvatarDisplayInfo& builder : View->Builders())
            names.push_back(builder.BuilderId + "/" + builder.InstallId);
        return names;
    }
    std::vector<float> Sizes() const {
        std::vector<float> sizes;
        for (auto* bubble : Bubbles()) sizes.push_back(bubble->Circle()->SizeDelta().x);
        return sizes;
    }

    // Declared before Device, which is constructed from it and has to be destroyed first.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    VarnelFranchiseData* Theme = nullptr;
    Ref<IAvatarLayoutControl> Layout;
    Handle<AvatarLayoutPresentation> View;
};

TEST_F(AvatarRing, TheCirclesFollowTheRootsWidthAndTheMiddleRatio) {
    Device->JoinStartedSession("party-1", "b-1");
    Create();
    RunFrames(2);
    const float width =
        View->GetTransform()->FindDescendant("Root")->GetSceneObject()->GetComponent<RectTransform>()->Size().x;
    // The outermost circle is 1.15 times the root's width, the innermost 0.33 of that, and the
    // rest is divided into three equal steps. A width of 1000 would give 1150 outside, 379.5
    // inside and about 636.3 for the circle after the innermost.
    const float outer = 1.15f * width;
    const float inner = outer * 0.33f;
    EXPECT_NEAR(View->Circle(0)->SizeDelta().x, inner, 0.01f);
    EXPECT_NEAR(View->Circle(1)->SizeDelta().x, inner + outer * 0.67f / 3, 0.01f);
    EXPECT_NEAR(View->Circle(3)->SizeDelta().x, outer, 0.01f);
    // The bubbles sit on the third circle, so their root has to be as wide as that one.
    EXPECT_NEAR(View->GetAvatarsRoot()->SizeDelta().x, View->Circle(2)->SizeDelta().x, 0.01f);
    EXPECT_FALSE(View->IsBoxImageShown()) << "no box picture without product data";
}

TEST_F(AvatarRing, BubblesFollowJoinsLeavesAndListsTellingBuildersApartByInstallId) {
    Device->JoinStartedSession("party-1", "b-1");
    Create();
    ASSERT_EQ(Names(), std::vector<std::string>{"b-1/install-a"});
    Layout->SetEnableChangeAvatar(true);

    const std::string two = Someone("b-2", "install-2", 1);
    // Has the same id as the builder above but another install id; a ring that compared ids alone
    // would take the two for one.
    const std::string twin = Someone("b-2", "install-3", 2);
    Send("builderjoinedsession", {Me(), two}, two);
    ASSERT_TRUE(Server.WaitFor([&] { return Names().size() == 2; }));
    // The same join a second time. It must not add an entry, or the list compared below would hold
    // b-2/install-2 twice.
    Send("builderjoinedsession", {Me(), two}, two);
    Send("builderjoinedsession", {Me(), two, twin}, twin);
    ASSERT_TRUE(Server.WaitFor([&] { return Names().size() == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b-1/install-a", "b-2/install-2", "b-2/install-3"}));

    Send("builderleftsession", {Me(), two}, twin);
    ASSERT_TRUE(Server.WaitFor([&] { return Names().size() == 2; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b-1/install-a", "b-2/install-2"})) << "the leaver's twin stays";
    // Gives the leaver's bubble time to go from the scene after its entry has left the list.
    RunFrames(2);
    EXPECT_EQ(Bubbles().size(), 2u);

    const std::string four = Someone("b-4", "install-4", 3);
    // A full list replaces what the ring knew: b-2 disappears without a leave message and b-4
    // appears without a join.
    Server.Send(Server.Last(), Frames::Message("sessionbuilders", R"({"Builders":[)" + Me() + "," + four + "]}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Names() == std::vector<std::string>{"b-1/install-a", "b-4/install-4"}; }));
    RunFor(0.6s);
    std::vector<std::string> objects;
    for (auto* bubble : Bubbles()) objects.push_back(bubble->GetSceneObject()->Name);
    // Objects are named after the builder index, not the place in the list: b-4 is second in the
    // list but has index 3.
    EXPECT_THAT(objects, testing::UnorderedElementsAre("Builder0", "Builder3"));

    // Each bubble follows its own builder's avatar on the ring.
    const std::string changed = R"({"Id":"b-4","Name":"N","InstallId":"install-4","BuilderIndex":3,"AvatarIndex":9})";
    Send("avatarchanged", {Me(), changed}, changed);
    // Gives -2 when there is no such bubble, because -1 is itself an avatar index, the one that
    // shows the placeholder.
    const auto avatarOf = [&](const std::string& name) {
        for (auto* bubble : Bubbles())
            if (bubble->GetSceneObject()->Name == name) return bubble->GetAvatarIndex();
        return -2;
    };
    ASSERT_TRUE(Server.WaitFor([&] { return avatarOf("Builder3") == 9; }));
    // The device's own builder has index 0 and so avatar 0, which a change announced for b-4 must
    // not touch.
    EXPECT_EQ(avatarOf("Builder0"), 0);
    RunFor(1.1s);
    SavePicture(Display::Capture(), "avatar-layout-two");
}

// A server may tell of more builders joining than its session holds, or bring a session whose newcomer takes the place
// of the one before without a word of that one leaving: the ring follows the session that each message brings.
TEST_F(AvatarRing, AFloodOfStrangersJoiningLeavesTheRingToTheSessionsBuilders) {
    Device->JoinStartedSession("party-1", "b-1");
    Create();
    const std::string two = Someone("b-2", "install-2", 1);
    // The second round continues on the ring that the first one left behind, with the same two
    // builders in place.
    for (const bool inTheSession : {false, true}) {
        SCOPED_TRACE(inTheSession ? "strangers in the session" : "strangers outside it");
        std::vector<std::string> session{Me(), two};
        std::vector<std::string> expected{"b-1/install-a", "b-2/install-2"};
        for (int n = 0; n < 300; ++n) {
            const std::string stranger = Someone("stranger-" + std::to_string(n), "install-s" + std::to_string(n), 2);
            // Cuts off the stranger of the previous turn, so the session never holds more than
            // three builders.
            session.resize(2);
            if (inTheSession) session.push_back(stranger);
            Send("builderjoinedsession", session, stranger);
        }
        // Each stranger replaced the one before, so only the last of the 300, number 299, may
        // remain.
        if (inTheSession) expected.push_back("stranger-299/install-s299");
        // Differs between the rounds; with the same value, the wait below would already be
        // satisfied by the first round's change.
        const int avatar = inTheSession ? 9 : 8;
        const std::string changed = R"({"Id":"b-2","Name":"N","InstallId":"install-2","BuilderIndex":1,)"
                                    R"("AvatarIndex":)" +
                                    std::to_string(avatar) + "}";
        session[1] = changed;
        // Serves as an end marker: it is sent after the 300 joins, so once its avatar shows on
        // Builder1, the joins before it have been received too.
        Send("avatarchanged", session, changed);
        ASSERT_TRUE(Server.WaitFor([&] {
            return std::ranges::any_of(Bubbles(), [&](auto* bubble) {
                return bubble->GetSceneObject()->Name == "Builder1" && bubble->GetAvatarIndex() == avatar;
            });
        }));
        RunFor(0.6s);
        EXPECT_EQ(Names(), expected);
        EXPECT_EQ(Bubbles().size(), expected.size());
    }
}

// The parameter says whether the simulated device is a tablet.
struct CrowdedAvatarRing : AvatarRing, testing::WithParamInterface<bool> {};

TEST_P(CrowdedAvatarRing, FiveBuildersOrMoreShrinkEveryBubbleOnATabletAndAPhoneKeepsThemLarge) {
    const bool tablet = GetParam();
    // Described before the layout is created, since the size of the bubbles depends on the device.
    Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
    Device->JoinStartedSession("party-1", "b-1");
    Create();
    std::vector<std::string> builders{Me()};
    for (int i = 1; i < 5; ++i) {
        builders.push_back(Someone("b-" + std::to_string(i + 1), "install-" + std::to_string(i), i));
        Send("builderjoinedsession", builders, builders.back());
        ASSERT_TRUE(Server.WaitFor([&] { return static_cast<int>(Names().size()) == i + 1; }));
        // With i joined there are i + 1 builders. A tablet shows two to four of them at 96 and
        // drops to 72 with the fifth; a phone stays at 72 throughout.
        const float expected = tablet && i < 4 ? 96.0f : 72.0f;
        EXPECT_THAT(Sizes(), testing::Each(expected)) << i + 1 << " builders";
    }
    RunFor(0.6s);
    SavePicture(Display::Capture(), tablet ? "avatar-layout-five-tablet" : "avatar-layout-five-phone");
    // Copied before the removal, because the message still has to name the builder that is no
    // longer in the list.
    const std::string leaver = builders.back();
    builders.pop_back();
    Send("builderleftsession", builders, leaver);
    ASSERT_TRUE(Server.WaitFor([&] { return Names().size() == 4; }));
    // Back at four builders, the tablet's bubbles must return to 96, so the smaller size is not
    // permanent.
    EXPECT_THAT(Sizes(), testing::Each(tablet ? 96.0f : 72.0f));
}

INSTANTIATE_TEST_SUITE_P(TabletAndPhone, CrowdedAvatarRing, testing::Bool());

TEST_F(AvatarRing, TheHostBadgeFollowsTheSwitchAndNamesOpenOutwards) {
    Device->JoinStartedSession("party-1", "b-1");
    Create();
    const std::string two = Someone("b-2", "install-2", 1);
    const std::string three = Someone("b-3", "install-3", 2);
    Send("builderjoinedsession", {Me(), two}, two);
    Send("builderjoinedsession", {Me(), two, three}, three);
    ASSERT_TRUE(Server.WaitFor([&] { return Names().size() == 3; }));
    RunFrames(2);
    // The cast gives the fallback the same type as the other return, as the lambda's deduced
    // return type requires. A missing bubble yields null.
    const auto bubble = [&](const std::string& name) {
        for (auto* view : Bubbles())
            if (view->GetSceneObject()->Name == name) return view;
        return static_cast<AvatarBubblePresentation*>(nullptr);
    };
    EXPECT_FALSE(bubble("Builder0")->IsBadgeShown("HostBadge"));
    Layout->SetShouldShowHostBadge(true);
    // The switch works on bubbles that are already there, and no frame runs between the call and
    // the check.
    EXPECT_TRUE(bubble("Builder0")->IsBadgeShown("HostBadge")) << "the first listed builder hosts";
    EXPECT_FALSE(bubble("Builder1")->IsBadgeShown("HostBadge"));
    // With three builders the slots lie at -120, 0 and 120 degrees. Builder2 is at 120, to the
    // right, so its name opens to the right only if the pivot is moved to its other edge, while
    // Builder1 at 0 keeps the normal one.
    EXPECT_EQ(bubble("Builder2")->NameBubbleRect()->Pivot(), (Vector2{1, 0})) << "right of the centre, mirrored";
    EXPECT_EQ(bubble("Builder1")->NameBubbleRect()->Pivot(), (Vector2{0, 0})) << "at the top, not mirrored";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
