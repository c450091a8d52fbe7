#pragma once

#include "engine/math/Bounds.h"
#include "scene/connectivity/ConnectionField.h"

namespace QudaPlatform {

class AxleFeature;
class AxleField;
class BallFeature;
class BallField;
class FixedFeature;
class FixedField;
class HingeFeature;
class HingeField;
class PlanarFeature;
class PlanarField;

/// Where a part can join others: its connection fields, of five kinds. It sits on an object named "Connectivity" under
/// the part.
class Connectivity final : public Component {
public:
    /// The result of a query: for each kind, pairs of a point of the queried side and a point of the other side.
    class ConnectionIterator {
    public:
        template <class Feature>
        using Pairs = std::vector<std::pair<Feature*, Feature*>>;

        Pairs<PlanarFeature> PlanarFeatures;
        Pairs<AxleFeature> AxleFeatures;
        Pairs<FixedFeature> FixedFeatures;
        Pairs<HingeFeature> HingeFeatures;
        Pairs<BallFeature> BallFeatures;

        ConnectionIterator() = default;
        ConnectionIterator(Pairs<PlanarFeature> planar, Pairs<AxleFeature> axle, Pairs<FixedFeature> fixed,
                           Pairs<HingeFeature> hinge, Pairs<BallFeature> ball);
        /// A new one every time.
        static ConnectionIterator Empty() { return {}; }

        /// The planar pairs, then the axle, fixed, hinge and ball pairs.
        std::vector<ConnectionPair> All() const;
        bool IsEmpty() const;
        /// Appends a pair to the list of the first point's kind, when both are of that kind.
        void Add(Connection* first, Connection* second);
    };

    int Version = 0;
    Handle<ScenePart> Part;
    /// From the primitive description.
    Bounds Extents;
    std::vector<Handle<PlanarField>> PlanarFields;
    std::vector<Handle<AxleField>> AxleFields;
    std::vector<Handle<FixedField>> FixedFields;
    std::vector<Handle<HingeField>> HingeFields;
    std::vector<Handle<BallField>> BallFields;

    /// The planar fields in order, then the axle, fixed, hinge and ball fields; destroyed ones are left out.
    std::vector<ConnectionField*> Fields() const;

    /// Keeps the fields of a flexible part on their bones after these moved.
    void UpdateFlex(bool recordUndo = false);

    /// What the fields of this part can join now; an empty iterator when any pair rejects. Nothing restricts the
    /// candidates when `onlyConnectTo` is null or empty.
    ConnectionIterator QueryConnections(bool& reject, const SceneBrickSet* onlyConnectTo = nullptr);
    /// No validity check is made here.
    ConnectionIterator QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo);

    /// The query of one field among the fields of some bricks, or of all when `onlyConnectTo` is null or empty.
    static ConnectionPairSet QueryConnections(ConnectionField& field, bool& reject, const SceneBrickSet* onlyConnectTo,
                                              bool bothKinds);
    /// The query of one field among given candidates of its kind, keeping only the pairs that are valid now.
    static ConnectionIterator QueryConnections(ConnectionField& field, const FieldSet& planarFields,
                                               const FieldSet& axleFields, const FieldSet& fixedFields,
                                               const FieldSet& hingeFields, const FieldSet& ballFields,
                                               const SceneBrickSet* ignoreForCollision, bool isCollidingUpdated,
                                               bool bothKinds);
    static ConnectionIterator QueryConnections(ConnectionField& field, const FieldSet& planarFields,
                                               const FieldSet& axleFields, const FieldSet& fixedFields,
                                               const FieldSet& hingeFields, const SceneBrickSet* ignoreForCollision,
                                               bool isCollidingUpdated, bool bothKinds);

    /// The fields of every part of the bricks, by kind, to be reused by each query over those bricks.
    static void BuildConnectionFields(const SceneBrickSet& bricks, FieldSet& planarFields, FieldSet& axleFields,
                                      FieldSet& fixedFields, FieldSet& hingeFields, FieldSet& ballFields);
};

} // namespace QudaPlatform
