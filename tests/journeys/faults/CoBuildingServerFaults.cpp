#include "journeys/faults/CoBuildingParty.h"
#include "journeys/faults/Soak.h"
#include "support/engine/Processes.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Samples::FrameHarm;
using Samples::LinkFault;

/// Messages that come to the builder under test from joining into the build: its own, one that the session sends
/// everyone, the one that answers its request, and those of its steps.
const std::string KINDS[] = {"sessionjoined", "buildstarted", "stephistory", "buildstep", "subbuildcompleted"};

struct Harm {
    const char* Name;
    LinkFault::Kind What;
    FrameHarm Garbling = FrameHarm::Damage;
    /// What the library logs as an error on the way, as the frame loop logs a frame that cannot be read.
    const char* Logged = nullptr;
};

const Harm HARMS[] = {
    {"Damaged", LinkFault::Kind::Garble, FrameHarm::Damage, "Invalid JSON"},
    {"Truncated", LinkFault::Kind::Garble, FrameHarm::Truncate, "Invalid JSON"},
    {"Oversized", LinkFault::Kind::Garble, FrameHarm::Oversize},
    {"Mistyped", LinkFault::Kind::Garble, FrameHarm::Mistype, "JsonException: Expected"},
    {"BrotliBomb", LinkFault::Kind::Garble, FrameHarm::BrotliBomb, "The Brotli data unpacks to too much."},
    {"NestedTooDeep", LinkFault::Kind::Garble, FrameHarm::DeepNesting, "Invalid JSON"},
    {"OfUnknownType", LinkFault::Kind::Garble, FrameHarm::UnknownType},
    {"OutOfOrder", LinkFault::Kind::Reorder},
};

/// Statuses of the REST answers, which the library asks of the server for its progress and as a reachability probe.
const int STATUSES[] = {204, 301, 400, 401, 403, 404, 408, 429, 500, 502, 503, 504};
const char* const REST_ROUTES[] = {"/api/v1/Configuration", "/api/v1/Sessions/", "/api/v1/BuildingInstructions/"};

struct ServerCase {
    std::string Name;
    std::string At;
    const Harm* Harmed = nullptr;
    int Status = 0;
    int Index = 0;
};

void PrintTo(const ServerCase& fault, std::ostream* out) { *out << fault.Name; }

/// Far below what the bomb unpacks to, and above what a few steps of the product take.
constexpr std::size_t MOST_MEMORY_GAINED = std::size_t{512} << 20;

/// Every garbled kind of message and every status, each a test of its own.
std::vector<ServerCase> AllCases() {
    std::vector<ServerCase> all;
    for (const Harm& harm : HARMS)
        for (const std::string& kind : KINDS)
            all.push_back({std::string(harm.Name) + "_" + kind, kind, &harm, 0, static_cast<int>(all.size())});
    for (const int status : STATUSES)
        all.push_back({"Rest" + std::to_string(status), "", nullptr, status, static_cast<int>(all.size())});
    return all;
}

struct CoBuildingServerFaults : CoBuildingParty, testing::WithParamInterface<ServerCase> {};

// The server garbles one message to the builder under test before it sends it as it was, or sends it late, or
// answers every REST request with one status. The library logs what it cannot read and goes on: it builds three
// steps, with the step that the server holds for it, and holds no more memory than a frame's worth.
TEST_P(CoBuildingServerFaults, TheLibraryLogsWhatItCannotReadAndGoesOn) {
    const ServerCase& fault = GetParam();
    constexpr int BRIEF = 3;
    if (!Soak::IsChosen(fault.Index, AllCases().size(), "QUDA_SERVER_FAULTS", BRIEF))
        GTEST_SKIP() << "Another seed or QUDA_SERVER_FAULTS runs it.";
    Soak::InputLog inputs(Soak::Seed(), 300);
    inputs.Begin(fault.Name);
    const std::size_t peakBefore = PeakMemory();
    if (fault.Harmed) {
        Server->Inject({InstallId(), fault.At, fault.Harmed->What, {}, fault.Harmed->Garbling});
    } else {
        for (const char* route : REST_ROUTES) Content.Inject({.Route = route, .Status = fault.Status});
    }
    ASSERT_TRUE(GatherAndStart()) << Story() << inputs.Describe();
    const std::size_t othersBefore = StepsOfOthers();
    EXPECT_TRUE(FinishSteps(3)) << inputs.Describe();
    EXPECT_TRUE(GoesOn(othersBefore)) << inputs.Describe();
    if (fault.Harmed) EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    EXPECT_LT(PeakMemory() - peakBefore, MOST_MEMORY_GAINED);

    // The launcher asks for the product's builder counts again at every frame while the answer fails.
    const char* logged = fault.Harmed ? fault.Harmed->Logged : "Error getting recommended and max builders";
    for (const std::string& error : Log.Errors()) {
        EXPECT_TRUE(logged && error.find(logged) != std::string::npos) << error.substr(0, 500) << "\n"
                                                                       << inputs.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingServerFaults, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ServerCase>& info) { return info.param.Name; });

} // namespace
} // namespace Testing
