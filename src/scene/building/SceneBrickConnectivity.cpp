/*
 * Makes, refreshes and logs the connections between bricks by walking from brick to parts to
 * connectivity to fields. `DetectConnectivity` builds links for a whole set from prepared field
 * sets, while `UpdateConnectivity` repairs a moved group and adds at most one new link through
 * `ConnectWithSelection`. `PartnersOf` hides how each kind of field stores its partners, and
 * serves both the log and `HasOnlyPlanarConnections`.
 */
#include "scene/building/SceneBrickConnectivity.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/text/Format.h"
#include "scene/building/BrickBuildingUtility.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"

namespace QudaPlatform {
namespace {

// Parts that are null or carry no connectivity are left out, so callers can use each pointer
// unchecked. The pointers are borrowed from the parts.
std::vector<const Connectivity*> ConnectivitiesOf(const SceneBrick& brick) {
    std::vector<const Connectivity*> connectivities;
    for (const ScenePart* part : brick.Parts) {
        if (const Connectivity* connectivity = part ? part->Connectivity() : nullptr)
            connectivities.push_back(connectivity);
    }
    return connectivities;
}

/// The fields at the far end of a field's connections, in the order the field keeps them.
std::vector<ConnectionField*> PartnersOf(const ConnectionField& field) {
    // Planar and axle fields keep a list, the other three a single partner. A planar field adds
    // one entry per filled tuple, so the same partner can appear several times; an unknown kind
    // yields an empty list.
    std::vector<ConnectionField*> partners;
    if (const auto* planar = dynamic_cast<const PlanarField*>(&field)) {
        for (const auto& tuple : planar->ConnectedTo) {
            if (!tuple.IsEmpty()) partners.push_back(tuple.Field);
        }
    } else if (const auto* axle = dynamic_cast<const AxleField*>(&field)) {
        for (const auto& tuple : axle->ConnectedTo) {
            if (tuple.Field) partners.push_back(tuple.Field);
        }
    } else if (const auto* fixed = dynamic_cast<const FixedField*>(&field)) {
        if (fixed->ConnectedField) partners.push_back(fixed->ConnectedField);
    } else if (const auto* hinge = dynamic_cast<const HingeField*>(&field)) {
        if (hinge->ConnectedField) partners.push_back(hinge->ConnectedField);
    } else if (const auto* ball = dynamic_cast<const BallField*>(&field)) {
        if (ball->ConnectedField) partners.push_back(ball->ConnectedField);
    }
    return partners;
}

std::string NameOf(const SceneBrick* brick) { return brick ? brick->GetSceneObject()->ToString() : ""; }

} // namespace

inline namespace SceneBrickExtensions {

void DetectConnectivity(const SceneBrickList& sceneBricks) {
    // The set drops repeated bricks, and nulls are filtered out before anything dereferences them.
    SceneBrickSet bricks;
    for (const auto& brick : sceneBricks) {
        if (brick) bricks.insert(brick);
    }
    FieldSet planar, axle, fixed, hinge, ball;
    Connectivity::BuildConnectionFields(bricks, planar, axle, fixed, hinge, ball);
    for (const auto& brick : bricks) {
        for (const Connectivity* connectivity : ConnectivitiesOf(*brick)) {
            for (ConnectionField* field : connectivity->Fields()) {
                const auto found =
                    Connectivity::QueryConnections(*field, planar, axle, fixed, hinge, ball, nullptr, false, false);
                BrickBuildingUtility::Connect(found, false);
            }
        }
    }

    std::string text = "Print Connectivity:\n\n";
    for (const auto& brick : bricks) {
        if (brick->Parts.empty()) continue;
        text += NameOf(brick) + "\n";
        for (const Connectivity* connectivity : ConnectivitiesOf(*brick)) {
            for (ConnectionField* field : connectivity->Fields()) {
                // An axle link is stored in both of its fields, so it is printed under both bricks
                // when both are in the set.
                for (ConnectionField* partner : PartnersOf(*field))
                    text += Format("\t{0}-{1}\n", TypeOf(*field).Name(), NameOf(partner->Brick()));
            }
        }
    }
    Log::Info(std::move(text));
}

void UpdateConnectivity(const SceneBrickList& bricks) {
    const SceneBrickSet group(bricks.begin(), bricks.end());
    ConnectionPair found{nullptr, nullptr};
    for (const auto& brick : bricks) {
        if (!brick) continue;
        for (const Connectivity* connectivity : ConnectivitiesOf(*brick)) {
            for (ConnectionField* field : connectivity->Fields()) {
                // Stands before the early `continue` so that the remaining fields are still cut
                // from outside bricks after a pair has been found.
                field->DisconnectInverse(group);
                if (found.first || found.second) continue;
                const auto* planar = dynamic_cast<const PlanarField*>(field);
                if (planar && !planar->HasAvailableConnections()) continue;
                bool reject = false;
                const ConnectionPairSet pairs = field->QueryConnections(reject, false, nullptr);
                // `reject` has to be tested first: a rejecting axle query returns a set that is
                // not empty but holds the pair that clashed.
                if (!reject && !pairs.empty()) found = *pairs.begin();
            }
        }
    }
    // Waits for the loop to end, so the check sees the group with its outside links already cut.
    // Only this one pair is tried; if it fails, nothing is connected.
    if (found.first && found.first->IsConnectionValid(found.second, nullptr, false, true))
        ConnectWithSelection(found.first, found.second);
}

void ConnectWithSelection(Connection* src, Connection* dst) {
    // Both log lines share one number, and the counter moves once per connection: starting at 4,
    // two lines read 4 and `Counter` becomes 5.
    const int number = Counter;
    const ScenePart* srcPart = Require(src->Field()).Part();
    const ScenePart* dstPart = Require(dst->Field()).Part();
    const std::string line = Format("Connect: {0} \t {1} - {2}", number, srcPart->ToString(), dstPart->ToString());
    // Once for each side's part.
    Log::Info(line);
    Log::Info(line);
    Counter = number + 1;
    BrickBuildingUtility::Connect(src, dst, nullptr, nullptr, true);
}

} // namespace SceneBrickExtensions

bool ConnectivityUtility::HasOnlyPlanarConnections(const Connectivity& connectivity) {
    bool planarConnected = false;
    bool otherConnected = false;
    for (ConnectionField* field : connectivity.Fields()) {
        // The conditional picks which flag to update. A connected planar field beside a connected
        // axle field sets both, giving false; no connections at all also gives false.
        const bool connected = !PartnersOf(*field).empty();
        (dynamic_cast<const PlanarField*>(field) ? planarConnected : otherConnected) |= connected;
    }
    return planarConnected && !otherConnected;
}

} // namespace QudaPlatform
