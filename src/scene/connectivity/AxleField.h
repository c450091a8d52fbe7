#pragma once

#include "engine/core/Describe.h"

#include "scene/connectivity/ConnectionField.h"

namespace QudaPlatform {

class AxleField;

/// The one point of an axle field: what kind of axle, pin or hole it is.
class AxleFeature final : public Connection {
public:
    /// Even values are receptors, odd ones connectors.
    enum class AxelType {
        unusedReceptor,
        unusedConnector,
        roundAxleReceptor,
        roundAxleConnector,
        crossAxleReceptor,
        crossAxleConnector,
        secondaryPinReceptor,
        secondaryPinConnector,
        plateRoundCrossAxleReceptor,
        unusedPlateRoundCrossAxleConnector,
        tokkelNeckReceptor,
        tokkelNeckConnector,
        roundCrossAxleReceptor,
        roundCrossAxleConnector,
        tinyPinReceptor,
        tinyPinConnector,
        unusedCrossAxlePegHoleCapAlignmentReceptor,
        crossAxlePegHoleCapAlignmentConnector,
        unusedRoundAxleReceptorDontRejectSecondaryPinConnector,
        roundAxleConnectorDontRejectSecondaryPinConnector,
        unusedSecondaryPinReceptorDontRejectTinyPinConnector,
        secondaryPinConnectorDontRejectTinyPinConnector,
    };
    static constexpr int TYPE_COUNT = 22;
    /// How far an axle may stick out through a capped end.
    static constexpr float CAPPED_EPSILON = 0.6f;
    /// How far the receptor's origin may lie off the connector's axis.
    static constexpr float AXIS_EPSILON = 0.1f;

    AxelType AxleType = AxelType::unusedReceptor;

    using Connection::Connection;

    AxleField* Field() const;

    /// The entry of the symmetric 22 x 22 table.
    static ConnectionInteraction Match(AxelType a, AxelType b);
    /// The table entry of the two types; `rhs` must be an axle point.
    ConnectionInteraction MatchTypes(const Connection* rhs) const override;
    /// Whether the two axes lie on one line, point the same way or the opposite way and cover each other.
    bool CheckConnectionTransformationValid(const AxleFeature* rhs, ConnectionInteraction& interaction,
                                            bool allowOverlap) const;
    /// A connector that needs grabbing, or is closed at both ends, only holds in a grabbing receptor.
    static bool MatchGrabbing(const AxleField& connector, const AxleField& receptor);
    /// How far rhs's axis covers lhs's, along lhs's axis in its units, and how far it sticks out through a capped end.
    static bool GetOverlap(const AxleField& lhs, const AxleField& rhs, const Matrix4x4& lhsTransform,
                           const Matrix4x4& rhsTransform, float& cappedCompensation, float& overlap);
    static bool GetOverlap(const AxleField& lhs, const AxleField& rhs, const Matrix4x4& lhsTransform,
                           const Matrix4x4& rhsTransform, float& cappedCompensation, float& overlap,
                           const Matrix4x4& resultSpace, float cappedEpsilon, float overlapEpsilon);
    /// Along the grabbing side's right, where a clip needs room before it is pressed on.
    Vector3 GetPreconnectOffset(const AxleFeature& other) const;
};
DESCRIBE_ENUM(AxleFeature::AxelType, unusedReceptor, unusedConnector, roundAxleReceptor, roundAxleConnector,
              crossAxleReceptor, crossAxleConnector, secondaryPinReceptor, secondaryPinConnector,
              plateRoundCrossAxleReceptor, unusedPlateRoundCrossAxleConnector, tokkelNeckReceptor, tokkelNeckConnector,
              roundCrossAxleReceptor, roundCrossAxleConnector, tinyPinReceptor, tinyPinConnector,
              unusedCrossAxlePegHoleCapAlignmentReceptor, crossAxlePegHoleCapAlignmentConnector,
              unusedRoundAxleReceptorDontRejectSecondaryPinConnector, roundAxleConnectorDontRejectSecondaryPinConnector,
              unusedSecondaryPinReceptorDontRejectTinyPinConnector, secondaryPinConnectorDontRejectTinyPinConnector)

/// An axis along the field's local +y, from its origin to `Length`: an axle, a pin or a hole. It may join several
/// partners, which can slide along and turn about it.
class AxleField final : public ConnectionField {
public:
    struct ConnectionTuple {
        Handle<AxleField> Field;
        ConnectionInteraction Interaction = ConnectionInteraction::Ignore;
    };

    using Pairs = std::vector<std::pair<AxleFeature*, AxleFeature*>>;

    bool RequireGrabbing = false;
    bool StartCapped = false;
    bool EndCapped = false;
    /// A receptor that grabs, such as a clip.
    bool Grabbing = false;
    float Length = 0;
    std::unique_ptr<AxleFeature> Feature;
    std::vector<ConnectionTuple> ConnectedTo;

    void Connect(AxleFeature* dst);
    bool HasConnectionTo(const AxleField* field) const;
    /// Both ends at once.
    void Disconnect(const AxleFeature& point);
    static void Disconnect(const Pairs& pairs);

    ConnectionPairSet QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) override;
    FieldSet DisconnectAll() override;
    FieldSet DisconnectAllInvalid() override;
    FieldSet DisconnectInverse(const SceneBrickSet& bricksToKeep) override;

    /// Lays the source axis along the destination's, either way round, squaring the other two axes to it.
    static bool AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation,
                              bool& sameDir);
    /// The move about `pivot` that puts `src`'s field on the destination's axis at `intersectionPoint`.
    static void GetConnectedTransformation(const AxleFeature* src, const AxleFeature* dst, Vector3 pivot,
                                           Vector3 intersectionPoint, Vector3& offset, float& angle, Vector3& axis);

private:
    template <class Drop>
    FieldSet DisconnectWhere(Drop drop);
};

} // namespace QudaPlatform
