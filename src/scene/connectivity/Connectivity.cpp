/*
 * Gathers the connection fields of parts, asks them what they could join, and sorts the answers
 * into one list per kind. A query turns a set of bricks into a set of candidate fields, or takes
 * sets built beforehand, passes them to the field's own query, and files the resulting pairs. A
 * null candidate set means no restriction, while an empty one still restricts, so the two must not
 * be swapped. Nothing here makes or breaks a connection; apart from moving flexible fields onto
 * their bones, the code only reads the scene.
 */
#include "scene/connectivity/Connectivity.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

using ConnectionIterator = Connectivity::ConnectionIterator;

// Answers whether the first point is of this kind, not whether a pair was added. When only the
// second point differs, it still answers true, so the chain in Add stops and the pair is dropped.
template <class Feature>
bool AddIf(ConnectionIterator::Pairs<Feature>& list, Connection* first, Connection* second) {
    auto* a = dynamic_cast<Feature*>(first);
    if (!a) return false;
    if (auto* b = dynamic_cast<Feature*>(second)) list.emplace_back(a, b);
    return true;
}

// A handle that converts to null is skipped, so the set receives only fields that exist at the
// time of the call.
template <class Field>
void AddFields(FieldSet& set, const std::vector<Handle<Field>>& fields) {
    for (Field* field : fields)
        if (field) set.insert(Handle<ConnectionField>(field));
}

/// The parts of the bricks that have a connectivity, bricks in set order and parts in list order.
template <class Visit>
void ForEachConnectivity(const SceneBrickSet& bricks, Visit visit) {
    for (const SceneBrick* brick : bricks) {
        if (!brick) continue;
        for (const ScenePart* part : brick->Parts)
            if (Connectivity* connectivity = part ? part->Connectivity() : nullptr) visit(*connectivity);
    }
}

} // namespace

ConnectionIterator::ConnectionIterator(Pairs<PlanarFeature> planar, Pairs<AxleFeature> axle, Pairs<FixedFeature> fixed,
                                       Pairs<HingeFeature> hinge, Pairs<BallFeature> ball)
    : PlanarFeatures(std::move(planar)),
      AxleFeatures(std::move(axle)),
      FixedFeatures(std::move(fixed)),
      HingeFeatures(std::move(hinge)),
      BallFeatures(std::move(ball)) {}

std::vector<ConnectionPair> ConnectionIterator::All() const {
    std::vector<ConnectionPair> pairs;
    // The lambda is generic because each list holds pairs of a different feature type. The order
    // of the calls below fixes the order of the result.
    const auto append = [&](const auto& list) {
        for (const auto& [a, b] : list) pairs.emplace_back(a, b);
    };
    append(PlanarFeatures);
    append(AxleFeatures);
    append(FixedFeatures);
    append(HingeFeatures);
    append(BallFeatures);
    return pairs;
}

// Names every list by hand, as All and Add do, so a new kind has to be added in all three places.
bool ConnectionIterator::IsEmpty() const {
    return PlanarFeatures.empty() && AxleFeatures.empty() && FixedFeatures.empty() && HingeFeatures.empty() &&
           BallFeatures.empty();
}

// The short-circuiting chain tries the kinds in turn and stops at the first that matches `first`,
// so a pair enters at most one list. For example, an axle point with a hinge point fails the
// planar test, stops at the axle test and is added nowhere.
void ConnectionIterator::Add(Connection* first, Connection* second) {
    AddIf(PlanarFeatures, first, second) || AddIf(AxleFeatures, first, second) || AddIf(FixedFeatures, first, second) ||
        AddIf(HingeFeatures, first, second) || AddIf(BallFeatures, first, second);
}

// The result is a snapshot of raw pointers. It does not follow later changes to the field lists,
// so collect it again after fields are added or destroyed.
std::vector<ConnectionField*> Connectivity::Fields() const {
    std::vector<ConnectionField*> fields;
    const auto append = [&](const auto& list) {
        for (ConnectionField* field : list)
            if (field) fields.push_back(field);
    };
    append(PlanarFields);
    append(AxleFields);
    append(FixedFields);
    append(HingeFields);
    append(BallFields);
    return fields;
}

void Connectivity::UpdateFlex(bool /*recordUndo*/) {
    if (!PartExtensions::IsFlex(*Require(Part.Get()).PartRef)) return;
    const auto& bones = Part->CurrentGeometry->Bones;
    for (ConnectionField* field : Fields()) {
        // The default index of -1 and an index past the last bone both give no joint. With 4
        // bones, 0 to 3 are accepted. A bone whose handle is null ends in the same branch.
        const int index = field->FlexJointIndex;
        const Transform* joint =
            index >= 0 && index < static_cast<int>(bones.size()) ? (bones.begin() + index)->second.Get() : nullptr;
        if (!joint) {
            Log::Error("Failed to update flex for connectivity field: " + field->ObjectName() +
                       ". The flex joint could not be found.");
            // One field without a bone is logged and keeps its pose, while the remaining fields
            // are still updated.
            continue;
        }
        // The stored offset is in the joint's space, so it is turned by the joint before being
        // added to its position. With a joint at (0, 1, 0) turned 90 degrees about Z, an offset of
        // (1, 0, 0) puts the field at (0, 2, 0). The joint's scale plays no part.
        field->GetTransform()->SetPositionAndRotation(joint->Position() + joint->Rotation() * field->FlexJointOffset,
                                                      joint->Rotation() * field->FlexJointRotation);
    }
}

ConnectionIterator Connectivity::QueryConnections(bool& reject, const SceneBrickSet* onlyConnectTo) {
    if (!onlyConnectTo || onlyConnectTo->empty()) return QueryConnections(reject, false, nullptr);
    // Fields of all kinds go into one set here, because each field's own query picks out the
    // candidates of its class.
    FieldSet candidates;
    ForEachConnectivity(*onlyConnectTo, [&](const Connectivity& connectivity) {
        for (ConnectionField* field : connectivity.Fields()) candidates.insert(Handle<ConnectionField>(field));
    });
    return QueryConnections(reject, false, &candidates);
}

ConnectionIterator Connectivity::QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) {
    ConnectionIterator found;
    for (ConnectionField* field : Fields()) {
        const ConnectionPairSet pairs = field->QueryConnections(reject, bothKinds, onlyConnectTo);
        // One rejecting pair cancels the whole query: pairs found for earlier fields are
        // discarded, later fields are not asked, and `reject` stays true for the caller.
        if (reject) return ConnectionIterator::Empty();
        for (const auto& [a, b] : pairs)
            if (a && b && typeid(*a) == typeid(*b)) found.Add(a, b);
    }
    reject = false;
    return found;
}

// Hands back the field's pairs as they are, without sorting or validating them, and leaves
// `reject` for the caller to examine.
ConnectionPairSet Connectivity::QueryConnections(ConnectionField& field, bool& reject,
                                                 const SceneBrickSet* onlyConnectTo, bool bothKinds) {
    if (!onlyConnectTo || onlyConnectTo->empty()) return field.QueryConnections(reject, bothKinds, nullptr);
    FieldSet candidates;
    ForEachConnectivity(*onlyConnectTo, [&](const Connectivity& connectivity) {
        // Only the lists of the field's own kind are collected. If the bricks have none, the set
        // stays empty and is still passed on, so the search is not widened to the whole scene.
        if (dynamic_cast<PlanarField*>(&field)) AddFields(candidates, connectivity.PlanarFields);
        if (dynamic_cast<AxleField*>(&field)) AddFields(candidates, connectivity.AxleFields);
        if (dynamic_cast<FixedField*>(&field)) AddFields(candidates, connectivity.FixedFields);
        if (dynamic_cast<HingeField*>(&field)) AddFields(candidates, connectivity.HingeFields);
        if (dynamic_cast<BallField*>(&field)) AddFields(candidates, connectivity.BallFields);
    });
    return field.QueryConnections(reject, bothKinds, &candidates);
}

ConnectionIterator Connectivity::QueryConnections(ConnectionField& field, const FieldSet& planarFields,
                                                  const FieldSet& axleFields, const FieldSet& fixedFields,
                                                  const FieldSet& hingeFields, const FieldSet& ballFields,
                                                  const SceneBrickSet* ignoreForCollision, bool isCollidingUpdated,
                                                  bool bothKinds) {
    // The casts pick the one set that fits the field's class; the other sets are ignored.
    const FieldSet* candidates = dynamic_cast<PlanarField*>(&field)  ? &planarFields
                                 : dynamic_cast<AxleField*>(&field)  ? &axleFields
                                 : dynamic_cast<FixedField*>(&field) ? &fixedFields
                                 : dynamic_cast<HingeField*>(&field) ? &hingeFields
                                 : dynamic_cast<BallField*>(&field)  ? &ballFields
                                                                     : nullptr;
    if (!candidates) {
        Log::Error("Unknown field type: " + TypeOf(field).FullName());
        return ConnectionIterator::Empty();
    }
    // The flag is local, so a caller sees the same empty iterator for a rejection as for a search
    // that found nothing.
    bool reject = false;
    const ConnectionPairSet pairs = field.QueryConnections(reject, bothKinds, candidates);
    if (reject) return ConnectionIterator::Empty();
    ConnectionIterator found;
    // Validity is tested pair by pair, so an invalid pair is left out without affecting the
    // others.
    for (const auto& [a, b] : pairs)
        if (a->IsConnectionValid(b, ignoreForCollision, isCollidingUpdated, true)) found.Add(a, b);
    return found;
}

ConnectionIterator Connectivity::QueryConnections(ConnectionField& field, const FieldSet& planarFields,
                                                  const FieldSet& axleFields, const FieldSet& fixedFields,
                                                  const FieldSet& hingeFields, const SceneBrickSet* ignoreForCollision,
                                                  bool isCollidingUpdated, bool bothKinds) {
    // The empty braces stand for the ball candidates. They form an empty set rather than a null
    // one, so a ball field queried this way has no candidates.
    return QueryConnections(field, planarFields, axleFields, fixedFields, hingeFields, {}, ignoreForCollision,
                            isCollidingUpdated, bothKinds);
}

void Connectivity::BuildConnectionFields(const SceneBrickSet& bricks, FieldSet& planarFields, FieldSet& axleFields,
                                         FieldSet& fixedFields, FieldSet& hingeFields, FieldSet& ballFields) {
    // All five sets are emptied first, so whatever the caller had in them is lost and sets from an
    // earlier call can be passed again.
    planarFields = axleFields = fixedFields = hingeFields = ballFields = {};
    ForEachConnectivity(bricks, [&](const Connectivity& connectivity) {
        AddFields(planarFields, connectivity.PlanarFields);
        AddFields(axleFields, connectivity.AxleFields);
        AddFields(fixedFields, connectivity.FixedFields);
        AddFields(hingeFields, connectivity.HingeFields);
        AddFields(ballFields, connectivity.BallFields);
    });
}

} // namespace QudaPlatform
