/*
 * Checks how planar grids place their points, join them, find overlaps and line up with each
 * other. A link is stored at both ends, in the point's partner and in the field's list of
 * connected indices, and much of the file verifies that the two ends never disagree. Connect does
 * not look at distance or angle; DisconnectAllInvalid does that afterwards. The grids are built
 * through PartConnectivityCreator, so they are real scene objects and stay alive after the helper
 * returns.
 */
#include <gmock/gmock.h>

#include "scene/connectivity/PartConnectivityCreator.h"
#include "scene/connectivity/PlanarField.h"
#include "support/engine/Frames.h"

namespace {

using namespace QudaPlatform;
using testing::ElementsAre;
// The distance between neighbouring points. Columns run towards negative x and rows towards
// positive z.
constexpr float LU_5 = BrickUtility::LU_5;

/// One grid of the given size and points, as a part of its own at a position.
PlanarField& Grid(int width, int height, std::string_view points, Vector3 position = {}, int type = 1) {
    // Width and height count steps, so the points text needs (width + 1) * (height + 1) entries to
    // fill the grid.
    const std::string xml =
        R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1" maxZ="1"/></Bounding>)"
        R"(<Connectivity><Custom2DField type=")" +
        std::to_string(type) + R"(" width=")" + std::to_string(width) + R"(" height=")" + std::to_string(height) +
        R"(" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0">)" + std::string(points) +
        "</Custom2DField></Connectivity></TAVOPrimitive>";
    SceneObject* object = PartConnectivityCreator::CreateFromXML("1", xml);
    // The field has no offset of its own in the description, so its first point ends up exactly at
    // this position.
    object->GetTransform()->SetPosition(position);
    return *object->GetComponent<Connectivity>()->PlanarFields.at(0);
}

TEST(PlanarField, PutsPointsOnItsGridAndRoundsPositionsHalfToEven) {
    PlanarField& field = Grid(2, 1, "0:0,0:0,0:0,0:0,0:0,0:0", {1, 0, 0});
    EXPECT_TRUE(field.GetPosition(*field.Connections[4]).Equals({1 - LU_5, 0, LU_5}));
    // Three points per row, so (1, 1) has the index 1 * 3 + 1 = 4.
    EXPECT_EQ(field.GetIndex({1, 1}), 4);
    EXPECT_EQ(field.GetConnectionAt(Vector2Int{1, 1}), field.Connections[4].get());
    // Column 3 must be refused by its coordinate. The plain formula would give index 3, which is a
    // valid point, the first of the next row.
    EXPECT_EQ(field.GetConnectionAt(Vector2Int{3, 0}), nullptr);
    EXPECT_EQ(field.GetConnectionAt(Vector2Int{-1, 0}), nullptr);
    // Relative to the field this is two pitches along and about an eighth of a pitch up the rows,
    // which rounds to column 2, row 0.
    EXPECT_EQ(field.GetConnectionAt(Vector3{1 - 2 * LU_5, 0, 0.05f}), field.Connections[2].get());

    // Exact halves go to the even number: 0.5 becomes 0, while 1.5 and 2.5 both become 2. The
    // plain decimals lie just past a half, so 1.0 is a little over 2.5 pitches and gives 3, and
    // 0.2 gives -1. The result is not limited to the grid and can be negative.
    struct Case {
        Vector3 local;
        Vector2Int expected;
    };
    // The pitch is a little below 0.4, so 0.6 is a little beyond one and a half pitches.
    for (const auto& [local, expected] : std::vector<Case>{{{-LU_5 / 2, 0, 1.5f * LU_5}, {0, 2}},
                                                           {{-2.5f * LU_5, 0, 2.5f * LU_5}, {2, 2}},
                                                           {{-0.6f, 0, 1.0f}, {2, 3}},
                                                           {{0.2f, 0, -0.2f}, {-1, -1}}})
        EXPECT_EQ(PlanarField::ToGridPos(local), expected) << local.ToString();
}

TEST(PlanarField, JoinsPointsAtBothEndsAndKeepsAPointWithTheFieldItIsJoinedTo) {
    PlanarField& a = Grid(1, 0, "0:0,0:0");
    PlanarField& b = Grid(1, 0, "15:0,15:0", {0, 0, 5}, 0);
    PlanarField& c = Grid(1, 0, "15:0,15:0", {0, 0, 9}, 0);
    // The grids are 5 units apart, and the points are joined all the same.
    a.Connect(0, b.Connections[0].get(), true);
    EXPECT_EQ(a.GetConnection(0), b.Connections[0].get());
    EXPECT_EQ(b.GetConnection(0), a.Connections[0].get());
    EXPECT_THAT(a.Connected, ElementsAre(0));

    // The call changes nothing, as point 0 already has a partner in the same field. Moving it to
    // another point there takes a disconnect first.
    a.Connect(0, b.Connections[1].get(), true);
    EXPECT_EQ(a.GetConnection(0), b.Connections[0].get()) << "a point stays with the field that it is joined to";

    // A partner in a different field replaces the old one, and the old partner must be released
    // too, or b would still point at a.
    a.Connect(0, c.Connections[1].get(), true);
    EXPECT_EQ(a.GetConnection(0), c.Connections[1].get());
    EXPECT_FALSE(b.HasConnection(0)) << "the old link goes at both ends";
    EXPECT_TRUE(b.Connected.empty());
    EXPECT_EQ(c.GetConnection(1), a.Connections[0].get());

    a.Connect(1, b.Connections[1].get(), true);
    EXPECT_THAT(a.Connected, ElementsAre(0, 1));
    // Passing null is a way to disconnect, and it clears the far end in c as well.
    a.Connect(0, nullptr, true);
    EXPECT_THAT(a.Connected, ElementsAre(1));
    EXPECT_FALSE(c.HasConnection(1));
    // Index 7 lies outside a grid of two points. Both calls are ignored, and b keeps just its link
    // at index 1.
    a.Connect(7, b.Connections[0].get(), true);
    a.Disconnect(7, true);
    EXPECT_THAT(b.Connected, ElementsAre(1));
}

TEST(PlanarField, DisconnectsWhatNoLongerHoldsOrWhatLeavesTheKeptBricks) {
    PlanarField& studs = Grid(1, 0, "0:0,0:0");
    PlanarField& sockets = Grid(1, 0, "15:0,15:0", {}, 0);
    PlanarField& far = Grid(1, 0, "15:0,15:0", {0, 0, 3}, 0);
    studs.Connect(0, sockets.Connections[0].get(), true);
    studs.Connect(1, far.Connections[1].get(), true);

    // Point 1 is joined to a grid 3 units away and loses its link. Point 0 lies on its partner and
    // keeps it. The returned set names the fields at the other end, not the one that was asked.
    const FieldSet invalid = studs.DisconnectAllInvalid();
    EXPECT_EQ(invalid.size(), 1u);
    EXPECT_TRUE(invalid.contains(Handle<ConnectionField>(&far)));
    EXPECT_THAT(studs.Connected, ElementsAre(0));
    EXPECT_TRUE(far.Connected.empty());

    sockets.GetTransform()->SetRotation(Quaternion::Euler(5, 0, 0));
    EXPECT_EQ(studs.DisconnectAllInvalid().size(), 1u) << "tilted beyond 3 degrees";
    // Joining works again although the socket is still tilted, which gives DisconnectAll a link to
    // remove.
    studs.Connect(0, sockets.Connections[0].get(), true);
    EXPECT_EQ(studs.DisconnectAll().size(), 1u);
    EXPECT_TRUE(studs.Connected.empty() && sockets.Connected.empty());
    EXPECT_TRUE(studs.DisconnectAll().empty());

    // A partner that is gone leaves this end to clear.
    studs.Connect(0, far.Connections[0].get(), true);
    // The destroyed field can't be reported in the returned set, but this end must still be
    // cleared, or the point would count as taken for good.
    far.GetSceneObject()->DestroyImmediate();
    EXPECT_TRUE(studs.DisconnectAll().empty());
    EXPECT_TRUE(studs.Connected.empty());
    EXPECT_FALSE(studs.HasConnection(0));
}

TEST(PlanarField, MatchesOnlyPointsInsideBothGrids) {
    // The narrow grid's only column lies under the wide grid's second one; the wide grid's first column is beside
    // it and must not wrap into the narrow grid's row below.
    PlanarField& wide = Grid(1, 1, "0:0,0:0,0:0,0:0");
    PlanarField& narrow = Grid(0, 1, "15:0,15:0", {-LU_5, 0, 0}, 0);
    // Starts as true to show that the call itself clears it.
    bool reject = true;
    // In the narrow grid's coordinates the wide grid covers columns -1 to 0. Column -1 in row 1
    // would compute to 1 * 1 - 1 = 0, the index of a real point. The pairs come as narrow point,
    // then wide point: the second column of the wide grid holds indices 1 and 3.
    const auto pairs = PlanarField::GetConnectionsOnOverlap(wide, narrow, narrow.GetTransform()->LocalToWorldMatrix(),
                                                            {-1, 0}, {0, 1}, reject);
    EXPECT_FALSE(reject);
    EXPECT_THAT(Map(pairs, [](const auto& pair) { return std::pair(pair.first->Index, pair.second->Index); }),
                testing::UnorderedElementsAre(std::pair(0, 1), std::pair(1, 3)));

    Vector2Int min, max;
    EXPECT_TRUE(PlanarField::GetOverlap(wide, narrow, wide.GetTransform()->LocalToWorldMatrix(),
                                        narrow.GetTransform()->LocalToWorldMatrix(), min, max));
    // Both corners are inclusive: from -1 to -1 is one column, and from 0 to 1 is two rows.
    EXPECT_EQ(min, (Vector2Int{-1, 0}));
    EXPECT_EQ(max, (Vector2Int{-1, 1})) << "grids that touch at an edge overlap in one column";
    // One pitch further the narrow grid lies beside the wide one's last column, and no point is
    // shared.
    narrow.GetTransform()->SetPosition({-2 * LU_5, 0, 0});
    EXPECT_FALSE(PlanarField::GetOverlap(wide, narrow, wide.GetTransform()->LocalToWorldMatrix(),
                                         narrow.GetTransform()->LocalToWorldMatrix(), min, max));
}

TEST(PlanarField, CountsOnlyConnectableTypesAsAvailable) {
    EXPECT_FALSE(Grid(1, 0, "22:0,29:0").HasAvailableConnections());
    PlanarField& field = Grid(1, 0, "0:0,29:0");
    EXPECT_TRUE(field.HasAvailableConnections());
    // Takes the one connectable point. The point of type 29 is still free but does not count.
    field.Connect(0, Grid(0, 0, "15:0", {}, 0).Connections[0].get(), true);
    EXPECT_FALSE(field.HasAvailableConnections());
}

TEST(PlanarField, AlignsGridsSquareToEachOtherAndSeatsOnePointOnAnother) {
    const Matrix4x4 source = Matrix4x4::Rotate(Quaternion::Euler(0, 30, 0));
    Quaternion rotation;
    ASSERT_TRUE(PlanarField::AlignRotation(source, Matrix4x4::Identity, rotation));
    // A turn of -30 degrees takes the source back to the target's axes.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, -30, 0)), 0, 0.01f);
    EXPECT_FALSE(
        PlanarField::AlignRotation(Matrix4x4::Rotate(Quaternion::Euler(85, 0, 0)), Matrix4x4::Identity, rotation));
    // A failed alignment resets the output, so the -30 degrees from the call before don't linger.
    EXPECT_TRUE(rotation == Quaternion::Identity);

    PlanarField& studs = Grid(0, 0, "0:0");
    PlanarField& socket = Grid(0, 0, "15:0", {1, 2, 3}, 0);
    Vector3 offset, axis;
    float angle = 1;
    // The offset moves the first point onto the second: from (1, 2, 3) to the origin is (-1, -2,
    // -3). The grids are already square to each other, so the angle, preset to 1, must come back
    // as 0.
    PlanarField::GetConnectedTransformation(socket.Connections[0].get(), studs.Connections[0].get(), {1, 2, 3}, offset,
                                            angle, axis);
    EXPECT_TRUE(offset.Equals({-1, -2, -3}));
    EXPECT_EQ(angle, 0);
    // With a point missing the outputs are still written, so the offset of the previous call is
    // not carried over.
    PlanarField::GetConnectedTransformation(nullptr, studs.Connections[0].get(), {}, offset, angle, axis);
    EXPECT_TRUE(offset.Equals(Vector3::Zero));
}

} // namespace
