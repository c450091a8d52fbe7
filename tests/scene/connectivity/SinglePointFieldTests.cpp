/*
 * Makes single connection fields from short xml elements and checks which types and poses let two
 * of them join, what joining and releasing do to both ends, and how a field must turn or move to
 * meet its partner. The helpers put each field on a part of its own, so position and rotation
 * alone decide how two fields lie to each other. Most tests ask a field's Feature whether the pair
 * is valid; the answer is a bool, with the kind of interaction in an out parameter. Joining and
 * releasing go through the fields themselves.
 */
#include <gtest/gtest.h>

#include "engine/text/Format.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PartConnectivityCreator.h"

namespace {

using namespace QudaPlatform;
using enum ConnectionInteraction;

/// The fields of one element of a primitive description, on a part of their own at a pose of its own.
Connectivity& Read(const std::string& element, Vector3 position = {}, Quaternion rotation = {}) {
    const std::string xml =
        R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1" maxZ="1"/></Bounding>)"
        "<Connectivity>" +
        element + "</Connectivity></TAVOPrimitive>";
    auto* part = SceneObject::Create("Part")->AddComponent<ScenePart>();
    part->GetTransform()->SetPositionAndRotation(position, rotation);
    SceneObject* object = PartConnectivityCreator::CreateFromXML("1", xml);
    // With false the object keeps its local pose and takes on that of the part. This is how the
    // position and rotation arguments reach the field.
    object->GetTransform()->SetParent(part->GetTransform(), false);
    auto& connectivity = *object->GetComponent<Connectivity>();
    // The creator is given no part, so the back link is set by hand.
    connectivity.Part = part;
    return connectivity;
}

// Flags are pasted into the element as raw attributes. The field starts at the part's position and
// runs up its y axis, so length 0.8 at y 0.2 covers 0.2 to 1.0. If the element yields no axle
// field, at(0) throws.
AxleField& Axle(int type, float length, std::string_view flags = "", Vector3 position = {}, Quaternion rotation = {}) {
    return *Read(Format(R"(<Axel type="{0}" length="{1}" {2} angle="0" ax="0" ay="1" az="0" tx="0" ty="0" tz="0"/>)",
                        type, length, flags),
                 position, rotation)
                .AxleFields.at(0);
}

// The kind names the xml element and Field the class expected from it, and the two must agree: the
// search takes the first field of that class and throws if there is none.
template <class Field>
Field& Single(std::string_view kind, int type, Vector3 position = {}, Quaternion rotation = {},
              std::string_view extra = "") {
    Connectivity& connectivity =
        Read(Format(R"(<{0} type="{1}" {2} tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>)", kind, type, extra),
             position, rotation);
    for (ConnectionField* field : connectivity.Fields())
        if (auto* typed = dynamic_cast<Field*>(field)) return *typed;
    throw InvalidOperationException("no such field");
}

constexpr int ROUND_HOLE = 2, ROUND_AXLE = 3, CROSS_AXLE = 5;

TEST(AxleField, FitsAxlesIntoHolesAlongOneLine) {
    // The hole covers y 0 to 0.8 on the axis through the origin, and the cases below are measured
    // against it.
    AxleField& hole = Axle(ROUND_HOLE, 0.8f);
    ConnectionInteraction interaction;
    struct Case {
        const char* what;
        AxleField& axle;
        bool valid;
    };
    // Each case departs from a plain fit in one respect. Turned over at y 1, the axle runs down to
    // 0.2 and still shares 0.6 with the hole; at y 2 it shares nothing. The tilt limit lies
    // between 45 and 47 degrees, and 0.11 off the axis is too far.
    const std::vector<Case> cases{
        {"inside", Axle(ROUND_AXLE, 0.8f, "", {0, 0.2f, 0}), true},
        {"turned over", Axle(ROUND_AXLE, 0.8f, "", {0, 1, 0}, Quaternion::Euler(180, 0, 0)), true},
        {"tilted 45 degrees", Axle(ROUND_AXLE, 0.8f, "", {}, Quaternion::Euler(0, 0, 45)), true},
        {"tilted 47 degrees", Axle(ROUND_AXLE, 0.8f, "", {}, Quaternion::Euler(0, 0, 47)), false},
        {"0.11 off the axis", Axle(ROUND_AXLE, 0.8f, "", {0.11f, 0.2f, 0}), false},
        {"beside it", Axle(ROUND_AXLE, 0.8f, "", {0, 2, 0}), false},
        {"capped at both ends", Axle(ROUND_AXLE, 0.8f, R"(startCapped="1" endCapped="1")"), false},
        {"needing a grip", Axle(ROUND_AXLE, 0.8f, R"(requireGrabbing="1")"), false},
    };
    // Either field may be the one that asks, so both directions have to give the same verdict.
    for (const auto& [what, axle, valid] : cases) {
        EXPECT_EQ(axle.Feature->CheckConnectionTransformationValid(hole.Feature.get(), interaction, false), valid)
            << what;
        EXPECT_EQ(hole.Feature->CheckConnectionTransformationValid(axle.Feature.get(), interaction, false), valid)
            << what << ", seen from the hole";
    }
    // The caps that failed above are accepted by a grabbing hole. The pair stands at x 5, clear of
    // the plain hole at the origin.
    AxleField& clip = Axle(ROUND_HOLE, 0.8f, R"(grabbing="1")", {5, 0, 0});
    AxleField& capped = Axle(ROUND_AXLE, 0.8f, R"(startCapped="1" endCapped="1")", {5, 0, 0});
    EXPECT_TRUE(capped.Feature->CheckConnectionTransformationValid(clip.Feature.get(), interaction, false));
    EXPECT_EQ(interaction, Hinge);
    // MatchTypes returns the interaction for the two types directly, with no out parameter.
    EXPECT_EQ(Axle(CROSS_AXLE, 0.8f).Feature->MatchTypes(hole.Feature.get()), Cylindrical);
}

TEST(AxleField, RejectsAnAxleThatSticksOutThroughACappedEnd) {
    AxleField& blind = Axle(ROUND_HOLE, 0.8f, R"(endCapped="1")");
    // The axle covers 0.7 to 1.5 while the capped end of the hole is at 0.8. It sticks out by 0.7,
    // which is the compensation expected below.
    AxleField& axle = Axle(ROUND_AXLE, 0.8f, "", {0, 0.7f, 0});
    float compensation = 0, overlap = 0;
    EXPECT_FALSE(AxleFeature::GetOverlap(blind, axle, blind.GetTransform()->LocalToWorldMatrix(),
                                         axle.GetTransform()->LocalToWorldMatrix(), compensation, overlap));
    EXPECT_NEAR(compensation, 0.7f, 1e-5f);
    ConnectionInteraction interaction;
    EXPECT_FALSE(axle.Feature->CheckConnectionTransformationValid(blind.Feature.get(), interaction, false));
    EXPECT_EQ(interaction, Reject);

    bool reject = false;
    // The rejected pair is still in the result, so a caller has to read the flag and can't take a
    // non-empty set for success.
    const ConnectionPairSet pairs = axle.QueryConnections(reject, false, nullptr);
    EXPECT_TRUE(reject) << "the query fails on it";
    EXPECT_EQ(pairs.size(), 1u);

    // The axle now covers 0.2 to 1.0 and shares 0.2 to 0.8 with the hole, an overlap of 0.6. The
    // matrices are fetched again because those passed before held the old pose.
    axle.GetTransform()->SetPosition({0, 0.2f, 0});
    EXPECT_TRUE(AxleFeature::GetOverlap(blind, axle, blind.GetTransform()->LocalToWorldMatrix(),
                                        axle.GetTransform()->LocalToWorldMatrix(), compensation, overlap));
    EXPECT_NEAR(overlap, 0.6f, 1e-5f);
}

TEST(AxleField, JoinsSeveralPartnersAndLetsThemGoAtBothEnds) {
    // The two axles of 0.4 fill the hole end to end, one from 0 to 0.4 and the other from 0.4 to
    // 0.8.
    AxleField& hole = Axle(ROUND_HOLE, 0.8f);
    AxleField& first = Axle(ROUND_AXLE, 0.4f);
    AxleField& second = Axle(ROUND_AXLE, 0.4f, "", {0, 0.4f, 0});
    hole.Connect(first.Feature.get());
    hole.Connect(second.Feature.get());
    // Connecting the same partner twice must not list it twice, hence two entries and not three.
    hole.Connect(first.Feature.get());
    ASSERT_EQ(hole.ConnectedTo.size(), 2u);
    EXPECT_EQ(hole.ConnectedTo[0].Interaction, Hinge);
    EXPECT_TRUE(first.HasConnectionTo(&hole));

    // Moving an axle away doesn't release it; the connection lasts until DisconnectAllInvalid
    // compares the poses. That call drops only the moved axle, which leaves one partner for
    // DisconnectAll.
    second.GetTransform()->SetPosition({3, 0, 0});
    const FieldSet invalid = hole.DisconnectAllInvalid();
    EXPECT_EQ(invalid.size(), 1u);
    EXPECT_TRUE(second.ConnectedTo.empty());
    EXPECT_EQ(hole.DisconnectAll().size(), 1u);
    EXPECT_TRUE(hole.ConnectedTo.empty() && first.ConnectedTo.empty());
}

TEST(SinglePointFields, HoldWhenTheirPointsMeetAndTheirKindsAgree) {
    ConnectionInteraction match;
    auto& hinge = Single<HingeField>("Hinge", 4);
    EXPECT_TRUE(Single<HingeField>("Hinge", 5, {0.05f, 0, 0})
                    .Feature->CheckConnectionTransformationValid(hinge.Feature.get(), match));
    EXPECT_EQ(match, Hinge);
    // Type 7 stands at the same 0.05 offset at which type 5 passed, so the types alone cause this
    // rejection. The next check keeps type 5 and fails on the distance of 0.2.
    EXPECT_FALSE(Single<HingeField>("Hinge", 7, {0.05f, 0, 0})
                     .Feature->CheckConnectionTransformationValid(hinge.Feature.get(), match));
    EXPECT_EQ(match, Reject);
    EXPECT_FALSE(Single<HingeField>("Hinge", 5, {0.2f, 0, 0})
                     .Feature->CheckConnectionTransformationValid(hinge.Feature.get(), match));

    const Quaternion quarterTurn = Quaternion::Euler(0, 90, 0);
    // A quarter turn about y leaves the up direction as it was. The field with one axis accepts
    // that, while the one with axes="2" is also bound in its turn about up and refuses.
    auto& dual = Single<FixedField>("Fixed", 6, {}, {}, R"(axes="2")");
    auto& mono = Single<FixedField>("Fixed", 6);
    auto& turned = Single<FixedField>("Fixed", 7, {}, quarterTurn);
    EXPECT_FALSE(dual.Feature->CheckConnectionTransformationValid(turned.Feature.get(), match));
    EXPECT_TRUE(mono.Feature->CheckConnectionTransformationValid(turned.Feature.get(), match));
    EXPECT_EQ(match, Fixed);

    auto& ball = Single<BallField>("Ball", 8);
    // Tilting a ball by 90 degrees doesn't matter, as long as the points meet.
    EXPECT_TRUE(Single<BallField>("Ball", 9, {}, Quaternion::Euler(90, 0, 0))
                    .Feature->CheckConnectionTransformationValid(ball.Feature.get(), match));
    EXPECT_EQ(match, Fixed);
    // Ignore differs from Reject: a hinge and a ball have nothing to do with each other, whereas
    // two hinges of unsuitable types do clash.
    EXPECT_EQ(ball.Feature->MatchTypes(hinge.Feature.get()), Ignore) << "other classes do not interact";
}

TEST(SinglePointFields, HoldOnePartnerAtBothEnds) {
    // QueryConnections searches by place, so the three fields stand ten units from the origin,
    // where the helpers put fields by default.
    const Vector3 apart{10, 0, 0};
    auto& f = Single<FixedField>("Fixed", 7, apart);
    auto& g = Single<FixedField>("Fixed", 6, apart);
    auto& h = Single<FixedField>("Fixed", 7, apart);
    h.Connect(g.Feature.get());
    // g can hold one partner, so joining f must also clear the link in h. Otherwise h would point
    // to g while g points to f.
    f.Connect(g.Feature.get());
    EXPECT_EQ(f.ConnectedField.Get(), &g);
    EXPECT_EQ(g.ConnectedField.Get(), &f);
    EXPECT_FALSE(h.ConnectedField) << "the old partner is left without one";

    // Starting from true shows that the query itself writes the flag.
    bool reject = true;
    const ConnectionPairSet pairs = h.QueryConnections(reject, false, nullptr);
    EXPECT_FALSE(reject);
    // g is found although it is already joined to f: being taken doesn't hide a field from a
    // query.
    EXPECT_EQ(pairs.size(), 1u) << "it finds the receptor at its point";

    // g moves, but f is asked. Validity depends on both poses, so either end can find the break,
    // and both ends are cleared.
    g.GetTransform()->SetPosition(apart + Vector3{1, 0, 0});
    EXPECT_EQ(f.DisconnectAllInvalid().size(), 1u);
    EXPECT_FALSE(g.ConnectedField);
    f.Connect(g.Feature.get());
    // Connecting to null releases the partner and clears its link as well.
    f.Connect(nullptr);
    EXPECT_FALSE(f.ConnectedField || g.ConnectedField);
}

TEST(SinglePointFields, AlignUpDirectionsWithinEightyDegrees) {
    Quaternion rotation;
    // At 85 degrees the up directions are too far apart. The rotation ends as identity, so
    // applying it in spite of the false result would turn nothing.
    EXPECT_FALSE(FixedField::AlignRotation(Matrix4x4::Rotate(Quaternion::Euler(85, 0, 0)), Matrix4x4::Identity,
                                           FixedFeature::AxisType::Mono, rotation));
    EXPECT_TRUE(rotation == Quaternion::Identity);
    ASSERT_TRUE(
        HingeField::AlignRotation(Matrix4x4::Rotate(Quaternion::Euler(30, 0, 0)), Matrix4x4::Identity, rotation));
    // The result undoes the tilt: a field leaning 30 degrees about x needs a turn of -30.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(-30, 0, 0)), 0, 0.01f);
    const Matrix4x4 twisted = Matrix4x4::Rotate(Quaternion::Euler(0, 20, 0));
    // A twist about y leaves the up directions aligned, yet Dual still asks for -20 degrees,
    // because it fixes the turn about up too.
    ASSERT_TRUE(FixedField::AlignRotation(twisted, Matrix4x4::Identity, FixedFeature::AxisType::Dual, rotation));
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, -20, 0)), 0, 0.01f);

    auto& from = Single<BallField>("Ball", 9, {1, 1, 1});
    auto& to = Single<BallField>("Ball", 8, {2, 3, 4});
    Vector3 offset;
    // The offset leads from the first field to the second: (2, 3, 4) minus (1, 1, 1) is (1, 2, 3).
    BallField::GetConnectedTransformation(from.Feature.get(), to.Feature.get(), offset);
    EXPECT_TRUE(offset.Equals({1, 2, 3}));
}

} // namespace
