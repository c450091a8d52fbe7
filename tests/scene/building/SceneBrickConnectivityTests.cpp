/*
 * Drives the free functions that connect whole bricks and checks both the resulting joints and the
 * log lines they write. Bricks come from a shop, get a name and a primitive's fields, and are then
 * passed to DetectConnectivity, UpdateConnectivity or ConnectWithSelection. The log is part of the
 * contract here: detection prints a listing by brick name, while the other two write numbered
 * lines from a counter shared by the whole process.
 */
#include <gmock/gmock.h>

#include "scene/building/SceneBrickConnectivity.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/PlanarField.h"
#include "support/engine/Frames.h"
#include "support/scene/BrickShop.h"
#include "support/scene/ConnectedBricks.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

int ConnectedPoints(const SceneBrick* brick) {
    // Adds up the planar fields of the first part only, studs and sockets alike, so a brick joined
    // above and below would count both sides. The part must already have its connectivity.
    int count = 0;
    for (const PlanarField* field : brick->Parts[0]->Connectivity()->PlanarFields)
        count += static_cast<int>(field->GetConnectedConnections().size());
    return count;
}

/// Stacking bricks, each named.
class SceneBrickConnections : public testing::Test {
protected:
    SceneBrick* Brick(std::string name, Vector3 position, std::string_view primitive = Parts::STACKER) {
        SceneBrick* brick = _shop.Block(Plastic::RED, position);
        brick->GetSceneObject()->Name = std::move(name);
        GiveConnectivity(*brick, primitive);
        return brick;
    }

    // Matches the start of a message and returns it whole, in the order logged. A listing of
    // several lines is therefore one entry.
    std::vector<std::string> Lines(std::string_view start) const {
        std::vector<std::string> lines;
        for (const auto& entry : _log.Entries) {
            if (entry.Message.starts_with(start)) lines.push_back(entry.Message);
        }
        return lines;
    }

    /// The start of the line of the connection made `later` after the test began: the numbers go on from the tests
    /// before it in the process.
    std::string Numbered(int later) const { return "Connect: " + std::to_string(_firstNumber + later) + " \t "; }

    LogCapture _log;
    BrickShop _shop;
    // Read when the fixture is built, before the test body connects anything, and kept for the
    // whole test.
    const int _firstNumber = Counter;
};

TEST_F(SceneBrickConnections, ConnectEveryStackedBrickOnceAndListWhatEachHolds) {
    DetectConnectivity({});
    EXPECT_THAT(Lines("Print Connectivity:"), ElementsAre("Print Connectivity:\n\n"));

    SceneBrick* base = Brick("Base", {});
    SceneBrick* top = Brick("Top", {0, 1, 0});
    SceneBrick* apart = Brick("Apart", {5, 0, 0});
    // The base is passed twice on purpose: it must appear once in the listing and keep four
    // connections, not eight.
    DetectConnectivity({base, top, base, apart});

    EXPECT_EQ(ConnectedPoints(base), 4);
    EXPECT_EQ(ConnectedPoints(top), 4);
    EXPECT_EQ(ConnectedPoints(apart), 0);
    const std::string four = "\tPlanarField-Top\n\tPlanarField-Top\n\tPlanarField-Top\n\tPlanarField-Top\n";
    const std::string fourBelow = "\tPlanarField-Base\n\tPlanarField-Base\n\tPlanarField-Base\n\tPlanarField-Base\n";
    // Entry 0 is the listing of the empty call above. Under each brick stand the names of the
    // partners, one line per joined point, so Base lists Top four times; a brick without partners
    // shows just its name.
    EXPECT_EQ(Lines("Print Connectivity:").at(1),
              "Print Connectivity:\n\nBase\n" + four + "Top\n" + fourBelow + "Apart\n");
}

TEST_F(SceneBrickConnections, CutAMovedGroupLooseAndJoinItWhereItLands) {
    SceneBrick* base = Brick("Base", {});
    SceneBrick* top = Brick("Top", {0, 1, 0});
    DetectConnectivity({base, top});
    ASSERT_EQ(ConnectedPoints(base), 4);

    // Moved away onto nothing: disconnected at both ends, and nothing logged.
    top->GetTransform()->SetPosition({8, 3, 0});
    // Only the moved brick is passed, yet the base it left must lose its connections too.
    UpdateConnectivity({top});
    EXPECT_EQ(ConnectedPoints(base), 0);
    EXPECT_EQ(ConnectedPoints(top), 0);
    // This also shows that the DetectConnectivity call above wrote no such line, and so the next
    // connection can be expected under number 0.
    EXPECT_TRUE(Lines("Connect: ").empty());

    // Onto another brick: the first pair found is connected, with a numbered line for each side.
    SceneBrick* other = Brick("Other", {8, 2, 0});
    UpdateConnectivity({top});
    EXPECT_GT(ConnectedPoints(other), 0);
    EXPECT_EQ(ConnectedPoints(base), 0);
    const auto lines = Lines("Connect: ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_THAT(lines[0], testing::StartsWith(Numbered(0)));
}

TEST_F(SceneBrickConnections, NumberEachSelectedConnectionOnBothSides) {
    SceneBrick* base = Brick("Base", {});
    SceneBrick* top = Brick("Top", {0, 1, 0});
    PlanarField& studs = *base->Parts[0]->Connectivity()->PlanarFields[0];
    PlanarField& sockets = *top->Parts[0]->Connectivity()->PlanarFields[1];
    ConnectWithSelection(studs.Connections[0].get(), sockets.Connections[0].get());
    ConnectWithSelection(studs.Connections[1].get(), sockets.Connections[1].get());
    const auto lines = Lines("Connect: ");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[1], testing::StartsWith(Numbered(0)));
    EXPECT_THAT(lines[2], testing::StartsWith(Numbered(1)));
    EXPECT_GT(ConnectedPoints(base), 0);
}

TEST_F(SceneBrickConnections, TellWhetherOnlyStudsHoldAPart) {
    SceneBrick* base = Brick("Base", {});
    // A part with no connections at all gives false, not true.
    EXPECT_FALSE(ConnectivityUtility::HasOnlyPlanarConnections(*base->Parts[0]->Connectivity()));
    SceneBrick* top = Brick("Top", {0, 1, 0});
    DetectConnectivity({base, top});
    EXPECT_TRUE(ConnectivityUtility::HasOnlyPlanarConnections(*base->Parts[0]->Connectivity()));

    SceneBrick* socket = Brick("Socket", {4, 0, 0}, Parts::SOCKET);
    SceneBrick* axle = Brick("Axle", {4, 0, 0}, Parts::AXLE);
    DetectConnectivity({socket, axle});
    // Needed because an unconnected part gives false as well; without a real axle joint the last
    // check would pass for the wrong reason.
    ASSERT_FALSE(axle->Parts[0]->Connectivity()->AxleFields[0]->ConnectedTo.empty());
    EXPECT_FALSE(ConnectivityUtility::HasOnlyPlanarConnections(*axle->Parts[0]->Connectivity()));
}

} // namespace
} // namespace QudaPlatform
