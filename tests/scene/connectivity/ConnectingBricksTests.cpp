/*
 * Follows connections from the search for partners to the finished joint. A query collects pairs
 * of points that meet and sets a reject flag, but joins nothing; Connect then takes those pairs,
 * links both fields and returns the first field of each joined pair. The tests build bricks from
 * small XML descriptions, place them on top of or inside each other, and look at both ends after
 * each step. They also cover what stops a joint: a rejecting pair, a missing partner, or a
 * colliding brick in the case of hinges.
 */
#include <gmock/gmock.h>

#include "scene/building/BrickBuildingUtility.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PartConnectivityCreator.h"
#include "scene/connectivity/PlanarField.h"
#include "support/scene/BrickShop.h"
#include "support/scene/Primitives.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

/// Hinges at the origin, facing up: a receptor and a connector of one type.
constexpr std::string_view HINGES = R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1"
  maxZ="1"/></Bounding><Connectivity><Hinge type="4" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
  </Connectivity></TAVOPrimitive>)";
// Both fields have type 5 and sit at the origin, where they meet the type 4 fields of HINGES and
// CLIP. One query from this brick can so find a hinge and a fixed partner together.
constexpr std::string_view HINGE_PINS = R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1"
  maxY="1" maxZ="1"/></Bounding><Connectivity><Hinge type="5" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
  <Fixed type="5" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/></Connectivity></TAVOPrimitive>)";
constexpr std::string_view CLIP = R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1"
  maxZ="1"/></Bounding><Connectivity><Fixed type="4" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
  </Connectivity></TAVOPrimitive>)";

class ConnectingBricks : public testing::Test {
protected:
    /// A block of the shop whose part has the fields of a primitive description, as an attached geometry would.
    Connectivity& Brick(std::string_view primitive, Vector3 position) {
        SceneBrick* brick = _shop.Block(Plastic::RED, position);
        // Throws if the block has no part, instead of going on with a bad reference.
        ScenePart& part = *brick->Parts.at(0);
        Connectivity* connectivity = ScenePartGeometry::CreateConnectivityFields(
            brick->Id(), *part.StandardGeometry->GetTransform(), std::string(primitive));
        // The link back to the part is set by hand, because the tests go from the fields to their
        // brick through Part, as in receptor.Part->Brick().
        connectivity->Part = &part;
        part.SetConnectivity(connectivity);
        return *connectivity;
    }

    // Studs are taken from the first planar field and sockets from the last. Use both only on
    // bricks that have planar fields: CLIP has none, so at() would throw and back() would be
    // undefined. With a single field both would return the same one.
    static PlanarField& Studs(const Connectivity& brick) { return *brick.PlanarFields.at(0); }
    static PlanarField& Sockets(const Connectivity& brick) { return *brick.PlanarFields.back(); }

    /// Each socket with the stud that it sits on, by index.
    static std::vector<std::pair<int, int>> Joins(const PlanarField& sockets, const PlanarField& studs) {
        // Sockets joined to some other field are left out, so the size of the result counts the
        // joints between just these two fields.
        std::vector<std::pair<int, int>> joins;
        for (const int index : sockets.Connected)
            if (const PlanarFeature* stud = sockets.GetConnection(index); stud && stud->Field() == &studs)
                joins.emplace_back(index, stud->Index);
        return joins;
    }

    BrickShop _shop;
};

TEST_F(ConnectingBricks, StackedBricksConnectAtBothEndsOnEveryCoveredStud) {
    Connectivity& below = Brick(Primitives::BRICK_2X2, {0, 0, 0});
    Connectivity& above = Brick(Primitives::BRICK_2X2, {0, 1, 0});
    // Shifted by one stud along z over the brick made next, so one row of two sockets covers studs
    // and the other hangs free.
    Connectivity& aside = Brick(Primitives::BRICK_2X2, {3, 1, BrickUtility::LU_5});
    Brick(Primitives::BRICK_2X2, {3, 0, 0});

    // Starts as true to show that the query itself clears the flag when nothing rejects.
    bool reject = true;
    const auto found = above.QueryConnections(reject, nullptr);
    EXPECT_FALSE(reject);
    ASSERT_EQ(found.PlanarFeatures.size(), 4u);
    // The pairs run from the queried brick to its partner, so the socket comes first. The limit is
    // on the squared distance: 1e-6 means the points lie within a thousandth of a unit.
    for (const auto& [socket, stud] : found.PlanarFeatures) {
        EXPECT_EQ(socket->Field(), &Sockets(above));
        EXPECT_EQ(stud->Field(), &Studs(below));
        EXPECT_EQ(socket->MatchTypes(stud), ConnectionInteraction::Hinge);
        EXPECT_LT(MathUtils::DistanceSquared(socket->GetPosition(), stud->GetPosition()), 1e-6f);
    }
    const FieldSet made = BrickBuildingUtility::Connect(found, false);
    // Four joints, but one entry: the result holds fields, not points, and just the field on the
    // first side of the pairs.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(made.contains(Handle<ConnectionField>(&Sockets(above))));
    const auto joins = Joins(Sockets(above), Studs(below));
    EXPECT_EQ(joins.size(), 4u);
    // Follows the joint back from the stud and must arrive at the same socket, which proves that
    // both ends were written.
    for (const auto& [socket, stud] : joins) EXPECT_EQ(Studs(below).GetConnection(stud)->Index, socket);
    EXPECT_EQ(Studs(below).Connected.size(), 4u);
    EXPECT_FALSE(Studs(below).HasAvailableConnections());

    // Half on, half off: only the two covered studs join.
    const auto offset = aside.QueryConnections(reject, nullptr);
    ASSERT_EQ(offset.PlanarFeatures.size(), 2u);
    BrickBuildingUtility::Connect(offset, false);
    EXPECT_EQ(Sockets(aside).Connected.size(), 2u);
}

TEST_F(ConnectingBricks, OnePairThatTheTableRejectsFailsTheWholeQuery) {
    Brick(Primitives::BRICK_2X2, {0, 0, 0});
    Connectivity& misprinted = Brick(Primitives::BRICK_2X2_MISPRINTED, {0, 1, 0});
    bool reject = false;
    // Asking the field returns the offending pair along with the flag, so a caller can see what
    // was refused.
    const ConnectionPairSet pairs = Sockets(misprinted).QueryConnections(reject, false, nullptr);
    EXPECT_TRUE(reject);
    ASSERT_EQ(pairs.size(), 1u) << "only the pair that rejects";
    EXPECT_EQ(pairs.begin()->first->MatchTypes(pairs.begin()->second), ConnectionInteraction::Reject);

    // Cleared so that the next check can't pass on the value left by the first query.
    reject = false;
    // For the whole part a single rejecting pair empties the result, in contrast to the field's
    // own query above.
    EXPECT_TRUE(misprinted.QueryConnections(reject, nullptr).IsEmpty());
    EXPECT_TRUE(reject);
    const FieldSet none;
    EXPECT_TRUE(Connectivity::QueryConnections(Sockets(misprinted), none, none, none, none, none, nullptr, true, false)
                    .IsEmpty());
}

TEST_F(ConnectingBricks, FindsPartnersInTheOrderTheyWereMadeWhateverWasSwitchedOffAndOn) {
    Connectivity& first = Brick(CLIP, {0, 0, 0});
    Connectivity& second = Brick(CLIP, {0, 0, 0});
    Connectivity& pins = Brick(HINGE_PINS, {0, 0, 0});
    // Switching the older clip off and on makes it the last one to become active. A search that
    // went by activation would now list the second clip first.
    first.Part->Brick()->GetSceneObject()->SetActive(false);
    first.Part->Brick()->GetSceneObject()->SetActive(true);
    bool reject = false;
    const ConnectionPairSet pairs = pins.FixedFields.at(0)->QueryConnections(reject, false, nullptr);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs.begin()->second->Field(), first.FixedFields.at(0).Get());
    EXPECT_EQ(std::next(pairs.begin())->second->Field(), second.FixedFields.at(0).Get());
}

TEST_F(ConnectingBricks, ThePairFormConnectsEverythingElseThatThePartCanJoinToo) {
    Connectivity& below = Brick(Primitives::BRICK_2X2, {0, 0, 0});
    Connectivity& above = Brick(Primitives::BRICK_2X2, {0, 1, 0});
    PlanarFeature* socket = Sockets(above).Connections[0].get();
    // The partner is looked up by position, so the test doesn't rely on how the two fields number
    // their points.
    PlanarFeature* stud = Studs(below).GetConnectionAt(socket->GetPosition());
    ASSERT_TRUE(stud);

    // A missing partner, a point paired with itself and an empty set of pairs all give an empty
    // result.
    EXPECT_TRUE(BrickBuildingUtility::Connect(socket, nullptr).empty());
    EXPECT_TRUE(BrickBuildingUtility::Connect(socket, socket).empty());
    EXPECT_TRUE(BrickBuildingUtility::Connect(Connectivity::ConnectionIterator::Empty(), false).empty());
    const FieldSet made = BrickBuildingUtility::Connect(socket, stud);
    EXPECT_EQ(made.size(), 1u);
    // One pair was passed, yet all four sockets are joined, since the rest of the part is queried
    // as well.
    EXPECT_EQ(Joins(Sockets(above), Studs(below)).size(), 4u);

    Connectivity& third = Brick(Primitives::BRICK_2X2, {0, 2, 0});
    PlanarFeature* lost = Sockets(third).Connections[0].get();
    PlanarFeature* target = Studs(above).GetConnectionAt(lost->GetPosition());
    Studs(above).GetSceneObject()->DestroyImmediate();
    EXPECT_TRUE(BrickBuildingUtility::Connect(lost, target).empty()) << "a destroyed field joins nothing";
}

TEST_F(ConnectingBricks, KeepsHingesOfCollidingBricksApartButJoinsOtherKinds) {
    Connectivity& receptor = Brick(HINGES, {0, 0, 0});
    Connectivity& clip = Brick(CLIP, {0, 0, 0});
    Connectivity& pins = Brick(HINGE_PINS, {0, 0, 0});
    HingeField& hinge = *pins.HingeFields.at(0);
    bool reject = false;
    auto found = pins.QueryConnections(reject, nullptr);
    ASSERT_EQ(found.HingeFeatures.size(), 1u);
    ASSERT_EQ(found.FixedFeatures.size(), 1u) << "the fixed point of type 2 meets the clip of type 2";

    // Set after the query, so the pair is already in found. The hinge has to be refused inside
    // Connect, which looks at the flag at that moment, while the fixed pair of the same set still
    // goes through.
    receptor.Part->Brick()->Colliding = true;
    FieldSet made = BrickBuildingUtility::Connect(found, false);
    EXPECT_FALSE(hinge.ConnectedField);
    EXPECT_EQ(pins.FixedFields.at(0)->ConnectedField.Get(), clip.FixedFields.at(0).Get());
    EXPECT_EQ(made.size(), 1u);

    receptor.Part->Brick()->Colliding = false;
    // The same pairs are used again without a new query; with the flag cleared the hinge now
    // joins.
    made = BrickBuildingUtility::Connect(found, false);
    EXPECT_EQ(hinge.ConnectedField.Get(), receptor.HingeFields.at(0).Get());
    EXPECT_EQ(receptor.HingeFields.at(0)->ConnectedField.Get(), &hinge);
    EXPECT_TRUE(made.contains(Handle<ConnectionField>(&hinge)));
    EXPECT_FALSE(made.contains(Handle<ConnectionField>(receptor.HingeFields.at(0).Get())))
        << "only the first field of a pair";
}

} // namespace
