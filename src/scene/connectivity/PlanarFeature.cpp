/*
 * Tells how two planar points act on each other and whether they lie close enough to connect. All
 * type questions go through one table, which Match reads by the two type numbers; MatchTypes,
 * IsConnectableType and CheckConnectionTransformationValid build on it. A point stores no position
 * or partner itself: it asks the PlanarField that owns it, giving itself or its Index, so those
 * calls need a field.
 */
#include "scene/connectivity/PlanarFeature.h"

#include <array>
#include <string_view>

#include "scene/connectivity/MathUtils.h"
#include "scene/connectivity/PlanarField.h"

namespace QudaPlatform {
namespace {

using Type = PlanarFeature::PlanarConnectionType;

// One row a type, one letter a column: Reject, Ignore, Hinge, Fixed. The table is symmetric.
constexpr std::array<std::string_view, PlanarFeature::TYPE_COUNT> ROWS{
    "RRRRRHHHHRRRRRHHRHRRRRRIRRRRRIRRRRRRRRRRRRR", // knob
    "RRRRRHHHHHRHRRHHRHRRRRRIIRRRRIRRRRRRRRRRRRR", // hollowKnob
    "RRRRRHHHHRRRRRHHHHRRRRRIRRRRRIRRRRRRRRRRRRR", // knobFitInPegHole
    "RRRRRHHHHHRHRRHHHHRRRRRIIRRRRIRRRRRRRRRRRRR", // hollowKnobFitInPegHole
    "RRRRRRRRRRRRRRRRRFRRRRRRRRRRRIRRRRRRRRRRRRR", // squareKnob
    "HHHHRRRRRIRIRRRRRRHHIRRRRRRRRIRRRRRRRRRRRRR", // tube
    "HHHHRRRRRIRIRRRRRRHRIRRRRRRRRIRRRRRRRRRRRRR", // tubeWithRib
    "HHHHRRRRRIRIRRRRRRIHIRRIRRRRRIRRRRRRRRRRRRR", // bottomTube
    "HHHHRRRRRIRIRRRRRRIRIRRIRRRRRIRRRRRRRRRRRRR", // bottomTubeWithRib
    "RHRHRIIIIRRRRIIIIIIIRRRIRRRRRIRRRRRRRRRRRRR", // secondaryPin
    "RRRRRRRRRRRRRIIIIIIIRRRIRRRRRIRRRRRRRRHRRRR", // secondaryPinWithRib
    "RHRHRIIIIRRRRIIIIIIIHRRIRRRRRIRRRRRRRRHRRRR", // secondaryPinWithTinyPinReceptor
    "RRRRRRRRRRRRRIIIIIIIHRRIRRRRRIRRRRRRRRHRRRR", // secondaryPinWithRibAndTinyPinReceptor
    "RRRRRRRRRIIIIRRRRRFRIRRRRRRRRIRRRRRRRRRRRRR", // fixedTube
    "HHHHRRRRRIIIIRRRRRFRIRRRRRRRRIRRRRRRRRRRRRR", // fixedTubeWithAntiKnob
    "HHHHRRRRRIIIIRRRRRIRIRRIRRRRRIRRRRRRRRRRRRR", // antiKnob
    "RRHHRRRRRIIIIRRRRRRRIIRRRRRRRIRRRRRRRRRRRRR", // pegHole
    "HHHHFRRRRIIIIRRRRRIRIRRIRRRRRIRRRRRRRRRRRRR", // squareAntiKnob
    "RRRRRHHIIIIIIFFIRIIRRIIIIRRRRIRRRRRRRRRRRRR", // tubeGap
    "RRRRRHRHRIIIIRRRRRRRRIIRIRRRRIRRRRRRRRRRRRR", // tubeGrabber
    "RRRRRIIIIRRHHIIIIIRRRHRRRRRRRIRRRRRRRRRRRRR", // tinyPin
    "RRRRRRRRRRRRRRRRIRIIHRRIRRRRRIRRRRRRRRRRRRR", // tinyPinReceptor
    "RRRRRRRRRRRRRRRRRRIIRRIIRRRRRIRRRRRIRRRRRRR", // edge
    "IIIIRRRIIIIIIRRIRIIRRIIIIRRRRIIIIIRIIRRRIIR", // edgeGap
    "RIRIRRRRRRRRRRRRRRIIRRRIRRRRRIRRRRRRRRRRRRR", // knobReject
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRFRIRRRRRRRRRRRRR", // drumonLeftTop
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRFIRRRRRRRRRRRRR", // drumonRightTop
    "RRRRRRRRRRRRRRRRRRRRRRRRRFRRRIRRRRRRRRRRRRR", // drumonLeftBottom
    "RRRRRRRRRRRRRRRRRRRRRRRRRRFRRIRRRRRRRRRRRRR", // drumonRightBottom
    "IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII", // voidFeature
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIRRHHHRRIRIRRR", // brindoKnob
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIRRHHHRRIRIHHI", // brindoHollowKnob
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIHHRRRIRRRRIIR", // brindoAntiKnob
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIHHRRRHRRRRRII", // brindoTube
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRIHHRRRFRRRRRII", // brindoFixedTube
    "RRRRRRRRRRRRRRRRRRRRRRIIRRRRRIRRIHFIRIRFRRR", // brindoTubeGap
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIRRRRRRRHRHRHI", // brindoAnimalKnob
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRIIIRRRIHRRRRII", // brindoAnimalTube
    "RRRRRRRRRRHHHRRRRRRRRRRRRRRRRIRRRRRRRRRRRRR", // secondaryPinReceptor
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRIIIRRRFHRRRRII", // brindoFixedAnimalTube
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIRHIRRRRRRRRRR", // brindoSecondaryPinWithRib
    "RRRRRRRRRRRRRRRRRRRRRRRIRRRRRIRHIIIRHIRIRRR", // brindoSecondaryPin
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRIRIRIIRIIRIRRR", // brindoKnobReject
};

// Built at compile time. Rows and columns follow the order of the enum, so a new type needs a row
// and also one more letter in every row. For example knob is row 0 and tube column 5, which reads
// H, and row 5 has the same H in column 0.
constexpr InteractionTable<PlanarFeature::TYPE_COUNT> INTERACTIONS(ROWS);

} // namespace

// Null when the point has no field or one of another class. Methods that cannot do without it go
// through Require.
PlanarField* PlanarFeature::Field() const { return dynamic_cast<PlanarField*>(Connection::Field()); }

// The types serve as indices as they are. Those read from a description have been checked against
// the range by the reader.
ConnectionInteraction PlanarFeature::Match(PlanarConnectionType a, PlanarConnectionType b) {
    return INTERACTIONS(static_cast<int>(a), static_cast<int>(b));
}

bool PlanarFeature::IsKnob(const PlanarFeature& point) {
    // Relies on the four knob types being the first in the enum. A type inserted among them would
    // count as a knob too, and squareKnob, which follows directly, does not.
    return point.ConnectionType <= PlanarConnectionType::hollowKnobFitInPegHole;
}

bool PlanarFeature::IsRelevantForTube() const {
    return ConnectionType == PlanarConnectionType::antiKnob || ConnectionType == PlanarConnectionType::squareAntiKnob;
}

ConnectionInteraction PlanarFeature::MatchTypes(const Connection* rhs) const {
    // Points of other classes never meet a planar point.
    const auto* other = dynamic_cast<const PlanarFeature*>(rhs);
    // A null `rhs` also ends here as Ignore, because the cast leaves it null.
    return other ? Match(ConnectionType, other->ConnectionType) : ConnectionInteraction::Ignore;
}

// Derived from the type's row instead of a separate list, so an edit of the table changes the
// result, and with it the number of connectable points a field counts. For knob the search ends at
// column 5, the first H.
bool PlanarFeature::IsConnectableType() const {
    for (int column = 0; column < TYPE_COUNT; ++column)
        if (IsConnectable(Match(ConnectionType, PlanarConnectionType(column)))) return true;
    return false;
}

PlanarFeature* PlanarFeature::GetConnection() const { return Require(Field()).GetConnection(Index); }

bool PlanarFeature::HasConnection() const { return Require(Field()).HasConnection(Index); }

Vector3 PlanarFeature::GetPosition() const { return Require(Field()).GetPosition(*this); }

Vector3 PlanarFeature::GetPreconnectOffset() const {
    using enum PlanarConnectionType;
    const Transform& field = *Require(Field()).GetTransform();
    // The offset is 0.1 long in world space and follows the field's up axis: knobs and the two gap
    // types go up, and the tubes, pins and holes listed first go down. Types not named, such as
    // squareKnob or fixedTube, get none.
    switch (ConnectionType) {
    case tube:
    case bottomTube:
    case bottomTubeWithRib:
    case secondaryPin:
    case fixedTubeWithAntiKnob:
    case antiKnob:
    case pegHole:
    case squareAntiKnob:
    case edge: return -field.Up() * 0.1f;
    case knob:
    case hollowKnob:
    case knobFitInPegHole:
    case hollowKnobFitInPegHole:
    case tubeGap:
    case edgeGap: return field.Up() * 0.1f;
    default: return Vector3::Zero;
    }
}

// `match` is set on every path, also when the result is false because of distance or angle, so a
// caller can tell a type that is rejected from a point that is merely out of place. A missing
// partner counts as Reject.
bool PlanarFeature::CheckConnectionTransformationValid(const PlanarFeature* rhs, ConnectionInteraction& match) const {
    if (!rhs) {
        match = ConnectionInteraction::Reject;
        return false;
    }
    match = MatchTypes(rhs);
    // Only Reject stops here. A pair that ignores each other goes on and is valid when its
    // position and angle fit.
    if (match == ConnectionInteraction::Reject) return false;
    // Compares squares, so the limit is a distance of 0.1: points 0.05 apart give 0.0025 and pass,
    // points 0.2 apart give 0.04 and fail.
    if (MathUtils::DistanceSquared(GetPosition(), rhs->GetPosition()) >= 0.01f) return false;
    const Vector3 up = Require(Field()).GetTransform()->Up();
    const Vector3 otherUp = Require(rhs->Field()).GetTransform()->Up();
    // In degrees. The up axes have to point the same way, as opposite ones give 180. A turn about
    // the up axis is not looked at.
    return MathUtils::Angle(up, otherUp) < 3;
}

bool PlanarFeature::CheckConnectionTransformationValid(const PlanarFeature* rhs) const {
    ConnectionInteraction match;
    return CheckConnectionTransformationValid(rhs, match);
}

} // namespace QudaPlatform
