#pragma once

#include "engine/core/Describe.h"

#include "engine/core/Flags.h"
#include "engine/math/Vector.h"
#include "scene/connectivity/CommonPart.h"
#include "scene/connectivity/Connection.h"

namespace QudaPlatform {

class PlanarField;

/// One point of a planar grid: a stud, a tube, a hole, a pin or a gap.
class PlanarFeature final : public Connection {
public:
    enum class PlanarConnectionType {
        knob,
        hollowKnob,
        knobFitInPegHole,
        hollowKnobFitInPegHole,
        squareKnob,
        tube,
        tubeWithRib,
        bottomTube,
        bottomTubeWithRib,
        secondaryPin,
        secondaryPinWithRib,
        secondaryPinWithTinyPinReceptor,
        secondaryPinWithRibAndTinyPinReceptor,
        fixedTube,
        fixedTubeWithAntiKnob,
        antiKnob,
        pegHole,
        squareAntiKnob,
        tubeGap,
        tubeGrabber,
        tinyPin,
        tinyPinReceptor,
        edge,
        edgeGap,
        knobReject,
        drumonLeftTop,
        drumonRightTop,
        drumonLeftBottom,
        drumonRightBottom,
        voidFeature,
        brindoKnob,
        brindoHollowKnob,
        brindoAntiKnob,
        brindoTube,
        brindoFixedTube,
        brindoTubeGap,
        brindoAnimalKnob,
        brindoAnimalTube,
        secondaryPinReceptor,
        brindoFixedAnimalTube,
        brindoSecondaryPinWithRib,
        brindoSecondaryPin,
        brindoKnobReject,
    };
    static constexpr int TYPE_COUNT = 43;

    enum class Flags : int {
        none = 0,
        squareFeature = 1,
        roundFeature = 2,
        knobWithHole = 4,
        knobWithTokkelHandHole = 8,
        knobWithSingleCollision = 16,
        singleFeature = 32,
        receptorDontRemoveKnobCollision = 64,
        knobWithoutCollision = 128,
    };
    static constexpr int flagsCoveringKnob = 3;
    static constexpr int flagsCoveringTube = 1;

    PlanarConnectionType ConnectionType = PlanarConnectionType::knob;
    /// Kept from the file; nothing reads it.
    int Quadrants = 0;
    int Index = 0;
    Flags FeatureFlags = Flags::none;
    Handle<QudaPlatform::Knob> Knob;
    std::vector<Handle<QudaPlatform::Tube>> Tubes;

    using Connection::Connection;

    /// Null when the owner is not a planar field.
    PlanarField* Field() const;

    /// The entry of the symmetric 43 x 43 table.
    static ConnectionInteraction Match(PlanarConnectionType a, PlanarConnectionType b);
    static bool IsKnob(const PlanarFeature& point);
    bool IsRelevantForTube() const;
    /// The table entry of the two types; `rhs` must be a planar point.
    ConnectionInteraction MatchTypes(const Connection* rhs) const override;
    /// Whether its row holds anything that joins.
    bool IsConnectableType() const;

    PlanarFeature* GetConnection() const;
    bool HasConnection() const;
    Vector3 GetPosition() const;
    /// 0.1 along the field's up or down, where the type needs room before it is pressed on.
    Vector3 GetPreconnectOffset() const;
    /// Whether the two points sit together now, with their fields' up directions within 3 degrees.
    bool CheckConnectionTransformationValid(const PlanarFeature* rhs, ConnectionInteraction& match) const;
    bool CheckConnectionTransformationValid(const PlanarFeature* rhs) const;
};
DESCRIBE_ENUM(PlanarFeature::PlanarConnectionType, knob, hollowKnob, knobFitInPegHole, hollowKnobFitInPegHole,
              squareKnob, tube, tubeWithRib, bottomTube, bottomTubeWithRib, secondaryPin, secondaryPinWithRib,
              secondaryPinWithTinyPinReceptor, secondaryPinWithRibAndTinyPinReceptor, fixedTube, fixedTubeWithAntiKnob,
              antiKnob, pegHole, squareAntiKnob, tubeGap, tubeGrabber, tinyPin, tinyPinReceptor, edge, edgeGap,
              knobReject, drumonLeftTop, drumonRightTop, drumonLeftBottom, drumonRightBottom, voidFeature, brindoKnob,
              brindoHollowKnob, brindoAntiKnob, brindoTube, brindoFixedTube, brindoTubeGap, brindoAnimalKnob,
              brindoAnimalTube, secondaryPinReceptor, brindoFixedAnimalTube, brindoSecondaryPinWithRib,
              brindoSecondaryPin, brindoKnobReject)

} // namespace QudaPlatform
