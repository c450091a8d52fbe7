/*
 * Drags bricks near others and checks which connection the search picks from the pointer's ray,
 * and where the move it describes puts them. Most tests go through the fixture: Search records the
 * selection and grab point and fills the results, and Apply then makes the move of one result with
 * that same state. Others call the steps beneath the search directly, some after filling the
 * static old poses by hand. The last tests cover when a result counts as empty and how overlaps
 * with the selection's own colliders are counted.
 */
#include <gmock/gmock.h>

#include "scene/building/BrickBuildingUtility.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/Colliders.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"
#include "support/engine/Frames.h"
#include "support/scene/BrickShop.h"
#include "support/scene/ConnectedBricks.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

/// A solid box on the brick's part, as its collision volumes would be.
void GiveVolume(SceneBrick& brick) {
    ScenePart& part = *brick.Parts.at(0);
    auto* box = part.GetSceneObject()->AddComponent<BoxCollider>();
    // Slightly under one unit, so that bricks stacked one unit apart do not touch: 1 - 0.9 leaves
    // a gap of 0.1.
    box->Size = Vector3::One * 0.9f;
    auto* group = part.GetSceneObject()->AddComponent<Colliders>();
    group->AllColliders.emplace_back(box);
    part.Colliders = group;
}

/// A camera at the ray's origin, looking along it.
Matrix4x4 ViewAlong(const Ray& ray) {
    // Forward serves as the up hint because many of the rays point straight down, where an up hint
    // of Vector3::Up would be parallel to the view. A ray along Forward itself would have the same
    // problem.
    return Matrix4x4::TRS(ray.Origin, Quaternion::LookRotation(ray.Direction, Vector3::Forward), Vector3::One);
}

/// Bricks in the scene to connect to, and a selection dragged near them.
class ConnectionSearch : public testing::Test {
protected:
    // The bounds are calculated last, once position and rotation are final, because the search
    // finds bricks by their world bounds.
    SceneBrick* Brick(std::string_view primitive, Vector3 position, Quaternion rotation = {}) {
        SceneBrick* brick = _shop.Block(Plastic::RED, position);
        brick->GetTransform()->SetRotation(rotation);
        GiveConnectivity(*brick, primitive);
        brick->CalculateBounds();
        return brick;
    }

    /// Searches from `ray` for a connection of the selection, grabbed at `grab`, to the bricks.
    bool Search(const SceneBrickList& selection, Vector3 grab, const Ray& ray, std::vector<SceneBrick*> bricks,
                int maxTries = 3) {
        // Kept for Apply, which has to turn the same bricks about the same grab point.
        _selection = selection;
        _pivot = grab;
        // Measured from the first brick, so the selection must not be empty. It is zero when a
        // test grabs the brick at its own position.
        const Vector3 pickupOffset = grab - selection[0]->GetTransform()->Position();
        return BrickBuildingUtility::FindBestConnections(pickupOffset, selection, ray, ViewAlong(ray), bricks,
                                                         Bounds(grab, Vector3::One * 6), _results, maxTries);
    }

    /// Makes the move of a result.
    void Apply(const ConnectionResult& result) const {
        BrickBuildingUtility::AlignTransformations(_selection, _pivot, result.rotationAxisToConnect,
                                                   result.angleToConnect, result.connectionOffset);
    }

    // Copies the poses, so that a snapshot taken before a search can be compared with the bricks
    // after it.
    std::vector<std::pair<Vector3, Quaternion>> Poses(const SceneBrickList& bricks) const {
        return Map(bricks, [](const SceneBrick* brick) {
            return std::pair{brick->GetTransform()->Position(), brick->GetTransform()->Rotation()};
        });
    }

    BrickShop _shop;
    SceneBrickList _selection;
    Vector3 _pivot;
    // After a successful search this has maxTries entries, and those not filled have a null
    // srcConnection. It is empty when no brick was worth trying.
    std::vector<ConnectionResult> _results;
};

TEST_F(ConnectionSearch, SeatsADraggedBrickOnTheStudsUnderThePointerWithoutMovingIt) {
    SceneBrick* base = Brick(Parts::STACKER, {});
    // Off the grid in x and z, 0.7 above its seat and turned by 8 degrees, so the move has to
    // correct both position and rotation.
    SceneBrick* dragged = Brick(Parts::STACKER, {0.13f, 1.7f, 0.09f}, Quaternion::Euler(0, 8, 0));
    const auto before = Poses({dragged});

    ASSERT_TRUE(Search({dragged}, dragged->GetTransform()->Position(), Ray({0, 6, -0.5f}, {0, -1, 0.1f}), {base}));
    EXPECT_EQ(Poses({dragged}), before);
    EXPECT_TRUE(dragged->GetTransform()->Position().Equals(before[0].first));
    const ConnectionResult& seat = _results.at(0);
    // Only one brick is offered, yet there are three entries, because maxTries defaults to 3.
    EXPECT_EQ(_results.size(), 3u);
    EXPECT_EQ(_results[1].srcConnection, nullptr);
    EXPECT_FALSE(seat.IsEmpty());
    EXPECT_TRUE(Connection::IsConnectable(seat.interaction));
    EXPECT_EQ(seat.dstConnection->Field()->Brick(), base);
    EXPECT_FALSE(seat.colliding);

    Apply(seat);
    // The base stands at the origin, so the seat on its studs is exactly one unit up.
    EXPECT_EQ(dragged->GetTransform()->Position(), Vector3(0, 1, 0));
    EXPECT_EQ(dragged->GetTransform()->Rotation(), Quaternion::Identity);
}

TEST_F(ConnectionSearch, SlidesADraggedAxleIntoTheHoleUnderThePointer) {
    SceneBrick* socket = Brick(Parts::SOCKET, {3, 0, 0});
    // Tilted about two axes and 0.15 to the side of the hole, so the move must both straighten and
    // shift it.
    SceneBrick* axle = Brick(Parts::AXLE, {3.15f, 0.3f, 0.1f}, Quaternion::Euler(6, 0, 4));
    const auto before = Poses({axle});

    ASSERT_TRUE(Search({axle}, axle->GetTransform()->Position(), Ray({3, 3, -6}, {0, -0.4f, 1}), {socket}));
    EXPECT_EQ(Poses({axle}), before);
    const ConnectionResult& seat = _results.at(0);
    EXPECT_EQ(seat.interaction, socket->Parts[0]->Connectivity()->AxleFields[0]->Feature->MatchTypes(
                                    axle->Parts[0]->Connectivity()->AxleFields[0]->Feature.get()));
    // The ray starts at x = 3 and has no x component, so wherever it hits, x stays exactly 3. At z
    // = 0, for example, it is at y = 3 - 6 * 0.4 = 0.6.
    EXPECT_EQ(seat.intersectionPoint.x, 3);

    Apply(seat);
    const Transform& field = *axle->Parts[0]->Connectivity()->AxleFields[0]->GetTransform();
    // The height is left out of the comparison: the axle can slide along the hole, and only its
    // centring is checked.
    EXPECT_EQ(Vector3(field.Position().x, 0, field.Position().z), Vector3(3, 0, 0));
    // The absolute value accepts the axle with either end up.
    EXPECT_NEAR(std::abs(field.Up().y), 1, 1e-5f);

    // Two axles never pair, and one held well off to the side is out of reach.
    SceneBrick* otherAxle = Brick(Parts::AXLE, {3, 0, 0});
    // Calling the step for a single brick with an infinite bound rules out distance as the reason,
    // so the refusal comes from the pairing of two axles.
    const FieldSet axleFields{axle->Parts[0]->Connectivity()->AxleFields[0]};
    ConnectionResult found;
    EXPECT_FALSE(BrickBuildingUtility::FindBestConnectionOnBrick({axle}, axleFields, {}, *otherAxle,
                                                                 Ray({3, 3, -6}, {0, -0.4f, 1}), Math::INFINITE,
                                                                 Bounds({}, Vector3::One), found));
    EXPECT_TRUE(found.IsEmpty());
    // This one is 1.2 from the hole in x, against 0.15 for the axle that connected.
    SceneBrick* aside = Brick(Parts::AXLE, {4.2f, 0.3f, 0.1f});
    EXPECT_FALSE(Search({aside}, aside->GetTransform()->Position(), Ray({3, 3, -6}, {0, -0.4f, 1}), {socket}));
}

TEST_F(ConnectionSearch, ConsidersOnlyActiveConnectableBricksOutsideTheSelectionInTheCone) {
    SceneBrick* dragged = Brick(Parts::STACKER, {0.1f, 1.6f, 0});
    // Directly under the dragged brick, it would be the natural seat if it were active.
    SceneBrick* inactive = Brick(Parts::STACKER, {});
    inactive->GetSceneObject()->SetActive(false);
    SceneBrick* plain = _shop.Block(Plastic::GREY, {0, 0, 0});
    plain->CalculateBounds();
    SceneBrick* behind = Brick(Parts::STACKER, {0, 0, -30});
    const Ray down({0, 6, 0}, Vector3::Down);
    // Each brick here fails for a different reason: inactive, without connectivity, far outside
    // the cone, and part of the selection itself.
    const std::vector<SceneBrick*> around{inactive, plain, behind, dragged};
    EXPECT_TRUE(BrickBuildingUtility::CastBricks({dragged}, down, around).empty());
    EXPECT_FALSE(Search({dragged}, dragged->GetTransform()->Position(), down, {inactive, plain, behind, dragged}));
    // With no brick left to try, the results have no entries at all, not even empty ones.
    EXPECT_TRUE(_results.empty());

    // A selection whose fields are all taken finds nothing either.
    SceneBrick* base = Brick(Parts::STACKER, {});
    // The base is a good seat for this pose and ray, so only the dragged brick's lack of free
    // connections can make the search fail.
    for (PlanarField* field : dragged->Parts[0]->Connectivity()->PlanarFields) field->ConnectableConnections = 0;
    EXPECT_FALSE(Search({dragged}, dragged->GetTransform()->Position(), down, {base}));
}

TEST_F(ConnectionSearch, FindsBricksAroundThePointerByTheCentresOfTheirWorldBounds) {
    // Away from the origin, a centre taken through the brick's transform once more would leave the cone.
    SceneBrick* dragged = Brick(Parts::STACKER, {6.1f, 1.6f, 0});
    // At x = 6 the error would show: a centre near 6 moved by the transform again would land near
    // 12, far from the ray.
    SceneBrick* under = Brick(Parts::STACKER, {6, 0, 0});
    const std::vector<SceneBrick*> around{under};
    const SceneBrickList near = BrickBuildingUtility::CastBricks({dragged}, Ray({6, 6, 0}, Vector3::Down), around);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], under);
}

TEST_F(ConnectionSearch, TakesOneResultABrickEachNearerThanTheLast) {
    SceneBrick* near = Brick(Parts::STACKER, {0, 0, 0});
    SceneBrick* far = Brick(Parts::STACKER, {0, -1, 0});
    SceneBrick* dragged = Brick(Parts::STACKER, {0.1f, 1.6f, 0});
    const Ray down({0, 6, 0}, Vector3::Down);

    // The farther brick is listed first, so the order of the list cannot be what puts the nearer
    // one in front.
    ASSERT_TRUE(Search({dragged}, dragged->GetTransform()->Position(), down, {far, near}));
    EXPECT_EQ(_results[0].dstConnection->Field()->Brick(), near);
    // The farther brick's studs are no nearer to the pointer, so it adds nothing.
    EXPECT_EQ(_results[1].srcConnection, nullptr);

    ASSERT_TRUE(Search({dragged}, dragged->GetTransform()->Position(), down, {far, near}, 1));
    // The same vector is filled again, so a size of 1 also shows that entries of the previous
    // search are not kept.
    EXPECT_EQ(_results.size(), 1u);
}

TEST_F(ConnectionSearch, PrefersTheFirstCandidateOfABrickThatCollidesWithNothing) {
    SceneBrick* base = Brick(Parts::STACKER, {});
    SceneBrick* dragged = Brick(Parts::STACKER, {0.1f, 1.6f, 0});
    // The dragged brick needs a volume of its own, or there would be nothing to collide with the
    // brick on top.
    GiveVolume(*dragged);
    // Something already stands on the base, so going under it is the better fit.
    SceneBrick* onTop = _shop.Block(Plastic::GREY, {0, 1, 0});
    GiveVolume(*onTop);
    const Ray down({0, 6, 0}, Vector3::Down);
    ASSERT_TRUE(Search({dragged}, dragged->GetTransform()->Position(), down, {base}));
    EXPECT_FALSE(_results[0].colliding);
    // Field 1 is the underside of the base and field 0 its studs. The studs are nearer to the
    // pointer, but their seat at y = 1 is taken.
    EXPECT_EQ(_results[0].dstConnection->Field(), base->Parts[0]->Connectivity()->PlanarFields[1].Get());

    // With no room either way, the nearest candidate comes back, marked.
    GiveVolume(*_shop.Block(Plastic::GREY, {0, -1, 0}));
    // The seats at y = 1 and y = -1 are now both taken. The search still succeeds, so a caller has
    // to look at the colliding flag before placing the brick.
    ASSERT_TRUE(Search({dragged}, dragged->GetTransform()->Position(), down, {base}));
    EXPECT_TRUE(_results[0].colliding);
    EXPECT_EQ(_results[0].dstConnection->Field(), base->Parts[0]->Connectivity()->PlanarFields[0].Get());
}

TEST_F(ConnectionSearch, ChecksSinglePointsOnlyWithinReachOfTheDestination) {
    struct Case {
        std::string_view Receptor;
        std::string_view Connector;
        ConnectionInteraction Interaction;
    };
    for (const auto& [receptor, connector, interaction] :
         {Case{Parts::CLIP_RECEPTOR, Parts::CLIP_CONNECTOR, ConnectionInteraction::Fixed},
          Case{Parts::HINGE_RECEPTOR, Parts::HINGE_CONNECTOR, ConnectionInteraction::Hinge},
          Case{Parts::BALL_RECEPTOR, Parts::BALL_CONNECTOR, ConnectionInteraction::Fixed}}) {
        SceneBrick* destination = Brick(receptor, {10, 0, 0});
        SceneBrick* dragged = Brick(connector, {});
        // The first field stands for the whole brick here, whatever its type, which lets one loop
        // cover all three pairs.
        ConnectionField& source = *dragged->Parts[0]->Connectivity()->Fields().at(0);
        ConnectionField* target = destination->Parts[0]->Connectivity()->Fields().at(0);
        // The dragged point follows the pointer down onto the destination's plane.
        const auto check = [&](Vector3 draggedAt, float bound, ConnectionResult& result) {
            dragged->GetTransform()->SetPosition(draggedAt);
            // A direct call to the candidate check needs the static old poses set first, one entry
            // for each selected brick. They must match the pose just given, since the brick is
            // expected back at exactly that place afterwards.
            BrickBuildingUtility::oldPositions = {draggedAt};
            BrickBuildingUtility::oldRotations = {Quaternion::Identity};
            // Straight down through the dragged point, so the pointer meets the destination's
            // plane at the same x and z, and the sideways offset alone decides the distance.
            const Ray ray(draggedAt + Vector3(0, 5, 0), Vector3::Down);
            const bool accepted = BrickBuildingUtility::CheckConnectionCandidate(
                source, target, {dragged}, {}, ray, bound, Bounds({10, 0, 0}, Vector3::One * 4), result);
            EXPECT_TRUE(dragged->GetTransform()->Position().Equals(draggedAt));
            return accepted;
        };
        ConnectionResult result;
        // Offsets of 1.2 and 0.8 give a squared distance of 1.44 + 0.64 = 2.08, within the reach
        // of 1.6 squared, 2.56.
        ASSERT_TRUE(check({11.2f, 0.5f, 0.8f}, Math::INFINITE, result)) << receptor;
        EXPECT_EQ(result.interaction, interaction);
        // Exactly at the bound it is refused, and five studs away. Four studs are 1.5999999 in single precision,
        // which is within reach.
        EXPECT_FALSE(check({11.2f, 0.5f, 0.8f}, result.maxSqrDistance, result));
        // The result still held the accepted pair from the call before; a refusal clears it, so no
        // stale connection is left behind.
        EXPECT_TRUE(result.IsEmpty());
        EXPECT_TRUE(check({11.6f, 0.5f, 0}, Math::INFINITE, result));
        EXPECT_FALSE(check({12, 0.5f, 0}, Math::INFINITE, result));
        // A ball needs no turn to fit, so the move is a pure shift from the dragged point to the
        // destination: 10 - 10.3 = -0.3, 0 - 0.5 = -0.5 and 0 - 0.2 = -0.2.
        if (receptor == Parts::BALL_RECEPTOR) {
            ASSERT_TRUE(check({10.3f, 0.5f, 0.2f}, Math::INFINITE, result));
            EXPECT_EQ(result.angleToConnect, 0);
            EXPECT_EQ(result.rotationAxisToConnect, Vector3::Zero);
            EXPECT_EQ(result.connectionOffset, Vector3(-0.3f, -0.5f, -0.2f));
        }
        // A null target is refused like any other candidate that does not fit.
        EXPECT_FALSE(BrickBuildingUtility::CheckConnectionCandidate(
            source, nullptr, {dragged}, {}, Ray({}, Vector3::Down), Math::INFINITE, {}, result));
    }
}

TEST_F(ConnectionSearch, TriesTheNeighboursOfAGridPositionThatRejectsButNotOfOneThatMisses) {
    // Three columns of studs, the first of square ones that no socket of the dragged brick takes.
    constexpr std::string_view ROW = R"(<TAVOPrimitive>
      <Bounding><AABB minX="-0.4" minY="0" minZ="-0.4" maxX="0.8" maxY="1" maxZ="0.4"/></Bounding>
      <Connectivity><Custom2DField type="23" width="2" height="1" tx="-0.2" ty="1" tz="-0.2" angle="0" ax="0" ay="1"
        az="0">4:4,0:4,0:4,4:4,0:4,0:4</Custom2DField></Connectivity></TAVOPrimitive>)";
    SceneBrick* base = Brick(ROW, {});
    SceneBrick* dragged = Brick(Parts::STACKER, {});
    // Field 1 is the underside with the sockets, the side that has to meet the studs of the row.
    ConnectionField& sockets = *dragged->Parts[0]->Connectivity()->PlanarFields[1];
    ConnectionField* studs = base->Parts[0]->Connectivity()->PlanarFields[0];
    const auto check = [&](Vector3 draggedAt, ConnectionResult& result) {
        // As in the full search, the old poses have to agree with where the brick is now.
        dragged->GetTransform()->SetPosition(draggedAt);
        BrickBuildingUtility::oldPositions = {draggedAt};
        BrickBuildingUtility::oldRotations = {Quaternion::Identity};
        return BrickBuildingUtility::CheckConnectionCandidate(sockets, studs, {dragged}, {},
                                                              Ray(draggedAt + Vector3(0, 5, 0), Vector3::Down),
                                                              Math::INFINITE, Bounds({}, Vector3::One * 4), result);
    };

    // Over the square studs the grid position rejects, and a neighbour one column on takes the sockets.
    ConnectionResult result;
    ASSERT_TRUE(check({0, 1.5f, 0}, result));
    // The points are numbered row by row, three to a row, so indices 0 and 3 form the square
    // column. A remainder other than 0 means that a later column took the socket.
    EXPECT_NE(static_cast<const PlanarFeature*>(result.dstConnection.Get())->Index % 3, 0);
    BrickBuildingUtility::AlignTransformations({dragged}, {0, 1.5f, 0}, result.rotationAxisToConnect,
                                               result.angleToConnect, result.connectionOffset);
    // Later columns lie towards negative x, so moving on by one column shifts the brick by one
    // LU_5 that way, and it comes down to y = 1.
    EXPECT_TRUE(dragged->GetTransform()->Position().Equals({-BrickUtility::LU_5, 1, 0}));

    // Just touching the last column it connects; one column further out nothing overlaps, and no neighbour is tried.
    EXPECT_TRUE(check({-2 * BrickUtility::LU_5, 1.5f, 0}, result));
    // No neighbour is tried here although one step back would connect, as the line above shows.
    // Trying it would pull in bricks that are held clear of the studs.
    EXPECT_FALSE(check({-3 * BrickUtility::LU_5, 1.5f, 0}, result));
}

TEST_F(ConnectionSearch, ChecksPairsAsNearFirstAndThenBestAlignedFirst) {
    // Two hinges as near as each other to the pointer, the first written leaning, the second upright.
    constexpr std::string_view TWO_HINGES = R"(<TAVOPrimitive>
      <Bounding><AABB minX="-0.4" minY="0" minZ="-0.4" maxX="1.4" maxY="0.4" maxZ="0.4"/></Bounding>
      <Connectivity><Hinge type="4" tx="-1" ty="0" tz="0" angle="30" ax="0" ay="0" az="1"/>
        <Hinge type="4" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/></Connectivity></TAVOPrimitive>)";
    SceneBrick* base = Brick(TWO_HINGES, {});
    // At x = 0.5 the pointer is halfway between the two hinges, so distance ties and the alignment
    // has to decide.
    SceneBrick* dragged = Brick(Parts::HINGE_CONNECTOR, {0.5f, 0.5f, 0});
    const Vector3 at = dragged->GetTransform()->Position();
    BrickBuildingUtility::oldPositions = {at};
    BrickBuildingUtility::oldRotations = {Quaternion::Identity};
    const FieldSet selected{dragged->Parts[0]->Connectivity()->HingeFields[0]};
    ConnectionResult found;
    ASSERT_TRUE(BrickBuildingUtility::FindBestConnectionOnBrick({dragged}, selected, {}, *base,
                                                                Ray(at + Vector3(0, 5, 0), Vector3::Down),
                                                                Math::INFINITE, Bounds({}, Vector3::One * 4), found));
    // The upright hinge is written second, so taking the first of two equals would fail here.
    EXPECT_EQ(found.dstConnection->Field(), base->Parts[0]->Connectivity()->HingeFields[1].Get());
    // The chosen hinge is already parallel to the dragged one and needs no turn, where the other
    // leans by 30 degrees.
    EXPECT_EQ(found.angleToConnect, 0);
}

TEST(ConnectionResults, AreEmptyWithoutConnectionsOrOnceAFieldIsGone) {
    BrickShop shop;
    SceneBrick* a = shop.Block(Plastic::RED);
    SceneBrick* b = shop.Block(Plastic::RED);
    GiveConnectivity(*a, Parts::CLIP_RECEPTOR);
    GiveConnectivity(*b, Parts::CLIP_CONNECTOR);
    ConnectionResult result = ConnectionResult::Empty();
    EXPECT_TRUE(result.IsEmpty());
    // An infinite distance lets whatever pair is found first count as nearer.
    EXPECT_EQ(result.maxSqrDistance, Math::INFINITE);
    result.srcConnection = a->Parts[0]->Connectivity()->FixedFields[0]->Feature.get();
    result.dstConnection = b->Parts[0]->Connectivity()->FixedFields[0]->Feature.get();
    EXPECT_FALSE(result.IsEmpty());
    b->Parts[0]->Connectivity()->FixedFields[0]->GetSceneObject()->Destroy();
    // Takes the field away at once, so the next check needs no frame to pass. The source is still
    // alive: one lost end is enough to make the result empty.
    b->Parts[0]->Connectivity()->FixedFields[0]->DestroyImmediate();
    EXPECT_TRUE(result.IsEmpty());
    result.Reset();
    EXPECT_EQ(result.srcConnection, nullptr);

    // A result kept while the drag goes on outlives the frame in which its destination brick goes.
    SceneBrick* c = shop.Block(Plastic::RED);
    GiveConnectivity(*c, Parts::CLIP_CONNECTOR);
    result.srcConnection = a->Parts[0]->Connectivity()->FixedFields[0]->Feature.get();
    result.dstConnection = c->Parts[0]->Connectivity()->FixedFields[0]->Feature.get();
    EXPECT_FALSE(result.IsEmpty());
    c->GetSceneObject()->Destroy();
    // Here the whole brick goes through Destroy, and frames have to run before the result is
    // checked.
    RunFrames();
    EXPECT_TRUE(result.IsEmpty());
    // A destination that is gone reads as null, yet the result still tells it from one that was
    // never set: it is empty now, but not after null is assigned below.
    EXPECT_EQ(result.dstConnection, nullptr);
    result.dstConnection = nullptr;
    EXPECT_FALSE(result.IsEmpty()) << "one point given and alive";
}

TEST(Colliding, IgnoresTheSelectionsOwnColliders) {
    BrickShop shop;
    SceneBrick* brick = shop.Block(Plastic::RED);
    brick->GetSceneObject()->AddComponent<BoxCollider>();
    int hits = 0;
    EXPECT_FALSE(BrickBuildingUtility::Colliding({brick}, Bounds({}, Vector3::One * 3), hits));
    // The count includes the selection's own collider even though the answer is false, so a hit
    // count above zero does not by itself mean a collision.
    EXPECT_EQ(hits, 1);
}

} // namespace
} // namespace QudaPlatform
