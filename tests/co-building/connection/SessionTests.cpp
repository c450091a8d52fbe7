/*
 * Checks how a Session keeps its builders: merging an incoming session into a held copy, finding
 * builders, naming the host, picking one at random, and the yes-or-no answers drawn from state
 * text and progress. The cases build sessions from plain builders and then compare either the ids
 * or the shared pointers, since a merge must update some objects in place and adopt others.
 * Incoming sessions are read from JSON, so a key left out of the text reaches the merge just as
 * the protocol reader leaves it. The last cases cover Builder by itself.
 */
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/Session.h"
#include "engine/math/Random.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

// The name is the same for each builder and the avatar index stays at its default; the debug text
// case expects exactly these values.
std::shared_ptr<Builder> MakeBuilder(std::string id, std::string installId, std::string state = "") {
    auto builder = std::make_shared<Builder>();
    builder->Id = std::move(id);
    builder->InstallId = std::move(installId);
    builder->Name = "Builder";
    builder->BuilderState = std::move(state);
    return builder;
}

Session SessionOf(std::vector<std::shared_ptr<Builder>> builders) {
    Session session;
    session.SetBuilders(std::move(builders));
    return session;
}

// Joins both ids, because an id alone does not tell builders apart: the lookup case holds two
// builders called ana.
std::vector<std::string> IdsOf(const Session& session) {
    std::vector<std::string> ids;
    for (const auto& builder : session.Builders()) ids.push_back(builder->Id + "/" + builder->InstallId);
    return ids;
}

TEST(Session, MergeKeepsKnownBuildersAndTakesOverNewOnes) {
    Session copy = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ben", "i2"), MakeBuilder("cy", "i3")});
    copy.Initiator = "ben";
    copy.InitiatorInstallId = "i2";
    // The player mark is set before the merge, so the later checks on IsPlayer and GetMyBuilder
    // show that it survives on the kept object.
    copy.SetPlayer(*copy.Builders()[0]);
    copy.StateData.NoMoreSteps = true;
    copy.SetConfiguration(
        std::make_shared<Connection::Configuration>(Connection::Configuration{.ClientExperimentId = "x"}));
    // Held from before the merge, so that an object updated in place can be told from an equal one
    // put in its stead.
    const std::shared_ptr<Builder> ana = copy.Builders()[0];

    // The message keeps ana with new values, adds dot, and drops ben and cy by not listing them.
    // It has no Configuration and no ProgressDecimals, so the checks below also show what absent
    // keys do.
    const auto incoming = ProtocolJson::Read<Session>(R"({"Id":"s-1","State":"Started","Progress":40,
        "Initiator":"ben","InitiatorInstallId":"i2","MaxBuilders":8,
        "Builders":[{"Id":"ana","InstallId":"i1","Name":"Renamed","AvatarIndex":3,"BuilderState":"Disconnected"},
                    {"Id":"dot","InstallId":"i4","BuilderState":"Connected"}]})");
    copy.UpdateSession(incoming);

    EXPECT_THAT(IdsOf(copy), ElementsAre("ana/i1", "dot/i4"));
    EXPECT_EQ(copy.Builders()[0], ana) << "a known builder keeps its object";
    EXPECT_EQ(ana->Name, "Renamed");
    EXPECT_EQ(ana->AvatarIndex, 3);
    EXPECT_EQ(ana->BuilderState, "") << "a known builder keeps its state text";
    EXPECT_TRUE(ana->State.IsPlayer);
    EXPECT_EQ(copy.Builders()[1], incoming.Builders()[1]) << "a new builder is the message's own object";
    // The named host is not among the incoming builders: removing it passed the role to the first one.
    EXPECT_EQ(copy.Initiator, "ana");
    EXPECT_EQ(copy.Id, "s-1");
    EXPECT_EQ(copy.Progress, 40);
    EXPECT_EQ(copy.ProgressDecimals, std::nullopt);
    EXPECT_EQ(copy.MaxBuilders, 8);
    EXPECT_EQ(copy.Configuration()->ClientExperimentId, "x") << "a session without configuration keeps the copy's";
    EXPECT_TRUE(copy.StateData.NoMoreSteps);
    EXPECT_TRUE(copy.StateData.IsConnected);
    EXPECT_EQ(copy.GetMyBuilder(), ana);
}

TEST(Session, MergeWithoutBuildersEmptiesTheCopy) {
    Session copy = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ben", "i2")});
    copy.Initiator = "ana";
    copy.InitiatorInstallId = "i1";
    // There is no Builders key here, and the merge treats that as an empty list, not as
    // "unchanged". Initiator ends up empty although the message names ana, since nobody is left to
    // hold the role, while the install id stays "i1".
    copy.UpdateSession(ProtocolJson::Read<Session>(R"({"Id":"s-1","Initiator":"ana","InitiatorInstallId":"i1",
        "Configuration":{"ExpandMultiBuildEnabled":true,"ClientExperimentsDict":{"a":"b"}}})"));
    EXPECT_THAT(copy.Builders(), IsEmpty());
    EXPECT_EQ(copy.Initiator, std::nullopt);
    EXPECT_EQ(copy.InitiatorInstallId, "i1");
    EXPECT_TRUE(copy.Configuration()->ExpandMultiBuildEnabled);
    EXPECT_EQ(copy.Configuration()->ClientExperimentsDict.at("a"), "b");
}

TEST(Session, MergingTheCopyIntoItselfChangesNothing) {
    Session copy = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ben", "i2")});
    // A copy of the list of pointers, so the comparison at the end asks for the same objects in
    // the same order, not merely equal ones.
    const auto before = copy.Builders();
    // Source and target are one object here. A merge that dropped or rewrote builders while still
    // reading the incoming list would lose some of them.
    copy.UpdateSession(copy);
    EXPECT_EQ(copy.Builders(), before);
}

TEST(Session, LooksBuildersUpByIdAndInstallId) {
    // An empty install id in the question matches by id alone, so ben is found at 2. A given one
    // must match exactly: "ana" with "i9" finds nothing, although the first ana has no install id.
    const Session session = SessionOf({MakeBuilder("ana", ""), MakeBuilder("ana", "i2"), MakeBuilder("ben", "i3")});
    struct Case {
        std::string Id, InstallId;
        int Found;
    };
    for (const Case& ask :
         std::vector<Case>{{"ana", "", 0}, {"ana", "i2", 1}, {"ana", "i9", -1}, {"ben", "", 2}, {"cy", "", -1}}) {
        const auto found = session.GetUserById(ask.Id, ask.InstallId);
        EXPECT_EQ(found, ask.Found < 0 ? nullptr : session.Builders()[ask.Found]) << ask.Id << "/" << ask.InstallId;
    }
    // The leniency runs one way only: a builder without an install id is not found by a question
    // that names one.
    EXPECT_EQ(SessionOf({MakeBuilder("ana", "")}).GetUserById("ana", "i1"), nullptr);
}

TEST(Session, TheHostIsTheInitiatorOrElseTheFirstBuilder) {
    Session session = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ben", "i2"), MakeBuilder("cy", "i3")});
    // The indexes into this list are used only before the removal below; from there on the case
    // goes by ids, because positions shift.
    const auto& builders = session.Builders();
    EXPECT_TRUE(session.IsHost(*builders[0]));
    EXPECT_FALSE(session.IsHost(*builders[1]));
    EXPECT_TRUE(builders[0]->IsHost(session));

    // Until now no initiator was named, so the first builder was host. Naming ben without his
    // install id is not enough to make him one.
    session.Initiator = "ben";
    EXPECT_FALSE(session.IsHost(*builders[1])) << "a host needs its install id";
    session.InitiatorInstallId = "i2";
    EXPECT_TRUE(session.IsHost(*builders[1]));
    EXPECT_EQ(session.GetHostBuilder(), builders[1]);

    // Removal goes by the two ids and not by object, so a freshly made builder will do. Ben was
    // the host, so both initiator fields pass to the first builder left, ana with "i1".
    session.RemoveBuilder(*MakeBuilder("ben", "i2"));
    EXPECT_THAT(IdsOf(session), ElementsAre("ana/i1", "cy/i3"));
    EXPECT_EQ(session.Initiator, "ana");
    EXPECT_EQ(session.InitiatorInstallId, "i1");
    session.RemoveBuilder(*MakeBuilder("ana", "other"));
    EXPECT_EQ(session.Builders().size(), 2u) << "removal needs both ids";
}

TEST(Session, IsCompletedByStateOrProgress) {
    struct Case {
        std::string State;
        std::optional<int> Progress;
        bool Completed;
    };
    // Either sign is enough by itself: the state text without any progress, or progress of 100 in
    // a session still marked as started. At 99 it is not complete.
    for (const Case& each : std::vector<Case>{{"Completed", std::nullopt, true},
                                              {"Started", 100, true},
                                              {"Started", 99, false},
                                              {"", std::nullopt, false}}) {
        Session session;
        session.State = each.State;
        session.Progress = each.Progress;
        EXPECT_EQ(session.IsCompleted(), each.Completed) << each.State << " " << each.Progress.value_or(-1);
    }
}

TEST(Session, RandomBuilderLeavesThePlayerOutWhenAsked) {
    // A fixed seed makes the draws, and so the counts below, repeatable.
    Random::Seed(7);
    Session lone = SessionOf({MakeBuilder("ana", "i1")});
    lone.SetPlayer(*lone.Builders()[0]);
    // A player who is alone is returned even when asked to be left out; only a session without
    // builders gives null here.
    EXPECT_EQ(lone.GetRandomBuilder(true), lone.Builders()[0]);
    EXPECT_EQ(Session().GetRandomBuilder(false), nullptr);

    Session pair = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ben", "i2")});
    pair.SetPlayer(*pair.Builders()[0]);
    // The draws may keep falling on the player until they run out, one call in eight here.
    std::map<std::string, int> picks;
    for (int draw = 0; draw < 50; ++draw) {
        const auto picked = pair.GetRandomBuilder(true);
        // A call whose draws all fell on the player gives null, which is counted under its own key
        // instead of being dereferenced.
        ++picks[picked ? picked->Id : "nobody"];
    }
    EXPECT_FALSE(picks.contains("ana"));
    // With one call in eight coming back empty, about 44 of 50 should give ben, so 35 leaves room
    // for chance. Indexing a missing key yields 0, so a builder never picked fails the comparison.
    EXPECT_GT(picks["ben"], 35);
    picks.clear();
    // With the player allowed, each of the two should come up about 25 times, well above the 10
    // asked for.
    for (int draw = 0; draw < 50; ++draw) ++picks[pair.GetRandomBuilder(false)->Id];
    EXPECT_GT(picks["ana"], 10) << "the player too when not left out";
    EXPECT_GT(picks["ben"], 10);
    // The same builder twice, both the player: nobody else to pick.
    Session twins = SessionOf({MakeBuilder("ana", "i1"), MakeBuilder("ana", "i1")});
    twins.SetPlayer(*twins.Builders()[0]);
    EXPECT_EQ(twins.GetRandomBuilder(true), nullptr);
}

TEST(Session, RefusesANullConfiguration) {
    Session session;
    EXPECT_THROW(session.SetConfiguration(nullptr), ArgumentException);
    // The check above covers only the exception's type; this second call is caught to compare its
    // text.
    try {
        session.SetConfiguration(nullptr);
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Value must be of type Configuration");
    }
}

TEST(Session, DebugTextListsTheBuilders) {
    Session session = SessionOf({MakeBuilder("ana", "i1")});
    session.Id = "s-1";
    session.SetPlayer(*session.Builders()[0]);
    // Unset fields keep their label with nothing after it, and the builder's lines are indented
    // below the session's.
    EXPECT_EQ(session.SessionToString(), "Session ID: s-1\nProduct Number: \nSubModel ID: \nState: \nRevision: \n"
                                         "Initiator: \nBuilders:\n    Builder ID: ana\n    Builder Index: 0\n"
                                         "    Avatar Index: 0\n    Name: Builder\n    Is Player: True\n"
                                         "    Builder Data: \n");
}

TEST(Builder, OnlyTheExactTextMarksItDisconnected) {
    // The comparison is case-sensitive, and any other text, even none, counts as connected.
    for (const auto& [state, connected] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"Connected", true}, {"disconnected", true}, {"Disconnected", false}}) {
        EXPECT_EQ(MakeBuilder("a", "b", state)->IsConnected(), connected) << state;
        EXPECT_EQ(MakeBuilder("a", "b", state)->IsDisconnected(), !connected) << state;
    }
}

TEST(Builder, GeneratedBuilderKnowsWhetherItIsThePlayer) {
    Session session = SessionOf({MakeBuilder("ana", "i1")});
    session.SetPlayer(*session.Builders()[0]);
    // Both ids must match the session's player: the same id under install id "i2" is somebody
    // else.
    EXPECT_TRUE(Builder::GenerateBuilder("ana", "i1", 2, 5, session)->State.IsPlayer);
    const auto other = Builder::GenerateBuilder("ana", "i2", 2, 5, session);
    EXPECT_FALSE(other->State.IsPlayer);
    EXPECT_EQ(other->AvatarIndex, 5);
    EXPECT_EQ(other->BuilderState, "");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
